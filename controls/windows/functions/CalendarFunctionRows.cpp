// The function of the function table that answers a date of a calendar's
// selection.
#include "controls/objectmodel/component/FunctionRows.h"
#include "controls/standard/calendar/Calendar.h"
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

constexpr uint32_t kField[] = {kSigTextResult, kSigText, 0};
constexpr uint32_t kFieldAndRank[] = {kSigTextResult, kSigText, kSigInteger, 0};
constexpr ControlsSyntaxRow kSelectedDate[] = {{GetCalendarSelectedDate, kField},
                                               {GetCalendarSelectedDate, kFieldAndRank}};

constexpr ControlsFunctionRow kRows[] = {
    {375, u"CalendrierDateSelectionnee", kFunctionName, kSelectedDate},
};

}  // namespace

std::span<const ControlsFunctionRow> CalendarFunctionRows() noexcept { return kRows; }
