/*
 * Sets up and tears down an execution context, supplies the lock taken around component variables,
 * and answers small queries about options, the current loop and the running position. The
 * constructor stores the relatives, the thread and the project link and enters the context in the
 * tree; the destructor gives these up again step by step. The lock functions go to an installed
 * hook when there is one, else to one recursive mutex shared by all contexts, so a successful take
 * must be paired with one release.
 */
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/loops/DatabaseBrowse.h"

#include <mutex>

#include "common/errors/ModuleMessages.h"
#include "common/heapstrings/HeapString.h"
#include "common/values/CTypedValue.h"
#include "vm/interpreter/context/ContextOwnedObjects.h"
#include "vm/interpreter/errors/InterpreterHooks.h"
#include "vm/interpreter/events/KeyHandlers.h"
#include "vm/interpreter/project/ProgramLockHook.h"
#include "vm/interpreter/debugging/DebuggerLink.h"
#include "vm/interpreter/elements/services/ControlObjects.h"
#include "vm/interpreter/loops/ForEachIterator.h"
#include "vm/interpreter/loop/OpcodeTables.h"
#include "vm/interpreter/procedures/ProcedureCallbacks.h"
#include "vm/interpreter/project/ProjectGlobalStore.h"
#include "vm/interpreter/project/ProjectLink.h"
#include "vm/interpreter/loop/RunningCode.h"
#include "vm/interpreter/errors/RunOptions.h"
#include "vm/code/conversions/ContextTemporaries.h"
#include "vm/types/values/OperatorErrors.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

// The run mode in which functions that need the user interface are refused.
constexpr uint32_t kRunModeNoUserInterface = 30;

// Built at the first call, which C++ makes thread-safe, and shared by every context rather than
// kept per context.
std::recursive_mutex& ComponentVariablesLock() {
  static std::recursive_mutex lock;
  return lock;
}

}  // namespace

CExecContext::CExecContext() noexcept : CExecContext(nullptr, nullptr, nullptr, nullptr, 0, nullptr) {}

// The call owner is of the main kind only when the four pointers and the kind are all null or
// zero. The link is not part of that test: kind 0 with just a link still gives kCallOwnerMain,
// while kind 0 with a parent gives kCallOwnerCall.
CExecContext::CExecContext(CExecContext* pParent, CExecContext* pCaller, CExecContext* pOwner,
                           SThreadRecord* pThread, int32_t nKind, SProjectLink* pLink) noexcept
    : m_pOpcodeTable(pOpcodeTableForVersion(kEngineTableVersion)),
      m_clError(VmModuleInfo()),
      m_clError2(VmModuleInfo()),
      m_clError3(VmModuleInfo()),
      m_callOwner(this, pParent || pCaller || pOwner || pThread || nKind ? kCallOwnerCall : kCallOwnerMain, u"",
                  u"") {
  m_nKind = nKind;
  m_pThread = pThread;
  m_pGlobalStore = pProjectGlobalStore();
  m_pProjectLink = pLink;
  m_pParent = pParent;
  LinkIntoTree();
  AdoptRelatives(pParent, pCaller, pOwner);
  TakeOverLink(pParent, pOwner);
  // The debugger may hand objects to the new context: it is told the
  // context's kind and its link's number.
  if (pLink) bTakeDebugObjects(this, uint32_t(nKind), uint32_t(pLink->nValue));
  CreateNameSet(&m_pNameSet);
}

CExecContext::~CExecContext() {
  ReleaseOwnedObjects();
  FreeProcedureCallbacks(this);
  FreeHandles();
  UnlinkFromTree();
  FreeProjectLink(m_pProjectLink);
  HStrFree(&m_pszKeyName);
  ReleaseHeldCode();
  // The base is null when no stack was reserved. The slots are popped before the memory goes,
  // because a slot that owns its value is cleared through the slot itself.
  if (m_pStackBase) {
    PopN(nStackDepth());
    ReleaseStack();
  }
  // Texts kept alive for native results: a later context at this address
  // must not inherit them.
  ReleaseContextTemporaries(this);
  ReleaseObjectHolder(m_CurrentObject, this);
  ReleaseRelatives();
  // A window never detached (its library closed it some other way).
  ReleaseControlElement(m_pWindow);
  if (m_pWindowDatabase) m_pWindowDatabase->Release();
  m_ExtraType.Release();
  if (m_pKeyHandlers) m_pKeyHandlers->Release();
  m_DebugObjects.Release();
}

