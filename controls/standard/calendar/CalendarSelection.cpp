// The calendar's selection: the main date and the extra dates of the
// multiple and range modes, and the notification that follows a change.
#include <algorithm>

#include "controls/standard/calendar/Calendar.h"
#include "controls/standard/calendar/CalendarDay.h"
#include "controls/windows/functions/SpecialDays.h"
#include "controls/windows/window/Window.h"

// Only the first eight characters are kept, so "202403151230" becomes "20240315". While the field
// window is being recreated, only the main date is replaced: the extra dates stay and nobody is
// notified. Otherwise a single pick replaces the whole selection.
void CCalendar::SetDate(const DateText& date, int32_t selectionReason, int32_t pageReason) noexcept {
  mainDate = date.substr(0, std::min<size_t>(8, date.size()));
  if (bRecreatingFieldWindow()) return;
  extraDates.clear();
  NotifySelection(selectionReason, pageReason);
}

// Answers the date's position among the extra dates (-1 for the main
// date or when nothing was added).
int32_t CCalendar::AddDate(const DateText& date, int32_t selectionReason, int32_t pageReason) noexcept {
  if (!bIsMultiple() && !bIsRange()) return -1;
  // The first date picked becomes the main date, so extra dates are added only beside an existing
  // main date.
  if (mainDate.empty()) {
    SetDate(date, selectionReason, pageReason);
    return -1;
  }
  if (date == mainDate) return -1;
  // A date already among the extras answers its position without a second entry or a notification.
  const auto found = std::find(extraDates.begin(), extraDates.end(), date);
  if (found != extraDates.end()) return int32_t(found - extraDates.begin());
  try {
    extraDates.push_back(date);
  } catch (...) {
    return -1;
  }
  NotifySelection(selectionReason, pageReason);
  return int32_t(extraDates.size() - 1);
}

// Every date strictly between the main date and the target, one day at a
// time towards it, then the target itself.
void CCalendar::SelectTo(const DateText& date, int32_t pageReason, int32_t selectionReason) noexcept {
  // The two reasons come in the opposite order from SetDate and AddDate. Without two valid ends
  // there is nothing to walk between, so the target is selected alone.
  if (mainDate.empty() || !bIsValidDateText(mainDate) || !bIsValidDateText(date)) {
    SetDate(date, selectionReason, pageReason);
    return;
  }
  extraDates.clear();
  const int32_t step = date > mainDate ? 1 : -1;
  DateText walk = mainDate;
  for (DateTextAddDays(walk, step); walk != date && bIsValidDateText(walk); DateTextAddDays(walk, step)) {
    // In range mode the days between go in silently, and adding the target after the loop sends
    // the notification. In multiple mode each day goes through AddDate and notifies by itself.
    // From 20240310 to 20240313 the loop adds the 11th and 12th, then the 13th follows below.
    if (bIsRange()) {
      try {
        extraDates.push_back(walk);
      } catch (...) {
        return;
      }
    } else if (!bIsSelected(walk)) {
      AddDate(walk, selectionReason, pageReason);
    }
  }
  if (bIsSelectedText(date)) ShowDate(date, pageReason);
  else AddDate(date, selectionReason, pageReason);
}

void CCalendar::UnselectDate(const DateText& date, int32_t selectionReason, int32_t pageReason) noexcept {
  if (!bIsMultiple()) return;
  if (date == mainDate) {
    // The extra date added earliest takes over as main date, not the smallest one: with main date
    // 10 and extras 15 and 12, removing 10 leaves 15 as main date and 12 as extra.
    mainDate = extraDates.empty() ? DateText() : extraDates.front();
    if (!extraDates.empty()) extraDates.erase(extraDates.begin());
  } else {
    const auto found = std::find(extraDates.begin(), extraDates.end(), date);
    if (found == extraDates.end()) return;
    extraDates.erase(found);
  }
  NotifySelection(selectionReason, pageReason);
}

bool CCalendar::GetNthSelectedDate(size_t index, DateText& out) const {
  // The index counts in date order, not in picking order. Sorting a copy leaves the stored order
  // alone, on which UnselectDate and the positions AddDate answers depend. With an index past the
  // end, out is left untouched.
  std::vector<DateText> all;
  if (!mainDate.empty()) all.push_back(mainDate);
  all.insert(all.end(), extraDates.begin(), extraDates.end());
  std::sort(all.begin(), all.end());
  if (index >= all.size()) return false;
  out = all[index];
  return true;
}

void CCalendar::GetSelectionBounds(DateText& smallest, DateText& largest) const {
  smallest = largest = mainDate;
  for (const DateText& date : extraDates) {
    // An empty main date would stay the smallest text for good, so the first extra date replaces
    // it. The largest needs no such check, as an empty text sorts before the others. With nothing
    // selected both results are empty.
    if (smallest.empty() || date < smallest) smallest = date;
    if (date > largest) largest = date;
  }
}

