/*
 * Turns the calendar window's mouse, keyboard and timer messages into page steps, view switches
 * and selection changes. A table leads each message it lists to a small function that unpacks the
 * parameters and calls the handler. A button press hit-tests the point, stores the pressed element
 * in the painter and acts at once on arrows, title, days and the today bar. The release compares
 * its own hit with that stored element to pick a month, close the drop-down or finish a range.
 * Pressing an arrow also starts a timer that goes on turning pages while the button is held.
 */
#include "controls/standard/calendar/CalendarWindowHandler.h"

#include <utility>

#include "controls/standard/calendar/Calendar.h"
#include "controls/standard/calendar/CalendarDay.h"
#include "platform/ui/Input.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Types.h"

namespace ui = platform::ui;

namespace {

constexpr uint32_t kSlowRepeat = 1000, kQuickRepeat = 128, kFastestRepeat = 20, kAccelerating = 0x20;
constexpr int32_t kAcceleratingSteps = 15, kAccelerationStep = 25;

// The modifier code of the keys held: the last of Ctrl, Shift, Alt.
uint32_t HeldModifier() {
  // A negative key state means the key is down. Ctrl and Shift together count as Shift, so such a
  // click extends the selection instead of toggling a day.
  uint32_t modifier = 0;
  if (ui::KeyState(ui::VK_CONTROL) < 0) modifier = CCalendarWindowHandler::kCtrl;
  if (ui::KeyState(ui::VK_SHIFT) < 0) modifier = CCalendarWindowHandler::kShift;
  if (ui::KeyState(ui::VK_MENU) < 0) modifier = CCalendarWindowHandler::kAlt;
  return modifier;
}

int32_t OnButtonDownMessage(CCalendar* field, uint32_t, int32_t lParam) noexcept {
  field->Handler().OnButtonDown(HeldModifier(), ui::LowWord(lParam), ui::HighWord(lParam));
  return 0;
}

int32_t OnButtonUpMessage(CCalendar* field, uint32_t, int32_t lParam) noexcept {
  field->Handler().OnButtonUp(ui::LowWord(lParam), ui::HighWord(lParam));
  return 0;
}

int32_t OnMouseMoveMessage(CCalendar* field, uint32_t, int32_t lParam) noexcept {
  field->Handler().OnMouseMove(ui::LowWord(lParam), ui::HighWord(lParam));
  return 0;
}

int32_t OnDoubleClickMessage(CCalendar* field, uint32_t, int32_t lParam) noexcept {
  field->Handler().OnDoubleClick(HeldModifier(), ui::LowWord(lParam), ui::HighWord(lParam));
  return 0;
}

int32_t OnKeyDownMessage(CCalendar* field, uint32_t key, int32_t lParam) noexcept {
  // Zero means the key was used up here; any other answer passes it on to the field's own key
  // handling.
  if (field->Handler().OnKeyDown(HeldModifier(), key) == 0) return 0;
  return field->nOnKey(key, lParam, ui::WM_KEYDOWN);
}

int32_t OnTimerMessage(CCalendar* field, uint32_t id, int32_t) noexcept {
  field->Handler().OnTimer(id);
  return 0;
}

// The arrow keys go to the calendar.
int32_t OnGetDialogCodeMessage(CCalendar*, uint32_t, int32_t) noexcept { return 0x0001; }

constexpr std::pair<uint32_t, WindowHandler> kHandlers[] = {
    {ui::WM_LBUTTONDOWN, Route<&OnButtonDownMessage>},     {ui::WM_LBUTTONUP, Route<&OnButtonUpMessage>},
    {ui::WM_MOUSEMOVE, Route<&OnMouseMoveMessage>},        {ui::WM_LBUTTONDBLCLK, Route<&OnDoubleClickMessage>},
    {ui::WM_KEYDOWN, Route<&OnKeyDownMessage>},            {ui::WM_TIMER, Route<&OnTimerMessage>},
    {ui::WM_GETDLGCODE, Route<&OnGetDialogCodeMessage>},
};

}  // namespace

WindowHandler CCalendarWindowHandler::GetMessageHandler(uint32_t message) noexcept {
  for (const auto& [number, handler] : kHandlers)
    if (number == message) return handler;
  return nullptr;
}