// The chain in front of the context learns that it goes; the host record,
// the owned interfaces and the calls never made are given up.
void CExecContext::ReleaseOwnedObjects() noexcept {
  // The handlers are told first, while the context still has its host record and interfaces.
  if (m_pActionHandlers) m_pActionHandlers->ContextEnds(this);
  m_pActionHandlers = nullptr;
  if (m_pHost) m_pHost->Release();
  m_pHost = nullptr;
  // Taken by reference, so that the null is written into the array and no released pointer stays
  // there.
  for (IValueInterface*& pInterface : m_apInterfaces) {
    if (pInterface) pInterface->Release();
    pInterface = nullptr;
  }
  for (DeferredCallList& queue : m_aDeferredCalls) DiscardDeferredCalls(queue);
}

void CExecContext::SetCallSetupElement(void* pElement) noexcept {
  m_clCallSetup.pElement = pElement;
  // In this run mode the element also becomes the owner element; in other modes the owner element
  // keeps its value.
  if (InterpreterHooks().nRunMode == kRunModeNoUserInterface) m_pOwnerElement = pElement;
}

std::atomic<const SProgramLockHook*> gpProgramLockHook{nullptr};

// The mutex is recursive: a thread that takes it twice must release it twice. The hook is read
// afresh at each call, so it must not be installed or removed while the lock is held, or the
// release would go to the other lock.
bool bLockComponentVariables(CExecContext* pContext) noexcept {
  if (const SProgramLockHook* pHook = gpProgramLockHook.load()) return pHook->bTake(pContext);
  try {
    ComponentVariablesLock().lock();
    return true;
  } catch (...) {
    // Only a lock taken too often by one thread is refused.
    SetVmError(pContext ? pContext->m_pError : nullptr, kErrNoMemory);
    return false;
  }
}

void UnlockComponentVariables(CExecContext* pContext) noexcept {
  if (const SProgramLockHook* pHook = gpProgramLockHook.load()) return pHook->Release(pContext);
  ComponentVariablesLock().unlock();
}

// Without a hook the answer is true with no check made, since a standard mutex cannot be asked who
// holds it; it means something only after a successful take.
bool bComponentVariablesStillHeld() noexcept {
  const SProgramLockHook* pHook = gpProgramLockHook.load();
  return !pHook || pHook->bHeld();
}

const uint32_t* pGetOperationOptions(const CExecContext* pContext) noexcept {
  return pContext ? pGetRunOptions(*pContext) : nullptr;
}

// Gives 0 also when a context exists but has no options.
uint32_t nOperationFlags(const CExecContext* pContext) noexcept {
  const uint32_t* pOptions = pGetOperationOptions(pContext);
  return pOptions ? pOptions[kRunOptionsComparisonFlags] : 0;
}

const IVariable* CExecContext::pLoopElementVariable() const noexcept {
  IIterator* pLoop = pLoopIterator(m_clLoopState);
  return pLoop ? pLoop->pElementVariable() : nullptr;
}

void CExecContext::RunningPosition(int32_t* pnOffset, int32_t* pnLine) const noexcept {
  // Missing code is given the same mark as code without a line, so one test below turns both into
  // -1.
  const uint16_t nLine = m_pCodeInstance ? m_pCodeInstance->nCurrentLine() : kNoLine;
  *pnOffset = m_pCodeInstance ? int32_t(m_pCodeInstance->nPosition()) : 0;
  *pnLine = nLine == kNoLine ? -1 : int32_t(nLine);
}
