// A row's cells are the tab-separated pieces of its text, in column-number
// order, each drawn with its resolved style and its merges.
#include "controls/tables/painting/TablePainter.h"

#include <algorithm>
#include <memory>

#include "common/values/CTypedValue.h"
#include "controls/lists/combo/ComboBox.h"
#include "controls/lists/combo/painter/ComboPainter.h"
#include "controls/lists/companions/PaintContext.h"
#include "controls/lists/content/ListRow.h"
#include "controls/objectmodel/colours/Colours.h"
#include "controls/objectmodel/text/SelectedFont.h"
#include "controls/standard/options/CheckBoxCell.h"
#include "controls/standard/tablecolumn/TableColumn.h"
#include "controls/tables/appearance/TableAppearance.h"
#include "controls/tables/table/Table.h"
#include "platform/gdi/Bitmaps.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/RasterOps.h"
#include "platform/gdi/Text.h"

namespace ui = platform::ui;
namespace gdi = platform::gdi;

namespace {

// The mask of a total whose column gives none.
const std::u16string kNoMask;

constexpr uint32_t kBackColour = 0xFFFFFF, kTextColour = 0x000000, kHeaderFace = 0xC0C0C0;
constexpr uint32_t kHeaderEdge = 0x808080, kSelectorLight = 0xFFFFFF;
constexpr uint32_t kGreyedText = 0x808080, kRowDrawnGreyed = 0x10;
constexpr int32_t kInactiveColumn = 4;
constexpr int32_t kTextMargin = 3;
constexpr uint32_t kCellFormat = gdi::DT_SINGLELINE | gdi::DT_VCENTER | gdi::DT_NOPREFIX;

// A font given by a style with a face name is selected for the text.
void DrawTextIn(CPaintContext& context, const std::u16string& text, ui::Rect rect, uint32_t colour,
                const LogFontRecord* font = nullptr) {
  rect.left += kTextMargin;
  rect.right -= kTextMargin;
  if (rect.right <= rect.left || text.empty()) return;
  ui::Rect place = context.Moved(rect);
  const CSelectedFont selected(context.dc, font);
  gdi::SetBackMode(context.dc, 1);
  gdi::SetTextColour(context.dc, colour);
  gdi::DrawText(context.dc, text.data(), int32_t(text.size()), &place, kCellFormat);
}

}  // namespace

CTablePainter::CTablePainter(CTable* table) noexcept : CFieldPainter(table), table_(table) {}

// The table is held while a row's display event may run: its code may
// close the window, which releases the table and this painter with it.
// While the language walks a browsing table's records, the rows still
// show their own records.
void CTablePainter::Paint(CPaintContext& context) noexcept {
  if (inPaint_) return;
  CTable* table = table_;
  table->nAddReference();
  inPaint_ = 1;
  const CListBox::CRowsAsShown shown(table);
  const ui::Rect field{0, 0, table_->nTableWidth(), table_->nTableHeight()};
  const int32_t saved = context.nClipTo(field, 0);
  if (PaintRows(context, field)) {
    // The band under the rows shows only when the last row ends above
    // the bottom.
    if (const ui::Rect band = table_->CalculationBandRect(); band.Height() > 0 && band.top < field.bottom) {
      const int32_t clipped = context.nClipTo(band, 0);
      PaintTotals(context, band);
      context.RestoreClip(clipped, 0);
    }
    PaintHeader(context, -1);
    // The corner over the selectors.
    if (const int32_t fixed = table_->nFixedAreaWidth(); fixed > 0 && table_->headerHeight > 0) {
      PaintRowSelector(context, -1, {0, 0, fixed, table_->headerHeight}, false);
      header_.DrawCorner(context.dc, context.xOffset, context.yOffset, {0, 0, fixed, table_->headerHeight});
    }
  }
  context.RestoreClip(saved, 0);
  inPaint_ = 0;
  table->nReleaseReference();
}

