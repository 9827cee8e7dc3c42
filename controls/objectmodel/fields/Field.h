#pragma once
// CField: the common base of every window field of the control library. A
// field is one object on the field heap: its window part (CWindowObject)
// and its language object (CLanguageObject), sharing one reference count.
// The base keeps what every field has: window and logical geometry, its
// place in the window (window, container, tab order, order number, planes),
// its value, binding and name, its overlap lists, its description texts.
// Each kind derives from it, made by the control factory from its kind code.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "common/values/CTypedValue.h"
#include "controls/objectmodel/binding/FieldBinding.h"
#include "controls/objectmodel/fields/FieldAppearance.h"
#include "controls/objectmodel/language/LanguageObject.h"
#include "controls/objectmodel/library/StaticObjects.h"
#include "controls/objectmodel/windows/WindowObject.h"
#include "platform/Modules.h"
#include "platform/ui/Window.h"

class CBinaryStream;
class CXError;
class CEventProcedureMap;
class IEventObserver;
class CWindowFieldList;
class CDeferredLayout;
class CInteractionHandler;
class CToolTipPopup;
class CImageInterface;
class CFieldImageRef;
class CImageListProvider;
struct MarkupImageEntry;
class CMessageHook;
class IMessageHookTarget;
class IItemValues;
class IPicture;
class CLanguageSettings;
struct ImageSize;
struct ImageDescription;

// An auxiliary object a field kind gives its field; the field releases it.
class IFieldHelper {
 public:
  virtual void Release() noexcept = 0;

 protected:
  ~IFieldHelper() = default;
};

// The checker of the value of a field bound by an alias.
class IValueChecker : public IFieldHelper {
 public:
  virtual bool bAccepts(const CTypedValue& value) noexcept = 0;

 protected:
  ~IValueChecker() = default;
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
  // The versions of the language part that follows a record's appearance.
  static constexpr int32_t kOldestBasePart = 602, kNewestBasePart = 704;

  // States of the field.
  enum State : int32_t { kActive = 0, kReadOnly = 1, kHidden = 2, kReadOnlyGreyed = 3, kGreyed = 4, kTreatedReadOnly = 5 };

  // byPaintState bits.
  static constexpr uint8_t kPaintRelaysToTooltip = 0x01;
  static constexpr uint8_t kModifiedMark = 0x02;
  static constexpr uint8_t kPaintSizingItself = 0x04;
  static constexpr uint8_t kPaintNoBuffer = 0x08;
  static constexpr uint8_t kPaintNextThroughBuffer = 0x10;
  static constexpr uint8_t kPaintSuspended = 0x40;
  // byFlags bits.
  static constexpr uint8_t kFlagClosing = 0x02;
  static constexpr uint8_t kFlagRedoLayout = 0x10;
  static constexpr uint8_t kFlagFrozen = 0x20;
  static constexpr uint8_t kFlagHeldDown = 0x40;

  // Fields live on the library's field heap; null when it has no room.
  static void* operator new(size_t bytes) noexcept;
  static void operator delete(void* block) noexcept;

  // The interface object, one reference, one count for both parts.
  ILanguageObject* pGetLanguageObject() noexcept override;
  void AddReference() noexcept override { nAddReference(); }
  void Release() noexcept override { nReleaseReference(); }
  void* pCreateLanguageObject() noexcept override { return CreateCompanion(); }
  CField* pOwningField() noexcept override { return this; }
  // The message whose text names the field's kind, the language's type
  // name of the field; a kind without one answers the plain object's.
  virtual uint32_t nGetKindNameMessage() noexcept { return ILanguageObject::nTypeNameMessage(); }
  uint32_t nTypeNameMessage() noexcept override { return nGetKindNameMessage(); }
  uint32_t nWindowControlType() noexcept override { return nGetControlType(); }
  // The kind written first in the field's description.
  virtual uint32_t nDescriptionKind() noexcept { return nGetControlType(); }
  // Marks a field made for the second kind its class serves (kind 32 of
  // the internal window field); the base serves one kind.
  virtual void SetVariantFlag() noexcept {}
  void Detach() noexcept override;
  void DestroyOwnWindow() noexcept override;
  void AfterCreate(uint32_t* flags, uint32_t wParam, int32_t lParam) noexcept override;
  void Invalidate(const platform::ui::Rect* rect, uint32_t flags) noexcept override;
  WindowHandler pGetWindowHandlerFor(uint32_t message) noexcept override;
  // Runs the field's event procedures before the field handles a message.
  void PreTranslate(uint32_t message, uint32_t wParam, int32_t lParam, int32_t* result,
                    int32_t* handled) noexcept override;
  // Messages of a child field's window, seen first by the field whose
  // window is its parent; setting handled stops them (base: none).
  virtual void OnChildMessage(CField*, uint32_t, uint32_t, int32_t, int32_t*, int32_t*) noexcept {}
  // A contained field's value was set by the program or changed by the
  // user; a repeater keeps it in its current row (base: nothing).
  virtual void OnTemplateValueSet(CField*, uint32_t) noexcept {}
  virtual void OnTemplateValueModified(CField*, uint32_t) noexcept {}
  // The completion of a text typed in a contained field: a table answers
  // for its cell editors with the row whose cell in the editor's column
  // starts with `typed` (-1 for none), the cell's text in *found; other
  // containers answer kNotACell.
  static constexpr int32_t kNotACell = -2;
  virtual int32_t nFindCellCompletion(CField*, const CTypedValue&, CTypedValue*) noexcept { return kNotACell; }
  // A contained field that the user filled moves on; false leaves the
  // move to the field's container list (base: false).
  virtual bool bAdvanceFrom(CField*) noexcept { return false; }
  const char16_t* pszDiagnosticName() noexcept override { return pszGetName(); }

