// Opening a window by name through the control library, and the first
// window of the project.
#include "vm/interpreter/events/ProjectWindows.h"

#include <atomic>

#include "vm/interpreter/debugging/DebuggerLink.h"
#include "vm/interpreter/elements/ElementCallRecords.h"
#include "vm/interpreter/elements/ElementCode.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/errors/InterpreterErrors.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

std::atomic<IWindowLibrary*> gpWindowLibrary{nullptr};

// Bits 4-5 of the options: the window-open mode handed to the next child
// context; 0x10 gives that context the window mode.
constexpr uint32_t kOptionOpenModes = 0x30;
constexpr uint32_t kOptionOpenWindowMode = 0x10;
// The pending action of the context while its first window opens.
constexpr int32_t kPendingFirstWindow = 2;

constexpr const char16_t* kOpenFailedDetail = u"Echec de __bAppelleFonctionKS() dans CVM::__nOuvreFenetre()";
constexpr const char16_t* kFirstWindowFailedDetail = u"Echec de __bAppelleFonctionKS() dans CVM::bFirstWindow()";

// The open of the window under the name in the name slot, with the count
// arguments (name included) on top; the arguments stay on the stack.
bool bTryOpen(CExecContext* p, uint32_t nElement, uint32_t nCount) noexcept {
  int32_t nArgs = int32_t(nCount);
  return p->CallElement(kWindowComponent, nElement, kSyntaxChoose, &nArgs, 0, &p->m_clError) != 0;
}

void SetNameSlot(CStackEntry& slot, const char16_t* pszName, CExecContext* p) noexcept {
  if (slot.m_nOwns) slot.Clear(p);
  CRefString text;
  if (pszName) text.nAssignWideZ(pszName);
  slot.SetString(text, 16);
}

// The error of a failed open: the context's error with error 1319 naming
// the window and the detail line of the caller.
void SetOpenFailure(CExecContext* p, CXError* pError, const char16_t* pszName, const char16_t* pszDetail) noexcept {
  if (!pError) return;
  if (pError != &p->m_clError) pError->CopyFrom(p->m_clError);
  SetVmError(pError, kErrWindowNotOpened, pszName ? pszName : u"");
  pError->AddText(pszDetail);
}

// The open once the library is ready: the name slot in front of the
// caller's arguments, the gate calls, the element call and its retries.
int32_t nOpenThroughLibrary(CExecContext* p, IWindowLibrary& library, const char16_t* pszName,
                            const char16_t* pszAlternate, void* pOwner, const SWindowOpen& open) noexcept {
  const uint32_t n = open.nCount;
  // The result slot and the name slot go below the caller's arguments.
  if (!p->InsertSlots(n, 2)) {
    p->PopN(p->nStackDepth() >= n ? n : p->nStackDepth());
    SetOpenFailure(p, open.pError, pszName, kOpenFailedDetail);
    return kWindowFailed;
  }
  const uint32_t nCount = n + 1;
  CStackEntry& nameSlot = p->m_pStackTop[-int32_t(nCount)];
  SetNameSlot(nameSlot, pszName, p);
  void* pThreadObject = library.pThreadObject(p);
  if (!pThreadObject) {
    p->PopN(nCount + 1);
    return kWindowFailed;
  }
  const auto nObject = reinterpret_cast<uintptr_t>(pThreadObject);
  const auto nOwner = reinterpret_cast<uintptr_t>(pOwner);
  if (open.nModeFlags & kWindowModeParameter) library.nGate(kGateOpenParameter, open.nParameter, 0);
  void* pDatabase = open.pDatabaseContext ? open.pDatabaseContext : static_cast<void*>(p->m_pDatabaseContext);
  library.nGate(kGateDatabaseContext, reinterpret_cast<uintptr_t>(pDatabase), 0);
  const bool bRetry = (open.nModeFlags & kWindowModeRetry) && pOwner;
  if (pOwner && !(open.nModeFlags & kWindowModeRetry)) library.nGate(kGateOwnerWindow, nObject, nOwner);
  const uint32_t nElement = (open.nModeFlags & kWindowModeFirst) ? kElementOpenFirstWindow : kElementOpenWindow;
  bool bOpened = bTryOpen(p, nElement, nCount);
  if (!bOpened && bRetry) {
    if (pszAlternate) {
      SetNameSlot(nameSlot, pszAlternate, p);
      bOpened = bTryOpen(p, nElement, nCount);
      SetNameSlot(nameSlot, pszName, p);
    }
    if (!bOpened) {
      library.nGate(kGateOwnerWindow, nObject, nOwner);
      bOpened = bTryOpen(p, nElement, nCount);
    }
  }
  if (!bOpened) {
    SetOpenFailure(p, open.pError, pszName, kOpenFailedDetail);
    p->PopN(nCount + 1);
    return kWindowFailed;
  }
  p->PopN(nCount);
  const bool bStored = p->bStoreResultElsewhere(p->m_pStackTop[-1], nullptr);
  p->Pop();
  if (!bStored && open.pError && open.pError != &p->m_clError) open.pError->CopyFrom(p->m_clError);
  return bStored ? kWindowOpened : kWindowFailed;
}

}  // namespace

