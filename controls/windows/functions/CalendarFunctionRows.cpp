// The function of the function table that answers a date of a calendar's
// selection.
#include "common/heapstrings/HeapString.h"
#include "controls/objectmodel/component/FunctionRows.h"
#include "controls/objectmodel/component/MessageStrings.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/standard/calendar/Calendar.h"
#include "controls/windows/functions/FunctionCall.h"
#include "controls/windows/functions/WindowLookup.h"

namespace {

constexpr char16_t kFunctionName[] = u"GetCalendarSelectedDate";

std::u16string Message(uint32_t number) {
  char16_t* text = nullptr;
  std::u16string loaded;
  if (bLoadComponentString(number, &text) && text) loaded = text;
  HStrFree(&text);
  return loaded;
}

// The date of a rank from 1 in the ascending selection; "" past its end.
void GetCalendarSelectedDate(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  try {
    const char16_t* name = call.pszText(0);
    CField* field = pFindFieldInCurrentWindow(name);
    auto* calendar = dynamic_cast<CCalendar*>(field);
    if (!calendar) {
      RaiseControlsError(call.pError(), kErrNotACalendar, kFunctionName, name,
                         field ? field->pszClassName() : u"", Message(CCalendar::kKindText).c_str());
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
