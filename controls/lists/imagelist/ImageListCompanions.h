#pragma once
// The image list box's painter and input handler. With grid mode off the
// field is drawn and driven as the list box is; in grid mode the painter
// draws the shown cells and the handler sends keys, presses and the
// scroll bars' messages to the grid.
#include "controls/lists/companions/FieldPainter.h"
#include "controls/lists/listbox/ListBoxCompanions.h"
#include "platform/ui/Types.h"

class CImageListBox27;

class CImageListPainter final : public CFieldPainter {
 public:
  static constexpr uint32_t kCaptionColour = 0x000000, kSelectedCaption = 0xFFFFFF;
  explicit CImageListPainter(CImageListBox27* list) noexcept;
  void Paint(CPaintContext& context) noexcept override;
  // One cell of an item at a rectangle of the context (field coordinates).
  void PaintCell(int32_t item, CPaintContext& context, const platform::ui::Rect& cell) noexcept;

 private:
  void PaintGrid(CPaintContext& context) noexcept;
  CImageListBox27* list_;
  CListBoxPainter rows_;
};

class CImageListHandler final : public CListBoxHandler {
 public:
  explicit CImageListHandler(CImageListBox27* list) noexcept;
  int32_t OnKeyDown(CFieldEvent& event) noexcept override;
  int32_t OnButtonDown(CFieldEvent& event) noexcept override;
  int32_t OnTimer(CFieldEvent& event) noexcept override;
  int32_t OnPointerMove(CFieldEvent& event) noexcept override;
  WindowHandler pRoutineFor(uint32_t message) noexcept override;
  // A drag beyond the grid's end or start in its scrolling direction
  // scrolls it automatically, the faster the farther; within the grid,
  // or at the end it moves to, the scrolling stops.
  void FollowDragEdge(int32_t x, int32_t y) noexcept;

 protected:
  bool bAutoScrollStep(bool up, bool scrollOnly) noexcept override;

 private:
  CImageListBox27* list_;
};
