// The cell editors: each column's own field, made as a child window of the
// table, laid over its cell of the current row while the row is in edit
// and parked at the off-screen point otherwise; and the values that go
// between an editor and its cell.
#include <algorithm>
#include <memory>

#include "controls/objectmodel/fields/Field.h"
#include "controls/objectmodel/fields/FieldAppearance.h"
#include "controls/objectmodel/text/TextStyle.h"
#include "controls/standard/edit/Edit.h"
#include "controls/standard/tablecolumn/TableColumn.h"
#include "controls/tables/appearance/TableAppearance.h"
#include "controls/tables/table/Table.h"
#include "platform/ui/Input.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Window.h"

namespace ui = platform::ui;

namespace {

constexpr ui::Rect kOffScreenRect{CTable::kOffScreen, CTable::kOffScreen, CTable::kOffScreen, CTable::kOffScreen};

std::u16string ValueText(CField* editor) {
  CTypedValue value;
  editor->GetProperty1(&value);
  return CTableColumn::TextOf(value);
}

}  // namespace

void CTable::AfterCreate(uint32_t* flags, uint32_t wParam, int32_t lParam) noexcept {
  CListBox::AfterCreate(flags, wParam, lParam);
  CreateEditors();
}

// An editor is made hidden at the off-screen point, the size of its cell.
void CTable::CreateEditors() noexcept {
  if (!hWnd()) return;
  enteredTexts.resize(columns.size());
  for (CTableColumn* column : columns) {
    CField* cell = column->pCell();
    const uint32_t kind = column->nCellKind();
    if (!cell || cell->hWnd() || kind == CTableColumn::kStaticCell || kind == CTableColumn::kGaugeCell) continue;
    // The column's events run through the table's window; the editor
    // reports its changes to the table.
    cell->pWindow = pWindow;
    if (!cell->pContainerField) cell->pContainerField = this;
    const ui::Rect rect{kOffScreen, kOffScreen, kOffScreen + column->nWidth(), kOffScreen + nGetRowHeight()};
    // The window is the field's client area: its corner is moved back.
    if (cell->bCreateFieldWindow(hWnd(), false, nullptr, &rect))
      ui::MoveWindow(cell->hWnd(), kOffScreen, kOffScreen, rect.Width(), rect.Height(), false);
  }
}

CField* CTable::pEditorOf(int32_t column) const noexcept {
  const CTableColumn* own = pGetColumn(column);
  CField* cell = own ? own->pCell() : nullptr;
  return cell && cell->hWnd() ? cell : nullptr;
}

ui::Point CTable::EditorPosition(int32_t column) noexcept {
  CField* editor = pEditorOf(column);
  ui::Rect screen{};
  if (!editor || !ui::WindowRect(editor->hWnd(), &screen)) return {kOffScreen, kOffScreen};
  ui::Point corner{screen.left, screen.top};
  ui::ScreenToClient(hWnd(), &corner);
  return corner;
}

void CTable::ActivateEditor(int32_t column, bool keepScroll) noexcept {
  CField* editor = pEditorOf(column);
  if (!editor) return;
  const ui::Point corner = EditorPosition(column);
  if (corner.x == kOffScreen && corner.y == kOffScreen) {
    PlaceEditors(true);
  }
  if (!keepScroll) EnsureEditorVisible(editor);
  ui::ShowWindow(editor->hWnd(), ui::SW_SHOW);
  ui::SetFocus(editor->hWnd());
  editColumn = column;
  enteredTexts.resize(columns.size());
  enteredTexts[size_t(column)] = ValueText(editor);
}

void CTable::EnsureEditorVisible(CField* editor) noexcept { ScrollColumnIntoView(nColumnOfEditorField(editor)); }

void CTable::ScrollColumnIntoView(int32_t column) noexcept {
  const int32_t position = nFindInColumnOrder(column);
  const CTableColumn* own = pGetColumn(column);
  if (position < 0 || !own) return;
  const int32_t x = nColumnsWidth(0, position, 0), scroll = nHorizontalOffset(), fixed = nFixedAreaWidth();
  if (x - scroll >= fixed && x - scroll + own->nWidth() <= nAcross()) return;
  SetHorizontalScrollOffset(x - fixed);
  Invalidate(nullptr, 0);
  PlaceEditors(false);
  OnTotalsRefresh();
}

void CTable::PlaceEditors(bool withValues) noexcept {
  if (!hWnd() || !ui::IsWindowVisible(hWnd())) return;
  const int32_t row = nCaretRow();
  if (!editing) return HideEditors();
  if (row < 0) return;
  if (row < nFirstVisibleRow() || (row > nGetLastVisibleRow() && !bPlaceholderOnPage(row))) return HideEditors();
  withValues = withValues || bAllEditorsParked();
  ui::DeferredPositions batch = ui::BeginDeferredPositions(2 * nColumnCount());
  for (int32_t c = 0; c < nColumnCount(); ++c) {
    CField* editor = pEditorOf(c);
    if (!editor || !bColumnCanEdit(c, kByReentry)) continue;
    ui::Rect rect{};
    GetEditorRect(row, c, &rect);
    if (withValues) {
      CTypedValue value;
      GetCellValue(c, row, &value);
      ++placingEditors;
      editor->SetProperty1(&value);
      --placingEditors;
    }
    batch = ui::DeferPosition(batch, editor->hWnd(), 0, rect.left, rect.top, rect.Width(), rect.Height(),
                              ui::SWP_NOZORDER | ui::SWP_NOACTIVATE | ui::SWP_SHOWWINDOW);
    ApplyCellLook(c, row);
  }
  ui::EndDeferredPositions(batch);
}