  // The initialisation that follows construction: makes the appearance
  // object. 0, or E_FAIL when it cannot be made.
  virtual int32_t nInitialise() noexcept;
  // Makes the field's appearance object once, the kind's (none for a kind
  // without one): 0, or E_FAIL when memory runs out.
  int32_t nCreateAppearance() noexcept;
  // Makes the kind's appearance object (base: none).
  virtual MadeAppearance CreateAppearance() noexcept { return MadeAppearance::None(); }
  // The kind's description: the common part, then its own versioned part
  // (read only when the common part left no error pending).
  virtual bool bWriteDescription(CBinaryStream& stream) noexcept;
  virtual void ReadDescription(CBinaryStream& stream) noexcept;
  // The kind's own part of the description, after the common part.
  virtual bool WriteKindDescription(CBinaryStream& stream) noexcept;
  virtual void ReadKindDescription(CBinaryStream& stream) noexcept;
  // The legacy part of old static-text records; the static text reads it.
  virtual void ReadLegacyStaticPart(CBinaryStream&) noexcept {}
  // Paints the field's own content into a device context (client origin).
  virtual void PaintContent(platform::ui::Hdc dc) noexcept;
  // The field's background colour (kNoColour: none).
  virtual uint32_t nBackgroundColour() noexcept;
  // The text and background colours of the field's appearance (kNoColour
  // without one; setting does nothing without one).
  enum AppearanceColour : int32_t { kAppearanceText = 0, kAppearanceBack = 1 };
  uint32_t nGetAppearanceColour(AppearanceColour which) noexcept;
  void SetAppearanceColour(AppearanceColour which, uint32_t colour) noexcept;
  // Whether the field can take the focus now: tab stop, visible, enabled.
  virtual bool bCanTakeFocus() noexcept;
  // The window that holds a field hears that the field took the focus
  // (flags kFocusGained); the field base ignores it.
  static constexpr uint32_t kFocusGained = 1;
  virtual void OnFieldFocus(CField*, uint32_t) noexcept {}
  // The field's own window gained the keyboard focus (flags kFocusGained)
  // or lost it (flags 0); the message's parameters come along. The field
  // base has nothing to redraw for it.
  virtual void OnFocusNotification(uint32_t, uint32_t, int32_t) noexcept {}
  // Whether the focus messages then go on to the field's own processing of
  // its window's messages.
  virtual bool bHandlesFocusMessages() noexcept { return true; }
  // The field a window hosts in place of its own content (base: none).
  virtual CField* pHostedField() noexcept { return nullptr; }
  // A combo box the user types in answers itself, so that callers treat it
  // as an edit field; every other kind answers null.
  virtual CField* pEditableCombo() noexcept { return nullptr; }
  virtual bool bIsAlwaysInFront() noexcept { return false; }
  // The fields a container field holds, and the named sub-elements of a
  // field (list columns and the like); the base has none.
  virtual void CollectSubFields(std::vector<CField*>&) noexcept {}
  // A field that holds others answers whether a field is directly one of
  // them, and registers their names in a window's list or removes them
  // (the base holds none).
  virtual bool bContainsField(CField*) noexcept { return false; }
  virtual void RegisterChildFields(CWindowFieldList*) noexcept {}
  virtual void UnregisterChildFields(CWindowFieldList*) noexcept {}
  // The window now shows another plane; fields holding others pass it on
  // (base: nothing).
  virtual void OnPlaneChange(int32_t, int32_t, uint32_t) noexcept {}
  // Accelerators: whether the key is the field's own shortcut or one its
  // parts answer (a page caption's), and the reaction to a key one of its
  // parts answers (base: none; false).
  virtual bool bHasMnemonic(uint32_t key, uint32_t flags) noexcept;
  virtual bool bOnMnemonic(uint32_t) noexcept { return false; }
  // Whether the fields this container holds run their initialisation with
  // the window's (a page container's do; a group's run at its first entry).
  virtual bool bInitialisesChildrenWithWindow() noexcept { return false; }
  // A container of pages changes its page for Ctrl+Tab (Ctrl+Shift+Tab
  // backwards) pressed in one of its fields; false when it does not.
  virtual bool bTakesPaneKey(bool) noexcept { return false; }
  virtual uint32_t nGetElementCount() noexcept { return 0; }
  virtual ILanguageObject* pSubElementAt(uint32_t) noexcept { return nullptr; }
  // A field answers the holding container's element for it (a repeater's
  // template field in a row), else none and reports nothing.
  ILanguageObject* pGetElement(int32_t number, CXError* error) noexcept override;
  // The element of a field this container holds at a 1-based number.
  virtual ILanguageObject* pHeldFieldElement(CField*, int32_t, CXError*) noexcept { return nullptr; }
  // Applies the window style again (the kind adjusts it).
  void ApplyWindowStyle() noexcept;
  // Checks the field against a context before its window is made; false
  // with a refusal text and a descriptive text of the field when it refuses.
  virtual bool bCheckAgainst(void*, std::u16string*, std::u16string*) noexcept { return true; }
  // The field group kinds that extend the plain one answer true.
  virtual bool bIsGroupVariant() noexcept { return false; }
  // The style word of the kind's options or thumb (base: none).
  virtual int32_t nGetOptionStyle() noexcept { return 0; }
  // Keys: whether the field's window takes a key itself (its shortcuts),
  // and the field's own key operation (base: default processing).
  virtual bool bWindowTakesKey(uint32_t, int32_t) noexcept { return false; }
  bool bWindowTakesKeyOf(uint32_t key, int32_t lParam) noexcept;
  virtual int32_t nOnKey(uint32_t key, int32_t lParam, uint32_t message) noexcept;
  // Reacts to a new client size.
  virtual void OnClientSize(int32_t, int32_t) noexcept {}
  // The field's window was just shown (after ShowField(true)).
  virtual void OnWindowShown() noexcept {}

  // Copies between fields of one kind: the description, or the kind code
  // and the appearance part (read back, the appearance applies itself).
  bool CopyDescriptionTo(std::vector<uint8_t>& buffer) noexcept;
  void ReadDescriptionFrom(const std::vector<uint8_t>& buffer) noexcept;
  bool CopyAppearanceTo(std::vector<uint8_t>& buffer) noexcept;
  void ReadAppearanceFrom(const std::vector<uint8_t>& buffer) noexcept;
  // The kind code and the description as a buffer value; setting takes
  // only a buffer of the field's kind its reader accepts, else error 10677
  // becomes the pending error and the field is unchanged.
  void GetDescriptionBuffer(CTypedValue* out) noexcept;
  bool bSetDescriptionBuffer(CTypedValue* value) noexcept;

  // The common part of the description; its kind code is written here and
  // read by the field list.
  bool bWriteCommonPart(CBinaryStream& stream) noexcept;
  void ReadCommonPart(CBinaryStream& stream) noexcept;
  // The language object's part of a description (name, identity, described
  // geometry, texts): false when reading must stop (an error is pending).
  bool bReadBasePart(CBinaryStream& stream) noexcept;

  // Flags of PaintInto.
  static constexpr uint32_t kPaintOnlyWhenShown = 0x1;
  static constexpr uint32_t kPaintSelf = 0x4;
  static constexpr uint32_t kPaintBackground = 0x8;
  static constexpr uint32_t kPaintChildren = 0x10;
  static constexpr uint32_t kPaintSkipVisibleTest = 0x10000;
  static constexpr uint32_t kPaintNoWindowVisibleTest = 0x20000;
  static constexpr uint32_t kPaintNoSaveDc = 0x100000;
  static constexpr uint32_t kPaintNoHolderClip = 0x200000;
  static constexpr uint32_t kPaintNotWhenInvisible = 0x400000;
  static constexpr uint32_t kPaintNoFrameOffset = 0x800000;
  static constexpr uint32_t kPaintNeverChildren = 0x1000000;
  static constexpr uint32_t kPaintNoBufferFlag = 0x2000000;

