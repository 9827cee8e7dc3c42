// Functions kept callable on this platform that do nothing: element 155
// reads its arguments and gives 0; 394, 395 and 411 return at once.
#include "communication/component/dispatch/HandlerCalls.h"
#include "communication/component/dispatch/HandlerRegistry.h"

namespace com {

namespace {

void GiveZero(CElementCallRecord* call, CComponentBase*, void**) { DeliverInt(call, 0); }

void DoNothing(CElementCallRecord*, CComponentBase*, void**) {}

const SHandlerRow kRows[] = {
    FunctionRow(155, 0, GiveZero),  FunctionRow(155, 1, GiveZero),  FunctionRow(394, 0, DoNothing),
    FunctionRow(395, 0, DoNothing), FunctionRow(395, 1, DoNothing), FunctionRow(395, 2, DoNothing),
    FunctionRow(395, 3, DoNothing), FunctionRow(411, 0, DoNothing),
};
const CHandlerFamily kPlaceholders("placeholders", kRows);

}  // namespace

}  // namespace com
