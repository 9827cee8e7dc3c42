// The e-mail address check (element 318): the address, and the mode, 0
// when it is omitted.
#include "communication/component/dispatch/HandlerCalls.h"
#include "communication/component/dispatch/HandlerRegistry.h"

namespace com {

namespace {

constexpr uint16_t kCheckEmailAddress = 318;

void CheckAddress(CElementCallRecord* call, CComponentBase* component, void** arguments, int32_t mode) noexcept {
  CComComponent* com = pComponentOf(component);
  DeliverInt(call, com ? com->nCheckEmailAddress(pszTextArgument(arguments, 0), mode) : 1);
}

void CheckAddressDefaultMode(CElementCallRecord* call, CComponentBase* component, void** arguments) {
  CheckAddress(call, component, arguments, 0);
}

void CheckAddressWithMode(CElementCallRecord* call, CComponentBase* component, void** arguments) {
  CheckAddress(call, component, arguments, nIntArgument(arguments, 1));
}

const SHandlerRow kRows[] = {
    FunctionRow(kCheckEmailAddress, 0, CheckAddressDefaultMode),
    FunctionRow(kCheckEmailAddress, 1, CheckAddressWithMode),
};
const CHandlerFamily kAddressCheck("address check", kRows);

}  // namespace

}  // namespace com