// False when a row's display event closed the window.
// What the rows leave free shows the field's background colour (white
// when it has none).
bool CTablePainter::PaintRows(CPaintContext& context, const ui::Rect& field) noexcept {
  const uint32_t background = table_->Appearance().fieldBackColour;
  context.FillColour(CTableAppearance::bUnset(background) ? kBackColour : nColourToRgb(background), field);
  // A merged cell reaching into the first visible row is painted whole
  // from its own row.
  int32_t start = std::max(table_->nFirstVisibleRow(), 0);
  while (table_->mergedCells && start > 0 && bRowCoveredFromAbove(start)) --start;
  // The add-row placeholder is painted as a row, with no cells.
  for (int32_t row = start; row < table_->nDisplayedRowCount(); ++row) {
    const ui::Rect line = table_->GetTableRowRect(row);
    if (line.top >= field.bottom || line.left >= field.right) break;
    if (line.top == line.bottom || line.left == line.right) continue;
    if (table_->bRowDisplayPending(row) && !table_->bRunRowDisplayEvent(row, 0)) return false;
    PaintRow(row, context, line.left, line.top);
  }
  return true;
}

bool CTablePainter::bRowCoveredFromAbove(int32_t row) noexcept {
  for (int32_t c = 0; c < table_->nColumnCount(); ++c)
    if (table_->bIsCoveredFromAbove(row, c)) return true;
  return false;
}

// The whole header is composed in a memory bitmap and copied in one block;
// without one it is drawn in place, never at the rows' origin.
void CTablePainter::PaintHeader(CPaintContext& context, int32_t only) noexcept {
  const ui::Rect header = table_->headerRect;
  if (table_->headerHeight <= 0 || header.Width() <= 0 || header.Height() <= 0) return;
  if (only != -1) {
    PaintHeaderCells(context, only);
    return PaintHeaderMenuButton(context);
  }
  const ui::Hdc buffer = gdi::CreateMemoryDc(context.dc);
  const gdi::Hgdi bitmap = buffer ? gdi::CreateCompatibleBitmap(context.dc, header.Width(), header.Height()) : 0;
  if (!bitmap) {
    if (buffer) gdi::DeleteDc(buffer);
    PaintHeaderCells(context, -1);
    return PaintHeaderMenuButton(context);
  }
  const gdi::Hgdi previous = gdi::SelectObject(buffer, bitmap);
  table_->headerRect = {0, 0, header.Width(), header.Height()};
  CPaintContext offscreen;
  offscreen.dc = buffer;
  PaintHeaderCells(offscreen, -1);
  table_->headerRect = header;
  const ui::Rect place = context.Moved(header);
  gdi::Blit(context.dc, place.left, place.top, header.Width(), header.Height(), buffer, 0, 0, gdi::SRCCOPY);
  gdi::SelectObject(buffer, previous);
  gdi::DeleteObject(bitmap);
  gdi::DeleteDc(buffer);
  PaintHeaderMenuButton(context);
}

// Titles are laid out along the columns and turned for a horizontal table.
void CTablePainter::PaintHeaderCells(CPaintContext& context, int32_t only) noexcept {
  const ui::Rect header = table_->Oriented(table_->headerRect);
  int32_t x = header.left;
  bool first = true;
  for (int32_t number : table_->displayOrder) {
    CTableColumn* column = table_->pGetColumn(number);
    if (!column || !column->visible) continue;
    if (first) x -= table_->nHorizontalOffset(), first = false;
    if (x > header.right) break;
    const int32_t width = table_->nTitleGroupWidth(number);
    if (width != 0 && (only == -1 || only == number))
      PaintHeaderCell(context, {x, header.top, x + width, header.bottom}, *column, number);
    x += width;
  }
  if (only == -1) FillHeaderEnd(context, x);
  if (only == -1) PaintDropIndicator(context);
}

// A dotted frame twice, the second one pixel larger on every side.
void CTablePainter::PaintDropIndicator(CPaintContext& context) noexcept {
  ui::Rect rect;
  if (!table_->bGetDropIndicatorRect(&rect)) return;
  const ui::Rect place = context.Moved(rect);
  gdi::DrawFocusRect(context.dc, place);
  gdi::DrawFocusRect(context.dc, {place.left - 1, place.top - 1, place.right + 1, place.bottom + 1});
}

