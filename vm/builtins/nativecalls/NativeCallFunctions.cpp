#include "vm/builtins/nativecalls/NativeCallFunctions.h"

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "common/errors/CXError.h"
#include "common/strings/TextOrEmpty.h"
#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "platform/Modules.h"
#include "vm/interpreter/native/AutomationObjects.h"
#include "vm/interpreter/elements/ElementCallErrors.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/types/state/StackEntry.h"
#include "vm/builtins/nativecalls/NativeCallHost.h"
#include "vm/native/automation/AutomationCalls.h"
#include "vm/native/calls/MemoryCopy.h"
#include "vm/native/calls/NativeCallErrors.h"
#include "vm/native/calls/NativeCallOptions.h"

namespace {

using EngineEntry = bool (*)(const SNativeCallHost& host, CTypedValue* pOut) noexcept;

// Stores the result of a call the engine made as a typed value; a failed
// call stores nothing.
void StoreResult(SBuiltinCall& call, CComponentBase* library, bool done, CTypedValue& result) noexcept {
  if (done) call.pContext->SetStackValue(call.nArgCount, &result, kTypeVariant);
  MarkNonFatal(library);
}

void RunEntry(SBuiltinCall& call, CComponentBase* library, EngineEntry entry) noexcept {
  CTypedValue result;
  const bool done = entry(NativeCallHost(call, library), &result);
  StoreResult(call, library, done, result);
}

// The libraries the language loaded, one entry per load: only these are
// freed, so a handle the program made up never reaches the system.
std::mutex gLoadedLock;
std::vector<void*> gLoaded;

bool bRememberLoaded(void* module) noexcept {
  std::lock_guard<std::mutex> lock(gLoadedLock);
  try {
    gLoaded.push_back(module);
    return true;
  } catch (...) {
    return false;
  }
}

bool bForgetLoaded(void* module) noexcept {
  std::lock_guard<std::mutex> lock(gLoadedLock);
  const auto found = std::find(gLoaded.begin(), gLoaded.end(), module);
  if (found == gLoaded.end()) return false;
  gLoaded.erase(found);
  return true;
}

}  // namespace

void CallNativeByName(SBuiltinCall* call, CComponentBase* library, void**) {
  RunEntry(*call, library, &CallLibraryFunctionByName);
}

void CallNativeByOrdinal(SBuiltinCall* call, CComponentBase* library, void**) {
  RunEntry(*call, library, &CallLibraryFunctionByOrdinal);
}

void CallNativeAtAddress(SBuiltinCall* call, CComponentBase* library, void**) {
  RunEntry(*call, library, &CallFunctionAtAddress);
}

void CallNativeInterfaceMethod(SBuiltinCall* call, CComponentBase* library, void**) {
  RunEntry(*call, library, &CallInterfaceMethod);
}

void CallDescribedInterfaceMethod(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  const CApiDescription* description = pDescriptionArgument(*call, arguments, 1);
  if (!description) {
    SetHeldError(library, kErrBadArgument, 2);
    MarkNonFatal(library);
    return;
  }
  void* object = reinterpret_cast<void*>(uintptr_t(uint32_t(nIntArgument(arguments, 0))));
  CTypedValue result;
  const bool done = CallProcedureOnObject(NativeCallHost(*call, library), object, description, &result);
  StoreResult(*call, library, done, result);
}

void CallDescribedFunction(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  auto* slot = arguments ? static_cast<CStackEntry*>(arguments[0]) : nullptr;
  const CApiDescription* description =
      pGetAutomationObject(call->pContext, slot) ? nullptr : pDescriptionArgument(*call, arguments, 0);
  if (!description) return AutomationObjectValue(call, library, arguments);
  CTypedValue result;
  const bool done = CallDescribedProcedure(NativeCallHost(*call, library), description, &result);
  StoreResult(*call, library, done, result);
}

void LoadNativeLibrary(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  const char16_t* text = pszOrEmpty(pTextArgument(arguments, 0));
  void* module = *text ? platform::LoadModule(text) : nullptr;
  if (module && !bRememberLoaded(module)) {
    platform::FreeModule(static_cast<platform::ModuleHandle>(module));
    module = nullptr;
  }
  if (!module) {
    SetHeldError(library, kErrLibraryNotLoaded, text);
    MarkNonFatal(library);
  }
  call->pContext->SetStackValue(call->nArgCount, &module, kTypeInt32Wide);
}

void ProgramModuleHandle(SBuiltinCall* call, CComponentBase*, void**) {
  void* module = platform::ProgramModule();
  call->pContext->SetStackValue(call->nArgCount, &module, kTypeInt32Wide);
}

void FreeNativeLibrary(SBuiltinCall*, CComponentBase*, void** arguments) {
  void* module = nullptr;
  if (arguments && arguments[0]) module = *static_cast<void* const*>(arguments[0]);
  if (module && bForgetLoaded(module)) platform::FreeModule(static_cast<platform::ModuleHandle>(module));
}

void CopyNativeMemory(SBuiltinCall*, CComponentBase* library, void** arguments) {
  const auto destination = uintptr_t(uint32_t(nIntArgument(arguments, 0)));
  const auto source = uintptr_t(uint32_t(nIntArgument(arguments, 1)));
  const auto length = uint32_t(nIntArgument(arguments, 2));
  CopyMemoryChecked(destination, source, length, pCallError(library));
  MarkNonFatal(library);
}

void NativeCallOption(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  const auto selector = uint32_t(nIntArgument(arguments, 0));
  const bool withValue = call->nSyntax >= 1;
  CTypedValue value;
  if (withValue && !bValueArgument(*call, arguments, 1, &value)) return;
  CTypedValue result;
  bNativeCallOption(selector, withValue ? &value : nullptr, &result, pCallError(library));
  call->pContext->SetStackValue(call->nArgCount, &result, kTypeVariant);
  MarkNonFatal(library);
}

void CreateAutomationObjectOfClass(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  const char16_t* text = pszOrEmpty(pTextArgument(arguments, 0));
  CXError* error = pCallError(library);
  if (error) error->Reset();
  IAutomationObject* object = pCreateAutomationObjectOfClass(call->pContext, text, error);
  if (object) PutAutomationObject(call->pContext, ResultEntry(*call), object);
  MarkNonFatal(library);
}

void AutomationObjectValue(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  auto* slot = arguments ? static_cast<CStackEntry*>(arguments[0]) : nullptr;
  IAutomationObject* object = pGetAutomationObject(call->pContext, slot);
  CXError* error = pCallError(library);
  if (error) error->Reset();
  if (!object)
    SetHeldError(library, kErrNoInterfacePointer);
  else
    bAutomationObjectValue(call->pContext, object, &ResultEntry(*call), error);
  MarkNonFatal(library);
}