// A repeat still running is ended here, so its timer does not go on ticking for a handler that is
// gone.
CCalendarWindowHandler::~CCalendarWindowHandler() { StopRepeat(); }

CCalendarPainter* CCalendarWindowHandler::pGetPainter() const noexcept { return &calendar_.Painter(); }

int32_t CCalendarWindowHandler::nHitTest(int32_t x, int32_t y, DateText* date) const noexcept {
  const int32_t code = pGetPainter()->nHitTest(x, y, date);
  const bool arrow = code == CCalendarPainter::kHitPrevious || code == CCalendarPainter::kHitNext;
  // A blocked arrow counts as nothing, so it gets no hover or pressed look and a press on it
  // starts no repeat.
  return arrow && calendar_.bIsPageStepBlocked(code) ? CCalendarPainter::kHitNothing : code;
}

// 1000 ms before the first repeat, then 128 ms; accelerating repeats
// shrink by 25 ms a step down to 20 ms.
uint32_t CCalendarWindowHandler::nRepeatInterval(uint32_t speed, int32_t count) noexcept {
  if (speed == 0) return kSlowRepeat;
  if (!(speed & kAccelerating)) return kQuickRepeat;
  if (count > kAcceleratingSteps) return kFastestRepeat;
  // Count 6 gives (15 - 6) * 25 + 20 = 245 ms, count 14 gives 45 ms and count 15 reaches 20 ms.
  // Higher counts are caught above, where the product would turn negative.
  return uint32_t((kAcceleratingSteps - count) * kAccelerationStep) + kFastestRepeat;
}

void CCalendarWindowHandler::StartRepeat(int32_t code, uint32_t speed, int32_t count) noexcept {
  // Every delay uses the same timer id, so the old timer ends before one with the new interval
  // starts. The code is stored even when there is no window to carry a timer.
  StopRepeat();
  repeatCode = code;
  if (!calendar_.hWnd()) return;
  timer = ui::SetTimer(calendar_.hWnd(), kRepeatTimer, nRepeatInterval(speed, count), nullptr);
}

void CCalendarWindowHandler::StopRepeat() noexcept {
  if (timer && calendar_.hWnd()) ui::KillTimer(calendar_.hWnd(), kRepeatTimer);
  timer = 0;
}

void CCalendarWindowHandler::UpdateToolTip(int32_t code, const DateText& date) noexcept {
  // A day's own tip takes the place of the calendar's, which stays in use for days without one and
  // for all other elements.
  std::u16string text = calendar_.pszToolTipDesc;
  if (code == CCalendarPainter::kHitDay)
    if (const CCalendarDay* day = calendar_.pFindDay(date); day && !day->toolTip.empty()) text = day->toolTip;
  // This runs on mouse moves, so the text is passed on only when it differs from the last one.
  if (text == toolTip) return;
  toolTip = text;
  calendar_.SetToolTipText(text);
}

void CCalendarWindowHandler::Toggle(const DateText& date, int32_t pageReason) noexcept {
  if (calendar_.bIsSelectedText(date)) calendar_.UnselectDate(date, CCalendar::kByUser, pageReason);
  else if (calendar_.bIsMultiple()) calendar_.AddDate(date, CCalendar::kByUser, pageReason);
}

