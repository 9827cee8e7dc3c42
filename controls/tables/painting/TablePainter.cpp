// Until rows carry cell arrays, a row's cells are the tab-separated pieces
// of its text, in column-number order.
#include "controls/tables/painting/TablePainter.h"

#include <algorithm>

#include "common/values/CTypedValue.h"
#include "controls/lists/companions/PaintContext.h"
#include "controls/standard/tablecolumn/TableColumn.h"
#include "controls/tables/table/Table.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Text.h"

namespace ui = platform::ui;
namespace gdi = platform::gdi;

namespace {

constexpr uint32_t kBackColour = 0xFFFFFF, kTextColour = 0x000000, kHeaderFace = 0xC0C0C0;
constexpr uint32_t kHeaderEdge = 0x808080, kGridColour = 0xC0C0C0;
constexpr uint32_t kSelectedBack = 0x6A240A, kSelectedText = 0xFFFFFF;
constexpr int32_t kTextMargin = 3;
constexpr uint32_t kCellFormat = gdi::DT_SINGLELINE | gdi::DT_VCENTER | gdi::DT_NOPREFIX;

void DrawTextIn(CPaintContext& context, const std::u16string& text, ui::Rect rect, uint32_t colour) {
  rect.left += kTextMargin;
  rect.right -= kTextMargin;
  if (rect.right <= rect.left || text.empty()) return;
  ui::Rect place = context.Moved(rect);
  gdi::SetBackMode(context.dc, 1);
  gdi::SetTextColour(context.dc, colour);
  gdi::DrawText(context.dc, text.data(), int32_t(text.size()), &place, kCellFormat);
}

// The c-th tab-separated piece of a row's text.
std::u16string Piece(const std::u16string* text, int32_t c) {
  if (!text) return {};
  size_t start = 0;
  for (int32_t i = 0; i < c; ++i) {
    start = text->find(u'\t', start);
    if (start == std::u16string::npos) return {};
    ++start;
  }
  return text->substr(start, text->find(u'\t', start) - start);
}

}  // namespace

CTablePainter::CTablePainter(CTable* table) noexcept : CFieldPainter(table), table_(table) {}

void CTablePainter::Paint(CPaintContext& context) noexcept {
  if (inPaint_) return;
  inPaint_ = 1;
  const ui::Rect field{0, 0, table_->nTableWidth(), table_->nTableHeight()};
  const int32_t saved = context.nClipTo(field, 0);
  context.FillColour(kBackColour, field);
  const int32_t first = std::max(table_->nFirstVisibleRow(), 0), count = table_->nGetRowCount();
  for (int32_t row = first; row < count; ++row) {
    const ui::Rect line = table_->GetTableRowRect(row);
    if (line.top >= field.bottom) break;
    PaintRow(row, context, line.left, line.top);
  }
  PaintHeader(context, -1);
  context.RestoreClip(saved, 0);
  inPaint_ = 0;
}

void CTablePainter::PaintHeader(CPaintContext& context, int32_t only) noexcept {
  const int32_t height = table_->headerHeight;
  if (height <= 0) return;
  const ui::Rect band{0, 0, table_->nTableWidth(), height};
  if (only == -1) {
    context.FillColour(kHeaderFace, band);
    context.FillColour(kHeaderEdge, {band.left, band.bottom - 1, band.right, band.bottom});
  }
  int32_t start = -table_->nHorizontalOffset();
  for (int32_t number : table_->displayOrder) {
    CTableColumn* column = table_->pGetColumn(number);
    if (!column || !column->visible) continue;
    const int32_t width = table_->nTitleGroupWidth(number);
    if (width > 0 && (only == -1 || only == number)) {
      const ui::Rect title{start, 0, start + width, height - 1};
      if (only != -1) context.FillColour(kHeaderFace, title);
      DrawTextIn(context, column->title, title, kTextColour);
      context.FillColour(kHeaderEdge, {title.right - 1, 0, title.right, title.bottom});
    }
    start += column->nWidth();
  }
}

void CTablePainter::PaintRow(int32_t row, CPaintContext& context, int32_t x, int32_t y) noexcept {
  const bool selected = table_->bIsRowShownSelected(row);
  const std::u16string* text = table_->pszGetRowText(row);
  const ui::Rect line = table_->GetTableRowRect(row);
  for (int32_t position = 0; position < int32_t(table_->displayOrder.size()); ++position) {
    const int32_t number = table_->displayOrder[size_t(position)];
    CTableColumn* column = table_->pGetColumn(number);
    if (!column || !column->visible) continue;
    ui::Rect cell = table_->GetCellRect(row, position);
    cell = {cell.left + x - line.left, y, cell.right + x - line.left, y + line.bottom - line.top};
    if (selected) context.FillColour(kSelectedBack, cell);
    CTypedValue value;
    const std::u16string piece = Piece(text, number);
    value.SetString(piece.c_str());
    DrawTextIn(context, column->DisplayText(value), {cell.left, cell.top, cell.right - 1, cell.bottom - 1},
               selected ? kSelectedText : kTextColour);
    context.FillColour(kGridColour, {cell.right - 1, cell.top, cell.right, cell.bottom});
    context.FillColour(kGridColour, {cell.left, cell.bottom - 1, cell.right, cell.bottom});
  }
}
