#include "vm/builtins/valuetypes/ValueTypeFamily.h"

#include "vm/Source/ExecContext.h"
#include "vm/Source/StackEntry.h"
#include "vm/types/valuetypes/LanguageTypeCodes.h"

namespace {

constexpr uint16_t kTypeFamilyElement = 13;

// The value is read as it lies on the evaluation stack, so that its own
// code is seen before any conversion.
void ValueTypeFamilyOf(SBuiltinCall* call, CComponentBase*, void**) {
  if (nFurtherArgumentCount(*call, 0) == 0) {
    SetIntResult(*call, 0);
    return;
  }
  const uint32_t* pSettings = pGetOperationOptions(call->pContext);
  SetIntResult(*call, TypeFamily(FurtherArgument(*call, 0, 0).nCode(), pSettings ? pSettings[0] : 0));
}

const SBuiltinNameRow kNames[] = {{kTypeFamilyElement, u"TypeFamille", u"TypeFamily"}};
const SBuiltinSyntaxRow kSyntaxes[] = {{kTypeFamilyElement, "i:*", &ValueTypeFamilyOf}};

}  // namespace

SBuiltinFamily ValueTypeFamily() noexcept { return {kNames, kSyntaxes}; }