int32_t CCalendarWindowHandler::nPress(uint32_t modifier, int32_t x, int32_t y) noexcept {
  if (!calendar_.bIsActive()) return CCalendarPainter::kHitNothing;
  // Focus comes before the hit test and the capture: when it is refused, the press leaves no
  // pressed element and no captured mouse behind.
  if (calendar_.bCanTakeFocus() && !calendar_.bTakeFocusForPress()) return CCalendarPainter::kHitNothing;
  DateText date;
  const int32_t code = nHitTest(x, y, &date);
  // With the capture the button release arrives even if the pointer has left the window by then,
  // and OnButtonUp can clear the pressed state and the repeat.
  if (calendar_.hWnd()) ui::SetCapture(calendar_.hWnd());
  pGetPainter()->SetPressedElement(code, date);
  // Range mode takes precedence over multiple mode, so Ctrl toggles single days only when no range
  // is being picked.
  const bool multiple = calendar_.bIsMultiple() && !calendar_.bIsRange(), range = calendar_.bIsRange();
  const bool shift = modifier == kShift, ctrl = modifier == kCtrl;
  switch (code) {
    case CCalendarPainter::kHitPrevious:
    case CCalendarPainter::kHitNext:
      if (code == CCalendarPainter::kHitPrevious) calendar_.PreviousPage();
      else calendar_.NextPage();
      // The page has already turned once for the press itself. Speed 0 then gives the long first
      // delay, so a short click turns just one page.
      repeatCount = 0;
      StartRepeat(code, 0, 0);
      break;
    case CCalendarPainter::kHitTitle:
      if (calendar_.view == CCalendar::kMonthView) calendar_.ShowYearView();
      else calendar_.ShowMonthView();
      break;
    case CCalendarPainter::kHitDay:
      // In range mode a plain click with only a main date completes the range: main date 20240310
      // and a click on 20240314 select the 10th to the 14th. As extra dates now exist, the next
      // plain click falls through to SetDate and starts anew.
      if (shift && (multiple || range)) calendar_.SelectTo(date, CCalendar::kPagePicked, CCalendar::kByUser);
      else if (ctrl && multiple) Toggle(date, CCalendar::kPagePicked);
      else if (range && calendar_.extraDates.empty() && !calendar_.mainDate.empty())
        calendar_.SelectTo(date, CCalendar::kPagePicked, CCalendar::kByUser);
      else calendar_.SetDate(date, CCalendar::kByUser, CCalendar::kPagePicked);
      break;
    case CCalendarPainter::kHitNextMonthDay:
    case CCalendarPainter::kHitPreviousMonthDay: {
      // Days of the neighbouring months do nothing unless the style flag allows them. The page
      // reason tells which way the page turns, and range mode has no special case here.
      if (!calendar_.bHasStyleFlag(CCalendar::kOtherMonthsClickable)) break;
      const int32_t page = code == CCalendarPainter::kHitNextMonthDay ? CCalendar::kPageNext : CCalendar::kPagePrevious;
      if (shift && multiple) calendar_.SelectTo(date, page, CCalendar::kByUser);
      else if (ctrl && multiple) Toggle(date, page);
      else calendar_.SetDate(date, CCalendar::kByUser, page);
      break;
    }
    case CCalendarPainter::kHitToday:
    case CCalendarPainter::kHitTodayRange: {
      DateText now;
      // Today is read at the moment of the click, not taken from the hit test's date.
      DateTextToday(now);
      calendar_.SetDate(now, CCalendar::kByUser, CCalendar::kPageToday);
      calendar_.bRunEvent(CCalendar::kEventToday);
      break;
    }
    case CCalendarPainter::kHitOutside: calendar_.CloseDropDown(CCalendar::kCancel); break;
    default: break;
  }
  return code;
}

void CCalendarWindowHandler::OnButtonDown(uint32_t modifier, int32_t x, int32_t y) noexcept { nPress(modifier, x, y); }

void CCalendarWindowHandler::OnMouseMove(int32_t x, int32_t y) noexcept {
  if (!calendar_.bIsActive()) return;
  CCalendarPainter& painter = *pGetPainter();
  DateText date;
  const int32_t code = nHitTest(x, y, &date);
  const int32_t pressed = painter.pressedCode;
  if (calendar_.bIsRange() && pressed == CCalendarPainter::kHitDay && bIsValidDateText(date) &&
      bIsValidDateText(painter.pressedDate) && date != painter.pressedDate) {
    // SelectTo clears the extra dates and walks again from the main date on each move to another
    // day, so dragging back shortens the range.
    calendar_.SelectTo(date, CCalendar::kPageDrag, CCalendar::kByDrag);
  }
  UpdateToolTip(code, date);
  painter.SetHoverElement(code, date);
}

