// The function of the function table that adds special days.
#include "controls/objectmodel/component/FunctionRows.h"
#include "controls/windows/functions/FunctionCall.h"
#include "controls/windows/functions/SpecialDays.h"

namespace {

void AddSpecialDaysHandler(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  // Adding days allocates strings and can throw; the exception stops here and the days added
  // before it stay in the list.
  try {
    AddSpecialDays(call.pszText(0), call.pError());
  } catch (...) {
  }
}

// The result kind comes first (none here), then the kind of each argument, and 0 ends the
// signature.
constexpr uint32_t kLines[] = {kSigNone, kSigText, 0};
constexpr ControlsSyntaxRow kAddSpecialDays[] = {{AddSpecialDaysHandler, kLines}};

constexpr ControlsFunctionRow kRows[] = {
    {370, u"JoursSpeciauxAjoute", u"AddSpecialDays", kAddSpecialDays},
};

}  // namespace

std::span<const ControlsFunctionRow> SpecialDayFunctionRows() noexcept { return kRows; }
