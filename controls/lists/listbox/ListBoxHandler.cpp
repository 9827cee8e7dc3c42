// The list box's input handler: keys, taps, drags with automatic scrolling
// beyond the edges, the scroll bars, typed characters and rows drawn for
// an owner.
#include <algorithm>
#include <cstdint>

#include "controls/lists/combo/ComboListOwner.h"
#include "controls/lists/companions/PaintContext.h"
#include "controls/lists/listbox/ListBox.h"
#include "controls/lists/listbox/ListBoxCompanions.h"
#include "platform/ui/Input.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Window.h"

namespace ui = platform::ui;

namespace {

constexpr char16_t kEnter = 13;
constexpr uint32_t kLeftButton = 0x1;
constexpr int32_t kAutoScrollPace = 2000;
constexpr uint32_t kFastestStep = 1, kSlowestStep = 200;

CListBox& ListOf(CWindowObject* object) { return *static_cast<CListBox*>(object->pOwningField()); }
CListBoxHandler& HandlerOf(CWindowObject* object) {
  return *static_cast<CListBoxHandler*>(ListOf(object).pHandler());
}

// The typed search's selection event may close the window: the list stays
// alive until the routine is over.
int32_t Character(CWindowObject* object, uint32_t character, int32_t) {
  CListBox& list = ListOf(object);
  list.nAddReference();
  const int32_t answer = HandlerOf(object).OnCharacter(char16_t(character));
  list.nReleaseReference();
  return answer;
}

int32_t VerticalScroll(CWindowObject* object, uint32_t wParam, int32_t) {
  ListOf(object).OnVerticalScroll(int32_t(wParam & 0xFFFF), int32_t(wParam >> 16));
  return 0;
}

int32_t HorizontalScroll(CWindowObject* object, uint32_t wParam, int32_t) {
  ListOf(object).OnHorizontalScroll(int32_t(wParam & 0xFFFF), int32_t(wParam >> 16));
  return 0;
}

// Capture leaving the list releases the pressed row.
int32_t CaptureChanged(CWindowObject* object, uint32_t wParam, int32_t lParam) {
  CListBox& list = ListOf(object);
  if (ui::Hwnd(lParam) != list.hWnd()) {
    HandlerOf(object).StopAutoScroll();
    list.OnRowReleased(0);
  }
  return list.nDefaultProcessing(list.hWnd(), ui::WM_CAPTURECHANGED, wParam, lParam);
}

// An owner asks for one row drawn at a rectangle's corner of its device
// context: the first parameter is the row, the second the rectangle.
int32_t DrawItem(CWindowObject* object, uint32_t row, int32_t lParam) {
  const auto* rect = reinterpret_cast<const ui::Rect*>(uintptr_t(uint32_t(lParam)));
  CListBox& list = ListOf(object);
  auto* painter = dynamic_cast<CListBoxPainter*>(list.pPainter());
  if (!rect || !painter || int32_t(row) < 0 || !list.hWnd()) return 0;
  CPaintContext context;
  context.dc = ui::ClientDc(list.hWnd());
  if (context.bRectVisible(rect))
    painter->PaintRow(int32_t(row), context, rect->left, rect->top, list.nGetRowHeight(int32_t(row)));
  ui::ReleaseDc(list.hWnd(), context.dc);
  return 1;
}

// An owner asks for the height of a row, counted from the first visible
// row by the request's item number.
int32_t MeasureItem(CWindowObject* object, uint32_t, int32_t lParam) {
  auto* item = reinterpret_cast<ui::MeasureItemStruct*>(uintptr_t(uint32_t(lParam)));
  CListBox& list = ListOf(object);
  const int64_t row = int64_t(list.nFirstVisibleRow()) + int32_t(item ? item->itemId : 0);
  if (!item || row < 0 || row > INT32_MAX) return 0;
  item->itemHeight = uint32_t(list.nGetRowHeight(int32_t(row)));
  return 1;
}

// Rows changed by another thread, carried out here on the window's thread.
const std::u16string& TextAt(uint32_t parameter) {
  return *reinterpret_cast<const std::u16string*>(uintptr_t(parameter));
}

int32_t AppendRow(CWindowObject* object, uint32_t text, int32_t flags) {
  if (!text) return -1;
  CListBox& list = ListOf(object);
  const uint32_t own = uint32_t(flags) & ~CListBox::kAddInOrder;
  return (uint32_t(flags) & CListBox::kAddInOrder) ? list.nAddRowText(TextAt(text), own)
                                                   : list.nAppendRow(TextAt(text), own);
}

int32_t ReplaceRow(CWindowObject* object, uint32_t row, int32_t text) {
  return text ? ListOf(object).nReplaceRowText(int32_t(row), TextAt(uint32_t(text))) : -1;
}

// The list the message names must be this one.
bool bNamesList(CWindowObject* object, uint32_t list) {
  return uintptr_t(list) == reinterpret_cast<uintptr_t>(&ListOf(object));
}

int32_t DeleteRow(CWindowObject* object, uint32_t list, int32_t row) {
  return bNamesList(object, list) && ListOf(object).bDeleteRow(row) ? 1 : 0;
}

int32_t DeleteAll(CWindowObject* object, uint32_t list, int32_t) {
  if (!bNamesList(object, list)) return 0;
  ListOf(object).DeleteAll();
  return 1;
}

}  // namespace

