// The image frames of rows: the selection frame over a selected row, the
// current-row frame over the current row, and the appearance's row image
// behind the other rows. Only image frames (shape 24) are drawn here; the
// other shapes leave the rows to the cell styles' colours.
#include "controls/lists/companions/PaintContext.h"
#include "controls/objectmodel/colours/Colours.h"
#include "controls/standard/tablecolumn/TableColumn.h"
#include "controls/tables/appearance/TableAppearance.h"
#include "controls/tables/painting/TablePainter.h"
#include "controls/tables/table/Table.h"
#include "platform/gdi/Clip.h"

namespace ui = platform::ui;
namespace gdi = platform::gdi;

namespace {

constexpr uint32_t kEditKind = 2, kComboKind = 14;
constexpr int32_t kStatePlain = 0, kStateDisabled = 2, kStateFocused = 3;

void DrawFrame(CPaintContext& context, CTableFrame& frame, const ui::Rect& rect) {
  frame.Draw(context.dc, context.xOffset, context.yOffset, rect);
}

}  // namespace

// While the current row is edited its editors cover the cells: frames are
// drawn over it only when the edited column's control is neither an edit
// field nor a combo box.
bool CTablePainter::PaintRowFrames(CPaintContext& context, int32_t row, const ui::Rect& line, bool selected,
                                   bool focus) noexcept {
  if (row == table_->nCaretRow() && (table_->editing || table_->nSelectionMode() == CTable::kNoSelectionWithInput)) {
    const CTableColumn* edited = table_->pGetColumn(table_->editColumn);
    CField* control = edited ? edited->pCell() : nullptr;
    const uint32_t kind = control ? control->nGetControlType() : kEditKind;
    if (kind == kEditKind || kind == kComboKind) return false;
  }
  if (selected && PaintSelectionFrame(context, row, line)) return true;
  return focus && table_->Appearance().currentRowFrame.bIsImage() && PaintCurrentRowFrame(context, row, line);
}

// The frame's state image follows the table: disabled, focused on the
// current row, else plain.
bool CTablePainter::PaintSelectionFrame(CPaintContext& context, int32_t row, const ui::Rect& line) noexcept {
  CTableFrame& frame = table_->Appearance().selectionFrame;
  const bool current = row == table_->nCaretRow();
  if (row < 0 || line.Width() <= 0 || line.Height() <= 0 || !frame.bIsImage()) return false;
  if (current && table_->nSelectionMode() == CTable::kNoSelectionWithInput) return false;
  frame.ClearBackground();
  if (frame.nStateCount() > 1) {
    const bool disabled = table_->nState == CField::kGreyed || table_->nState == CField::kReadOnlyGreyed;
    frame.SelectImageState(disabled ? kStateDisabled : current && table_->bHasFocus() ? kStateFocused : kStatePlain);
  }
  if (table_->mergedCells && table_->bRowHasMergedCells(row)) PaintMergedRowFrame(context, row, line, frame);
  else DrawFrame(context, frame, line);
  return true;
}

bool CTablePainter::PaintCurrentRowFrame(CPaintContext& context, int32_t row, const ui::Rect& line) noexcept {
  if (row < 0 || line.Width() <= 0 || line.Height() <= 0) return false;
  CTableFrame& frame = table_->Appearance().currentRowFrame;
  if (table_->mergedCells && table_->bRowHasMergedCells(row)) PaintMergedRowFrame(context, row, line, frame);
  else DrawFrame(context, frame, line);
  return true;
}

// The row's backgrounds lie under the frame already (PaintRow paints them
// first); a row with cells merged downwards has none of its own, so a
// see-through frame gets the row's colour in the room it covers.
void CTablePainter::PaintMergedRowFrame(CPaintContext& context, int32_t row, const ui::Rect& line,
                                        CTableFrame& frame) noexcept {
  const uint32_t colour = table_->pGetRowTextStyle(row)->nBackColour;
  const bool fill = frame.bIsTransparent() && !CTableAppearance::bUnset(colour);
  const ui::Rect own = table_->GetTableRowRect(row);
  const int32_t dx = line.left - own.left, dy = line.top - own.top;
  const int32_t saved = context.nClipTo(line, 0);
  for (int32_t position = 0; position < int32_t(table_->displayOrder.size()); ++position) {
    const int32_t number = table_->displayOrder[size_t(position)];
    if (!(table_->nCellMergeState(row, number) & CTable::kMergeDown) && !table_->bIsCoveredFromAbove(row, number))
      continue;
    const ui::Rect cell = context.Moved(Shifted(table_->GetOwnCellRect(row, position), dx, dy));
    gdi::ExcludeClipRect(context.dc, cell.left, cell.top, cell.right, cell.bottom);
  }
  if (fill) context.FillColour(nColourToRgb(colour), line);
  DrawFrame(context, frame, line);
  context.RestoreClip(saved, 0);
  for (int32_t position = 0; position < int32_t(table_->displayOrder.size()); ++position) {
    const int32_t number = table_->displayOrder[size_t(position)];
    if (!(table_->nCellMergeState(row, number) & CTable::kMergeDown) || table_->bIsCoveredFromAbove(row, number))
      continue;
    const ui::Rect merged = Shifted(table_->GetCellRect(row, position), dx, dy);
    if (fill) context.FillColour(nColourToRgb(colour), merged);
    if (merged.left >= line.left && merged.left < line.right && merged.top >= line.top && merged.top < line.bottom)
      DrawFrame(context, frame, merged);
  }
}

// The row image frame takes the selection frame's settings with the named
// image, loaded again only when the name changes; it spans the client
// width from the row's first cell.
bool CTablePainter::PaintRowImage(CPaintContext& context, int32_t row, const ui::Rect& line) noexcept {
  CTableAppearance& look = table_->Appearance();
  if (row < 0 || look.rowImageName.empty() || line.Height() <= 0) return false;
  look.rowImageFrame.TakeImage(look.selectionFrame, look.rowImageName, table_);
  DrawFrame(context, look.rowImageFrame, {line.left, line.top, line.left + table_->nTableWidth(), line.bottom});
  return true;
}
