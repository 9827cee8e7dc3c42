// The method of "API": its parameter list, a collection of "APIParamètre"
// that lives in the description and shares its count.
#include "vm/interpreter/members/AccessRecord.h"
#include "vm/interpreter/slots/ObjectResult.h"
#include "vm/builtins/typerecords/PropertyValues.h"
#include "vm/builtins/typerecords/VmTypeRecords.h"
#include "vm/types/variablemodel/VariableErrors.h"
#include "vm/variables/nativefunctions/NativeFunction.h"

namespace {

// "APIParamètre" in the machine's type-descriptor list.
constexpr uint32_t kApiParameterDescriptor = 10;

void GiveParameters(void* pObject, void**, SAccessRecord* pAccess, CXError* pError) noexcept {
  CApiDescription* pDescription = CApiDescription::pFromObject(pObjectOf(pObject));
  if (!pDescription) {
    SetVmError(pError, kErrElementNotUsable, u"API");
    return;
  }
  bGiveObjectResult(pAccess, &pDescription->ParametersObject(), pError);
}

const SVmMethodRow kApiMethods[] = {
    {u"Paramètres", u"Parameters", nVmObjectResult(kApiParameterDescriptor), &GiveParameters},
};

}  // namespace

std::span<const SVmMethodRow> ApiDescriptionMethods() noexcept { return kApiMethods; }
