// Variables that components provide (settings and other global values),
// read and written by a host through the same variable that compiled code
// uses, named by component number, element number and index.
#include <cstdint>

#include "common/Export.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/startup/embedding/ApiState.h"
#include "vm/variables/model/ComponentVariable.h"

using namespace embedding;

namespace {

enum class EAccess { kRead, kWrite };

uint32_t nAccess(void* handle, int32_t component, uint32_t element, int32_t index, EAccess access) noexcept {
  return nHostCall(handle, [&](SChannel& channel, CExecContext& context) {
    // Element numbers of component variables have 16 bits.
    if (element > 0xffff) return uint32_t(kApiFailed);
    if (access == EAccess::kWrite && context.nStackDepth() == 0) return uint32_t(kApiValueRefused);
    CComponentVariable* variable = pAllocComponentVariable(component, uint16_t(element), index);
    if (!variable) return uint32_t(kApiFailed);
    uint32_t result = kApiFailed;
    if (access == EAccess::kRead) {
      CStackEntry value;
      value.SetEmpty();
      if (variable->bGetPropriete(&value, &context, &context.m_clError, 0)) result = nGiveResult(channel, value);
      value.Clear(&context);
    } else {
      if (variable->bSetPropriete(*(context.m_pStackTop - 1), &context, &context.m_clError, 0)) result = kApiOk;
      context.Pop();
    }
    variable->Release();
    if (result == kApiFailed) {
      SetErrorBlock(handle, context.m_clError);
      context.m_clError.Reset();
    }
    return result;
  });
}

}  // namespace

KP_EXPORT uint32_t nKSELitVariableKS(void* handle, int32_t component, uint32_t element, int32_t index) noexcept {
  return nAccess(handle, component, element, index, EAccess::kRead);
}

KP_EXPORT uint32_t nKSEEcritVariableKS(void* handle, int32_t component, uint32_t element, int32_t index) noexcept {
  return nAccess(handle, component, element, index, EAccess::kWrite);
}