// The sorted column's title carries the sort arrow, its text beside it;
// so does each column of a multi-column sort, in its own direction. The
// title pressed (or dragged) looks pressed; an inactive column's title
// and every title of a table shown disabled are drawn greyed.
void CTablePainter::PaintHeaderCell(CPaintContext& context, const ui::Rect& cell, CTableColumn& column,
                                    int32_t number) noexcept {
  if (cell.right < table_->Oriented(table_->headerRect).left) return;
  bool sorted = number == table_->sortColumn, ascending = table_->sortDirection != 0;
  for (const CTable::SSortKey& key : table_->multiSort)
    if (key.column == number) sorted = true, ascending = key.ascending;
  const bool disabled = table_->nState == CField::kGreyed || table_->nState == CField::kReadOnlyGreyed ||
                        column.columnState == kInactiveColumn;
  context.FillColour(kHeaderFace, table_->Oriented(cell));
  const int32_t state = table_->headerMouseState;
  const bool pressed = (state == CTable::kHeaderTitlePressed || state == CTable::kHeaderMovingColumn) &&
                       number == table_->pressedColumn;
  header_.DrawTitle(context.dc, context.xOffset, context.yOffset,
                    table_->Oriented({cell.left, cell.top, cell.right, cell.bottom - 1}), column.title, sorted,
                    ascending, pressed, disabled);
  context.FillColour(kHeaderEdge, table_->Oriented({cell.right - 1, cell.top, cell.right, cell.bottom}));
  context.FillColour(kHeaderEdge, table_->Oriented({cell.left, cell.bottom - 1, cell.right, cell.bottom}));
}

// The edges a raised title lacks at its left and top.
void CTablePainter::DrawPressedEdges(CPaintContext& context, const ui::Rect& rect) noexcept {
  context.FillColour(kHeaderEdge, table_->Oriented({rect.left, rect.top, rect.left + 1, rect.bottom}));
  context.FillColour(kHeaderEdge, table_->Oriented({rect.left, rect.top, rect.right, rect.top + 1}));
}

void CTablePainter::FillHeaderEnd(CPaintContext& context, int32_t x) noexcept {
  const ui::Rect header = table_->Oriented(table_->headerRect);
  if (x >= header.right) return;
  context.FillColour(kHeaderFace, table_->Oriented({x, header.top, header.right, header.bottom}));
  context.FillColour(kHeaderEdge, table_->Oriented({x, header.bottom - 1, header.right, header.bottom}));
}

// An empty title cell over the header's end; pressed, it is edged on
// every side.
void CTablePainter::PaintHeaderMenuButton(CPaintContext& context) noexcept {
  if (!table_->bMenuButtonShown()) return;
  const ui::Rect button = table_->Oriented(table_->MenuButtonRect());
  context.FillColour(kHeaderFace, table_->Oriented(button));
  header_.DrawTitle(context.dc, context.xOffset, context.yOffset,
                    table_->Oriented({button.left, button.top, button.right, button.bottom - 1}), u"", false, false,
                    false, false);
  context.FillColour(kHeaderEdge, table_->Oriented({button.right - 1, button.top, button.right, button.bottom}));
  context.FillColour(kHeaderEdge, table_->Oriented({button.left, button.bottom - 1, button.right, button.bottom}));
  if (table_->headerMouseState == CTable::kHeaderMenuPressed) DrawPressedEdges(context, button);
}