  // Takes nX, nY from the window's place in its parent (on the screen for
  // a popup); nothing without a window.
  void RecordPosition() noexcept;
  // Window operations. PaintInto paints the field with its logical top-left
  // at `origin` of the device context (null: at 0, 0).
  bool bCreateFieldWindow(platform::ui::Hwnd parent, bool shown, std::u16string* errorText,
                          const platform::ui::Rect* rect) noexcept;
  void PaintInto(platform::ui::Hdc dc, uint32_t flags, const platform::ui::Point* origin) noexcept;
  void PaintChildWindows(platform::ui::Hdc dc) noexcept;
  // The child system windows, bottom of the z order first: the order
  // PaintChildWindows paints those without a field in.
  virtual void ListChildWindows(std::vector<platform::ui::Hwnd>& children) noexcept;
  // The client area in the background colour (nothing without one).
  void FillClientBackground(platform::ui::Hdc dc) noexcept;
  void ApplyState(int32_t state) noexcept;
  void ShowField(bool visible) noexcept;
  // The same inside a batch of positions: a field whose window lies in the
  // given parent has its showing or hiding added to the batch.
  void ShowField(bool visible, platform::ui::DeferredPositions* batch, platform::ui::Hwnd parent) noexcept;
  // Whether fields are drawn over the field or over one of its containers.
  bool bHasOverlapsInChain() noexcept;
  // The field's native window shown or hidden by a show command.
  void ShowFieldWindow(int32_t command) noexcept;
  // Makes the field's window again in the old one's place; messages are not
  // pre-translated meanwhile.
  void RecreateWindow() noexcept;
  // Showing needs nothing when the field is not visible in its plane.
  bool bShowNeedsNoAction() noexcept;
  // With the flag, shows a hidden window of a visible field.
  void ShowIfVisible(bool flag) noexcept;
  // A field tied to a plane shows its window when it is visible and the
  // plane is one of its, and hides it otherwise.
  void ShowForPlane(int32_t plane) noexcept;
  // The client rectangle of a rectangle: inside the appearance's frame.
  platform::ui::Rect ClientRectOf(platform::ui::Rect rect) noexcept;
  // The rectangle the description gives, and the one the field covers now
  // in its parent (its position less its frame offset, its size); both
  // saturate rather than overflow on the numbers of a damaged description.
  platform::ui::Rect DescribedRect() const noexcept;
  platform::ui::Rect CurrentRect() const noexcept;
  // Whether the field lies in the plane shown by the table, group or
  // window holding it (its own visibility aside).
  bool bIsShown() noexcept;
  // Coordinates: a point of the field's window in the holding window's
  // client coordinates (unchanged without a holding window), and the
  // field's client rectangle to the screen and back.
  platform::ui::Point FieldPointToWindow(platform::ui::Point point) noexcept;
  platform::ui::Rect FieldRectToScreen(platform::ui::Rect rect) noexcept;
  platform::ui::Rect ScreenRectToField(platform::ui::Rect rect) noexcept;
  // Invalidates the field's client area in the window that holds it.
  void InvalidateAreaInHolder() noexcept;
  // The resolution of the window that holds the field; 96 without one.
  int32_t nGetWindowDpi() noexcept;
  // A display of 192 dots per inch and more.
  bool bIsHighResolution() noexcept;
  // A length for the display: doubled on a high-resolution one.
  int32_t nScaleForDisplay(int32_t length) noexcept;
  // A metric of 96-dpi pixels at that resolution; 100 gives the scale as
  // a percentage.
  int32_t nScaleMetric(int32_t metric) noexcept;
  // Grows a proposed rectangle so that the field's content fits in it
  // (base: unchanged).
  virtual void AdjustToMinimumExtent(platform::ui::Rect&) noexcept {}
  // A rectangle's size kept within the maximum, then the minimum size.
  void ClampToLimits(platform::ui::Rect& rect) const noexcept;
  // Whether a point lies in the client rectangle placed at minus the frame offsets.
  bool bHitTest(int32_t x, int32_t y) const noexcept;
  // Whether the field takes input: its state is active, its window's too
  // and it lies in the plane shown; its container field takes input too or
  // is a read-only table. A window answers whether its window is enabled.
  bool bIsEnabled() noexcept;

  // Overlaps (lists hold one reference on each member).
  void AddOverlap(CField* other) noexcept;
  void ForgetOverlaps() noexcept;
  const std::vector<CField*>& FieldsBelow() const noexcept { return lstBelow; }
  const std::vector<CField*>& FieldsAbove() const noexcept { return lstAbove; }

