// The calendar's pages: the displayed month, the steps between months or
// years, the month and year views, and closing a drop-down calendar.
#include "controls/objectmodel/fieldproperties/PropertyValues.h"
#include "controls/standard/calendar/Calendar.h"
#include "controls/windows/window/Window.h"

namespace {

DateText FirstOfMonth(const DateText& date) { return date.size() >= 6 ? date.substr(0, 6) + u"01" : date; }

}  // namespace

const DateText& CCalendar::GetDisplayedMonth() const noexcept { return displayedMonth; }

void CCalendar::ShowDate(const DateText& date, int32_t pageReason) noexcept {
  if (!bIsValidDateText(date)) return;
  if (date.compare(0, 6, displayedMonth, 0, 6) == 0) return;
  const DateText old = displayedMonth;
  displayedMonth = FirstOfMonth(date);
  NotifyPageChange(pageReason, old, displayedMonth);
}

bool CCalendar::bClampDisplayedMonth() noexcept {
  const DateText before = displayedMonth;
  DateText low = bIsValidDateText(minimumDate) ? FirstOfMonth(minimumDate) : DateText();
  DateText high = bIsValidDateText(maximumDate) ? FirstOfMonth(maximumDate) : DateText();
  if (!low.empty() || !high.empty()) bClampDateText(displayedMonth, low, high);
  displayedMonth = FirstOfMonth(displayedMonth);
  return displayedMonth != before;
}

// Events 149 (the page changed by the user) and 118 (every page change)
// run once at a time: a change made by their code shows no new events.
void CCalendar::NotifyPageChange(int32_t reason, const DateText&, const DateText&) noexcept {
  bClampDisplayedMonth();
  if (notifying) return;
  nAddReference();
  notifying = 1;
  if ((reason >= kPageNext && reason <= kPageMonth) || reason == kPageKeyboard) bRunEvent(kEventUserPage);
  bRunEvent(kEventPage);
  painter_.Repaint();
  notifying = 0;
  nReleaseReference();
}

void CCalendar::PreviousPage() noexcept {
  const DateText old = displayedMonth;
  if (view == kYearView) DateTextAddYears(displayedMonth, -1);
  else DateTextAddMonths(displayedMonth, -1);
  NotifyPageChange(kPagePrevious, old, displayedMonth);
}

void CCalendar::NextPage() noexcept {
  const DateText old = displayedMonth;
  if (view == kYearView) DateTextAddYears(displayedMonth, 1);
  else DateTextAddMonths(displayedMonth, 1);
  NotifyPageChange(kPageNext, old, displayedMonth);
}

// Direction 2 is the previous page, any other the next one.
bool CCalendar::bIsPageStepBlocked(int32_t direction) const noexcept {
  const DateText& shown = GetDisplayedMonth();
  const bool previous = direction == CCalendarPainter::kHitPrevious;
  if (view == kYearView) {
    int32_t year = 0, month = 0, day = 0;
    SplitDateText(shown, &year, &month, &day);
    const DateText edge = previous ? MakeDateText(year - 1, 12, 31) : MakeDateText(year + 1, 1, 1);
    return (previous && year <= 1) || (!previous && year >= 9999) || !bIsWithinLimits(edge);
  }
  if (previous) return bIsValidDateText(minimumDate) && shown <= minimumDate;
  DateText next = shown;
  DateTextAddMonths(next, 1);
  return bIsValidDateText(maximumDate) && next > maximumDate;
}

void CCalendar::ShowYearView() noexcept {
  view = kYearView;
  painter_.Repaint();
}

void CCalendar::ShowMonthView() noexcept {
  view = kMonthView;
  painter_.Repaint();
}

void CCalendar::PickMonth(const DateText& date) noexcept {
  const DateText old = displayedMonth;
  displayedMonth = FirstOfMonth(date);
  view = kMonthView;
  NotifyPageChange(kPageMonth, old, displayedMonth);
  painter_.Repaint();
}

bool CCalendar::bMonthHasNoSelectableDay(const DateText& firstOfMonth) const noexcept {
  DateText last = firstOfMonth;
  DateTextAddMonths(last, 1);
  DateTextAddDays(last, -1);
  if (bIsValidDateText(minimumDate) && last < minimumDate) return true;
  return bIsValidDateText(maximumDate) && firstOfMonth > maximumDate;
}

// A date selector answers the value on validation and "" on
// cancellation; a drop-down clears its date on cancellation; both close
// their window.
void CCalendar::CloseDropDown(int32_t how) noexcept {
  if (!dateSelectorMode && !dropDownMode) return;
  if (dateSelectorMode) {
    if (auto* window = dynamic_cast<CWindow*>(pWindow)) {
      CTypedValue value;
      DateTextToValue(mainDate, &value);
      window->vReturnValue.SetString(how == kValidate ? TextOf(&value).c_str() : u"");
    }
  } else if (how == kCancel) {
    mainDate.clear();
  }
  painter_.CloseFieldWindow();
}