// A frame drawn over the row or behind it leaves the cells without
// backgrounds of their own.
void CTablePainter::PaintRow(int32_t row, CPaintContext& context, int32_t x, int32_t y) noexcept {
  const bool selected = table_->bIsRowShownSelected(row);
  const int32_t outerRow = table_->paintingRow;
  table_->paintingRow = row;
  ui::Rect line = table_->GetTableRowRect(row);
  const int32_t dx = x - line.left, dy = y - line.top;
  line = Shifted(line, dx, dy);
  // The cells scroll under the selector, clipped at its edge.
  const int32_t fixed = table_->nFixedAreaWidth();
  if (fixed > 0) PaintRowSelector(context, row, {line.left, line.top, line.left + fixed, line.bottom}, selected);
  const int32_t saved = fixed > 0 ? context.nClipTo({line.left + fixed, line.top, line.right, line.bottom}, 0) : 0;
  PaintRowBackgrounds(context, row, line);
  const ui::Rect body{line.left + fixed, line.top, line.right, line.bottom};
  const bool framed = selected || bIsFocusRow(row) ? PaintRowFrames(context, row, body, selected, !selected)
                                                   : PaintRowImage(context, row, body);
  int32_t end = 0;
  for (int32_t position = 0; position < int32_t(table_->displayOrder.size()); ++position) {
    const int32_t number = table_->displayOrder[size_t(position)];
    CTableColumn* column = table_->pGetColumn(number);
    if (!column || !column->visible) continue;
    const ui::Rect place = table_->GetCellRect(row, position);
    end = std::max(end, table_->Oriented(place).right);
    const ui::Rect cell = Shifted(place, dx, dy);
    if (cell.Width() > 0 && cell.Height() > 0) PaintCell(context, row, *column, number, cell, selected, framed);
  }
  FillRowEnd(context, line, end);
  if (fixed > 0) context.RestoreClip(saved, 0);
  table_->paintingRow = outerRow;
}

// The current row is marked by the current-row frame unless the frame is
// a plain background or the table takes input with no selection.
bool CTablePainter::bIsFocusRow(int32_t row) noexcept {
  constexpr int32_t kBackgroundOnly = 1;
  return row >= 0 && row == table_->nCaretRow() &&
         table_->Appearance().currentRowFrame.nShape() != kBackgroundOnly &&
         table_->nSelectionMode() != CTable::kNoSelectionWithInput;
}

// A raised face, sunken for a selected row; the current row's carries
// the arrow, a pixel up and left of the centre unless the row is selected.
void CTablePainter::PaintRowSelector(CPaintContext& context, int32_t row, const ui::Rect& rect, bool selected) noexcept {
  const uint32_t light = selected ? kHeaderEdge : kSelectorLight, dark = selected ? kSelectorLight : kHeaderEdge;
  context.FillColour(kHeaderFace, rect);
  context.FillColour(light, {rect.left, rect.top, rect.right, rect.top + 1});
  context.FillColour(light, {rect.left, rect.top, rect.left + 1, rect.bottom});
  context.FillColour(dark, {rect.left, rect.bottom - 1, rect.right, rect.bottom});
  context.FillColour(dark, {rect.right - 1, rect.top, rect.right, rect.bottom});
  if (row < 0 || row != table_->nCaretRow()) return;
  const int32_t shift = selected ? 0 : 1;
  DrawSelectorArrow(context, (rect.left + rect.right) / 2 - shift, (rect.top + rect.bottom) / 2 - shift);
}

// A filled arrow pointing right at the centre (cx, cy).
void CTablePainter::DrawSelectorArrow(CPaintContext& context, int32_t cx, int32_t cy) noexcept {
  const ui::Rect at = context.Moved({cx, cy, cx, cy});
  const int32_t x = at.left, y = at.top;
  const ui::Point points[] = {{x + 4, y}, {x, y - 4}, {x, y - 1}, {x - 3, y - 1}, {x - 3, y + 1}, {x, y + 1}, {x, y + 4}};
  const uint32_t colour = nColourToRgb(table_->Appearance().arrowColour);
  const gdi::Hgdi brush = gdi::CreateSolidBrush(colour), pen = gdi::CreatePen(0, 1, colour);
  const gdi::Hgdi oldBrush = gdi::SelectObject(context.dc, brush), oldPen = gdi::SelectObject(context.dc, pen);
  gdi::Polygon(context.dc, points, 7);
  gdi::SelectObject(context.dc, oldBrush);
  gdi::SelectObject(context.dc, oldPen);
  gdi::DeleteObject(brush);
  gdi::DeleteObject(pen);
}

ui::Rect CTablePainter::Shifted(const ui::Rect& rect, int32_t dx, int32_t dy) noexcept {
  return {rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy};
}

