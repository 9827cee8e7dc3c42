// The functions of the function table on calendars: the date picker and
// a date of a calendar's selection.
#include "controls/objectmodel/component/FunctionRows.h"
#include "controls/standard/calendar/Calendar.h"
#include "controls/windows/functions/DatePicker.h"
#include "controls/windows/functions/ElementNames.h"
#include "controls/windows/functions/FunctionCall.h"

namespace {

constexpr char16_t kFunctionName[] = u"GetCalendarSelectedDate";

// The date of a rank from 1 in the ascending selection; "" past its end.
void GetCalendarSelectedDate(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  try {
    CField* field = pCallField(call, 0);
    if (!field) return;
    auto* calendar = dynamic_cast<CCalendar*>(field);
    if (!calendar) {
      RaiseElementNotForObject(call, field);
      return;
    }
    DateText date;
    const int32_t rank = call.nInteger(1, 1);
    if (rank < 1 || !calendar->GetNthSelectedDate(size_t(rank - 1), date)) date.clear();
    call.ReturnText(date);
  } catch (...) {
  }
}

// Without arguments, with the initial date, with the date and a title.
void PickDate(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  try {
    const char16_t* initial = call.nCount() > 0 ? call.pszText(0) : nullptr;
    const char16_t* title = call.nCount() > 1 ? call.pszText(1) : nullptr;
    call.ReturnText(pszPickDate(initial ? initial : u"", title ? title : u""));
  } catch (...) {
  }
}

constexpr uint32_t kNone[] = {kSigTextResult, 0};
constexpr uint32_t kDate[] = {kSigTextResult, kSigText, 0};
constexpr uint32_t kDateAndTitle[] = {kSigTextResult, kSigText, kSigText, 0};
constexpr ControlsSyntaxRow kPickDate[] = {{PickDate, kNone}, {PickDate, kDate}, {PickDate, kDateAndTitle}};

constexpr uint32_t kField[] = {kSigTextResult, kSigText, 0};
constexpr uint32_t kFieldAndRank[] = {kSigTextResult, kSigText, kSigInteger, 0};
constexpr ControlsSyntaxRow kSelectedDate[] = {{GetCalendarSelectedDate, kField},
                                               {GetCalendarSelectedDate, kFieldAndRank}};

constexpr ControlsFunctionRow kRows[] = {
    // The picker runs its window inside the call: without the lock.
    {369, u"SelecteurDate", u"PickDate", kPickDate, kRunsWithoutLock},
    {375, u"CalendrierDateSelectionnee", kFunctionName, kSelectedDate},
};

}  // namespace

std::span<const ControlsFunctionRow> CalendarFunctionRows() noexcept { return kRows; }
