/*
 * Runs managed methods for call sites that carry a cache word in the code itself. Both entry
 * points build a small callable for the bridge and pass it to bCallThroughSite, which loads the
 * word, makes the call, stores a changed word and pops the call's slots. The instance form first
 * takes the current object and gives it back at the end; the static form leaves the current object
 * alone.
 */
#include "vm/native/members/ManagedCachedCalls.h"

#include <cstring>

#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/slots/ObjectHolder.h"
#include "vm/interpreter/loop/RunningCode.h"
#include "vm/native/automation/AutomationCalls.h"
#include "vm/native/bridge/ManagedBridge.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

// The bridge runs the method with its result slot under the arguments.
constexpr bool kResultSlotLaidOut = true;

// The call site's word in the running code, null when no code runs.
uint8_t* pCacheWord(CExecContext* p) noexcept {
  CRunningCode* pCode = p->m_pCodeInstance;
  return pCode && pCode->m_pIp ? const_cast<uint8_t*>(pCode->m_pIp) : nullptr;
}

// Pops nArguments - nFirstArgument + 1 slots (none when that is negative).
void PopCallSlots(CExecContext* p, const SManagedMethod& method, int32_t nFirstArgument) noexcept {
  // With 2 arguments and nFirstArgument 0 this gives 3, the arguments plus the result slot; with
  // nFirstArgument 4 it gives -1 and nothing is popped. The count is also capped at the stack
  // depth.
  const int32_t nPopped = method.nArguments - nFirstArgument + 1;
  if (nPopped > 0) p->PopN(uint32_t(nPopped) < p->nStackDepth() ? uint32_t(nPopped) : p->nStackDepth());
}

template <class Call>
bool bCallThroughSite(CExecContext* p, SManagedMethod* pMethod, int32_t nFirstArgument, Call call) noexcept {
  uint8_t* pWord = pCacheWord(p);
  // Copied bytewise because the word follows the operands and need not be aligned. Without running
  // code the method keeps the nCache its caller gave it.
  if (pWord) std::memcpy(&pMethod->nCache, pWord, sizeof pMethod->nCache);
  const uint32_t nSeen = pMethod->nCache;
  IManagedBridge* pBridge = bEnsureManagedBridge(&p->m_clError) ? pManagedBridge() : nullptr;
  // Without a bridge the call is skipped, nCache stays as read, and the slots are still popped
  // below, so the stack ends the same on success and failure.
  const bool bDone = pBridge && call(*pBridge);
  // The code is shared: written only when the host changed the word.
  if (pWord && pMethod->nCache != nSeen) std::memcpy(pWord, &pMethod->nCache, sizeof pMethod->nCache);
  PopCallSlots(p, *pMethod, nFirstArgument);
  return bDone;
}

}  // namespace

bool bHoldsManagedObject(const SObjectHolder& object) noexcept {
  // The kind alone does not decide: automation objects are held under the same kind, so the handle
  // itself is asked.
  if (object.nKind != kHolderManagedObject) return false;
  IAutomationObject* pAutomation = pAutomationObjectOfHandle(object.pObject);
  const bool bAutomation = pAutomation != nullptr;
  ReleaseAutomationObject(pAutomation);
  return !bAutomation;
}

bool CallManagedMethodCached(CExecContext* pContext, SManagedMethod* pMethod, int32_t nFirstArgument) noexcept {
  SObjectHolder object = TakeObjectHolder(pContext->m_CurrentObject);
  bool bDone = false;
  if (!bHoldsManagedObject(object)) {
    SetVmError(&pContext->m_clError, kErrNoManagedObject);
    // This path does not reach bCallThroughSite, so it has to pop the slots itself.
    PopCallSlots(pContext, *pMethod, nFirstArgument);
  } else {
    // pObject carries the handle's number, not an address to follow.
    const ManagedHandle hObject = ManagedHandle(reinterpret_cast<uintptr_t>(object.pObject));
    bDone = bCallThroughSite(pContext, pMethod, nFirstArgument, [&](IManagedBridge& bridge) {
      return bridge.bCall(hObject, *pMethod, kResultSlotLaidOut, pContext);
    });
  }
  ReleaseObjectHolder(object, pContext);
  return bDone;
}

bool CallManagedStaticMethodCached(CExecContext* pContext, const SManagedClass& cls, SManagedMethod* pMethod,
                                   int32_t nFirstArgument) noexcept {
  return bCallThroughSite(pContext, pMethod, nFirstArgument, [&](IManagedBridge& bridge) {
    return bridge.bCallStatic(cls, *pMethod, kResultSlotLaidOut, pContext, *pMethod);
  });
}
