#include "vm/builtins/frame/BuiltinFrame.h"

#include <cstdarg>
#include <cstring>

#include "common/component/ComponentBase.h"
#include "common/errors/CXError.h"
#include "common/errors/ModuleMessages.h"
#include "common/strings/CRefString.h"
#include "vm/Source/ExecContext.h"
#include "vm/Source/StackEntry.h"

int32_t nIntArgument(void* const* arguments, uint32_t position) noexcept {
  int32_t value = 0;
  if (arguments && arguments[position]) std::memcpy(&value, arguments[position], sizeof value);
  return value;
}

bool bTruthArgument(void* const* arguments, uint32_t position) noexcept {
  return nIntArgument(arguments, position) != 0;
}

const CRefString* pTextArgument(void* const* arguments, uint32_t position) noexcept {
  return arguments ? static_cast<const CRefString*>(arguments[position]) : nullptr;
}

uint32_t nFurtherArgumentCount(const SBuiltinCall& call, uint32_t declared) noexcept {
  return call.nArgCount > declared ? call.nArgCount - declared : 0;
}

CStackEntry& FurtherArgument(const SBuiltinCall& call, uint32_t declared, uint32_t n) noexcept {
  const uint32_t further = nFurtherArgumentCount(call, declared);
  return call.pContext->m_pStackTop[-int32_t(further - n)];
}

CStackEntry& ResultEntry(const SBuiltinCall& call) noexcept {
  return call.pContext->m_pStackTop[-int32_t(call.nArgCount) - 1];
}

namespace {
CStackEntry& ClearedResult(const SBuiltinCall& call) noexcept {
  CStackEntry& result = ResultEntry(call);
  if (result.m_nOwns) result.Clear(call.pContext);
  return result;
}
}  // namespace

void SetIntResult(const SBuiltinCall& call, int32_t value) noexcept { ClearedResult(call).SetInt32(value); }

void SetTruthResult(const SBuiltinCall& call, bool value) noexcept { ClearedResult(call).SetBoolean(value ? 1 : 0); }

void SetTextResult(const SBuiltinCall& call, const CRefString& text) noexcept { ClearedResult(call).SetString(text); }

void SetEmptyTextResult(const SBuiltinCall& call) noexcept { SetTextResult(call, CRefString()); }

CXError* pCallError(CComponentBase* library) noexcept { return library ? library->pGetError() : nullptr; }

void SetHeldError(CComponentBase* library, uint32_t id, ...) noexcept {
  CXError* error = pCallError(library);
  if (!error) return;
  error->Reset();
  va_list arguments;
  va_start(arguments, id);
  error->SetErrorV(VmModuleInfo(), id, arguments);
  va_end(arguments);
}

void NotAvailableHere(SBuiltinCall*, CComponentBase*, void**) {}
