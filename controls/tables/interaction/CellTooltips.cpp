// The table's tooltip follows the pointer: over a cell whose column has a
// tooltip, that text; over a cell whose one-line text is cut off, the
// whole text while the show-full-text option is on; elsewhere the table's
// own tooltip. A row just clicked shows no full text until the pointer
// has left it.
#include <algorithm>

#include "common/values/CTypedValue.h"
#include "controls/appearance/utilities/ValueReaders.h"
#include "controls/objectmodel/text/SelectedFont.h"
#include "controls/standard/edit/Edit.h"
#include "controls/standard/tablecolumn/TableColumn.h"
#include "controls/tables/table/Table.h"
#include "platform/gdi/Text.h"
#include "platform/ui/Input.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Window.h"

namespace ui = platform::ui;
namespace gdi = platform::gdi;

namespace {

constexpr char16_t kMarkupEscape = 27;
// Room the cell keeps beside its text, and the height added to a line.
constexpr int32_t kFitMargin = 2, kTextRectExtra = 3;

bool bButtonDown() {
  return ui::AsyncKeyState(ui::VK_LBUTTON) < 0 || ui::AsyncKeyState(ui::VK_RBUTTON) < 0;
}

// The first line of a text, without the blanks at its ends.
std::u16string FirstLineTrimmed(const std::u16string& text) {
  std::u16string line = text.substr(0, text.find(u"\r\n"));
  const size_t first = line.find_first_not_of(u' ');
  if (first == std::u16string::npos) return {};
  return line.substr(first, line.find_last_not_of(u' ') - first + 1);
}

// Edit and static text columns of one line show a full text; a password
// column never does.
bool bShowsFullText(const CTableColumn& column) {
  if (auto* edit = dynamic_cast<CEdit*>(column.pCell())) return !edit->bMultiline && !edit->bPassword;
  return column.nCellKind() == CTableColumn::kStaticCell || column.nCellKind() == CTableColumn::kEditCell;
}

// The extent of a text in the font the cell is drawn with; false when the
// window gives no context to measure in.
bool bCellTextExtent(CTable& table, int32_t row, int32_t column, const std::u16string& text, gdi::Size* size) {
  const std::shared_ptr<CTextStyle> style = table.pGetCellStyle(nullptr, row, column, false);
  const ui::Hdc dc = ui::ClientDc(table.hWnd());
  if (!dc) return false;
  bool measured;
  {
    const CSelectedFont font(dc, style ? &style->font : nullptr);
    measured = gdi::TextExtent(dc, text.data(), int32_t(text.size()), size);
  }
  ui::ReleaseDc(table.hWnd(), dc);
  return measured;
}

}  // namespace

void CTable::SetTooltip(const std::u16string& text) noexcept {
  try {
    currentTooltip = text;
  } catch (...) {
    currentTooltip.clear();
  }
  SetToolTipText(currentTooltip);
}

void CTable::RefreshTooltip() noexcept { SetToolTipText(currentTooltip); }

void CTable::GetTooltip(std::u16string* out) const noexcept {
  try {
    *out = currentTooltip;
  } catch (...) {
    out->clear();
  }
}

// Shown on the table and, while a row is in edit, on the column's editor.
void CTable::DisplayTooltip(const std::u16string& text, int32_t column) noexcept {
  if (pszToolTip != text) SetToolTipText(text);
  CField* editor = editing ? pEditorOf(column) : nullptr;
  if (editor && editor->pszToolTip != text) editor->SetToolTipText(text);
}

void CTable::ClearTooltip(int32_t column) noexcept {
  DisplayTooltip({}, column);
  currentTooltip.clear();
}

std::u16string CTable::CellTooltipText(int32_t column, int32_t row, bool useColumnText) noexcept {
  constexpr uint32_t kTooltipProperty = 4;
  const CTableColumn* own = pGetColumn(column);
  if (!own) return {};
  if (useColumnText && own->pCell() && !own->pCell()->pszToolTipDesc.empty()) return own->pCell()->pszToolTipDesc;
  const CTypedValue* given = row >= 0 ? pCellValueOf(kTooltipProperty, row, column) : nullptr;
  return given ? pszGetValueString(*given, -1) : std::u16string();
}

