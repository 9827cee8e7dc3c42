#pragma once
// CField: the common base of every window field of the control library. A
// field is one object on the field heap: its window part (CWindowObject)
// and its language object (CLanguageObject), sharing one reference count.
// The base keeps what every field has: window and logical geometry, its
// place in the window (window, container, tab order, order number, planes),
// its value, binding and name, its overlap lists, its description texts.
// Each kind derives from it, made by the control factory from its kind code.
#include <cstdint>
#include <string>
#include <vector>

#include "common/values/CTypedValue.h"
#include "controls/objectmodel/fields/FieldAppearance.h"
#include "controls/objectmodel/language/LanguageObject.h"
#include "controls/objectmodel/windows/WindowObject.h"

class CBinaryStream;
class CEventProcedureMap;
class CWindowFieldList;

// The data binding of a field: a bound item text, or a formula.
struct FieldBinding {
  std::u16string text;
  bool formula = false;
  int32_t formulaValue = 0;
};

class CField : public CWindowObject, public CLanguageObject {
 public:
  static constexpr uint32_t kNotYetKnownColour = 0xFBADC0DE;
  static constexpr int32_t kNoMaximum = 2147483647;
  static constexpr int32_t kNoTabIndex = -1;
  static constexpr int32_t kLoading = -2;
  static constexpr uint32_t kNoShortcut = 0xFFFF;
  static constexpr int32_t kFullAnchorRate = 1000;
  static constexpr uint32_t kFirstInvalidateFlags = 0x20000;

  // States of the field.
  enum State : int32_t { kActive = 0, kReadOnly = 1, kHidden = 2, kReadOnlyGreyed = 3, kGreyed = 4 };

  // byPaintState bits.
  static constexpr uint8_t kPaintRelaysToTooltip = 0x01;
  static constexpr uint8_t kPaintFlag2 = 0x02;
  static constexpr uint8_t kPaintSizingItself = 0x04;
  static constexpr uint8_t kPaintNoBuffer = 0x08;
  static constexpr uint8_t kPaintNextThroughBuffer = 0x10;
  static constexpr uint8_t kPaintSuspended = 0x40;
  // byFlags bits.
  static constexpr uint8_t kFlagClosing = 0x02;
  static constexpr uint8_t kFlagRedoLayout = 0x10;
  static constexpr uint8_t kFlagFrozen = 0x20;

  // Fields live on the library's field heap; null when it has no room.
  static void* operator new(size_t bytes) noexcept;
  static void operator delete(void* block) noexcept;

  // The interface object, one reference, one count for both parts.
  ILanguageObject* pGetLanguageObject() noexcept override;
  void AddReference() noexcept override { nAddReference(); }
  void Release() noexcept override { nReleaseReference(); }
  void* pMakeInterfaceObject() noexcept override { return CreateCompanion(); }
  CField* pOwningField() noexcept override { return this; }
  uint32_t nWindowControlType() noexcept override { return nGetControlType(); }
  void Detach() noexcept override;
  void DestroyOwnWindow() noexcept override;
  void AfterCreate(uint32_t* flags, uint32_t wParam, int32_t lParam) noexcept override;
  void Invalidate(const platform::ui::Rect* rect, uint32_t flags) noexcept override;
  WindowHandler pGetWindowHandlerFor(uint32_t message) noexcept override;
  // Runs the field's event procedures before the field handles a message.
  void PreTranslate(uint32_t message, uint32_t wParam, int32_t lParam, int32_t* result,
                    int32_t* handled) noexcept override;
  const char16_t* pszDiagnosticName() noexcept override { return pszGetName(); }