// The add-row placeholder follows the list's rows; it is on the page when
// the page has room for it after them.
bool CTable::bPlaceholderOnPage(int32_t row) noexcept {
  return bIsAddRowPlaceholder(row) && row >= nFirstVisibleRow() && row < nFirstVisibleRow() + nPageRows();
}

// The editor shows the cell's colours. Its state stays as designed: the
// column's edit test reads it, and a greyed cell is kept from entry by
// its own state test.
void CTable::ApplyCellLook(int32_t column, int32_t row) noexcept {
  CField* editor = pEditorOf(column);
  if (!editor) return;
  if (const std::shared_ptr<CTextStyle> style = pGetCellStyle(nullptr, row, column, false);
      style && editor->pAppearance) {
    const uint32_t back = editor->pAppearance->nBackColour(), text = editor->pAppearance->nTextColour();
    if (!CTableAppearance::bUnset(style->nBackColour)) editor->pAppearance->SetBackColour(style->nBackColour);
    if (!CTableAppearance::bUnset(style->nFontColour)) editor->pAppearance->SetTextColour(style->nFontColour);
    if (editor->hWnd() && (back != editor->pAppearance->nBackColour() || text != editor->pAppearance->nTextColour()))
      ui::InvalidateRect(editor->hWnd(), nullptr, true);
  }
}

bool CTable::bAllEditorsParked() noexcept {
  for (int32_t c = 0; c < nColumnCount(); ++c)
    if (pEditorOf(c) && EditorPosition(c).x != kOffScreen) return false;
  return true;
}

// A drop-down list's table has no editors in use.
void CTable::HideEditors() noexcept {
  if (owningCombo || bAllEditorsParked()) return;
  ui::DeferredPositions batch = ui::BeginDeferredPositions(nColumnCount());
  for (int32_t c = 0; c < nColumnCount(); ++c)
    if (CField* editor = pEditorOf(c))
      batch = ui::DeferPosition(batch, editor->hWnd(), 0, kOffScreen, kOffScreen, 0, 0,
                                ui::SWP_NOZORDER | ui::SWP_NOACTIVATE);
  ui::EndDeferredPositions(batch);
}

// The cell's rectangle; a check-box editor loses a pixel at the right and
// the bottom for the grid lines. A cell under a merged cell has none.
void CTable::GetEditorRect(int32_t row, int32_t column, ui::Rect* rect) noexcept {
  const int32_t position = nFindInColumnOrder(column);
  *rect = position < 0 ? kOffScreenRect : GetCellRect(row, position);
  if (position < 0) return;
  if (bCellCovered(row, column)) {
    *rect = kOffScreenRect;
    return;
  }
  if (const CTableColumn* own = pGetColumn(column); own && own->nCellKind() == CTableColumn::kCheckCell) {
    rect->right -= 1;
    rect->bottom -= 1;
  }
  // Nothing of the cell shows under the row selector.
  const int32_t fixed = nFixedAreaWidth();
  if (rect->right <= fixed) *rect = kOffScreenRect;
  else rect->left = std::max(rect->left, fixed);
}

bool CTable::bEditorModified(int32_t column) noexcept {
  CField* editor = pEditorOf(column);
  if (!editor || size_t(column) >= enteredTexts.size()) return false;
  return ValueText(editor) != enteredTexts[size_t(column)];
}

bool CTable::bAnyEditorModified() noexcept {
  if (rowTookEdits) return true;
  for (int32_t c = 0; c < nColumnCount(); ++c)
    if (bEditorModified(c)) return true;
  return false;
}

void CTable::WriteEditorToCell(CField* editor, int32_t column, int32_t row) noexcept {
  if (!editor) return;
  const std::u16string text = ValueText(editor);
  const bool edited = bEditorModified(column);
  if (!bWriteCellText(column, row, text)) return;
  rowTookEdits = rowTookEdits || edited;
  if (size_t(column) < enteredTexts.size()) enteredTexts[size_t(column)] = text;
}

// An empty cell of a column of numbers takes its editor's value, unless
// the editor shows its hint.
void CTable::FillEmptyCellsFromEditors(int32_t row) noexcept {
  for (int32_t c = 0; c < nColumnCount(); ++c) {
    auto* edit = dynamic_cast<CEdit*>(pEditorOf(c));
    if (!edit || !bColumnCanEdit(c, kByKey) || !bHoldsNumbers(c) || edit->bHintVisible()) continue;
    if (CellText(c, row).empty()) WriteEditorToCell(edit, c, row);
  }
}