// The row's own background, then the cells' over it; a row some of whose
// cells lie under a merged cell above leaves their room to that cell.
void CTablePainter::PaintRowBackgrounds(CPaintContext& context, int32_t row, const ui::Rect& line) noexcept {
  if (table_->mergedCells && table_->bRowHasMergedCells(row)) return;
  const uint32_t colour = table_->pGetRowTextStyle(row)->nBackColour;
  if (!CTableAppearance::bUnset(colour)) context.FillColour(nColourToRgb(colour), line);
}

// Past the last column the row shows the cells' background.
void CTablePainter::FillRowEnd(CPaintContext& context, const ui::Rect& line, int32_t x) noexcept {
  CTableAppearance& look = table_->Appearance();
  const ui::Rect along = table_->Oriented(line);
  if (along.Height() <= 0 || x >= table_->nAcross() || !look.bRowsHaveBackground()) return;
  const uint32_t back = look.styles[CTableAppearance::kCellsStyle].nBackColour;
  const uint32_t colour = CTableAppearance::bUnset(back) ? kBackColour : nColourToRgb(back);
  context.FillColour(colour, table_->Oriented({x, along.top, table_->nAcross(), along.bottom}));
}

// A cell under a merged cell above, shown on a row of another height, is
// drawn unselected.
void CTablePainter::PaintCell(CPaintContext& context, int32_t row, CTableColumn& column, int32_t number,
                              const ui::Rect& cell, bool selected, bool transparent) noexcept {
  if (selected && table_->bIsCoveredFromAbove(row, number)) selected = false;
  const std::shared_ptr<CTextStyle> style = table_->pGetCellStyle(nullptr, row, number, selected);
  if (style && !transparent && !CTableAppearance::bUnset(style->nBackColour))
    context.FillColour(nColourToRgb(style->nBackColour), cell);
  PaintCellContent(context, row, column, number, {cell.left, cell.top, cell.right - 1, cell.bottom - 1},
                   style.get());
  PaintCellLines(context, cell);
}

// The value as the column shows it: a check box's square (with its label
// after it), else its text.
void CTablePainter::PaintCellContent(CPaintContext& context, int32_t row, CTableColumn& column, int32_t number,
                                     ui::Rect inner, const CTextStyle* style) noexcept {
  CTypedValue value;
  const std::u16string piece = CTable::PieceOf(table_->pszGetRowText(row), number);
  value.SetString(piece.c_str());
  inner.left += std::min(table_->nPaintBeforeCellText(context, row, number, inner), inner.Width());
  if (auto* box = dynamic_cast<CCheckBoxCell*>(column.pCell())) {
    const ui::Rect square = table_->CheckSquareIn(row, number, *box, inner);
    box->PaintCellBox(context.dc, context.Moved(square), &value);
    std::u16string label;
    if (!table_->bCheckCellLabel(row, number, &label)) return;
    inner.left = std::min(square.right + CCheckBoxCell::kLabelGap, inner.right);
    DrawTextIn(context, label, inner, nCellTextColour(row, number, style), style ? &style->font : nullptr);
    return;
  }
  if (CComboPainter* combo = pComboPainterOf(column)) {
    const bool greyed = bCellDrawnGreyed(row, number);
    if (row >= 0 && row == table_->nCaretRow()) inner.right -= PaintComboButton(context, *combo, inner, greyed);
    combo->DrawValue(context, value, inner, style, greyed ? CField::kGreyed : CField::kActive);
    return;
  }
  DrawTextIn(context, column.DisplayText(value), inner, nCellTextColour(row, number, style),
             style ? &style->font : nullptr);
}

uint32_t CTablePainter::nCellTextColour(int32_t row, int32_t column, const CTextStyle* style) noexcept {
  const uint32_t text = style ? style->nFontColour : kColourNone;
  if (bCellDrawnGreyed(row, column)) return kGreyedText;
  return CTableAppearance::bUnset(text) ? kTextColour : nColourToRgb(text);
}

CComboPainter* CTablePainter::pComboPainterOf(CTableColumn& column) noexcept {
  if (column.nCellKind() != CTableColumn::kComboCell) return nullptr;
  auto* combo = dynamic_cast<CComboBox*>(column.pCell());
  return combo ? dynamic_cast<CComboPainter*>(combo->pPainter()) : nullptr;
}