  // The initialisation that follows construction: makes the appearance
  // object. 0, or E_FAIL when it cannot be made.
  virtual int32_t nInitialise() noexcept;
  // Makes the kind's appearance object; null for none.
  virtual IFieldAppearance* pMakeAppearance() noexcept { return nullptr; }
  // The kind's description: the common part, then its own versioned part.
  virtual bool bWriteDescription(CBinaryStream& stream) noexcept;
  virtual void ReadDescription(CBinaryStream& stream) noexcept;
  // The legacy part of old static-text records; the static text reads it.
  virtual void ReadLegacyStaticPart(CBinaryStream&) noexcept {}
  // Paints the field's own content into a device context (client origin).
  virtual void PaintContent(platform::ui::Hdc dc) noexcept;
  // The field's background colour (kNoColour: none).
  virtual uint32_t nBackgroundColour() noexcept;
  // Whether the field can take the focus now: tab stop, visible, enabled.
  virtual bool bCanTakeFocus() noexcept;
  virtual bool bIsAlwaysInFront() noexcept { return false; }
  // The fields a container field holds, and the named sub-elements of a
  // field (list columns and the like); the base has none.
  virtual void CollectSubFields(std::vector<CField*>&) noexcept {}
  virtual uint32_t nSubElementCount() noexcept { return 0; }
  virtual ILanguageObject* pSubElementAt(uint32_t) noexcept { return nullptr; }
  // Applies the window style again (the kind adjusts it).
  void RecomputeStyle() noexcept;
  // Checks the field against a context before its window is made; false
  // with a refusal text and a descriptive text of the field when it refuses.
  virtual bool bCheckAgainst(void*, std::u16string*, std::u16string*) noexcept { return true; }
  // Keys: whether the field's window takes a key itself (its shortcuts),
  // and the field's own key operation (base: default processing).
  virtual bool bWindowTakesKey(uint32_t, int32_t) noexcept { return false; }
  virtual int32_t nOnKey(uint32_t key, int32_t lParam, uint32_t message) noexcept;
  // Reacts to a new client size.
  virtual void OnClientSize(int32_t, int32_t) noexcept {}

  // The common part of the description; its kind code is written here and
  // read by the field list.
  bool bWriteCommonPart(CBinaryStream& stream) noexcept;
  void ReadCommonPart(CBinaryStream& stream) noexcept;

  // Flags of PaintInto.
  static constexpr uint32_t kPaintOnlyWhenShown = 0x1;
  static constexpr uint32_t kPaintSelf = 0x4;
  static constexpr uint32_t kPaintBackground = 0x8;
  static constexpr uint32_t kPaintChildren = 0x10;
  static constexpr uint32_t kPaintSkipVisibleTest = 0x10000;
  static constexpr uint32_t kPaintNoWindowVisibleTest = 0x20000;
  static constexpr uint32_t kPaintNotWhenInvisible = 0x400000;
  static constexpr uint32_t kPaintNoFrameOffset = 0x800000;
  static constexpr uint32_t kPaintNeverChildren = 0x1000000;
  static constexpr uint32_t kPaintNoBufferFlag = 0x2000000;

  // Window operations. PaintInto paints the field with its logical top-left
  // at `origin` of the device context (null: at 0, 0).
  bool bCreateFieldWindow(platform::ui::Hwnd parent, bool shown, std::u16string* errorText,
                          const platform::ui::Rect* rect) noexcept;
  void PaintInto(platform::ui::Hdc dc, uint32_t flags, const platform::ui::Point* origin) noexcept;
  void PaintChildWindows(platform::ui::Hdc dc, uint32_t flags) noexcept;
  void ApplyState(int32_t state) noexcept;
  void ShowField(bool visible) noexcept;
  // The client rectangle of a rectangle: inside the appearance's frame.
  platform::ui::Rect ClientRectOf(platform::ui::Rect rect) noexcept;
  // The rectangle the description gives, and the one the field covers now
  // in its parent (its position less its frame offset, its size); both
  // saturate rather than overflow on the numbers of a damaged description.
  platform::ui::Rect DescribedRect() const noexcept;
  platform::ui::Rect CurrentRect() const noexcept;
  // Shown: WS_VISIBLE, or visible in a shown container.
  bool bIsShown() noexcept;
  // Coordinates: a point of the field's window in the holding window's
  // client coordinates (unchanged without a holding window), and the
  // field's client rectangle to the screen and back.
  platform::ui::Point FieldPointToWindow(platform::ui::Point point) noexcept;
  platform::ui::Rect FieldRectToScreen(platform::ui::Rect rect) noexcept;
  platform::ui::Rect ScreenRectToField(platform::ui::Rect rect) noexcept;
  // The resolution of the window that holds the field; 96 without one.
  int32_t nGetWindowDpi() noexcept;
  // A rectangle's size kept within the maximum, then the minimum size.
  void ClampToLimits(platform::ui::Rect& rect) const noexcept;
  // Whether a point lies in the client rectangle placed at minus the frame offsets.
  bool bHitTest(int32_t x, int32_t y) const noexcept;
  bool bIsEnabled() noexcept;