void CCalendar::MoveSelection(int32_t days) noexcept {
  DateText date = mainDate;
  int32_t pageReason = kPageKeyboard;
  if (bIsValidDateText(date)) {
    DateTextAddDays(date, days);
  } else {
    // Without a valid main date the key press only selects the displayed month's own date, and the
    // number of days is ignored.
    date = GetDisplayedMonth();
    pageReason = kPageMonth;
  }
  SetDate(date, kByUser, pageReason);
}

bool CCalendar::bIsWithinLimits(std::u16string_view date) const noexcept {
  // A limit that is no valid date text bounds nothing on its side. The limits themselves count as
  // within.
  if (bIsValidDateText(minimumDate) && date < std::u16string_view(minimumDate)) return false;
  return !(bIsValidDateText(maximumDate) && date > std::u16string_view(maximumDate));
}

bool CCalendar::bDropDatesOutsideLimits() noexcept {
  bool changed = !mainDate.empty() && bClampDateText(mainDate, minimumDate, maximumDate);
  const size_t before = extraDates.size();
  // Extra dates outside the limits are erased, not moved to the nearest limit, which could leave
  // the same date in the list several times.
  std::erase_if(extraDates, [this](const DateText& date) { return !bIsWithinLimits(date); });
  return changed || extraDates.size() != before;
}

bool CCalendar::bIsSelectedText(std::u16string_view date) const noexcept {
  // An empty main date means that none is selected, so it must not match an empty argument.
  if (!mainDate.empty() && date == mainDate) return true;
  return std::find(extraDates.begin(), extraDates.end(), date) != extraDates.end();
}

bool CCalendar::bIsSelected(std::u16string_view date) const noexcept {
  return bIsValidDateText(date) && bIsSelectedText(date);
}

bool CCalendar::bIsPressedDay(std::u16string_view date) const noexcept {
  // The code has to match too, because the pressed date may belong to another kind of element,
  // such as a month of the year view.
  return painter_.pressedCode == CCalendarPainter::kHitDay && date == painter_.pressedDate;
}

bool CCalendar::bIsHoverDay(std::u16string_view date) const noexcept {
  return painter_.hoverCode == CCalendarPainter::kHitDay && date == painter_.hoverDate;
}

// The user's changes (reasons 1, 2, 3 and 10) run event 120 and tell the
// window its field changed; every change shows the main date's month.
void CCalendar::NotifySelection(int32_t selectionReason, int32_t pageReason) noexcept {
  // Limits are applied first, so that the event and the month shown below work with the corrected
  // selection.
  bDropDatesOutsideLimits();
  // The event may lead to the calendar being released elsewhere, so a reference is held until the
  // last use of its members.
  nAddReference();
  const bool byUser = selectionReason == 1 || selectionReason == kByUser || selectionReason == 3 ||
                      selectionReason == 10;
  if (byUser) {
    bRunEvent(kEventSelection);
    CWindow::TellFieldChangedByUser(this);
  }
  if (!mainDate.empty()) ShowDate(mainDate, pageReason);
  InvalidateField(nullptr, 0);
  nReleaseReference();
}

CalendarDayState CCalendar::GetDayState(const DateText& date) noexcept {
  CalendarDayState state;
  if (!bIsValidDateText(date)) return state;
  DateTextToday(today);
  int32_t year = 0, month = 0, day = 0;
  SplitDateText(date, &year, &month, &day);
  state.day = day;
  const DateText& shown = GetDisplayedMonth();
  // Adding 7 before the second remainder keeps the column from going negative: weekday 0 with
  // first day 1 gives -1, then 6.
  const int32_t first = ((nDayOfWeekOfDateText(shown) - firstDayOfWeek) % 7 + 7) % 7;
  // A month that begins in the first column counts as one full row down. Its day 1 gives (1 + 7 -
  // 1) / 7 = 1, an odd week; with offset 3, day 4 is still in row 0 and day 5 starts row 1.
  const int32_t offset = first == 0 ? 7 : first;
  DateText nextMonth = shown;
  DateTextAddMonths(nextMonth, 1);
  if (date < shown || date >= nextMonth) state.bits |= kStateOtherMonth;
  else state.bits |= ((day + offset - 1) / 7) % 2 == 0 ? kStateEvenWeek : kStateOddWeek;
  if (!bIsWithinLimits(date)) state.bits |= kStateOutOfLimits;
  const int32_t weekday = nDayOfWeekOfDateText(date);
  if (bIsSunday(weekday)) state.bits |= kStateSunday;
  if (bIsSaturday(weekday)) state.bits |= kStateSaturday;
  if (date == today) state.bits |= kStateToday;
  if (bIsSelected(date)) {
    state.bits |= kStateSelected;
    // Pressed and focused apply to selected days only, and pressed wins when both would fit.
    if (bIsPressedDay(date)) state.bits |= kStatePressed;
    else if (bHasFocus() && bIsMainDate(date)) state.bits |= kStateFocused;
  }
  if (bIsHoverDay(date)) state.bits |= kStateHover;
  if (bIsHoliday(SpecialDays(), date)) state.bits |= kStateHoliday;
  state.dayObject = pFindDay(date);
  return state;
}
