#pragma once
// CRepeaterPainter: draws a repeater's visible items. Each item is
// composed in an off-screen bitmap of its size: its background, then the
// template fields painted with the item's row loaded into them, then its
// separators, and the row frames of a selected or current item over it;
// the bitmap is copied to the screen in one block. The rest
// of a short line and the area after the last line take the field's
// background.
#include <cstdint>

#include "controls/lists/companions/FieldPainter.h"
#include "controls/tables/painting/TablePainter.h"
#include "platform/ui/Types.h"

class CRepeater;

class CRepeaterPainter final : public CFieldPainter {
 public:
  explicit CRepeaterPainter(CRepeater* repeater) noexcept;
  void Paint(CPaintContext& context) noexcept override;
  // One item with its top-left corner at (x, y) and the row's length.
  void PaintRow(int32_t row, CPaintContext& context, int32_t x, int32_t y) noexcept;
  void PaintItem(int32_t row, CPaintContext& context, int32_t x, int32_t y, int32_t length) noexcept;
  // Every shown template field at its place in the item.
  void PaintTemplateFields(CPaintContext& context) noexcept;
  // The line beyond its last item, from the position across.
  void FillLineRest(CPaintContext& context, int32_t across, int32_t along, int32_t length) noexcept;
  // Only the visible items' backgrounds.
  void PaintItemBackgrounds(CPaintContext& context) noexcept;

 private:
  template <typename ItemVisit, typename LineEnd>
  int32_t nWalkItems(ItemVisit visit, LineEnd lineEnd, CPaintContext& context) noexcept;
  void ComposeItem(int32_t row, CPaintContext& item, int32_t breadth, int32_t length) noexcept;
  bool bCopiesBehind(int32_t row, bool selected) noexcept;
  CRepeater* repeater_;
  // Draws the table's row frames (selection, current row) over items.
  CTablePainter rowFrames_;
  uint32_t inPaint_ = 0;
};