  // Overlaps (lists hold one reference on each member).
  void AddOverlap(CField* other) noexcept;
  void ForgetOverlaps() noexcept;
  const std::vector<CField*>& FieldsBelow() const noexcept { return below_; }
  const std::vector<CField*>& FieldsAbove() const noexcept { return above_; }

  // The identity: a library-wide number until a description gives its own.
  uint64_t qwUniqueId() noexcept { return uint64_t(nSecondIdentity()) << 32 | nUniqueId(); }

  // Base part.
  platform::ui::WindowProc pPrevWndProc() const noexcept { return pPreviousProcedure(); }
  IFieldAppearance* pAppearance = nullptr;
  int32_t nX = 0, nY = 0, nClientWidth = 0, nClientHeight = 0, nWidth = 0, nHeight = 0;
  int32_t nDescX = 0, nDescY = 0, nDescWidth = 0, nDescHeight = 0;
  int32_t nMinWidth = 0, nMinHeight = 0, nMaxWidth = kNoMaximum, nMaxHeight = kNoMaximum;
  uint32_t nDescWord = 1;
  int32_t nBaseX = 0, nBaseY = 0, nBaseWidth = 0, nBaseHeight = 0;
  int32_t nFrameDX = 0, nFrameDY = 0;
  int32_t nState = kActive;
  int32_t nBaseInt1 = 0;
  uint32_t bVisible = 1;
  std::u16string pszToolTipDesc;
  // Eight further texts of the language-object base.
  std::u16string pszBaseText2, pszBaseText3, pszBaseText4, pszBaseText5, pszBaseText6, pszBaseText7, pszBaseText8,
      pszBaseText9;
  int32_t nBaseInt2 = 0;
  uint8_t byPaintState = 0;
  uint32_t nLastInvalidateFlags = kFirstInvalidateFlags;
  CEventProcedureMap* pEventProcedures = nullptr;  // owned

  // Field part.
  std::u16string pszCaption;
  FieldBinding Binding;
  std::u16string pszBindingText;
  uint32_t bTabStop = 1, bTabFlag2 = 1, nShortcut = 0, bFollowContainer = 0;
  int32_t nTabIndex = kNoTabIndex, nOrder = 0, nPlane = 0;
  std::vector<int32_t> pExtraPlanes;
  CTypedValue Value;
  uint16_t wAnchorFlags = 0;
  int32_t nAnchorRateX = kFullAnchorRate, nAnchorRateWidth = kFullAnchorRate, nAnchorRateY = kFullAnchorRate,
          nAnchorRateHeight = kFullAnchorRate;
  std::u16string pszNote, pszExtraText;
  uint32_t nRememberMode = 0;
  CField* pWindow = nullptr;
  CField* pContainerField = nullptr;
  CWindowFieldList* pContainer = nullptr;
  uint8_t ExtraValue[16] = {};
  uint32_t clrDefaultText = kNotYetKnownColour, clrDefaultBack = kNotYetKnownColour;
  uint8_t byFlags = 0, byFlags2 = 0;
  std::u16string pszAlias, pszToolTip;
  CField *pSepEndY = nullptr, *pSepStartY = nullptr, *pSepEndX = nullptr, *pSepStartX = nullptr;

 protected:
  CField() noexcept;
  // Runs ReleaseParts.
  ~CField() override;

 private:
  void ReleaseParts() noexcept;
  std::vector<CField*> below_, above_;
};

// Makes the system cursor of an identifier (above 32511; else none) the
// current cursor.
void SetCursorById(CField* field, uint32_t id) noexcept;

// A coordinate sum kept inside the 32-bit range.
int32_t Saturated(int64_t value) noexcept;

// The field of a language object of the library that is a field, or null.
CField* pFieldOfWindowPart(IFieldWindowPart* part) noexcept;

// The creator of a field kind: the field on the field heap, then its
// initialisation; E_OUTOFMEMORY without room, and a field whose
// initialisation fails is destroyed.
template <class Kind>
int32_t nCreateFieldOfKind(IFieldWindowPart** out) noexcept {
  constexpr int32_t kOutOfMemory = int32_t(0x8007000E);
  *out = nullptr;
  Kind* field = new Kind;
  if (!field) return kOutOfMemory;
  const int32_t initialised = field->nInitialise();
  if (initialised < 0) {
    field->nReleaseReference();
    return initialised;
  }
  *out = field;
  return 0;
}