  // ---- Geometry, anchoring and scroll bars (layout/) ----
  // Anchoring flags of wAnchorFlags.
  static constexpr uint16_t kAnchorMoveY = 0x0001, kAnchorGrowHeight = 0x0002, kAnchorMoveX = 0x0004,
                            kAnchorGrowWidth = 0x0008, kAnchorSeparatorNoOwnPosition = 0x0100,
                            kAnchorShrinkHeight = 0x1000, kAnchorShrinkWidth = 0x2000,
                            kAnchorSeparatorsY = 0x4000, kAnchorSeparatorsX = 0x8000;
  // byFlags2 bits.
  static constexpr uint8_t kFlag2Anchoring = 0x04;
  static constexpr uint8_t kFlag2NoIdentity = 0x08;
  // The window position of fields parked outside a scrolling pane.
  static constexpr int32_t kParkedPosition = -4000;
  virtual uint16_t nAnchorFlags() noexcept { return wAnchorFlags; }
  // The growth of width and height a container growth (dx, dy) gives.
  void GetGrowthForParentDelta(int32_t dx, int32_t dy, int32_t out[2]) noexcept;
  // Moves and resizes the field by its anchors for a container growth; the
  // window goes into the deferral batch when its parent is `parent`.
  void AnchorToParent(platform::ui::DeferredPositions* batch, platform::ui::Hwnd parent, int32_t dx, int32_t dy,
                      CDeferredLayout* areas) noexcept;
  // The field's rectangle its anchors give for a container growth, from
  // its reference geometry; nothing moves.
  platform::ui::Rect AnchoredRect(int32_t dx, int32_t dy) noexcept;
  void CollectMoveAreas(int32_t dx, int32_t dy, CDeferredLayout& areas, bool separatorUsed) noexcept;
  // The areas a resize repaints: the whole field when its kind repaints
  // whole on resize, else the strips it gains or loses.
  void CollectResizeAreas(int32_t dw, int32_t dh, CDeferredLayout& areas) noexcept;
  // Whether a resize repaints the whole field: kinds whose drawing keeps
  // its place whatever their size answer false.
  virtual bool bRepaintsWholeOnResize() noexcept { return true; }
  // A window answers whether its own style words let a command code (one
  // of the automatic features) run; other fields let every code run.
  virtual bool bCommandAllowed(uint32_t) const noexcept { return true; }
  // The window's first layout, told before, during and after it: kinds that
  // lay out their own parts (pane containers, groups) use it.
  enum FirstLayoutStage : uint32_t { kBeforeFirstLayout = 0, kDuringFirstLayout = 1, kAfterFirstLayout = 2 };
  virtual void OnFirstLayout(uint32_t) noexcept {}
  // The object the field lies in: its container field, else the window
  // that holds it; null for a window and for a field of none.
  CField* pGetParentObject() noexcept;
  // The language parent, which the defaults climbing to the parent ask
  // (data source, companion): the owner of the field's container list or
  // of a list enclosing it, else the window; null for a window.
  ILanguageObject* pGetParent() noexcept override;
  // Told once the field took its place and size from its container (its
  // window made, the container resized): kinds redo what follows from
  // them. Answers the parent object the field follows (null: none).
  virtual CField* UpdateLayoutFromParent() noexcept { return pGetParentObject(); }
  // The language settings of the field's window with a reference taken
  // (the caller releases it): the holding window's; a field without one
  // keeps its own, of the run's language, made on first use. Null when
  // there is no room for them.
  virtual CLanguageSettings* pGetLanguageSettings() noexcept;
  // Field interface: move to a position of the parent, resize.
  virtual void MoveTo(int32_t x, int32_t y) noexcept;
  virtual void ResizeTo(int32_t width, int32_t height) noexcept;
  // Property 47: the low four bits, the reference geometry rebased so that
  // the field keeps its place.
  void SetAnchorFlags(uint32_t flags) noexcept;
  // Forgets a separator that goes away.
  void ForgetSeparator(const CField* separator) noexcept;
  // What a separator adds to the fields attached to it along one axis,
  // before its anchoring (base: its reference position).
  virtual int32_t nSeparatorPosition(bool vertical) const noexcept { return vertical ? nBaseY : nBaseX; }
  // The distance a separator moves the fields attached to it for a growth
  // of their container: its position, and its share of the growth when it
  // follows it.
  int32_t nSeparatorOffset(int32_t growth, bool vertical) const noexcept;
  // Containers: the field's origin in its window's client coordinates
  // (each enclosing container without a window of its own adds its
  // position), a move to a point of that window, the container field and
  // the container list (leaving a list drops every overlap first).
  void GetOriginInWindow(int32_t* x, int32_t* y) noexcept;
  void MoveToWindowPoint(int32_t x, int32_t y) noexcept;
  void AttachToContainerField(CField* container) noexcept;
  void SetContainerList(CWindowFieldList* list) noexcept;
  // The container that keeps this field's value in its rows (a table, a
  // tree view, a repeater or a hierarchical table), or null.
  CField* pGetHoldingContainer() noexcept;
  // The state the outermost container field answers for the fields inside
  // it: true for a field that is in no container field.
  bool bContainerState() noexcept;
  // The window rectangle of the logical one, in the parent's coordinates.
  platform::ui::Rect WindowRectOfLogical() noexcept;
  // Whether the container list positions its fields directly (no batch).
  virtual bool bDirectPositioning() noexcept { return false; }
  // The hook that precedes a direct repositioning.
  virtual void BeforeDirectPositioning() noexcept {}
  // Scroll bars.
  static int32_t GetVerticalScrollBarWidth() noexcept;
  static int32_t GetHorizontalScrollBarHeight() noexcept;
  platform::ui::Rect GetVerticalScrollBarRect() noexcept;
  platform::ui::Rect GetHorizontalScrollBarRect() noexcept;
  virtual bool bNeedsHorizontalBar(int32_t) noexcept { return false; }
  virtual bool bManagesVerticalBar(int32_t) noexcept { return true; }
  virtual bool bManagesHorizontalBar(int32_t) noexcept { return true; }
  virtual bool bNeedsVerticalBar(int32_t) noexcept { return false; }
  void RefreshVerticalScroll() noexcept;
  void RefreshHorizontalScroll() noexcept;
  // Both bars; the deferred layout's scroll refresh.
  void RefreshScrollBars() noexcept;
  // True when a bar came or went.
  bool UpdateVerticalScrollBar() noexcept;
  bool UpdateHorizontalScrollBar() noexcept;
  int32_t nGetHorizontalScrollPos() noexcept;

  // ---- Painting, overlaps and invalidation (painting/) ----
  // Invalidation flags.
  static constexpr uint32_t kInvalidateNoPropagation = 0x00000002, kInvalidateBuffered = 0x00000010,
                            kInvalidateBufferedAlt = 0x00002000, kInvalidateDisplayTest = 0x00002814,
                            kInvalidateNoDisplayTest = 0x00004000, kInvalidatePropagateOnly = 0x00008000,
                            kInvalidateForget = 0x00080000, kInvalidateWithErase = 0x00000005;
  // Whether the field shows what lies below it through its client area,
  // and whether its appearance leaves its background visible.
  virtual bool bIsTransparent() noexcept;
  virtual bool bPaintsThrough() noexcept;
  // The kinds whose content is drawn without a window of their own.
  bool bDrawsContentWithoutWindow() noexcept;
  // The main painting entry: the client area into a device context whose
  // origin is the field's client origin.
  void PaintField(platform::ui::Hdc dc, bool noExclusion, bool noBackground) noexcept;
  virtual void PaintAppearance(platform::ui::Hdc dc) noexcept;
  virtual void PaintCaption(platform::ui::Hdc dc) noexcept;
  // What lies behind the field (the window's or container's background,
  // then the fields below) over a rectangle of its client area.
  void PaintParentBackground(platform::ui::Hdc dc, platform::ui::Rect rect) noexcept;
  // The field's own background as it lies under a rectangle of its client
  // area, onto a device context whose origin is the rectangle's corner.
  virtual void PaintBackgroundUnder(platform::ui::Hdc dc, const platform::ui::Rect& rect) noexcept;
  void PaintFieldsBelow(platform::ui::Hdc dc) noexcept;
  void PaintFieldsAbove(platform::ui::Hdc dc) noexcept;
  // Removes from the clip region the fields drawn after this one, and first
  // those drawn after the field group holding it. Mode 1 covers the outer
  // rectangle, 0 the client area; `offset` moves this field's coordinates
  // to the device context's. The state is saved once, before the first
  // exclusion, into `saved` (when given) and answered; 0 when nothing was
  // excluded.
  // Nothing is excluded for a field whose window lies outside its owning
  // window's.
  int32_t ExcludeFieldsAbove(platform::ui::Hdc dc, int32_t mode, int32_t* saved = nullptr,
                             platform::ui::Point offset = {0, 0}) noexcept;
  void ExcludeOwnerOverlaps(platform::ui::Hdc dc, int32_t* saved, platform::ui::Point offset) noexcept;
  bool bUseOffscreenBuffer() noexcept;
  // Exclusions from a device context in another field's client
  // coordinates: this field's window rectangle (with flag 1 also the
  // fields above it, each excluding itself), and the fields above this one.
  // The state is saved once, before the first exclusion, into `saved`.
  // Transparent fields and kinds that exclude themselves exclude nothing.
  void ExcludeFromDC(platform::ui::Hdc dc, CField* other, uint32_t flags, int32_t* saved) noexcept;
  int32_t ExcludeAboveFromDC(platform::ui::Hdc dc) noexcept;
  virtual bool bExcludesItself() noexcept { return false; }
  // Whether the content painter wants the off-screen buffer.
  virtual bool bContentWantsBuffer() noexcept { return false; }
  void InvalidateField(const platform::ui::Rect* rect, uint32_t flags) noexcept;
  void InvalidateOverlaps(const platform::ui::Rect* rect, uint32_t flags) noexcept;
  void InvalidateRectOnly(const platform::ui::Rect* rect, uint32_t flags) noexcept;
  void InvalidateFieldsBelow(const platform::ui::Rect* rect) noexcept;
  void InvalidateAll(uint32_t flags) noexcept;
  void ValidateAll() noexcept;
  // Repaints at once what is invalid in the field and in the fields over
  // it; nothing while its window has a handle but is not shown yet.
  void RepaintNow() noexcept;
  // A window that has its handle but has not been shown yet (base: no).
  virtual bool bHandleNotYetShown() noexcept { return false; }
  bool bIsPartlyHidden() noexcept;
  // A field that shows what lies under it, or is partly covered, repaints
  // whole when its contents scroll, rather than moving its pixels.
  bool bRepaintsScrolledContents() noexcept;
  // Overlaps.
  // Sets nOrder and recomputes the overlaps with repainting.
  void SetFieldOrderNumber(int32_t number) noexcept;
  void RecomputeOverlaps(int32_t mode) noexcept;
  void ReleaseOverlapLists() noexcept;
  void LeaveAllOverlaps() noexcept;
  void LeaveForeignOverlaps() noexcept;
  bool bRemoveOverlap(CField* other, bool fromAbove) noexcept;
  bool bIsInListAbove(const CField* other) const noexcept;
  // In either of the field's overlap lists.
  bool bIsLinkedWith(const CField* other) const noexcept;
  // Kinds that stack in layers add their layer base to the order number.
  virtual bool bHasLayer() noexcept { return false; }
  virtual int32_t nLayerBase() noexcept { return 0; }
  int64_t nLevel() noexcept { return bHasLayer() ? int64_t(nLayerBase()) + nOrder : nOrder; }

