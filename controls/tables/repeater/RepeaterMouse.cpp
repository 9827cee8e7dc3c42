// Presses, moves and releases on a repeater: a press on an item selects
// its row and enters its edit at the template field under the point; a
// press on the trailing edge of an item, where items share a line and may
// be resized, drags that item's breadth (Escape puts it back).
#include <algorithm>
#include <new>

#include "controls/lists/companions/FieldEvent.h"
#include "controls/lists/listbox/ListBoxCompanions.h"
#include "controls/tables/interaction/TableHold.h"
#include "controls/tables/repeater/Repeater.h"
#include "platform/ui/Input.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Queue.h"
#include "platform/ui/ScrollBars.h"
#include "platform/ui/Window.h"
#include "platform/ui/Paint.h"

namespace ui = platform::ui;

namespace {

constexpr int32_t kGripReach = 3, kLeastBreadth = 4;

bool bLiesInside(const ui::Rect& inner, const ui::Rect& outer) noexcept {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

// The repeater's input handler: the list box's, with the presses, moves
// and releases of the items and the table's keys.
class CRepeaterMouseHandler final : public CListBoxHandler {
 public:
  explicit CRepeaterMouseHandler(CRepeater* repeater) noexcept : CListBoxHandler(repeater), repeater_(repeater) {}
  int32_t OnButtonDown(CFieldEvent& event) noexcept override {
    const CTableHold hold(repeater_);
    // From outside the press goes through the window's focus change; a
    // live template field keeps the focus until the press is allowed.
    if (!repeater_->bHasFocus() && !repeater_->bTakeFocusForPress()) return 0;
    if (!repeater_->bPressStartsDrag(event.x, event.y)) repeater_->OnPress(event.x, event.y);
    return 0;
  }
  int32_t OnPointerMove(CFieldEvent& event) noexcept override {
    const CTableHold hold(repeater_);
    return repeater_->bOnMouseMove(event.x, event.y) ? 0 : CListBoxHandler::OnPointerMove(event);
  }
  int32_t OnButtonUp(CFieldEvent& event) noexcept override {
    const CTableHold hold(repeater_);
    if (repeater_->EndMouseState() || repeater_->bForwardRelease(event.x, event.y)) return 0;
    return CListBoxHandler::OnButtonUp(event);
  }
  int32_t OnKeyDown(CFieldEvent& event) noexcept override {
    const CTableHold hold(repeater_);
    repeater_->OnTableKeyDown(event.wParam, uint32_t(event.lParam));
    return 0;
  }

 private:
  CRepeater* repeater_;
};

}  // namespace

CFieldHandler* CRepeater::pMakeOwnHandler() noexcept { return new (std::nothrow) CRepeaterMouseHandler(this); }

bool CRepeater::bGripsActive() noexcept {
  return bSeveralPerLine() && (horizontal ? rowResize != 0 : breadthResizing != 0);
}

bool CRepeater::bItemGripAt(int32_t x, int32_t y, int32_t* row) noexcept {
  if (!bGripsActive()) return false;
  for (int32_t r = std::max(nFirstVisibleRow(), 0); r < nGetRowCount(); ++r) {
    const ui::Rect item = GetItemRect(r);
    if (horizontal ? item.left >= nTableWidth() : item.top >= nTableHeight()) break;
    const bool inBand = horizontal ? x >= item.left && x < item.right && y >= item.bottom - kGripReach &&
                                         y <= item.bottom + kGripReach
                                   : y >= item.top && y < item.bottom && x >= item.right - kGripReach &&
                                         x <= item.right + kGripReach;
    if (inBand) {
      *row = r;
      return true;
    }
  }
  return false;
}

CField* CRepeater::pTemplateFieldAt(int32_t x, int32_t y, int32_t* hit, platform::ui::Point* point) noexcept {
  const int32_t row = nRowAtPoint(x, y);
  if (row < 0 || loadingGuard) return nullptr;
  const std::vector<CField*> fields = CollectedTemplateFields();
  // The template holds the states of the row in edit already.
  const bool otherRow = !editing || row != nCaretRow();
  if (otherRow) {
    FreezeTemplateFields(true);
    LoadRowStates(row);
    FreezeTemplateFields(false);
  }
  PlaceTemplateForRow(row, false);
  const ui::Rect item = GetItemRect(row);
  const int32_t ix = x - item.left, iy = y - item.top;
  CField* found = nullptr;
  ui::Rect foundPlace{};
  for (CField* field : fields) {
    if (!field->bIsVisibleInPlane()) continue;
    const ui::Rect place = PlaceInItem(field);
    if (ix < place.left || iy < place.top || ix >= place.right || iy >= place.bottom) continue;
    if (found && !bLiesInside(place, foundPlace) &&
        !(field->pContainer == found->pContainer && field->nLevel() > found->nLevel()))
      continue;
    found = field;
    foundPlace = place;
  }
  // The row in edit takes its own states back, its live fields their places.
  if (otherRow && editing && nCaretRow() >= 0) LoadRowStates(nCaretRow());
  if (shownRow >= 0 && shownRow != row) PlaceTemplateForRow(shownRow, true);
  if (found && hit) *hit = kHitInside;
  if (found && point) *point = {ix - foundPlace.left, iy - foundPlace.top};
  return found;
}

bool CRepeater::bPressStartsDrag(int32_t x, int32_t y) noexcept {
  int32_t row = -1;
  if (!bItemGripAt(x, y, &row)) return false;
  headerMouseState = kDraggingBreadth;
  dragRow = row;
  dragStart = horizontal ? y : x;
  dragStartSize = nItemBreadth(row);
  if (hWnd()) ui::SetCapture(hWnd());
  return true;
}

// The press goes on to the template field pressed once its row is in edit.
void CRepeater::OnPress(int32_t x, int32_t y) noexcept {
  const int32_t row = nRowAtPoint(x, y);
  if (row < 0 || !bSelectionEnabled()) return;
  int32_t hit = 0;
  ui::Point inField{};
  CField* field = pTemplateFieldAt(x, y, &hit, &inField);
  if (bClickItem(row, field, hit) && editing && field && hit == kHitInside)
    ForwardPress(field, inField.x, inField.y, ui::MK_LBUTTON);
}

void CRepeater::ForwardPress(CField* field, int32_t x, int32_t y, uint32_t keyFlags) noexcept {
  if (!field->hWnd()) return;
  pressedField = field;
  ui::SendMessage(field->hWnd(), ui::WM_LBUTTONDOWN, keyFlags, ui::MakeLParam(x, y));
}

// The release of a press passed on goes to the field that holds the
// mouse for it, at the point in its own coordinates.
bool CRepeater::bForwardRelease(int32_t x, int32_t y) noexcept {
  CField* field = pressedField;
  pressedField = nullptr;
  if (!field || !field->hWnd() || ui::GetCapture() != field->hWnd()) return false;
  ui::Point point{x, y};
  ui::ClientToScreen(hWnd(), &point);
  ui::ScreenToClient(field->hWnd(), &point);
  ui::SendMessage(field->hWnd(), ui::WM_LBUTTONUP, 0, ui::MakeLParam(point.x, point.y));
  return true;
}

// A press on a live template field: from inside the repeater the field
// focused is left for it; from outside the repeater takes the focus and
// its row is entered again before the field takes the press; on a row
// shown but not in edit the row is entered first. The focus lost by the
// live field may leave the row.
void CRepeater::OnChildMessage(CField* child, uint32_t message, uint32_t wParam, int32_t lParam, int32_t* result,
                               int32_t* handled) noexcept {
  if (message == ui::WM_KILLFOCUS && editing) OnLiveFieldFocusLost(child, ui::Hwnd(wParam));
  const bool press = message == ui::WM_LBUTTONDOWN || message == ui::WM_RBUTTONDOWN;
  const bool live = child != this && shownRow >= 0 && bHoldsFieldWindow(child);
  if (!press || (!editing && !live)) return CTable::OnChildMessage(child, message, wParam, lParam, result, handled);
  // A field holding the mouse capture takes the press as part of its own
  // gesture.
  const ui::Hwnd capture = ui::GetCapture();
  const bool claimed = capture && child->hWnd() && (capture == child->hWnd() || ui::IsDescendant(child->hWnd(), capture));
  const bool inside = bHasFocus();
  if (claimed || (editing && inside && child == focusedTemplateField))
    return CTable::OnChildMessage(child, message, wParam, lParam, result, handled);
  const CTableHold hold(this);
  const bool entered = !editing ? bEnterShownRowAt(child, inside)
                       : inside ? bChangeRow(nCaretRow(), child, 1)
                                : bEnterFromOutside();
  if (!entered || !bHasLiveWindow()) {
    *handled = 1;
    return;
  }
  ScrollFieldIntoView(child);
  focusedTemplateField = child;
}

bool CRepeater::bHasFocus() noexcept {
  const ui::Hwnd focus = ui::GetFocus();
  return hWnd() && focus && (focus == hWnd() || ui::IsDescendant(hWnd(), focus));
}

bool CRepeater::bTakeFocusFromOutside() noexcept {
  focusArrival = 1;
  const bool taken = bTakeFocus(kReasonSelect, nullptr);
  focusArrival = 0;
  return taken && bHasLiveWindow();
}

bool CRepeater::bEnterShownRowAt(CField* field, bool inside) noexcept {
  return (inside || bTakeFocusFromOutside()) && bEnterRow(field, kReasonEnter) && bHasLiveWindow();
}

bool CRepeater::bEnterFromOutside() noexcept {
  if (!bTakeFocusFromOutside()) return false;
  if (bCheckRowBeforeEdit() && bRunTableEvent(kEventRowEntry)) return true;
  lastSearchedColumn = -1;
  return false;
}

bool CRepeater::bClickItem(int32_t row, CField* field, int32_t) noexcept {
  if (editing) {
    if (row != nCaretRow()) {
      if (!pMoveEditTo(row, field ? field : pFirstTemplateField(), 1)) return false;
    } else if (field && !bChangeRow(row, field, 1)) {
      return false;
    }
    FocusTemplateField(field ? field : focusedTemplateField, 0);
    return true;
  }
  SetCurrentItem(row);
  if (!bHasLiveWindow()) return false;
  if (bRowHasInputField(row, 2) || !bRowIsReadOnly(row)) bEnterRow(field, 2);
  return true;
}

bool CRepeater::bOnMouseMove(int32_t x, int32_t y) noexcept {
  if (headerMouseState == kDraggingBreadth) {
    SetRowBreadth(dragRow, std::max(dragStartSize + (horizontal ? y : x) - dragStart, kLeastBreadth));
    return true;
  }
  int32_t row = -1;
  if (bItemGripAt(x, y, &row)) {
    headerMouseState = kOverGrip;
    dragRow = row;
    return true;
  }
  if (headerMouseState == kOverGrip) headerMouseState = 0;
  TrackTemplateTooltip(x, y);
  return false;
}

void CRepeater::TrackTemplateTooltip(int32_t x, int32_t y) noexcept {
  constexpr int32_t kTooltipProperty = 4;
  const int32_t row = nRowAtPoint(x, y);
  CField* field = pTemplateFieldAt(x, y, nullptr, nullptr);
  // Once the rows hold the field's tooltips, the field holds the last
  // row loaded into it: the row's cell is the only one to read.
  int32_t column = -1;
  std::u16string text = pszToolTipDesc;
  if (field && pFindLinkedColumn(field, kTooltipProperty, &column)) text = CellText(column, row);
  else if (field && field->bHasToolTipDesc()) text = field->pszToolTipDesc;
  if (text != currentTooltip) SetTooltip(text);
}

bool CRepeater::EndMouseState() noexcept {
  if (headerMouseState != kDraggingBreadth) return false;
  headerMouseState = 0;
  if (hWnd() && ui::GetCapture() == hWnd()) ui::ReleaseCapture();
  return true;
}

bool CRepeater::bCancelBreadthDrag() noexcept {
  if (headerMouseState != kDraggingBreadth) return false;
  SetRowBreadth(dragRow, dragStartSize);
  return EndMouseState();
}

// With several items on a line the arrows move between items: Left and
// Right one item, Up and Down one line; Alt with Left or Right scrolls a
// page across. One item per line keeps the table's keys.
void CRepeater::OnTableKeyDown(uint32_t key, uint32_t keyData) noexcept {
  constexpr uint32_t kAltBit = 1u << 29;
  if (key == ui::VK_ESCAPE && bCancelBreadthDrag()) return;
  if (!bSeveralPerLine() || !bSelectionEnabled()) return CTable::OnTableKeyDown(key, keyData);
  if ((keyData & kAltBit) && (key == ui::VK_LEFT || key == ui::VK_RIGHT))
    return HorizontalScrollCommand(int32_t(key == ui::VK_RIGHT ? ui::SB_PAGEDOWN : ui::SB_PAGEUP), 0);
  const int32_t row = nCaretRow();
  int32_t target = row;
  switch (key) {
    case ui::VK_LEFT: target = nPreviousRow(row, 0); break;
    case ui::VK_RIGHT: target = nNextRow(row, 0); break;
    case ui::VK_UP: target = nPreviousRow(row, kLineStep); break;
    case ui::VK_DOWN: target = nNextRow(row, kLineStep); break;
    default: return CTable::OnTableKeyDown(key, keyData);
  }
  if (row < 0 || target < 0 || target >= nGetRowCount()) return;
  if (bMoveRowInEdit(kMakeCurrent, target, kMoveNoReentry) && editing) PlaceEditors(true);
  // A line wider than the field follows the item across.
  if (key == ui::VK_LEFT || key == ui::VK_RIGHT) HorizontalScrollCommand(int32_t(key == ui::VK_RIGHT ? ui::SB_LINEDOWN : ui::SB_LINEUP), 0);
  if (hWnd()) ui::InvalidateRect(hWnd(), nullptr, false);
}