CListBoxHandler::CListBoxHandler(CListBox* list) noexcept : CFieldHandler(list), list_(list), finger_(list) {}

// A drop-down list keeps its own taps.
bool CListBoxHandler::bFingerDrag() const noexcept { return list_->fingerDrag && !list_->owningCombo; }

CListBoxHandler::~CListBoxHandler() { StopAutoScroll(); }

int32_t CListBoxHandler::OnKeyDown(CFieldEvent& event) noexcept {
  list_->OnKeyDown(event.wParam, uint32_t(event.lParam));
  return 0;
}

int32_t CListBoxHandler::OnButtonDown(CFieldEvent& event) noexcept {
  if (bFingerDrag()) {
    if (list_->hWnd()) ui::SetCapture(list_->hWnd());
    finger_.Begin(event.x, event.y);
    // The row under the finger is selected at once and shows pressed.
    if (list_->bIsPressHighlight()) {
      const int32_t row = list_->nRowFromPoint(event.x, event.y);
      list_->nSelectRow(row);
      list_->OnRowPressed(row);
      if (list_->hWnd()) ui::UpdateWindow(list_->hWnd());
    }
    return 0;
  }
  if (list_->owningCombo) return OnDropDownButtonDown(event);
  // A press held still shows the context menu instead.
  if (!list_->bShowContextMenu(event.lParam, false)) return 0;
  list_->OnStylusDown(event.x, event.y, event.wParam, event.modifiers | event.modifier, false);
  return 0;
}

int32_t CListBoxHandler::OnButtonUp(CFieldEvent& event) noexcept {
  if (bFingerDrag() && finger_.bIsActive()) return OnFingerButtonUp(event);
  StopAutoScroll();
  list_->OnRowReleased(0);
  if (list_->owningCombo) return OnDropDownButtonUp(event);
  if (list_->hWnd() && ui::GetCapture() == list_->hWnd()) ui::ReleaseCapture();
  return 0;
}

// A press that never became a drag is a tap; a drag ends at the point
// and may go on as a flick.
int32_t CListBoxHandler::OnFingerButtonUp(CFieldEvent& event) noexcept {
  if (!finger_.bMoved())
    list_->OnStylusDown(event.x, event.y, event.wParam, event.modifiers | event.modifier, false);
  list_->OnRowReleased(0);
  finger_.Release(event.x, event.y);
  if (list_->hWnd() && ui::GetCapture() == list_->hWnd()) ui::ReleaseCapture();
  return 0;
}

