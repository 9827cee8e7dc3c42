#pragma once
// CPaneContainer: the base of the fields that show one of several panes at
// a time (the tab control). It owns its panes in display order, knows the
// current one, selects panes (by number, next and previous, skipping the
// ones that cannot be selected) and answers for the fields of all panes
// the questions the field base asks of a field holding other fields.
#include <cstdint>
#include <vector>

#include "controls/lists/companions/CompanionField.h"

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
  // The area panes cover, in the container's client coordinates.
  virtual platform::ui::Rect GetPaneArea() noexcept = 0;
  virtual void LayoutPaneStrip() noexcept = 0;
  // A new pane of the kind, numbered after the last one.
  virtual CPane* pCreatePane() noexcept = 0;
  // Paints the container's body under a pane window, moved by the offset.
  virtual void PaintBodyAt(platform::ui::Hdc dc, int32_t dx, int32_t dy) noexcept = 0;
  // After a change of pane by the user: the change event; false when the
  // container's window went away meanwhile.
  bool bAfterUserSelection() noexcept;
  // The change event of the container.
  void NotifyChange() noexcept;
  void ReleasePanes() noexcept;
  // The fields of every pane, registered under their names in the window
  // that holds the container, so that its code reaches them.
  void RegisterPaneFieldsInWindow() noexcept;

  void CollectSubFields(std::vector<CField*>& list) noexcept override;
  void Detach() noexcept override;

  std::vector<CPane*> Panes;  // one reference each; null for a failed creation
  int32_t nPaneCount = 0;
  int32_t nCurrentPane = -1;

 protected:
  CPaneContainer() noexcept = default;
  ~CPaneContainer() override;
  void ShowCurrentPane(bool show) noexcept;
};
