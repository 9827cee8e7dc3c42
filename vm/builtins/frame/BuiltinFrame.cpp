/*
 * Reads the converted arguments of a built-in call and hands its result or error back to the
 * machine. The readers index the argument block and accept a null block or entry, while further
 * arguments and the result entry are found on the evaluation stack, counted down from m_pStackTop
 * by nArgCount. Those stack helpers therefore need the arguments still in place and the stack top
 * unmoved. Errors go to the library object's error object, and the error helpers do nothing
 * without one.
 */
#include "vm/builtins/frame/BuiltinFrame.h"

#include <cstdarg>
#include <cstring>

#include "common/component/ComponentBase.h"
#include "common/errors/CXError.h"
#include "common/errors/ModuleMessages.h"
#include "common/strings/CRefString.h"
#include "common/strings/TextOrEmpty.h"
#include "common/values/TypeCodes.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/types/state/StackEntry.h"
#include "vm/types/variablemodel/Variable.h"
#include "vm/variables/signals/VmTypeInstance.h"

int32_t nIntArgument(void* const* arguments, uint32_t position) noexcept {
  int32_t value = 0;
  if (arguments && arguments[position]) std::memcpy(&value, arguments[position], sizeof value);
  return value;
}

int32_t nOptionalIntArgument(const SBuiltinCall& call, void* const* arguments, uint32_t position,
                             int32_t fallback) noexcept {
  // Positions start at 0: with two arguments given, position 1 is read and position 2 takes the
  // fallback. A given argument whose pointer is null reads as 0, not as the fallback.
  return call.nArgCount > position ? nIntArgument(arguments, position) : fallback;
}

bool bTruthArgument(void* const* arguments, uint32_t position) noexcept {
  return nIntArgument(arguments, position) != 0;
}

const CRefString* pTextArgument(void* const* arguments, uint32_t position) noexcept {
  return arguments ? static_cast<const CRefString*>(arguments[position]) : nullptr;
}

std::u16string TextArgument(void* const* arguments, uint32_t position) {
  return pszOrEmpty(pTextArgument(arguments, position));
}

IVariable* pVariableArgument(void* const* arguments, uint32_t position) noexcept {
  const auto* slot = arguments ? static_cast<const CStackEntry*>(arguments[position]) : nullptr;
  if (!slot) return nullptr;
  // A slot of variable kind holds the variable pointer itself; any other slot is asked which
  // variable it designates.
  return slot->nKind() == kSlotVariable ? slot->Get<IVariable*>() : pDesignatedVariable(*slot);
}

bool bValueArgument(const SBuiltinCall& call, void* const* arguments, uint32_t position, CTypedValue* value) noexcept {
  const auto* given = call.nArgCount > position && arguments ? static_cast<const CTypedValue*>(arguments[position])
                                                             : nullptr;
  if (!given) return false;
  *value = *given;
  return true;
}

IElement* pObjectArgument(const SBuiltinCall& call, void* const* arguments, uint32_t position) noexcept {
  auto* slot = arguments ? static_cast<CStackEntry*>(arguments[position]) : nullptr;
  // The dereference must come first, because pElementOfSlot looks at what the slot holds
  // afterwards.
  if (!slot || slot->nDereference(0, call.pContext, nullptr) == 0) return nullptr;
  return CVmTypeInstance::pElementOfSlot(*slot);
}

uint32_t nFurtherArgumentCount(const SBuiltinCall& call, uint32_t declared) noexcept {
  return call.nArgCount > declared ? call.nArgCount - declared : 0;
}

CStackEntry& FurtherArgument(const SBuiltinCall& call, uint32_t declared, uint32_t n) noexcept {
  const uint32_t further = nFurtherArgumentCount(call, declared);
  // With 2 declared and 5 given, further is 3: n 0 reads top[-3] and n 2 reads top[-1], the last
  // argument. n must stay below further, or the index reaches the stack top or beyond.
  return call.pContext->m_pStackTop[-int32_t(further - n)];
}

CStackEntry& ResultEntry(const SBuiltinCall& call) noexcept {
  // With 3 arguments at top[-3] to top[-1] the result entry is top[-4]; with none it is top[-1].
  return call.pContext->m_pStackTop[-int32_t(call.nArgCount) - 1];
}

void SetIntResult(const SBuiltinCall& call, int32_t value) noexcept {
  call.pContext->SetStackValue(call.nArgCount, &value, kTypeInt32);
}

void SetTruthResult(const SBuiltinCall& call, bool value) noexcept {
  const int32_t truth = value ? 1 : 0;
  call.pContext->SetStackValue(call.nArgCount, &truth, kTypeBoolean);
}

void SetTextResult(const SBuiltinCall& call, const CRefString& text) noexcept {
  call.pContext->SetStackValue(call.nArgCount, &text, kTypeString);
}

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

void MarkNonFatal(CComponentBase* library) noexcept {
  CXError* error = pCallError(library);
  // Without a held error the level stays as it is, so a call after a success changes nothing.
  if (error && error->bIsError()) error->nLevel = kBuiltinNonFatal;
}

void NotAvailableHere(SBuiltinCall*, CComponentBase*, void**) {}