void CTable::UpdateCellTooltip(int32_t column, int32_t row, bool useColumnText) noexcept {
  const std::u16string own = pszToolTipDesc;
  if (column < 0) {
    if (pszToolTip != own) SetToolTipText(own);
    currentTooltip = own;
    tooltipColumn = -1;
    return;
  }
  const std::u16string text = CellTooltipText(column, row, useColumnText);
  if (column == tooltipColumn && text == currentTooltip) return;
  if (!text.empty()) {
    tooltipColumn = column;
    currentTooltip = text;
    DisplayTooltip(text, column);
    return;
  }
  if (tooltipColumn != -1) SetToolTipText(own);
  tooltipColumn = -1;
  currentTooltip = own;
  if (showFullText && own.empty()) ShowFullTextIfTruncated(row, column);
}

void CTable::ShowFullTextIfTruncated(int32_t row, int32_t column) noexcept {
  if (row != clickedRow) clickedRow = -1;
  if (bButtonDown() || editing || pCalculationRow(row)) return;
  CTableColumn* own = pGetColumn(column);
  if (row < 0 || row >= nGetRowCount() || !own || !own->visible || !bShowsFullText(*own)) return ClearTooltip(column);
  CTypedValue value;
  GetCellValue(column, row, &value);
  const std::u16string shown = own->DisplayText(value);
  if (shown.starts_with(u"{\\rtf")) return ClearTooltip(column);
  const std::u16string text = FirstLineTrimmed(shown);
  STableCell cell;
  MeasureCellFit(cell, row, column, text);
  ui::Rect textRect;
  GetCellTextRect(&textRect, row, column);
  ui::Point pointer = pointerPoint;
  ui::ClientToScreen(hWnd(), &pointer);
  const bool inside = pointer.x >= textRect.left && pointer.x < textRect.right && pointer.y >= textRect.top &&
                      pointer.y < textRect.bottom;
  if (cell.fitWord != kCellCutOff || !inside || row == clickedRow ||
      text.find(kMarkupEscape) != std::u16string::npos)
    return ClearTooltip(column);
  DisplayTooltip(text, column);
  currentTooltip = text;
  tooltipRow = row;
  tooltipCellColumn = column;
}

void CTable::MeasureCellFit(STableCell& cell, int32_t row, int32_t column, const std::u16string& text) noexcept {
  if (cell.fitWord != kCellUnmeasured) return;
  ui::Rect rect = GetCellRect(row, nFindInColumnOrder(column));
  rect.left += std::min(nCellTextIndent(row, column), rect.Width());
  gdi::Size size;
  if (!bCellTextExtent(*this, row, column, text, &size)) return;
  const bool cut = size.cx > rect.Width() - kFitMargin || size.cx > nTableWidth() - rect.left;
  cell.fitWord = cut ? kCellCutOff : kCellFits;
}

void CTable::GetCellTextRect(ui::Rect* rect, int32_t row, int32_t column) noexcept {
  *rect = GetCellRect(row, nFindInColumnOrder(column));
  if (row >= 0 && row < nGetRowCount()) {
    rect->left += std::min(nCellTextIndent(row, column), rect->Width());
    gdi::Size size;
    if (bCellTextExtent(*this, row, column, u"X", &size)) {
      // The painter centres one line in the cell.
      const int32_t height = std::min(size.cy + kTextRectExtra, rect->Height());
      rect->top += (rect->Height() - height) / 2;
      rect->bottom = rect->top + height;
    }
  }
  ui::Point corners[2] = {{rect->left, rect->top}, {rect->right, rect->bottom}};
  for (ui::Point& corner : corners) ui::ClientToScreen(hWnd(), &corner);
  *rect = {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

void CTable::GetTooltipRect(ui::Rect* rect) noexcept { GetCellTextRect(rect, tooltipRow, tooltipCellColumn); }

// The cell under the pointer, or none over the header and past the rows.
void CTable::TrackPointerTooltip(int32_t x, int32_t y) noexcept {
  pointerPoint = {x, y};
  const int32_t row = nRowAtPoint(x, y);
  UpdateCellTooltip(row < 0 ? -1 : nColumnAtX(horizontal ? y : x, row), row, true);
}

// The program's tooltip is the table's own and the one shown now.
ILanguageObject* CTable::SetProperty4(CTypedValue* value) noexcept {
  CField::SetProperty4(value);
  tooltipColumn = -1;
  SetTooltip(pszToolTipDesc);
  return this;
}

ILanguageObject* CTable::SetProperty162(CTypedValue* value) noexcept {
  showFullText = value && bGetValueBool(*value) != 0 ? 1 : 0;
  return this;
}

ILanguageObject* CTable::GetProperty162(CTypedValue* out) noexcept {
  out->SetBoolean(showFullText != 0);
  return this;
}