// Where a press of the drop-down list falls: on its rows, on its scroll
// bar (inside its window, beside its client area) or beside the list.
CListBoxHandler::DropDownPlace CListBoxHandler::PlaceOf(const CFieldEvent& event, ui::Point* screen) noexcept {
  const ui::Hwnd window = list_->hWnd();
  ui::Rect whole{}, client{};
  *screen = {event.x, event.y};
  if (!window || !ui::ClientToScreen(window, screen) || !ui::WindowRect(window, &whole) ||
      !ui::ClientRect(window, &client))
    return DropDownPlace::kRows;
  if (!whole.Contains(*screen)) return DropDownPlace::kOutside;
  return client.Contains({event.x, event.y}) ? DropDownPlace::kRows : DropDownPlace::kScrollBar;
}

// An edit field may take a press on itself and keep its list open;
// otherwise the owner closes the list and the press goes on to the window
// under it when the owner asks for it.
void CListBoxHandler::PressOutsideDropDown(ui::Point screen, uint32_t keys) noexcept {
  auto* owner = dynamic_cast<IComboListOwner*>(list_->owningCombo);
  if (!owner || owner->bOnHistoryPress(screen, keys)) return;
  const ui::Hwnd under = ui::WindowAtPoint(screen);
  owner->OnPressedOutside(list_);
  if (!under || under == ui::DesktopWindow() || !owner->bResendsOutsidePress(under) || !ui::IsWindow(under)) return;
  ui::Point client = screen;
  ui::Rect area{};
  if (!ui::ScreenToClient(under, &client) || !ui::ClientRect(under, &area) || !area.Contains(client)) return;
  ui::PostMessage(under, ui::WM_LBUTTONDOWN, keys, ui::MakeLParam(client.x, client.y));
}

// The scroll bar takes the press as it takes one without the capture; the
// list takes the stylus back when it is still open.
void CListBoxHandler::PressDropDownScrollBar(ui::Point screen) noexcept {
  const ui::Hwnd window = list_->hWnd();
  const int32_t at = ui::MakeLParam(screen.x, screen.y);
  const int32_t hit = ui::SendMessage(window, ui::WM_NCHITTEST, 0, at);
  list_->nDefaultProcessing(window, ui::WM_NCLBUTTONDOWN, uint32_t(hit), at);
  if (list_->hWnd() == window && ui::IsWindowVisible(window)) ui::SetCapture(window);
}

int32_t CListBoxHandler::OnDropDownButtonDown(CFieldEvent& event) noexcept {
  ui::Point screen{};
  switch (PlaceOf(event, &screen)) {
    case DropDownPlace::kOutside: PressOutsideDropDown(screen, event.wParam); return 0;
    case DropDownPlace::kScrollBar: PressDropDownScrollBar(screen); return 0;
    case DropDownPlace::kRows: break;
  }
  if (!list_->bShowContextMenu(event.lParam, false)) return 0;
  list_->OnStylusDown(event.x, event.y, event.wParam, event.modifiers | event.modifier, false);
  if (list_->HistoryBandRows().empty()) return 0;
  const int32_t bandRow = list_->nHistoryBandRowAt(event.x, event.y);
  int32_t entry = -1;
  if (event.y < list_->nHistoryBandHeight() && list_->bFindInHistoryBand(bandRow, &entry))
    list_->SetHistoryBandCurrent(entry);
  else if (list_->nRowFromPoint(event.x, event.y) >= 0)
    list_->SetHistoryBandCurrent(-1);
  return 0;
}

// A release beside the rows keeps the list open and holding the stylus.
int32_t CListBoxHandler::OnDropDownButtonUp(CFieldEvent& event) noexcept {
  ui::Point screen{};
  if (PlaceOf(event, &screen) != DropDownPlace::kRows) return 0;
  auto* owner = dynamic_cast<IComboListOwner*>(list_->owningCombo);
  if (!owner || list_->nRowFromPoint(event.x, event.y) < 0 || list_->nGetValidCurrentRow() < 0) return 0;
  if (list_->hWnd() && ui::GetCapture() == list_->hWnd()) ui::ReleaseCapture();
  owner->OnRowChosen(list_, IComboListOwner::kChosenByTap);
  return 0;
}

