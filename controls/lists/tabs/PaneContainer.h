#pragma once
// CPaneContainer: the base of the fields that show one of several panes at
// a time (the tab control). It owns its panes in display order, knows the
// current one, selects panes (by number, next and previous, skipping the
// ones that cannot be selected) and answers for the fields of all panes
// the questions the field base asks of a field holding other fields.
#include <cstdint>
#include <vector>

#include "controls/lists/companions/CompanionField.h"

class CBinaryStream;
class CPane;

class CPaneContainer : public CCompanionField {
 public:
  // Reasons of a selection.
  static constexpr int32_t kReasonKey = 1, kReasonTap = 2, kReasonCreation = 5, kReasonProgram = 6;
  static constexpr uint32_t kEventChange = 17;

  // Pane i exists when it is below the pane count and has an object.
  CPane* pPaneAt(int32_t index) const noexcept;
  CPane* pCurrentPane() const noexcept { return pPaneAt(nCurrentPane); }
  bool bIsPaneSelectable(int32_t index) const noexcept;
  int32_t nFirstSelectablePane() const noexcept;
  void SelectNextPane() noexcept;
  void SelectPreviousPane() noexcept;
  // Makes pane `index` (or none, -1) the current one; the focus follows
  // into the new pane when it was inside the old one.
  virtual void SelectPane(int32_t index, int32_t reason) noexcept;
  // Kinds that count their shown panes do it again.
  virtual void CountShownPanes() noexcept {}
  // The area panes cover, in the container's client coordinates.
  virtual platform::ui::Rect GetPaneArea() noexcept = 0;
  virtual void LayoutPaneStrip() noexcept = 0;
  // A caption of several lines: kinds with caption styles make them all
  // multi-line, for good.
  virtual void UseMultiLineCaptions() noexcept {}
  // The page kept between runs came back: the change event runs.
  void OnValueRestored() noexcept override { NotifyChange(); }
  // The body's frame is drawn from its state shapes or a nine-part image,
  // which a page's new size must redraw.
  virtual bool bBodyFrameFollowsSize() noexcept { return false; }
  // A new pane of the kind, numbered after the last one.
  virtual CPane* pCreatePane() noexcept = 0;
  // Paints the container's body under a pane window, moved by the offset.
  virtual void PaintBodyAt(platform::ui::Hdc dc, int32_t dx, int32_t dy) noexcept = 0;
  // After a change of pane by the user: the change event; false when the
  // container's window went away meanwhile.
  bool bAfterUserSelection() noexcept;
  // Tab and Return on the container: into the current pane (with Ctrl: the
  // next or previous pane first).
  void FocusIntoPane() noexcept;
  // The change event of the container.
  void NotifyChange() noexcept;
  // The first pane, neither hidden nor grayed, whose caption's accelerator
  // (the character after its "&") is the key; -1 for none.
  int32_t nPaneWithMnemonic(uint32_t key) const noexcept;
  // The container's own shortcut, or a page's accelerator.
  bool bHasMnemonic(uint32_t key, uint32_t flags) noexcept override;
  // Selects that pane as the user would, the container first taking the
  // focus when it takes it on activation; false when there is none or the
  // focus cannot come.
  bool bOnMnemonic(uint32_t key) noexcept override;
  // The container is a tab stop itself (visible and enabled too).
  bool bIsOwnTabStop() noexcept { return CCompanionField::bCanTakeFocus(); }
  // A container that is no tab stop still takes its place in the tab order
  // while its current pane holds a field that can take the focus; given
  // the focus, it passes it to that pane's first field in tab order.
  bool bCanTakeFocus() noexcept override;
  bool bSetFocus(int32_t reason, CField** previous) noexcept override;
  void ReleasePanes() noexcept;
  // The panes a description holds (the ones there are and that are not
  // left out), and their parts in order.
  int32_t nWrittenPaneCount() const noexcept;
  bool bWritePaneParts(CBinaryStream& stream, bool withFields) noexcept;
  // The fields of every pane, registered under their names in the window
  // that holds the container, so that its code reaches them, and removed.
  void RegisterChildFields(CWindowFieldList* window) noexcept override;
  void UnregisterChildFields(CWindowFieldList* window) noexcept override;
  // A field directly in one pane's list.
  bool bContainsField(CField* field) noexcept override;

  // Page `number` (from 1) with one reference; error 10015 outside
  // 1..pane count.
  ILanguageObject* pGetElement(int32_t number, CXError* error) noexcept override;
  // A name: the container's own (not for kinds 0 and 4), then each pane's
  // fields and the pane itself; for kind 2, when nothing here has it, the
  // object the container lies in goes on looking upwards.
  ILanguageObject* pFindByName(const char16_t* name, uint32_t kind) noexcept override;
  void CollectSubFields(std::vector<CField*>& list) noexcept override;
  // The fields of all panes, pane after pane, each counted with the
  // elements it holds, and the one at a position of that order.
  uint32_t nCountChildFields() noexcept;
  ILanguageObject* pChildFieldAt(uint32_t position) noexcept;
  uint32_t nGetElementCount() noexcept override { return nCountChildFields(); }
  ILanguageObject* pSubElementAt(uint32_t position) noexcept override { return pChildFieldAt(position); }
  bool bInitialisesChildrenWithWindow() noexcept override { return true; }
  void Detach() noexcept override;
  // A new state of the container: its current pane repaints and the
  // fields of its panes take their window style again, so that they show
  // the container's state.
  void SetState(int32_t state) noexcept override;
  // The window shows another plane: when the container lies on it (or on
  // no plane of its own) and is visible, the fields of every pane take
  // their window style again and follow.
  void OnPlaneChange(int32_t previous, int32_t plane, uint32_t flags) noexcept override;
  // Every pane is told, then the container leaves its window's lists.
  void ReleaseLinks() noexcept;
  // A field added to a pane at run time is registered under its name in
  // the window that holds the container.
  void RegisterInWindow(CField* field) noexcept;
  // The pages paint over their own areas.
  void AdjustStyles(uint32_t* style, uint32_t* exStyle) noexcept override;
  void PaintContent(platform::ui::Hdc dc) noexcept override;
  // Tab and Return reach the container's key filter before the window's keys.
  void PreTranslate(uint32_t message, uint32_t wParam, int32_t lParam, int32_t* result,
                    int32_t* handled) noexcept override;
  // The window's client area once it exists, the described size before.
  platform::ui::Rect ClientArea() noexcept;
  // Value: the current pane's number (0 for none); written, the pane of
  // that number when it can be selected, else nothing.
  ILanguageObject* SetProperty1(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty1(CTypedValue* out) noexcept override;
  // Without a stored value the container's value (34) says whether it has
  // pages.
  ILanguageObject* GetProperty34(CTypedValue* out) noexcept override;

  std::vector<CPane*> Panes;  // one reference each; null for a failed creation
  int32_t nPaneCount = 0;
  int32_t nCurrentPane = -1;

 protected:
  CPaneContainer() noexcept = default;
  ~CPaneContainer() override;
  void ShowCurrentPane(bool show) noexcept;
  // The fields of every pane take their window style again.
  void ApplyPaneFieldStyles() noexcept;
  // Between hiding the previous pane and showing the new current one.
  virtual void BeforeShowingPane(int32_t, int32_t) noexcept {}
  // Makes and reads `count` panes; a count the bytes left cannot hold, at
  // `smallestPart` bytes a pane, is refused as damaged.
  void ReadPanes(CBinaryStream& stream, int32_t count, uint32_t smallestPart) noexcept;
};