  // ---- Planes, state and properties of the field base (fieldproperties/) ----
  // The plane the window (or a group) shows now; planes start at 1.
  int32_t nShownPlane = 1;
  bool bExistsInPlane(int32_t plane, uint32_t flags) noexcept;
  // Mode 1: the container list hides the field; other modes: a list on
  // the way up through the containers hides it (or its container).
  bool bHiddenByContainer(int32_t mode) noexcept;
  bool bIsReallyVisible() noexcept;
  bool bIsVisibleInPlane() noexcept;
  // Planes as the language writes them: "2,5", or one number.
  void SetPlanes(const std::u16string& text) noexcept;
  std::u16string PlanesText() const;
  // The state through the state setter, with the focus moving on when the
  // field can no longer take it.
  virtual void SetState(int32_t state) noexcept;
  // The field shows a change of its state (the base repaints it at once)
  // or of one of its properties (the base repaints it); kinds drawn by a
  // painter let the painter decide.
  virtual void ShowStateChange(int32_t state) noexcept;
  virtual void ShowPropertyChange(uint32_t property) noexcept;
  void SetTabStop(bool on) noexcept;
  bool bHasNoShortcut() const noexcept { return (nShortcut & 0x08FFFFFF) == kNoShortcut; }
  bool bShortcutMatches(uint32_t key, uint32_t keyFlags) noexcept;
  // Whether the key triggers the field: by default its shortcut does.
  virtual bool bKeyMatches(uint32_t key, uint32_t keyFlags) noexcept {
    return !bHasNoShortcut() && bShortcutMatches(key, keyFlags);
  }
  virtual bool bAcceptsShortcuts() noexcept { return false; }
  // The range the state and integer 1 writes accept (base: below 5).
  virtual bool bRangeAccepts(int32_t value) noexcept { return value >= 0 && value < 5; }
  // Warnings of property writes show nothing; the last code is kept. A
  // value the field refuses fails the write with the refusal error.
  virtual void Warn(int32_t level, uint32_t code, const char16_t* text) noexcept;
  uint32_t nLastWarning = 0;
  bool bInNoteList(const char16_t* name) noexcept;
  // The name is the alias (a leading ":" allowed) or begins with it and ".".
  bool bMatchesAlias(const char16_t* name) noexcept;
  // The field of that name seen from this one: itself, else a member of
  // its container list, else of its owning window.
  CField* pFindFromHere(const char16_t* name) noexcept;
  // Waits for the left button's release after the field lost its window
  // during its action, and drops the pending release message.
  void RunAction() noexcept;
  // Runs an event of the field; kinds may refuse or watch it. The base
  // runs the event's code (RunEvent): false when the code returned False.
  virtual bool bRunEvent(uint32_t event) noexcept;
  // Runs the field's event code through its holding window with the
  // field's code context, when that window has its system window and
  // accepts the event for the field; the code takes the arguments as its
  // parameters and the value it returns goes to `result` (may be null).
  void RunEvent(uint32_t event, CTypedValue* result = nullptr, std::span<const CTypedValue> arguments = {}) noexcept;
  // The window that runs the field's events: its owning window, the
  // window itself for a window; null for a field in no window.
  CField* pEventWindow() noexcept;
  // Whether the field's code context holds code for the event (false
  // without a code context).
  bool bHasEventCode(uint32_t event) noexcept;
  // Whether the field takes its key messages untranslated (the message
  // loops then translate only Alt and Alt with keypad digits).
  virtual bool bTakesKeysUntranslated() noexcept { return false; }
  // Whether the field may become its window's default push button (a
  // validation button, enabled and visible; buttons answer).
  virtual bool bIsDefaultCandidate() noexcept { return false; }
  // Whether the field's drop-down list is open (kinds with one answer).
  virtual bool bDroppedDown() noexcept { return false; }
  // Whether a window lets the event of one of its fields run (base: yes).
  virtual bool bAcceptsEventFor(CField*, uint32_t) noexcept { return true; }
  int32_t bGetExistsDirect() noexcept override { return int32_t(bVisible); }
  int32_t nGetStateDirect() noexcept override { return nState; }
  int32_t bGetVisibleDirect() noexcept override { return bIsModified() ? 1 : 0; }
  int32_t nGetXDirect() noexcept override;
  int32_t nGetYDirect() noexcept override;
  int32_t nGetWidthDirect() noexcept override { return nWidth; }
  int32_t nGetHeightDirect() noexcept override { return nHeight; }
  // The container's origin of the field.
  int32_t nOriginX = 0, nOriginY = 0;
  ILanguageObject* SetProperty4(CTypedValue* value) noexcept override;
  ILanguageObject* SetProperty5(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty5(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty20(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty20(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty21(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty21(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty34(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty34(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty44(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty44(CTypedValue* out) noexcept override;
  // The kind's own text (the base: its caption).
  virtual std::u16string KindText() noexcept { return pszCaption; }
  virtual void SetKindText(const std::u16string& text) noexcept { pszCaption = text; }
  ILanguageObject* SetProperty2(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty2(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty3(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty3(CTypedValue* out) noexcept override;
  // The context menu name (a menu of the window, found by name or by its
  // identifier).
  ILanguageObject* SetProperty6(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty6(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty7(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty7(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty22(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty22(CTypedValue* out) noexcept override;
  // The modified mark (property 24, read back by operation 122): set, it is
  // set on the field's window too; a window's own mark goes nowhere else.
  ILanguageObject* SetProperty24(CTypedValue* value) noexcept override;
  ILanguageObject* SetProperty29(CTypedValue* value) noexcept override;
  void SetModified(bool on) noexcept;
  bool bIsModified() const noexcept { return (byPaintState & kModifiedMark) != 0; }
  ILanguageObject* SetProperty30(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty30(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty31(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty31(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty32(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty32(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty33(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty33(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty36(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty36(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty47(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty47(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty59(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty59(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty65(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty65(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty69(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty69(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty70(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty70(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty71(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty71(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty72(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty72(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty74(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty74(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty76(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty76(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty77(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty77(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty79(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty79(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty92(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty92(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty93(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty93(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty94(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty94(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty95(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty95(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty131(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty131(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty212(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty212(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty264(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty264(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty265(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty265(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty8(CTypedValue* value) noexcept override;
  ILanguageObject* SetProperty9(CTypedValue* value) noexcept override;
  ILanguageObject* SetProperty10(CTypedValue* value) noexcept override;
  ILanguageObject* SetProperty11(CTypedValue* value) noexcept override;
  ILanguageObject* SetProperty73(CTypedValue* value) noexcept override;

  // ---- Focus (focus/) ----
  // Reasons of focus moves.
  static constexpr int32_t kReasonUser = 1, kReasonEnter = 2, kReasonSelect = 3, kReasonWindow = 4,
                           kReasonInitialFocus = 5, kReasonMovedOn = 6, kReasonCode = 9, kReasonCode2 = 10;
  // Events of fields run around focus changes and by actions.
  static constexpr uint32_t kEventRegistered = 14, kEventEntry = 15, kEventExit = 16, kEventAfterExit = 17,
                            kEventAction = 18;
  static constexpr uint8_t kFlagExitRunning = 0x02, kFlagEntryRunning = 0x04, kFlagLeaving = 0x08;
  // The plane its group or window shows now.
  int32_t nShownPlaneOfHolder() noexcept;
  bool bIsDisabled() noexcept;
  // Whether the field is shown but takes no input: its state is read-only
  // (1, 3 or 5), or its container field is read-only; a table holding it
  // counts only when its state is not 1 and the field is not of type 110.
  bool bIsReadOnly() noexcept;
  bool bCanTakeKeyboardFocus() noexcept;
  bool bIsTabStopNow() noexcept;
  // Whether the field is a column of a table (the table, tree view or
  // hierarchical table holding it shows, hides and focuses it).
  bool bIsTableColumn() noexcept;
  // A table makes the column of one of its cell fields its current one and
  // gives it the focus (base: no table, nothing done).
  virtual bool bSelectColumnField(CField*) noexcept { return false; }
  void SetFocusDirect() noexcept;
  bool bTakeFocus(int32_t reason, CField** previous) noexcept;
  // A press on the field gives it the focus (the native controls would
  // take it on their own): through the window's focus change, so that the
  // field left runs its exit event and may refuse, and this one its entry
  // event. True when the field has the focus; false when it may not take
  // it or the change was refused (the press then ends).
  bool bTakeFocusForPress() noexcept;
  // On a window: its field that has the keyboard focus (null: none).
  CField* pKeyFocusField() noexcept;
  // The field that has its window's focus was hidden or can take the
  // focus no more: the window's field list moves the focus on from it
  // (nothing for a frozen field or while the application closes).
  void MoveFocusOnFrom() noexcept;
  // Whether an accelerator that activates the field gives it the focus
  // first: when it can take the focus itself (tab stop, visible, enabled).
  bool bTakesFocusOnActivation() noexcept { return CField::bCanTakeFocus(); }
  // The focus given along the tab order: the field takes it; a field that
  // holds others and is no tab stop itself passes it on to one of them.
  virtual bool bSetFocus(int32_t reason, CField** previous) noexcept { return bTakeFocus(reason, previous); }
  bool bEnsureFocus() noexcept;
  virtual bool bOnEnter(int32_t reason) noexcept;
  virtual bool bOnLeave() noexcept;
  // The enter and leave handlers of the focus change protocol.
  virtual bool bEnterHandler(int32_t reason) noexcept;
  virtual bool bLeaveHandler() noexcept;
  // Whether a move must be handled in full (the initiating object's answer).
  virtual bool bHandlesMoveInFull(int32_t, platform::ui::Hwnd) noexcept { return false; }
  // Whether the window that took the focus while the field was being left
  // is the field's own (a part of it); the move then goes on (base: no).
  virtual bool bClaimsFocusWindow(platform::ui::Hwnd) noexcept { return false; }
  // On the window that owns the fields: the reason of the focus move in
  // progress and the field it enters (null once the move has ended).
  int32_t nFocusReason = 0;
  CField* pFocusTarget = nullptr;
  // On the window that owns the fields: the field that took its focus last
  // (its container field for a field inside one) and the one before; they
  // are only compared, never followed.
  CField* pFocusField = nullptr;
  CField* pPreviousFocusField = nullptr;
  // Whether one of the field's events runs now; a move to another field
  // that the field itself caused then still runs its leave handler.
  virtual bool bInEvent() noexcept { return (byFlags & kFlagEntryRunning) != 0; }
  // The held-down mark every kind keeps (a button held down stays pressed).
  void SetHeldDownFlag(bool down) noexcept { byFlags = uint8_t(down ? byFlags | kFlagHeldDown : byFlags & ~kFlagHeldDown); }
  bool bHeldDown() const noexcept { return (byFlags & kFlagHeldDown) != 0; }
  // The window's status bar shows the field's message (a container's own
  // for a field without one); the window's bar, 0 for none.
  void ShowStatusMessage() noexcept;
  virtual platform::ui::Hwnd hStatusBar() noexcept { return 0; }
  // The application records the field and its full name as the current
  // field of the running code.
  void SetCurrentFieldName() noexcept;
  // The full name: "Table[row].Name" for a column of a table (its current
  // row counted from 1), else the container's or the window's full name,
  // ".", and the name; the name alone outside both.
  void GetFullName(char16_t** text) noexcept override;
  std::u16string FullName(int depth = 0);
  // On a table: the row its column fields show now (-1: none).
  virtual int32_t nCurrentRowOfColumns() noexcept { return -1; }
  bool bRunEntryEvent() noexcept;
  bool bRunExitEvent() noexcept;
  bool bRunEvent17() noexcept;
  virtual void RunEvent14() noexcept;

  // ---- Remembered values and saved state (remembered/) ----
  // A window adds a field that saved its value to its list of remembered
  // fields (base: no list).
  virtual void RememberField(CField*) noexcept {}
  // The field puts back the state it saved when its window closed last
  // (kinds with a state answer).
  virtual void RestoreState() noexcept {}
  // The key of the field's saved state: its owner's key or its window's
  // name, a backslash and its name; empty without a window.
  std::u16string GetStateKey() noexcept;
  virtual std::u16string GetChecksumText() noexcept;
  // Stores the value under "Val" when the field remembers it; true when
  // it was stored.
  bool SaveValue() noexcept;
  virtual bool StoreRememberedValue() noexcept { return SaveValue(); }
  // What the field keeps when its window closes, with the window's
  // state-saving flags (base: its remembered value).
  virtual void SaveClosingState(uint32_t flags) noexcept;
  // The value in its saved form and its assignment from that form (base:
  // the value's text; a kind may keep it scrambled).
  virtual std::u16string GetSavedValueText() noexcept;
  virtual void SetSavedValueText(const std::u16string& text) noexcept;
  // A kind's own part of a saved value, its check before a saved value is
  // put back and its answer afterwards (base: nothing, always, nothing).
  // The memory the field holds, as the window's memory report counts it
  // (base: the common size).
  virtual uint64_t nGetFieldMemory(uint32_t flags) noexcept;
  virtual void SaveDisplayedValue() noexcept {}
  virtual bool bCanRestoreSavedValue() noexcept { return true; }
  virtual void OnValueRestored() noexcept {}
  bool bIdentityMatches() noexcept;
  bool bRestoreValue() noexcept;
  void StoreRememberMode() noexcept;
  void LoadRememberMode() noexcept;
  // The names under which the remembered value and its forced mark are kept.
  static constexpr char16_t kRememberedValueName[] = u"Val", kForcedValueName[] = u"ValForce";
  bool bIsValueForced() noexcept;
  void ToggleValueForced() noexcept;
  void ToggleRememberMode() noexcept;
  bool bRememberOptionOffered() noexcept;
  // The automatic features the field itself switches off.
  CFlagSet FeaturesOff = kEmptyFlagSet;
  // One state value through the application's store; it reads for the
  // code context of the field's window.
  void SaveState(const char16_t* key, const char16_t* name, const char16_t* text) noexcept;
  void SaveStateInt(const char16_t* key, const char16_t* name, int32_t value) noexcept;
  bool bLoadState(const char16_t* key, const char16_t* name, std::u16string* out) noexcept;
  // A state value under the field's key, with the identity and checksum
  // that `bIdentityMatches` checks before it is read back.
  void SaveGuardedState(const char16_t* name, const std::u16string& text) noexcept;
  void SetBaseText6(CTypedValue* value) noexcept;
  // ---- Images (images/) ----
  // By name (a file, or a resource of the source module), through the
  // image component (shown over the client area), or from a description;
  // nothing loads in a window that switched images off. A name that does
  // not load gives the field's warning 10600.
  bool bLoadImage(const char16_t* name, platform::ModuleHandle source, IPicture** image, ImageSize* size,
                  void* imageList) noexcept;
  void LoadImageFile(const char16_t* name, CImageInterface** image, ImageSize* size,
                     CImageListProvider* imageList) noexcept;
  void LoadImageDescribed(const ImageDescription& description, IPicture** image) noexcept;
  virtual uint32_t nImageLoadMode() noexcept { return 0; }
  // Loads the pictures the field names again (base: it names none).
  virtual void ReloadImages() noexcept {}
  // A window answers whether it shows no images.
  virtual bool bImagesSwitchedOff() noexcept { return false; }
  // The field's named pictures whose animation runs: a tick of the field's
  // timer under one's animation number shows its next frame (false when
  // the tick is none of theirs).
  std::vector<CFieldImageRef*> lstAnimatedImages;
  bool bTickImageAnimation(uint32_t timerId) noexcept;
  // A window's image list, which caption markup draws from (base: none).
  virtual std::vector<MarkupImageEntry>* pMarkupImages() noexcept { return nullptr; }
  std::u16string GetBaseText6() noexcept { return pszBaseText6; }

  // ---- Tooltip (tooltip/) ----
  void SetToolTipText(const std::u16string& text) noexcept;
  void ApplyToolTip() noexcept { SetToolTipText(pszToolTipDesc); }
  void SetToolTipDesc(const std::u16string& text) noexcept;
  bool bHasToolTipDesc() const noexcept { return !pszToolTipDesc.empty(); }
  // Passes a mouse message to the window's tooltip popup when the field
  // has a tooltip.
  void RelayToToolTip(uint32_t message, uint32_t wParam, int32_t lParam) noexcept;
  // A window's popup, made on first need; owned.
  CToolTipPopup* pGetToolTipPopup() noexcept;
  // The popup the fields of this window show their tooltips in.
  virtual CToolTipPopup* pGetToolTip() noexcept { return pGetToolTipPopup(); }
  CToolTipPopup* pToolTipPopup = nullptr;

  // ---- Interaction handlers (interaction/) ----
  // The handler the field's window messages go to first (mode 1 makes
  // one; the base has none). Owned; released with the field.
  virtual CInteractionHandler* pCreateHandler(int32_t) noexcept { return nullptr; }
  CInteractionHandler* pGetHandler() noexcept;
  CInteractionHandler* pHandler = nullptr;
  // The message hook of an outside object: attaching makes it or replaces
  // its interface; detaching releases it. It sees the window's messages
  // before the field's own handling.
  void AttachMessageHook(IMessageHookTarget* target, uintptr_t value) noexcept;
  void DetachMessageHook() noexcept;
  bool bHookTakes(uint32_t message, uint32_t wParam, int32_t lParam, int32_t* result) noexcept;
  CMessageHook* pMessageHook = nullptr;
  // Whether the hover test of an image field finds something at a point.
  virtual bool bHoverHit(int32_t) noexcept { return true; }
  // Whether presses on the field are clicks (else they fall through).
  virtual bool bHasClickBehaviour() noexcept { return true; }
  // Whether the field gives the focus back after a click.
  virtual bool bKeepsFocusAfterClick() noexcept { return true; }

  // ---- Context menus (contextmenu/) ----
  // The field's automatic options, and the window's menus by name (a
  // window answers; the base has none).
  virtual bool bHasAutoOptions() noexcept { return false; }
  virtual void AddAutoOptions(platform::ui::Hmenu) noexcept {}
  virtual platform::ui::Hmenu hFindNamedMenu(const std::u16string&) noexcept { return 0; }
  // A window answers whether it has a popup menu of a name (a leading or
  // trailing plus sign aside), and the name of its popup menu of a 16-bit
  // identifier (empty when none).
  virtual bool bHasPopupMenuNamed(const std::u16string&) noexcept { return false; }
  virtual std::u16string PopupMenuNameOfId(uint32_t) noexcept { return {}; }
  // Shows a popup menu at a screen point (the menu's tracker).
  virtual void TrackMenu(platform::ui::Hmenu menu, int32_t x, int32_t y) noexcept;
  // The context menu asked at a screen point ((-1, -1) from the keyboard):
  // 1 when a menu was shown or refused. The base shows its own menu.
  virtual int32_t OnContextMenu(int32_t x, int32_t y) noexcept;
  // Marks the field as the one whose menu options run.
  void BeginMenuOption() noexcept;
  // The window whose menus serve the field: its holding window, or the
  // field itself when it is a window; null when none.
  CField* pMenuWindow() noexcept;
  // A new menu with the field's automatic options, or 0 without any.
  platform::ui::Hmenu pGetAutoMenu() noexcept;
  bool bShowContextMenu(int32_t packedPoint, bool force) noexcept;
  // Menu commands: the field's own menus run a command (its automatic
  // options); a window's menus find and run an option for a field; a
  // window holds a menu; the position of a menu's option with a shortcut
  // (-1: none). The base has no menus.
  virtual bool bRunCommand(uint32_t) noexcept { return false; }
  // A shortcut key no menu of the window took: menus the field's parts
  // name may run it (a table's columns). The base has none.
  virtual bool bRunMenuShortcut(uint32_t) noexcept { return false; }
  virtual bool bRunMenuOption(CField*, uint32_t) noexcept { return false; }
  // A window's pending popup menu: the menu of its own it tracks, whose
  // options the next command names first. Setting holds a reference (null
  // forgets); running takes and forgets it, true when one of its options
  // took the command for the target. The base has none.
  virtual void SetPendingPopup(CField*) noexcept {}
  virtual bool bRunPendingPopup(CField*, uint32_t) noexcept { return false; }
  virtual bool bHoldsMenu(platform::ui::Hmenu) noexcept { return false; }
  virtual int32_t nMenuOptionWithShortcut(platform::ui::Hmenu, uint32_t) noexcept { return -1; }

  // The field's value back to its initial value (an empty text without
  // one); the mode of the language's reset is passed on.
  virtual void ResetValue(int32_t how) noexcept;
  // At window creation: the value the description gave becomes the field's
  // value (property 1). A kind with an initial value of its own replaces it.
  virtual void ApplyDescribedValue() noexcept;
  // The state word of the field (a window's own rule answers for it).
  virtual int32_t nGetDisplayState() noexcept { return nState; }

  // The identity: a library-wide number until a description gives its own.
  uint64_t qwUniqueId() noexcept { return uint64_t(nSecondIdentity()) << 32 | nUniqueId(); }

  // Reads or (`write`) writes a property through the property table, with
  // the not-available and pending errors reported in `error`: 1 when done.
  int32_t nGetPropertyThroughTable(uint32_t id, CTypedValue* value, bool write, CXError* error) noexcept;

  // Base part.
  platform::ui::WindowProc pPrevWndProc() const noexcept { return pPreviousProcedure(); }
  // A message to the subclassed native procedure (else the default one).
  int32_t CallDefaultProc(uint32_t message, uint32_t wParam, int32_t lParam) noexcept {
    return nDefaultProcessing(hWnd(), message, wParam, lParam);
  }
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
  // Told the number of every event the field runs (not owned; null: none).
  IEventObserver* pEventObserver = nullptr;
  // What the machine needs to find the field's event code: its owner and
  // number, the identity's first and second words (the first in a
  // pointer-sized place).
  void* pCodeOwner = nullptr;
  uint32_t nCodeNumber = 0;

  // Field part.
  // The kind's auxiliary objects (owned): the value checker of a field
  // with an alias, and a helper released when the window's life ends.
  IValueChecker* pValueChecker = nullptr;
  IFieldHelper* pExtraHelper = nullptr;
  void ReleaseExtraHelper() noexcept;
  // The field's value read from its bound item, or written into it; false,
  // the failure in `error`, when the item refuses.
  virtual bool bReadLink(IItemValues& values, CXError* error) noexcept;
  virtual bool bWriteLink(IItemValues& values, CXError* error) noexcept;
  // Gives the field a value read from outside (its bound item): the base
  // takes it as its value (property 1).
  virtual void AssignValue(CTypedValue* value) noexcept { SetProperty1(value); }
  // The bindings check: with an alias, the value checker must accept the
  // value, else error 5898 naming the field (at level 3).
  bool bCheckBindings(CXError* error) noexcept;
  // byFlags2 bit 0: an error report is running.
  static constexpr uint8_t kFlag2Reporting = 0x01;
  // Reports an error of the field's language calls: it becomes the
  // library's pending error (unless one is pending); a report made while
  // one runs is dropped. A kind may show some errors itself.
  virtual void ReportError(CXError* error) noexcept;
  // Reports error 10419 naming the field, the error as its inner error;
  // error 70420 is not reported.
  void ReportErrorMessage(CXError* error) noexcept;
  // The name the field's error reports give: its own, or the name of the
  // field a kind belongs to.
  virtual const char16_t* pszReportName() noexcept { return pszGetName(); }
  std::u16string pszCaption;
  CFieldBinding Binding;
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
  // Freed with the field; the base uses it for nothing else.
  std::u16string pszSpare;
  // Operations 53 and 54 of the language object: the window handle and
  // the spare text.
  void* Reserved53(uintptr_t, uintptr_t) noexcept override { return reinterpret_cast<void*>(uintptr_t(hWnd())); }
  void* Reserved54(uintptr_t, uintptr_t) noexcept override { return const_cast<char16_t*>(pszSpare.c_str()); }
  CField *pSepEndY = nullptr, *pSepStartY = nullptr, *pSepEndX = nullptr, *pSepStartX = nullptr;

 protected:
  CField() noexcept;
  // Runs ReleaseParts.
  ~CField() override;

 private:
  void ReleaseParts() noexcept;
  bool bAlwaysPaintsChildren(uint32_t flags) noexcept;
  int32_t nClipToHolder(platform::ui::Hdc dc, uint32_t flags) noexcept;
  std::vector<CField*> lstBelow, lstAbove;
  CLanguageSettings* ownLanguageSettings_ = nullptr;
};

// Makes the system cursor of an identifier (above 32511; else none) the
// current cursor.
void SetCursorById(CField* field, uint32_t id) noexcept;

// Two fields by order number: 0 when equal, else -1 or 1.
int32_t nCompareOrder(const CField* a, const CField* b) noexcept;

// Whether a field's window is being made again.
bool bRecreatingFieldWindow() noexcept;

// A coordinate sum kept inside the 32-bit range.
int32_t Saturated(int64_t value) noexcept;

// The field of a language object of the library that is a field, or null.
CField* pFieldOfInterface(IFieldWindowPart* part) noexcept;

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