void CCalendarWindowHandler::OnButtonUp(int32_t x, int32_t y) noexcept {
  // The capture is given up only while this window still holds it, as another window may have
  // taken it since.
  if (calendar_.hWnd() && ui::GetCapture() == calendar_.hWnd()) ui::ReleaseCapture();
  StopRepeat();
  repeatCode = repeatCount = 0;
  CCalendarPainter& painter = *pGetPainter();
  DateText date;
  const int32_t code = nHitTest(x, y, &date);
  const int32_t pressed = painter.pressedCode;
  const DateText pressedDate = painter.pressedDate;
  // The calls below may lead to the calendar being released, and the painter is still needed
  // afterwards to clear the pressed element.
  calendar_.nAddReference();
  // Press and release must meet on the same month; moving off it before letting go cancels the
  // pick.
  if (code == CCalendarPainter::kHitMonth && pressed == code && date == pressedDate) {
    calendar_.PickMonth(date);
  } else if (code == CCalendarPainter::kHitDay && pressed == code && date == pressedDate) {
    calendar_.CloseDropDown(CCalendar::kValidate);
  } else if (calendar_.bIsRange() && pressed == CCalendarPainter::kHitDay && code == CCalendarPainter::kHitDay) {
    // A drag that ends on another day selects the range once more with the user's reason instead
    // of the drag reason, and leaves the drop-down open.
    calendar_.SelectTo(date, CCalendar::kPagePicked, CCalendar::kByUser);
  }
  painter.SetPressedElement(0, {});
  calendar_.nReleaseReference();
}

// On the title the second click of a double click switches the view
// back; elsewhere it is a press that validates a picked day or today.
void CCalendarWindowHandler::OnDoubleClick(uint32_t modifier, int32_t x, int32_t y) noexcept {
  DateText date;
  if (nHitTest(x, y, &date) == CCalendarPainter::kHitTitle) {
    if (!calendar_.bIsActive()) return;
    if (calendar_.view == CCalendar::kMonthView) calendar_.ShowYearView();
    else calendar_.ShowMonthView();
    return;
  }
  const int32_t code = nPress(modifier, x, y);
  if (code == CCalendarPainter::kHitDay || code == CCalendarPainter::kHitToday)
    calendar_.CloseDropDown(CCalendar::kValidate);
}

int32_t CCalendarWindowHandler::OnKeyDown(uint32_t modifier, uint32_t key) noexcept {
  if (!calendar_.bIsActive()) return 1;
  // With Alt only the left and right arrows do anything here. Another key or a blocked page step
  // answers 1 and is passed on.
  if (modifier == kAlt) {
    if (key == ui::VK_LEFT && !calendar_.bIsPageStepBlocked(CCalendarPainter::kHitPrevious)) calendar_.PreviousPage();
    else if (key == ui::VK_RIGHT && !calendar_.bIsPageStepBlocked(CCalendarPainter::kHitNext)) calendar_.NextPage();
    else return 1;
    return 0;
  }
  switch (key) {
    case ui::VK_RETURN:
    case ui::VK_SPACE: calendar_.CloseDropDown(CCalendar::kValidate); return 0;
    case ui::VK_ESCAPE: calendar_.CloseDropDown(CCalendar::kCancel); return 0;
    // Shift and Ctrl make no difference to the arrow keys: MoveSelection goes through SetDate,
    // which replaces the whole selection.
    case ui::VK_LEFT: calendar_.MoveSelection(-1); return 0;
    case ui::VK_UP: calendar_.MoveSelection(-7); return 0;
    case ui::VK_RIGHT: calendar_.MoveSelection(1); return 0;
    case ui::VK_DOWN: calendar_.MoveSelection(7); return 0;
    default: return 1;
  }
}

// Each tick steps a page while the left button is held: slowly five
// times, then faster and faster. A tick that comes while a page change is
// being told waits for the next.
void CCalendarWindowHandler::OnTimer(uint32_t id) noexcept {
  if (id != kRepeatTimer || calendar_.notifying) return;
  // The release message may have gone to another window, so the button itself is asked; otherwise
  // the pages would go on turning.
  if (ui::KeyState(ui::VK_LBUTTON) >= 0) {
    StopRepeat();
    return;
  }
  ++repeatCount;
  const int32_t code = repeatCode;
  // The timer is set again before the page turns, and the last branch below stops it once the step
  // is blocked. Ticks 1 to 5 use speed 1, a steady 128 ms; from the sixth on, 33 contains the
  // accelerating bit 0x20 and the count sets the interval.
  StartRepeat(code, repeatCount > 5 ? 33 : 1, repeatCount);
  if (code == CCalendarPainter::kHitPrevious && !calendar_.bIsPageStepBlocked(code)) calendar_.PreviousPage();
  else if (code == CCalendarPainter::kHitNext && !calendar_.bIsPageStepBlocked(code)) calendar_.NextPage();
  else StopRepeat();
}
