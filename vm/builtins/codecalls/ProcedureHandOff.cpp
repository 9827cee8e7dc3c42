#include "vm/builtins/codecalls/ProcedureHandOff.h"

#include <mutex>
#include <string>
#include <utility>

#include "common/errors/CXError.h"
#include "common/strings/CRefString.h"
#include "vm/interpreter/calls/CallsByNameContext.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/procedures/ProcedureCalls.h"
#include "vm/types/state/StackEntry.h"
#include "vm/startup/LibraryEndHooks.h"
#include "vm/types/values/OperatorErrors.h"
#include "vm/variables/procedures/ProcedureCalls.h"
#include "vm/variables/procedures/ProcedureList.h"

namespace {

// The declared argument of the call on the user-interface thread: the name.
constexpr uint32_t kMainThreadDeclared = 1;

// The error a failed lookup left (the name not found when it left none).
void ReportNotFound(CComponentBase* library, const CXError& lookup, const std::u16string& name) noexcept {
  CXError* error = pCallError(library);
  if (error && lookup.bIsError())
    error->CopyFrom(lookup);
  else
    SetHeldError(library, kErrProcedureNotFound, name.c_str());
}

// Adds the procedure of the name to the value; false with the call's error
// set.
bool bAddNamedProcedure(CProcedureList& value, const std::u16string& name, const SBuiltinCall& call,
                        CComponentBase* library) {
  IProcedureCalls* calls = pProcedureCalls();
  CXError lookup;
  SProcedureRef* procedure = calls ? calls->pResolveByName(name.c_str(), call.pContext, &lookup) : nullptr;
  if (!procedure) {
    ReportNotFound(library, lookup, name);
    return false;
  }
  if (value.bAddProcedure(procedure)) return true;
  SetHeldError(library, kErrNoMemory);
  return false;
}

// Fills the value with the procedure of the name and kind; false with the
// call's error set.
bool bFillProcedureValue(CProcedureList& value, const SBuiltinCall& call, CComponentBase* library,
                         void* const* arguments) {
  // A procedure of the project by default.
  if (!bProcedureProcessKind(nOptionalIntArgument(call, arguments, 1, kProcessAny))) {
    SetHeldError(library, kErrProcessKindInvalid);
    return false;
  }
  return bAddNamedProcedure(value, TextArgument(arguments, 0), call, library);
}

// The process-wide callback: a procedure value, released at library end.
struct SProcessCallback {
  std::mutex lock;
  CProcedureList* value = nullptr;
};
SProcessCallback& ProcessCallback() noexcept {
  static SProcessCallback callback;
  return callback;
}

// Installs the value (one reference taken over, null for none) and releases
// the one it replaces.
void ReplaceProcessCallback(CProcedureList* value) noexcept {
  SProcessCallback& callback = ProcessCallback();
  CProcedureList* previous = nullptr;
  {
    std::lock_guard guard(callback.lock);
    previous = std::exchange(callback.value, value);
  }
  if (previous) previous->Release();
}

void ReleaseProcessCallback() noexcept { ReplaceProcessCallback(nullptr); }

void MakeProcedureValue(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  CProcedureList* value = CProcedureList::pCreate();
  if (!value) return SetHeldError(library, kErrNoMemory);
  try {
    if (!bFillProcedureValue(*value, *call, library, arguments)) MarkNonFatal(library);
  } catch (...) {
    SetHeldError(library, kErrNoMemory);
  }
  // Filled or empty, the value is the result.
  SetProcedureValue(&ResultEntry(*call), value);
  value->Release();
}

void RunInMainThread(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  CExecContext& context = *call->pContext;
  std::u16string name;
  try {
    name = TextArgument(arguments, 0);
  } catch (...) {
    return SetHeldError(library, kErrNoMemory);
  }
  // The further arguments are on top, the result entry just below the name.
  CXError failure;
  if (context.nCallInMainThread(name.c_str(), nFurtherArgumentCount(*call, kMainThreadDeclared), &failure)) return;
  if (CXError* error = pCallError(library)) error->CopyFrom(failure);
}

// (procedure name): the previous callback is released; a name not found
// leaves none, with a non-fatal error.
void SetProcessCallback(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  ReleaseProcessCallback();
  try {
    const std::u16string name = TextArgument(arguments, 0);
    if (name.empty()) return;
    CProcedureList* value = CProcedureList::pCreate();
    if (!value) return SetHeldError(library, kErrNoMemory);
    if (!bAddNamedProcedure(*value, name, *call, library)) {
      value->Release();
      return MarkNonFatal(library);
    }
    // The library's end releases the callback: the hook goes in with the
    // first one.
    [[maybe_unused]] static const bool hooked = bAddLibraryEndHook(ReleaseProcessCallback);
    ReplaceProcessCallback(value);
  } catch (...) {
    SetHeldError(library, kErrNoMemory);
  }
}

const SBuiltinNameRow kNames[] = {
    {244, u"ProcédureValeur", u"ProcedureValue"},
    {293, u"ExécuteThreadPrincipal", u"ExecuteMainThread"},
    {311, u"ProcédureRappel", u"CallbackProcedure"},
};

const SBuiltinSyntaxRow kSyntaxes[] = {
    {244, "v:ti", &MakeProcedureValue},
    {244, "v:t", &MakeProcedureValue},
    {293, "v:t*", &RunInMainThread},
    {311, "-:t", &SetProcessCallback},
};

}  // namespace

SBuiltinFamily ProcedureHandOffFamily() noexcept { return {kNames, kSyntaxes}; }

CProcedureList* pProcessCallback() noexcept {
  SProcessCallback& callback = ProcessCallback();
  std::lock_guard guard(callback.lock);
  if (callback.value) callback.value->AddRef();
  return callback.value;
}
