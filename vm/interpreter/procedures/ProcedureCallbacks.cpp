// Callbacks of procedures for native libraries: the address handed out is
// the generated entry of a native callback over the procedure's code module,
// kept by the context until it ends.
#include "vm/interpreter/procedures/ProcedureCallbacks.h"

#include <new>
#include <string>
#include <utility>
#include <vector>

#include "common/values/TypeCodes.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/procedures/ProcedureReferences.h"
#include "vm/types/state/ThreadRecord.h"
#include "vm/interpreter/procedures/ProcedureCalls.h"
#include "vm/code/calls/NativeCallback.h"
#include "vm/code/codemodules/CodeModule.h"
#include "vm/code/codestore/CodeEntry.h"
#include "vm/code/codestore/CodeStore.h"
#include "vm/types/values/OperatorErrors.h"
#include "vm/types/variablemodel/VariableErrors.h"

// The callbacks a context made: each holds a reference on its module.
struct SProcedureCallbackList {
  std::vector<std::pair<CCodeModule*, SNativeCallback*>> entries;
};

namespace {

struct SArgumentWords {
  const uint32_t* pWords;
  uint32_t n;
};

int32_t PushArgumentWords(CExecContext* pContext, void* pData) noexcept {
  const auto& words = *static_cast<const SArgumentWords*>(pData);
  for (uint32_t i = 0; i < words.n; ++i)
    if (!pContext->bPushInt32(int32_t(words.pWords[i]), &pContext->m_clError)) return -1;
  return int32_t(words.n);
}

// A callback called on another thread than its context's: the words go
// into integer slots and the call runs on the calling thread; a failure
// answers 0 and is not raised (the callback's context is another thread's).
// The slots are let go after the call: what a parameter passed by reference
// gave back to one has no way back to native code.
uint32_t nRunFromOtherThread(CCodeEntry* pProcedure, CExecContext* pContext, const uint32_t* pArguments,
                             uint32_t nArguments) noexcept {
  std::vector<CStackEntry> slots;
  try {
    slots.resize(nArguments);
  } catch (...) {
    return 0;
  }
  for (uint32_t i = 0; i < nArguments; ++i) slots[i].SetRaw(kTypeInt32, &pArguments[i], sizeof(uint32_t), 0);
  SProcedureReference record;
  record.pContext = pContext;
  record.pProcedure = pProcedure;
  CStackEntry result{};
  result.SetEmpty();
  CXError error;
  uint32_t nAnswer = 0;
  if (CExecContext::bCallFromAnyThread(record, slots.data(), nArguments, &result, 0, nullptr, &error)) {
    if (result.nKind() != 0) nAnswer = result.Get<uint32_t>();
  }
  result.Clear(nullptr);
  for (CStackEntry& slot : slots) slot.Clear(nullptr);
  return nAnswer;
}

// Runs the procedure that owns the module: on the context's own thread in
// the context, from another thread carried over to that thread.
class CProcedureCallbackRunner final : public INativeCallbackRunner {
 public:
  uint32_t nRun(CCodeModule* pModule, CExecContext* pContext, CInstance*, const uint32_t* pArguments,
                uint32_t nArguments) noexcept override {
    if (!pModule || !pContext) return 0;
    if (!bIsCallingThread(pContext->m_pThread))
      return nRunFromOtherThread(pModule->pOwnerEntry(), pContext, pArguments, nArguments);
    SArgumentWords words{pArguments, nArguments};
    return pContext->nRunCallback(pModule->pOwnerEntry(), {PushArgumentWords, &words});
  }
};

SProcedureCallbackList* pListOf(CExecContext* p) noexcept {
  if (!p->m_pProcedureCallbacks) p->m_pProcedureCallbacks = new (std::nothrow) SProcedureCallbackList;
  return p->m_pProcedureCallbacks;
}

// The callback of the module, made and kept on first use; null when out of
// memory.
SNativeCallback* pCallbackOf(CExecContext* p, CCodeModule* pModule) noexcept {
  SProcedureCallbackList* pList = pListOf(p);
  if (!pList) return nullptr;
  for (const auto& [pKnown, pCallback] : pList->entries)
    if (pKnown == pModule) return pCallback;
  SNativeCallback* pCallback = pMakeNativeCallback(nullptr, pModule, p, pModule->nDeclared());
  if (!pCallback) return nullptr;
  try {
    pList->entries.emplace_back(pModule, pCallback);
  } catch (...) {
    FreeNativeCallback(pCallback);
    return nullptr;
  }
  pModule->AddRef();
  return pCallback;
}

}  // namespace

uintptr_t pNewProcedureCallback(CExecContext* p, const char16_t* pszProcedure) noexcept {
  CCodeEntry* pEntry = nullptr;
  CCodeModule* pModule = nullptr;
  CCodeStore* pStore = pStoreOf(p);
  bool bFound = false;
  try {
    bFound = p->bFindProcedure(std::u16string(pszProcedure ? pszProcedure : u""), u"", &pEntry);
  } catch (...) {
    SetVmError(&p->m_clError, kErrNoMemory);
  }
  if (bFound && pStore && pStore->nGetModule(pEntry, &pModule, false, &p->m_clError) == kModuleReady && pModule) {
    if (SNativeCallback* pCallback = pCallbackOf(p, pModule))
      return reinterpret_cast<uintptr_t>(pCallbackAddress(pCallback));
    SetVmError(&p->m_clError, kErrNoMemory);
  } else if (bFound && p->m_clError.nCode == 0) {
    SetVmError(&p->m_clError, kErrProcedureNotFound, pszProcedure ? pszProcedure : u"");
  }
  p->RaiseError(&p->m_clError);
  return 0;
}

void FreeProcedureCallbacks(CExecContext* p) noexcept {
  SProcedureCallbackList* pList = p->m_pProcedureCallbacks;
  if (!pList) return;
  for (const auto& [pModule, pCallback] : pList->entries) {
    FreeNativeCallback(pCallback);
    pModule->Release();
  }
  delete pList;
  p->m_pProcedureCallbacks = nullptr;
}

void InstallProcedureCallbackRunner() noexcept {
  static CProcedureCallbackRunner runner;
  SetNativeCallbackRunner(&runner);
}
