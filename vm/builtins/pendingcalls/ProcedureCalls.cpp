/*
 * Keeps a procedure with its arguments, context and instance in a reference-counted object that
 * can be called later. InitProcedureCall and CopyProcedureCall create the object with one
 * reference and link it into an owner's list; bBindProcedureCall then fills in the procedure,
 * arguments and context, and SetInstance the object a method runs on. The last Release destroys
 * the object, which gives back what it holds and takes itself out of the list under the list's
 * lock. The list holds plain pointers without references, so it must outlive the calls linked into
 * it.
 */
#include "vm/builtins/pendingcalls/ProcedureCalls.h"

#include <algorithm>
#include <new>

#include "common/values/CTypedValue.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/stack/OwnedSlotCopies.h"
#include "vm/interpreter/procedures/ProcedureSearch.h"
#include "vm/types/state/StackEntry.h"
#include "vm/builtins/support/ProcedureValueCalls.h"
#include "vm/code/codestore/CodeEntry.h"
#include "vm/types/values/OperatorErrors.h"
#include "vm/types/variablemodel/VariableErrors.h"

void CProcedureCall::Release() noexcept {
  if (m_nRefs.fetch_sub(1, std::memory_order_acq_rel) == 1)
    delete this;
}

CProcedureCall::~CProcedureCall() {
  for (CStackEntry& entry : m_arguments)
    entry.Clear(m_pContext);
  GiveObjectReference(m_callback.pending, m_pContext);
  if (!m_pOwner)
    return;
  // Called before the lock is taken, so a handler may use nCount(), which takes the same
  // non-recursive mutex. The call is still in the list then, but its arguments and instance are
  // already given back.
  if (m_nFlags & kCallTellContext)
    m_pOwner->OnCallDestroyed(*this);
  std::lock_guard<std::mutex> lock(m_pOwner->m_lock);
  auto& calls = m_pOwner->m_calls;
  calls.erase(std::remove(calls.begin(), calls.end(), this), calls.end());
}

uint32_t CProcedureCall::nProcedureFlag() const noexcept {
  return m_callback.pProcedure ? m_callback.pProcedure->nFlags & 1u : 0u;
}

void CProcedureCall::SetInstance(const SObjectHolder& instance) noexcept {
  SObjectHolder held = instance;
  // The new reference comes before the old one is given back, so setting the same instance again
  // cannot drop its last reference in between.
  TakeObjectReference(held);
  GiveObjectReference(m_callback.pending, m_pContext);
  m_callback.pending = held;
}

void CProcedureCall::Link(CProcedureCallList* pOwner) noexcept {
  if (!pOwner)
    return;
  try {
    std::lock_guard<std::mutex> lock(pOwner->m_lock);
    pOwner->m_calls.push_back(this);
    // Set only after push_back succeeded. If that throws, the call lives on without an owner and
    // its destructor skips the list.
    m_pOwner = pOwner;
  } catch (...) {
    m_pOwner = nullptr;
  }
}

CProcedureCall* InitProcedureCall(CProcedureCallList* pOwner, uint32_t nOption) noexcept {
  auto* pCall = new (std::nothrow) CProcedureCall();
  if (!pCall)
    return nullptr;
  pCall->m_nFlags = kCallAlwaysSet | ((nOption & kCallOptionMarkCopy) ? uint32_t(kCallCopy) : 0u);
  pCall->Link(pOwner);
  return pCall;
}

CProcedureCall* CopyProcedureCall(CProcedureCallList* pOwner, const CProcedureCall& source) noexcept {
  auto* pCall = new (std::nothrow) CProcedureCall();
  if (!pCall)
    return nullptr;
  std::copy(std::begin(source.words), std::end(source.words), pCall->words);
  pCall->m_callback.pProcedure = source.m_callback.pProcedure;
  pCall->SetInstance(source.m_callback.pending);
  // The wish to be told (0x2) is not copied: source flags 0xB give 0x1 | 0x8 | 0x4 = 0xD.
  pCall->m_nFlags = (source.m_nFlags & (kCallAlwaysSet | kCallInherited)) | kCallCopy;
  pCall->Link(pOwner);
  return pCall;
}

bool bBindProcedureCall(CProcedureCall& call, CCodeEntry* pProcedure, int32_t nValue, uint32_t nCount,
                        const CStackEntry* pArguments, uint32_t nStackPosition, CExecContext* pContext) noexcept {
  std::vector<CStackEntry> copies;
  try {
    copies.resize(nCount);
  } catch (...) {
    return false;
  }
  for (uint32_t i = 0; i < nCount; ++i) {
    if (!bDuplicateOwned(copies[i], pArguments[i])) {
      for (uint32_t j = 0; j <= i; ++j)
        copies[j].Clear(pContext);
      return false;
    }
  }
  // The old arguments are cleared with the old context, so this must come before m_pContext
  // changes.
  for (CStackEntry& entry : call.m_arguments)
    entry.Clear(call.m_pContext);
  call.m_arguments = std::move(copies);
  call.m_callback.pProcedure = pProcedure;
  call.m_pContext = pContext;
  call.m_nValue = nValue;
  call.m_nStackPosition = nStackPosition;
  return true;
}

CProcedureCall* pProcedureCallByName(CExecContext* pContext, const std::u16string& name, CXError* pError) noexcept {
  // The search the running code makes: a method named on the current
  // object (":name") comes with that object.
  SProcedureLookup lookup;
  try {
    lookup.name = name;
  } catch (...) {
    SetVmError(pError, kErrNoMemory);
    return nullptr;
  }
  if (!pContext->bFindProcedure(lookup, pError)) {
    // The lookup's own error (1027 for a name that finds nothing) is the failure.
    if (pError && !pError->bIsError())
      SetVmError(pError, kErrProcedureNotCallable, name.c_str());
    return nullptr;
  }
  CProcedureCall* pCall = InitProcedureCall(nullptr, 0);
  if (!pCall) {
    SetVmError(pError, kErrNoMemory);
    return nullptr;
  }
  // With a count of 0 nothing is copied, so the bind cannot fail and its answer is not needed.
  bBindProcedureCall(*pCall, lookup.pFound, 0, 0, nullptr, pContext->nStackDepth(), pContext);
  pCall->SetInstance(lookup.self);
  return pCall;
}