int32_t CListBoxHandler::OnPointerMove(CFieldEvent& event) noexcept {
  if (!(event.wParam & kLeftButton)) return 0;
  if (bFingerDrag() && finger_.bTrack(event.x, event.y)) return 0;
  list_->OnDragSelect(list_->hWnd() && ui::GetCapture() == list_->hWnd(), event.x, event.y,
                      event.modifiers | event.modifier);
  return 0;
}

int32_t CListBoxHandler::OnCharacter(char16_t character) noexcept {
  if (character == kEnter) return 0;
  list_->TypedSearch(character);
  return 0;
}

uint32_t CListBoxHandler::nAutoScrollPeriod(int64_t distance) noexcept {
  return uint32_t(std::clamp<int64_t>(kAutoScrollPace / std::max<int64_t>(distance, 1), kFastestStep, kSlowestStep));
}

void CListBoxHandler::UpdateAutoScroll(int32_t, int32_t y) noexcept {
  const int32_t height = list_->nClientHeight ? list_->nClientHeight : list_->nHeight;
  if (y > height && !list_->bAtBottom()) return StartAutoScroll(nAutoScrollPeriod(int64_t(y) - height), false);
  const int64_t topLimit = nAutoScrollTopLimit();
  if (y >= topLimit || list_->bAtTop()) return StopAutoScroll();
  StartAutoScroll(nAutoScrollPeriod(topLimit - y), true);
}

// A drop-down list scrolls up only once the pointer leaves its owner's
// edit part above it, not while it passes over that part.
int64_t CListBoxHandler::nAutoScrollTopLimit() const noexcept {
  const CField* owner = list_->owningCombo;
  if (!owner) return 0;
  const int32_t ownerHeight = owner->nClientHeight ? owner->nClientHeight : owner->nHeight;
  return -int64_t(ownerHeight) - list_->nTopPixelOffset();
}

void CListBoxHandler::StartAutoScroll(uint32_t interval, bool up) noexcept {
  if (!list_->hWnd()) return;
  if (timerRunning_ && interval == interval_ && up == scrollUp_) return;
  scrollUp_ = up;
  interval_ = interval;
  timerRunning_ = ui::SetTimer(list_->hWnd(), kAutoScrollTimer, interval, nullptr) != 0;
}

void CListBoxHandler::StopAutoScroll() noexcept {
  if (!timerRunning_) return;
  timerRunning_ = false;
  if (list_->hWnd()) ui::KillTimer(list_->hWnd(), kAutoScrollTimer);
}

int32_t CListBoxHandler::OnAutoScrollTimer(CFieldEvent& event) noexcept {
  if (uint32_t(event.x) != kAutoScrollTimer) return 1;
  const bool held = ui::AsyncKeyState(ui::VK_LBUTTON) < 0;
  if (!held || !list_->hWnd() || ui::GetCapture() != list_->hWnd()) {
    StopAutoScroll();
    return 0;
  }
  if (!bAutoScrollStep(scrollUp_, ui::KeyState(ui::VK_CONTROL) < 0)) StopAutoScroll();
  return 0;
}

bool CListBoxHandler::bAutoScrollStep(bool up, bool scrollOnly) noexcept {
  list_->ScrollLineAndSelect(up, scrollOnly);
  return !(up ? list_->bAtTop() : list_->bAtBottom());
}

WindowHandler CListBoxHandler::pRoutineFor(uint32_t message) noexcept {
  switch (message) {
    case ui::WM_CHAR: return Character;
    case ui::WM_VSCROLL: return VerticalScroll;
    case ui::WM_HSCROLL: return HorizontalScroll;
    case ui::WM_CAPTURECHANGED: return CaptureChanged;
    case kMsgDrawItem: return DrawItem;
    case kMsgMeasureItem: return MeasureItem;
    case CListBox::kMsgAppendRow: return AppendRow;
    case CListBox::kMsgReplaceRow: return ReplaceRow;
    case CListBox::kMsgDeleteRow: return DeleteRow;
    case CListBox::kMsgDeleteAll: return DeleteAll;
    default: return CFieldHandler::pRoutineFor(message);
  }
}