// The current row's combo cells show the drop-down button at their right
// end, where a tap opens the list; answers the width it takes.
int32_t CTablePainter::PaintComboButton(CPaintContext& context, CComboPainter& painter, const ui::Rect& inner,
                                        bool greyed) noexcept {
  const int32_t width = std::min(painter.pCombo()->nButtonWidth, inner.Width());
  if (width <= 0) return 0;
  painter.DrawButton(context, {inner.right - width, inner.top, inner.right, inner.bottom}, greyed);
  return width;
}

// A greyed cell, a row drawn greyed (flag 0x10, but for rows the program
// fills) and a table shown disabled draw their text in grey.
bool CTablePainter::bCellDrawnGreyed(int32_t row, int32_t column) noexcept {
  if (table_->nState == CField::kGreyed || table_->nState == CField::kReadOnlyGreyed) return true;
  if (table_->bCellGreyed(row, column)) return true;
  const CListRow* record = row >= 0 && table_->fillMode != CListBox::kFillByProgram ? table_->pGetRowRecord(row) : nullptr;
  return record && (record->flags & kRowDrawnGreyed);
}

// The grid lines along the cell's right and bottom edges, as the
// appearance shows them.
void CTablePainter::PaintCellLines(CPaintContext& context, const ui::Rect& cell) noexcept {
  const CTableAppearance& look = table_->Appearance();
  if (look.columnLines) DrawColumnLine(context, cell.right, cell.top, cell.Height());
  if (look.rowLines) DrawRowLine(context, cell.left, cell.bottom - 1, cell.Width());
}

// A line without a colour of its own takes the field's background; with
// neither none is drawn. A dotted line sets every second pixel.
void CTablePainter::DrawRowLine(CPaintContext& context, int32_t x, int32_t y, int32_t length) noexcept {
  DrawRowLine(context, table_->Appearance(), x, y, length);
}

void CTablePainter::DrawRowLine(CPaintContext& context, const CTableAppearance& look, int32_t x, int32_t y,
                                int32_t length) noexcept {
  const uint32_t colour = CTableAppearance::bUnset(look.rowLineColour) ? look.fieldBackColour : look.rowLineColour;
  if (CTableAppearance::bUnset(colour)) return;
  if (!look.rowLinesDotted) return context.FillColour(nColourToRgb(colour), {x, y, x + length, y + 1});
  for (int32_t at = x; at < x + length; at += 2) context.FillColour(nColourToRgb(colour), {at, y, at + 1, y + 1});
}

// The line lies just left of x.
void CTablePainter::DrawColumnLine(CPaintContext& context, int32_t x, int32_t y, int32_t height) noexcept {
  DrawColumnLine(context, table_->Appearance(), x, y, height);
}

void CTablePainter::DrawColumnLine(CPaintContext& context, const CTableAppearance& look, int32_t x, int32_t y,
                                   int32_t height) noexcept {
  const uint32_t colour = nColumnLineColour(look);
  if (!CTableAppearance::bUnset(colour)) context.FillColour(nColourToRgb(colour), {x - 1, y, x, y + height});
}

uint32_t CTablePainter::nColumnLineColour(const CTableAppearance& look) noexcept {
  return CTableAppearance::bUnset(look.columnLineColour) ? look.fieldBackColour : look.columnLineColour;
}

void CTablePainter::PaintTotals(CPaintContext& context, const ui::Rect& rect) noexcept {
  context.FillColour(kBackColour, rect);
  const int32_t across = std::min(table_->nAcross(), rect.right) - rect.left;
  ui::Rect line{rect.left, rect.top + 1, rect.right, rect.top + 1};
  DrawRowLine(context, rect.left, rect.top, across);
  for (int32_t operation = 0; operation < 3; ++operation) {
    if (!table_->bTotalsRowShown(operation)) continue;
    line.bottom = line.top + table_->nRowHeightOf(CTable::kSumRow + operation);
    // Only the columns showing the row give their cells.
    std::vector<STableCell> cells(table_->calculation[operation].cells.size());
    std::vector<std::u16string> masks(cells.size());
    for (size_t c = 0; c < cells.size(); ++c) {
      CTableColumn* column = table_->pGetColumn(int32_t(c));
      if (!column || !CTable::bShowsTotal(*column, operation)) continue;
      cells[c].value.Assign(table_->calculation[operation].cells[c].value);
      table_->GetDisplayMask(operation, int32_t(c), &masks[c]);
    }
    PaintCalculationRow(cells, masks, context, line);
    PaintTotalsCaption(context, operation, line);
    line.top = line.bottom;
  }
  DrawRowLine(context, rect.left, line.top, across);
}

