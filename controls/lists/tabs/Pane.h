#pragma once
// CPane: one page of a pane container (the tab control): a language object
// of its own holding the fields placed on the page, in a field list of the
// kind a window uses (names, tab order, focus inside the page), and the
// pane window the windows of those fields live in. The container makes
// its panes, keeps them in display order and shows the current one only.
#include <cstdint>
#include <string>
#include <vector>

#include "controls/objectmodel/fields/WindowFieldList.h"
#include "controls/objectmodel/language/LanguageObject.h"
#include "platform/ui/Types.h"

class CBinaryStream;
class CImageInterface;
class CPaneContainer;
class CPaneDispatch;
class CPaneWindow;

class CPane : public CLanguageObject, public CWindowFieldList {
 public:
  // The reason a change of the shown flag selects another pane with.
  static constexpr int32_t kReasonShownChanged = 6;
  static constexpr uint32_t kKindNameMessage = 747;

  CPane(CPaneContainer* owner, int32_t index) noexcept;

  // The pane kinds: window creation and the description part.
  virtual bool bCreatePaneWindow(platform::ui::Hwnd parent, const platform::ui::Rect& rect) noexcept = 0;
  virtual bool bWriteDescription(CBinaryStream& stream, bool withFields) noexcept = 0;
  virtual void ReadDescription(CBinaryStream& stream) noexcept = 0;

  platform::ui::Hwnd hGetPaneWindow() const noexcept;
  void SetOwner(CPaneContainer* owner) noexcept { pOwner = owner; }
  bool bIsExcluded() const noexcept { return false; }
  // Neither pane kind is left out of its container's description.
  bool bSkipWhenWriting() const noexcept { return false; }
  // The colour an excluded pane would paint its background with.
  uint32_t GetDefaultBackColour() const noexcept;
  // The container releases its links: the panes keep none of their own.
  void* OnReleaseLinks(void* argument) noexcept { return argument; }
  // Loads the named image of the page through the container (none for an
  // empty name).
  void LoadImage() noexcept;
  // A caption holding an escape is no caption: its image markup, when
  // complete, names the page's image. False for a plain caption.
  bool bTakeCaptionMarkup(const std::u16string& text) noexcept;
  // Moves and sizes the pane window (nothing without one); a new size
  // takes the page's anchored fields along in one deferred batch.
  void PlacePaneWindow(const platform::ui::Rect& rect) noexcept;
  // Repaints the pane window and every window of the page's fields.
  void RepaintAll() noexcept;
  // The window shows another plane: each field of the page that has planes
  // and lies in the container's window shows or hides its window.
  void ForwardPlaneChange(int32_t previous, int32_t plane, uint32_t flags) noexcept;
  // Shows or hides the pane window and tells every field of the page; the
  // windows of the page's fields that lie outside its area go with it.
  void ShowPane(bool show) noexcept;
  // The origin of the page's area in the window that holds the container.
  void GetOrigin(int32_t* x, int32_t* y) noexcept;
  bool bIsOutside(const CField* field) const noexcept;
  // "Tab1[2]" for the second page of Tab1; empty without an owner.
  std::u16string PaneName() noexcept;
  // The shown flag and the state as the language writes them.
  void SetShown(bool shown) noexcept;
  void SetPaneState(int32_t state) noexcept;
  bool bIsCurrent() noexcept;

  // Language object: the machine holds the pane through its dispatch
  // object, made on the first request.
  void* pGetCompanion() noexcept override;
  void* CreateCompanion() noexcept override;
  CPaneDispatch* pGetDispatch() const noexcept { return pDispatch; }
  uint32_t nGetControlType() noexcept override = 0;
  // The message naming the kind of object; each pane kind names its own.
  uint32_t nTypeNameMessage() noexcept override { return kKindNameMessage; }
  // The page itself by its name (unless kind is 0 or 4), else a field of
  // the page; kind 2 goes on in the container.
  ILanguageObject* pFindByName(const char16_t* name, uint32_t kind) noexcept override;
  ILanguageObject* GetProperty0(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty4(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty4(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty22(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty22(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty73(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty73(CTypedValue* out) noexcept override;
  // The described state (below 5, never 3) and visibility, and the name
  // of the page's image.
  ILanguageObject* SetProperty29(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty29(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty74(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty74(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty52(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty52(CTypedValue* out) noexcept override;
  // The container's full name followed by "[n]".
  void GetFullName(char16_t** text) noexcept override;

  // Field-list owner: the container answers for the page's fields.
  CField* pOwnerField() noexcept override;
  bool bHidesField(const CField* field) noexcept override;
  // The scroll position of the pane window.
  void GetScrollOrigin(int32_t* x, int32_t* y) noexcept override;
  // The focus moves through the page's fields; past the last it goes on
  // after the container, before the first back to the container.
  CField* pFocusAfter(CField* field) noexcept override;
  CField* pFocusBefore(CField* field) noexcept override;

  std::u16string Caption, ImageName, Text;
  int32_t nInitialState = 0;
  int32_t bInitialVisibility = 1;
  CPaneWindow* pPaneWindow = nullptr;  // one reference
  CPaneContainer* pOwner = nullptr;
  int32_t nIndex = 0;
  int32_t nState = 0;
  int32_t bShown = 1;
  platform::ui::Rect rcPane{};
  // Fields of the page outside its area: their windows are children of the
  // window that holds the container, their positions that window's.
  std::vector<CField*> OutsideFields;
  CImageInterface* pLoadedImage = nullptr;  // one reference

 protected:
  CPaneDispatch* pDispatch = nullptr;  // owned
  ~CPane() override;
  void OwnerLearns(CField* field) noexcept override;
  void OwnerForgets(CField* field) noexcept override;
};
