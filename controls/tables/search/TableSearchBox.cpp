// The search box of a table: made on its first opening as an edit field in
// the table's parent window, configured after the searched column's
// editor, laid over the column's title, hidden again on closing and
// destroyed with the table.
#include "controls/tables/search/TableSearchBox.h"

#include <algorithm>

#include "controls/objectmodel/application/Application.h"
#include "controls/standard/tablecolumn/TableColumn.h"
#include "controls/tables/interaction/TableHold.h"
#include "controls/tables/table/Table.h"
#include "platform/controls/Edit.h"
#include "platform/ui/Input.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Window.h"

namespace ui = platform::ui;

namespace {

bool bIsBoxKey(uint32_t key) { return key == ui::VK_TAB || key == ui::VK_RETURN || key == ui::VK_ESCAPE; }

// The edit editor that configures the box; null for other kinds.
CEdit* pEditEditor(CTableColumn* column) { return dynamic_cast<CEdit*>(column ? column->pCell() : nullptr); }

}  // namespace

bool CTableSearchBox::bRunEvent(uint32_t event) noexcept {
  if (event == kEventModified && table_) {
    CTableHold hold(table_);
    table_->OnEditorChanged(this);
    return true;
  }
  return CEdit::bRunEvent(event);
}

void CTableSearchBox::PreTranslate(uint32_t message, uint32_t wParam, int32_t lParam, int32_t* result,
                                   int32_t* handled) noexcept {
  if (table_ && (message == ui::WM_KEYDOWN || message == ui::WM_CHAR) && bIsBoxKey(wParam)) {
    *handled = 1;
    *result = 0;
    if (message == ui::WM_CHAR) return;
    CTableHold hold(table_);
    return table_->OnSearchBoxKey(wParam);
  }
  CEdit::PreTranslate(message, wParam, lParam, result, handled);
}

namespace {

// The box takes the input kind of the column's edit editor; a column of
// numbers with another editor makes it numeric; else it takes text.
void ConfigureBox(CEdit* box, CTableColumn* column) {
  int32_t kind = CEdit::kText;
  if (const CEdit* editor = pEditEditor(column)) kind = editor->nInputKind;
  else if (const uint16_t type = column ? column->nValueType() : 0; type >= 2 && type <= 15) kind = CEdit::kNumeric;
  if (box->nInputKind != kind) box->SetInputKind(kind);
}

}  // namespace

bool CTable::bOpenSearchBox(int32_t column) noexcept {
  CTableHold hold(this);
  const CApplication* application = pTheApplication();
  if (!hWnd() || (application && application->bIsBusy()) || nSelectionMode() == 0 || !pGetColumn(column))
    return false;
  if (editing) {
    if (!bLeaveCurrentCell(-1, -1, true)) return false;
  }
  ui::SendMessage(hWnd(), kMsgSearchOpening, uint32_t(column + 1), 0);
  if (!bHasLiveWindow()) return false;
  EndEdit();
  if (column != sortColumn) {
    if (bRunSortRequestEvent(column, true)) {
      ui::SendMessage(hWnd(), kMsgSortColumn, uint32_t(column + 1), 1);
      if (!bHasLiveWindow() || sortColumn != column) return false;
    } else {
      if (!bHasLiveWindow()) return false;
      sortColumn = column;
    }
  }
  searchBoxShown = 1;
  InvalidateHeader();
  if (!searchBox) {
    searchBox = new CTableSearchBox(this);
    if (!searchBox || searchBox->nInitialise() < 0 ||
        !searchBox->bCreateFieldWindow(ui::ParentOf(hWnd()), false, nullptr, nullptr)) {
      DropSearchBox();
      searchBoxShown = 0;
      return false;
    }
    searchBox->pWindow = pWindow;
  }
  ConfigureBox(searchBox, pGetColumn(column));
  PlaceSearchBox();
  searchBox->SetControlText(u"", false);
  ui::ShowWindow(searchBox->hWnd(), ui::SW_SHOW);
  ui::UpdateWindow(searchBox->hWnd());
  ui::SetFocus(searchBox->hWnd());
  if (!bHasLiveWindow()) return false;
  if (ui::GetFocus() != searchBox->hWnd()) {
    CloseSearchBox();
    return false;
  }
  return true;
}

void CTable::OpenSearchWithText(const CTableColumn* column, int32_t, const std::u16string* text) noexcept {
  const CApplication* application = pTheApplication();
  const int32_t number = nColumnIndex(column);
  if (!hWnd() || (application && application->bIsBusy()) || !bIsColumnSearchable(number)) return;
  CTableHold hold(this);
  if (!bOpenSearchBox(number) || !text || !searchBox) return;
  searchBox->SetControlText(*text, false);
  ui::SendMessage(searchBox->hWnd(), ui::EM_SETSEL, 0, -1);
  nSearchFromSearchBox(sortColumn);
}

void CTable::CloseSearchBox() noexcept {
  if (!searchBoxShown) return;
  searchBoxShown = 0;
  if (searchBox && searchBox->hWnd()) ui::ShowWindow(searchBox->hWnd(), ui::SW_HIDE);
  SetFocusToTable();
  if (hWnd()) InvalidateHeader();
}

void CTable::DropSearchBox() noexcept {
  if (!searchBox) return;
  CTableSearchBox* box = searchBox;
  searchBox = nullptr;
  box->ForgetTable();
  if (box->hWnd()) box->DestroyOwnWindow();
  box->nReleaseReference();
}

// The sort column's title less the sort indicator at its right end,
// scrolled with the columns and kept within the table.
void CTable::GetSearchBoxRect(ui::Rect* rect) noexcept {
  *rect = {};
  if (!pGetColumn(sortColumn) || !hWnd()) return;
  ui::Rect title = GetColumnRect(sortColumn, kColumnWithHeader | kColumnScrolled);
  title = Oriented(title);
  title.bottom = title.top + headerHeight;
  title.right -= std::min(sortArrowWidth, title.right - title.left);
  title.left = std::max(title.left, 0);
  title.right = std::min(title.right, nAcross());
  title.right = std::max(title.right, title.left);
  const ui::Rect placed = Oriented(title);
  ui::Point corners[2] = {{placed.left, placed.top}, {placed.right, placed.bottom}};
  const ui::Hwnd parent = ui::ParentOf(hWnd());
  for (ui::Point& corner : corners) {
    ui::ClientToScreen(hWnd(), &corner);
    ui::ScreenToClient(parent, &corner);
  }
  *rect = {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

void CTable::PlaceSearchBox() noexcept {
  if (!searchBox || !searchBox->hWnd()) return;
  ui::Rect rect;
  GetSearchBoxRect(&rect);
  ui::SetWindowPosition(searchBox->hWnd(), ui::HWND_TOP, rect.left, rect.top, rect.Width(), rect.Height(),
                        ui::SWP_NOACTIVATE);
}

void CTable::OnSearchBoxKey(uint32_t key) noexcept {
  if (key != ui::VK_TAB) return CloseSearchBox();
  // The columns are taken in their own order, not as they are shown.
  const int32_t step = ui::KeyState(ui::VK_SHIFT) < 0 ? -1 : 1;
  for (int32_t column = sortColumn + step; column >= 0 && column < nColumnCount(); column += step) {
    if (!pGetColumn(column)->visible || !bIsColumnSearchable(column)) continue;
    searchBoxShown = 0;
    // A box that could not move is closed.
    if (!bOpenSearchBox(column) && bHasLiveWindow()) {
      searchBoxShown = 1;
      CloseSearchBox();
    }
    return;
  }
}