// A value that has a type is drawn in its column's mask (its plain text
// without one); an empty cell shows only its background. The cells take
// the even rows' look, their text grey in a table shown disabled, and
// scroll sideways under the row selector. The column line follows every
// cell.
void CTablePainter::PaintCalculationRow(const std::vector<STableCell>& cells, const std::vector<std::u16string>& masks,
                                        CPaintContext& context, const ui::Rect& rect) noexcept {
  const CTextStyle& style = table_->Appearance().RowStyle(0);
  const bool greyed = table_->nState == CField::kGreyed || table_->nState == CField::kReadOnlyGreyed;
  const uint32_t text = greyed                                     ? kGreyedText
                        : CTableAppearance::bUnset(style.nFontColour) ? kTextColour
                                                                   : nColourToRgb(style.nFontColour);
  const int32_t fixed = table_->nFixedAreaWidth();
  const int32_t saved = context.nClipTo({rect.left + fixed, rect.top, rect.right, rect.bottom}, 0);
  int32_t x = rect.left + fixed - table_->nHorizontalOffset();
  for (int32_t number : table_->displayOrder) {
    CTableColumn* column = table_->pGetColumn(number);
    if (!column || !column->visible) continue;
    const ui::Rect cell{x, rect.top, x + column->nWidth(), rect.bottom};
    x = cell.right;
    const size_t at = size_t(number);
    if (cell.right > 0 && !CTableAppearance::bUnset(style.nBackColour))
      context.FillColour(nColourToRgb(style.nBackColour), cell);
    if (cell.right > 0 && at < cells.size() && !cells[at].value.bIsEmpty()) {
      const std::u16string shown = CTable::TotalShownText(cells[at].value, at < masks.size() ? masks[at] : kNoMask);
      DrawTextIn(context, shown, {cell.left + 1, cell.top, cell.right - 3, cell.bottom}, text);
    }
    DrawColumnLine(context, cell.right, rect.top, rect.Height());
    if (cell.right > table_->nTableWidth()) break;
  }
  context.RestoreClip(saved, 0);
}

// The caption takes the room before the first column showing any total,
// aligned like that column (1 centred, 2 right).
void CTablePainter::PaintTotalsCaption(CPaintContext& context, int32_t operation, const ui::Rect& rect) noexcept {
  const std::u16string& caption = table_->calculation[operation].caption;
  if (caption.empty()) return;
  int32_t x = rect.left + table_->nFixedAreaWidth() - table_->nHorizontalOffset();
  CTableColumn* first = nullptr;
  for (int32_t number : table_->displayOrder) {
    CTableColumn* column = table_->pGetColumn(number);
    if (!column || !column->visible) continue;
    if (CTable::bShowsTotal(*column, 0) || CTable::bShowsTotal(*column, 1) || CTable::bShowsTotal(*column, 2)) {
      first = column;
      break;
    }
    x += column->nWidth();
  }
  if (!first || x <= rect.left) return;
  const ui::Rect room{rect.left, rect.top, x, rect.bottom};
  ui::Rect place = context.Moved(room);
  gdi::SetBackMode(context.dc, 1);
  gdi::SetTextColour(context.dc, kTextColour);
  const uint32_t align = first->options[1] == 1 ? gdi::DT_CENTER : first->options[1] == 2 ? gdi::DT_RIGHT : 0;
  gdi::DrawText(context.dc, caption.data(), int32_t(caption.size()), &place, kCellFormat | align);
}