void SetWindowLibrary(IWindowLibrary* pLibrary) noexcept { gpWindowLibrary.store(pLibrary); }
IWindowLibrary* pInstalledWindowLibrary() noexcept { return gpWindowLibrary.load(); }

int32_t CExecContext::nOpenWindow(const char16_t* pszName, const char16_t* pszAlternate, void* pOwner,
                                  const SWindowOpen& open) noexcept {
  const SCallSetup setup = m_clCallSetup;
  m_clCallSetup = SCallSetup{};
  // The set-up's result target belongs to this open alone.
  CTypedValue* const pSetupResult = m_pSetupResultValue;
  m_pSetupResultValue = nullptr;
  const uint32_t n = open.nCount;
  if (m_bHalted || m_nState > kStateRunning || bDebuggerHoldsThreads(this)) {
    PopN(n);
    return kWindowNotDone;
  }
  AddRef();
  SCallSave save{nullptr, nullptr, nullptr};
  SaveCallState(save);
  IWindowLibrary* pLibrary = pInstalledWindowLibrary();
  int32_t nAnswer = kWindowFailed;
  if (!pLibrary || !pLibrary->bReady(open.pError)) {
    if (!pLibrary && open.pError) SetVmError(open.pError, kErrUnknownComponent, kWindowComponent);
    PopN(n);
    nAnswer = kWindowNotDone;
  } else {
    if (open.nModeFlags & kWindowModeReset) {
      pLibrary->nGate(kGateResetFirst, 2, 0);
      pLibrary->nGate(kGateResetSecond, 1, 0);
    }
    // The open has no message frame of its own: the caller's result target
    // is kept aside while the window's code may store into the set-up's.
    CTypedValue* const pCallerResult = m_pResultValue;
    m_pResultValue = pSetupResult;
    if (setup.nFlags & kCallSetupWindowMode) m_nOptions = (m_nOptions & ~kOptionOpenModes) | kOptionOpenWindowMode;
    nAnswer = nOpenThroughLibrary(this, *pLibrary, pszName, pszAlternate, pOwner, open);
    m_pResultValue = pCallerResult;
  }
  RestoreCallState();
  Release();
  m_nOptions &= ~kOptionOpenModes;
  return nAnswer;
}

int32_t CExecContext::nOpenWindowPlain(const char16_t* pszName, void* pOwner, uint32_t nFlag, uint32_t nCount,
                                       CXError* pError) noexcept {
  return nOpenWindow(pszName, nullptr, pOwner, {nFlag, 0, nCount, nullptr, pError});
}

int32_t CExecContext::nOpenWindowMode(const char16_t* pszName, void* pOwner, uint32_t nFlag, uintptr_t nParameter,
                                      uint32_t nCount, CXError* pError) noexcept {
  return nOpenWindowModeDb(pszName, pOwner, nFlag, nParameter, nCount, pError, nullptr);
}

int32_t CExecContext::nOpenWindowModeDb(const char16_t* pszName, void* pOwner, uint32_t nFlag, uintptr_t nParameter,
                                        uint32_t nCount, CXError* pError, void* pDatabaseContext) noexcept {
  const uint32_t nMode = nFlag ? (kWindowModeFirst | kWindowModeParameter) : kWindowModeParameter;
  return nOpenWindow(pszName, nullptr, pOwner, {nMode, nParameter, nCount, pDatabaseContext, pError});
}

bool CExecContext::bOpenFirstWindow(const char16_t* pszName, uint32_t, CXError* pError) noexcept {
  CXError* pTarget = pError ? pError : &m_clError;
  // The debugger's editor steps aside before the application shows itself.
  if (CDebuggerLink* pDebugger = pRunDebuggerLink()) pDebugger->bMinimiseEditeur();
  const uint32_t nDepth = nStackDepth();
  m_nPendingAction = kPendingFirstWindow;
  bool bOpened = bPushEmpty(pTarget) && bPushString(pszName, pTarget) &&
                 nCallElement(kWindowComponent, kElementOpenFirstWindow, kSyntaxChoose, {1, 1, pTarget});
  if (nStackDepth() > nDepth) PopN(nStackDepth() - nDepth);
  if (bOpened || !pTarget->bIsError()) return true;
  SetVmError(pTarget, kErrWindowNotOpened, pszName ? pszName : u"");
  pTarget->AddText(kFirstWindowFailedDetail);
  return false;
}
