// The table as the host of the controls in its columns: they read the
// row being painted through it, write cells, move the focus among
// themselves and ask for redraws.
#include "common/values/CTypedValue.h"
#include "controls/appearance/colours/Shades.h"
#include "controls/objectmodel/contextmenu/ContextMenu.h"
#include "controls/objectmodel/language/PropertyAccessors.h"
#include "controls/standard/tablecolumn/TableColumn.h"
#include "controls/tables/table/Table.h"
#include "controls/lists/companions/FieldPainter.h"
#include "platform/ui/Input.h"
#include "platform/ui/Window.h"

namespace ui = platform::ui;

namespace {
constexpr uint32_t kCellValueChanged = 5;
constexpr uint32_t kFieldValueProperty = 8;
}  // namespace

CField* CTable::pGetContainer() noexcept { return pContainerField ? pContainerField : pWindow; }

int32_t CTable::bSetCellValue(int32_t column, int32_t row, CTypedValue* value) noexcept {
  CTableColumn* owner = pGetColumn(column);
  if (!value || !owner || !pWritableCellValue(column, row)) return 0;
  if (!owner->bWriteCellValue(row, value)) return 0;
  OnRowChanged(row, kCellValueChanged);
  return 1;
}

bool CTable::GetFieldValue(CField* field, CTypedValue* value) noexcept {
  if (!field || !value) return false;
  if (!bGetPropertyThroughTable(field, kFieldValueProperty, value) || value->bIsNull()) value->SetString(u"");
  return true;
}

bool CTable::bPaintingRememberedRow() noexcept { return paintingRow >= 0 && paintingRow == nHotRow(); }

bool CTable::bPaintingGreyedRow() noexcept {
  return paintingRow >= 0 && (nRowStateFlags(paintingRow) & kGreyedRow) != 0;
}

bool CTable::bPaintingEditedRow(int32_t) noexcept {
  return paintingRow >= 0 && editing && paintingRow == nCaretRow();
}

CTypedValue* CTable::GetNoColour(CTypedValue* value) noexcept {
  value->SetInt32(int32_t(kColourNotSet));
  return value;
}

int32_t CTable::nCurrentRowOffsets(int32_t* xOffset, int32_t* heightDifference) noexcept {
  *xOffset = nFixedAreaWidth() - nHorizontalOffset();
  *heightDifference = 0;
  if (!bHiddenRowsPossible()) return 0;
  const int32_t row = nCaretRow();
  if (row < 0) return 1;
  const int32_t height = nRowHeightOf(row);
  *heightDifference = height - nGetDefaultRowHeight();
  return height;
}

uint32_t CTable::AddRefHost() noexcept { return nAddCountedReference(); }

CFieldPainter* CTable::pGetCellPainter(CPaintContext*, const ui::Rect*, uint32_t) noexcept {
  if (paintingRow >= 0) return pPainter();
  if (!hWnd() || !ui::IsWindowVisible(hWnd())) return nullptr;
  return pPainter();
}

int32_t CTable::OnCellContextMenu(ui::Hwnd window, int32_t packedPoint) noexcept {
  bContextMenuFromMessage(this, window, packedPoint);
  return 0;
}

void CTable::FocusCellControl(CField* field) noexcept {
  if (!field || field == this) return;
  if (!editing) {
    field->bTakeFocus(kReasonWindow, nullptr);
    return;
  }
  if (pWindow) pWindow->OnFieldFocus(field, kFocusGained);
  if (field->hWnd()) ui::SetFocus(field->hWnd());
}

void CTable::Redraw() noexcept { Invalidate(nullptr, CFieldPainter::kPlainRepaint); }

void CTable::InvalidateInRows(const ui::Rect& rect, uint32_t flags) noexcept {
  const int32_t first = nFirstVisibleRow();
  for (int32_t row = first; row < first + nVisibleRows(); ++row) {
    const ui::Rect origin = GetTableRowRect(row);
    const ui::Rect moved{rect.left + origin.left, rect.top + origin.top, rect.right + origin.left,
                         rect.bottom + origin.top};
    Invalidate(&moved, flags);
  }
}
