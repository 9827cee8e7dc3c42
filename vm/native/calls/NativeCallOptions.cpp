#include "vm/native/calls/NativeCallOptions.h"

#include "common/values/CTypedValue.h"
#include "vm/native/calls/NativeCall.h"
#include "vm/variables/nativefunctions/NativeFunction.h"

namespace {

// The selector of EmptyOrFalseResult whose answer is a boolean.
constexpr uint32_t kBooleanSelector = 2;

bool bIsOptionBit(uint32_t nSelector) {
  return nSelector == kOptionHandOverThreads || nSelector == kOptionReported ||
         nSelector == kOptionFreeLibraryAfterCall;
}

}  // namespace

bool bNativeCallOption(uint32_t nSelector, const CTypedValue* pNewValue, CTypedValue* pOut, CXError* pError) noexcept {
  if (!bIsOptionBit(nSelector)) {
    pOut->SetString(u"");
    return true;
  }
  pOut->SetBoolean((nDefaultOptions() & nSelector) != 0);
  return !pNewValue || SetDefaultOption(nSelector, *pNewValue, pError);
}

void EmptyOrFalseResult(uint32_t nSelector, CTypedValue* pOut) noexcept {
  if (nSelector == kBooleanSelector)
    pOut->SetBoolean(0);
  else
    pOut->SetString(u"");
}
