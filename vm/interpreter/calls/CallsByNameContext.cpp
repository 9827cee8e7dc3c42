// Procedures and event code called by name: the lookup of the procedure
// and of the context it runs in, the copy of the caller's arguments onto
// that context's stack, the run with the result going straight into the
// caller's result slot, and the hand-back of a failure's error.
#include "vm/interpreter/calls/CallsByNameContext.h"

#include <atomic>

#include "common/text/TextService.h"
#include "common/values/TypeCodes.h"
#include "vm/interpreter/errors/InterpreterErrors.h"
#include "vm/interpreter/calls/MessageFrames.h"
#include "vm/interpreter/procedures/ProcedureCalls.h"
#include "vm/interpreter/calls/SpecialCalls.h"
#include "vm/code/codeinstances/CodeInstance.h"
#include "vm/code/codestore/CodeStore.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

// Calls by name pass through three layers. The public entries split the text or look up the
// element, `nCallByName` and the event runners settle the procedure and the context, and
// `nRunEventProcedure` does the run inside a message frame. Arguments are duplicated onto the
// running context's stack, while the result slot stays the caller's. Statuses below
// `kNameCallFailed` count as success, so a stopped run is not a failure. Contexts and elements
// obtained from the element services hold one reference until the run is over.
std::atomic<IEventElementServices*> g_pElementServices{nullptr};

// The process kind that names nothing to call.
constexpr int32_t kProcessNone = 0;

// Call flags of the calls by name.
constexpr uint32_t kCallHandlePendingKey = 0x8;
// Without this flag, a call that names no element gets the target context's window element.
constexpr uint32_t kCallNoWindowElement = 0x10;

// The code mark of a suffix that calls the prefix as a procedure.
constexpr char16_t kProcedureMark[] = u"PRO";
// Also the shortest event code that `bRunEventCodeInto` accepts.
constexpr int32_t kMarkLength = 3;
constexpr uint32_t kMarkComparison = kTextUpperCase | kTextIgnoreAccents;

constexpr char16_t kNoParentContext[] = u"Impossible de retrouver le contexte VM de l'objet parent : %s";

// Only the first three characters are compared, so a longer suffix such as "PROC" matches too. The
// size test comes first because the comparison is told to read three characters.
bool bStartsWithMark(const std::u16string& text) noexcept {
  return text.size() >= size_t(kMarkLength) &&
         pTextService()->nCompareWide(kTextLocaleFrench, kMarkComparison, text.c_str(), kMarkLength, kProcedureMark,
                                      kMarkLength) == 0;
}

// The lookup kind of a process kind that names a procedure.
int32_t nLookupOfProcess(int32_t nKind) noexcept {
  // Kinds 8 and 9 have lookups of their own; kind 10 reaches the default.
  switch (nKind) {
    case kProcessGlobal: return kLookupGlobalCode;
    case kProcessLocal: return kLookupLocalCode;
    default: return kLookupProcedure;
  }
}

// Finds the element of the name through the element services; null with
// the error set (the name not found when nobody installed them).
void* pFindNamedElement(CExecContext* p, const std::u16string& name) noexcept {
  void* pElement = nullptr;
  IEventElementServices* pServices = pElementServices();
  const int nAnswer = pServices ? pServices->nFindElement(p, name.c_str(), &pElement) : 1;
  if (nAnswer == 0) return pElement;
  // Answer 2 has already put its own error in the context, so only answer 1 is reported here.
  if (nAnswer == 1) SetVmError(&p->m_clError, kErrNoVariableOfName, name.c_str());
  return nullptr;
}

// The context an element's code runs in and, when that context belongs to
// another thread, the globals this context borrows for the run. Null with
// 1141 when the element belongs to another project's thread.
struct SEventTarget {
  CExecContext* pRunning = nullptr;
  CExecContext* pElementContext = nullptr;  // one reference, may be null
};

// Without a target, or with one on the caller's thread, the choice is direct: the target if given,
// else the caller. A target on another thread must share the caller's code store. `pRunning` then
// becomes the caller, and it is up to the calling method to swap `m_pDefaultInstance` around the
// run.
bool bChooseRunningContext(CExecContext* p, CExecContext* pTarget, SEventTarget* pOut) noexcept {
  pOut->pRunning = pTarget ? pTarget : p;
  if (!pTarget || pTarget->m_pThread == p->m_pThread) return true;
  if (pTarget->m_pCodeStore != p->m_pCodeStore) {
    SetVmError(&p->m_clError, kErrElementOtherProject);
    return false;
  }
  // Code of another thread never runs on that thread from here: it runs in
  // the calling context with the other context's globals.
  pOut->pRunning = p;
  return true;
}

}  // namespace

// Stores the bare pointer and takes no reference, so the services must outlive their installation.
void InstallElementServices(IEventElementServices* pServices) noexcept { g_pElementServices.store(pServices); }
IEventElementServices* pElementServices() noexcept { return g_pElementServices.load(); }

// The returned count is that of the expanded arguments, not of the source slots. With n = 2, a 5
// and a list of 7 and 8, the stack receives empty, 5, 7, 8 and the count 3: five slots, and the
// answer is 3.
int32_t SArgumentCopier::PushListArguments(CExecContext* p) const noexcept {
  const uint32_t nDepth = p->nStackDepth();
  int32_t nPushed = 0;
  bool bDone = p->bPushEmpty(&p->m_clError);
  for (uint32_t i = 0; bDone && i < n; ++i) {
    const CStackEntry& source = pSource[i];
    const bool bList = source.nKind() == kSlotList;
    // A list slot holds the pointer to its elements, followed by their number; a plain slot is
    // treated as a list of one. An empty list therefore adds no argument.
    const CStackEntry* pItems = bList ? source.Get<const CStackEntry*>() : &source;
    const uint32_t nItems = bList ? source.Get<uint32_t>(sizeof(void*)) : 1;
    for (uint32_t k = 0; bDone && k < nItems; ++k) {
      // The slot is written before the stack end is checked, so the top already includes it if the
      // check fails and the rollback removes it too.
      p->m_pStackTop++->Duplicate(pItems[k]);
      ++nPushed;
      bDone = p->bCheckStackEnd(&p->m_clError);
    }
  }
  if (bDone && p->bPushInt32(nPushed, &p->m_clError)) return nPushed;
  // Unwinds by depth rather than by `nPushed`, which leaves out the empty result slot.
  p->PopN(p->nStackDepth() - nDepth);
  return -1;
}

bool CExecContext::ExecuteProcess(const std::u16string& name, int32_t nKind, CStackEntry* pFirstArgument,
                                  uint32_t n, CStackEntry* pResult, uint32_t nCallFlags) noexcept {
  if (nKind == kProcessNone) {
    SetVmError(&m_clError, kErrProcessKindInvalid);
    return false;
  }
  // Failed, not found and no parent context all become false here; the reason remains in the
  // context's error.
  if (bProcedureProcessKind(nKind))
    return nCallByName(name, nLookupOfProcess(nKind), pFirstArgument, n, pResult, nCallFlags) < kNameCallFailed;
  void* pElement = pFindNamedElement(this, name);
  if (!pElement) return false;
  const bool bDone = bRunElementEvent(pElement, nKind, pFirstArgument, n, pResult, nCallFlags);
  pElementServices()->ReleaseElement(pElement);
  return bDone;
}

// An event with neither procedure nor hook succeeds without running anything and leaves `pResult`
// untouched. The same holds when no services are installed or the element is null.
bool CExecContext::bRunElementEvent(void* pElement, int32_t nEventKind, CStackEntry* pFirstArgument, uint32_t n,
                                    CStackEntry* pResult, uint32_t nCallFlags) noexcept {
  IEventElementServices* pServices = pElementServices();
  if (!pServices || !pElement) return true;
  CExecContext* pTarget = pServices->pElementContext(pElement, nEventKind);
  const int32_t nEvent = pServices->nEventNumber(pElement, nEventKind);
  // The procedure is looked up through the element's own context when it has one, even if the run
  // later takes place in the calling context.
  CCodeEntry* pProcedure = pServices->pEventProcedure(pTarget ? pTarget : this, pElement, nEvent);
  const SEventHook* pHook = pServices->pEventHook(pElement, nEvent);
  bool bDone = true;
  SEventTarget target;
  if ((pProcedure || pHook) && (bDone = bChooseRunningContext(this, pTarget, &target))) {
    CGlobalsOwner* pSavedDefault = m_pDefaultInstance;
    // True only for a target on another thread: this context runs the code but sees the target's
    // globals until the saved owner is put back after the run.
    if (target.pRunning == this && pTarget && pTarget != this) m_pDefaultInstance = pTarget->m_pDefaultInstance;
    const SArgumentCopier copier{pFirstArgument, n};
    bDone = target.pRunning->nRunEventProcedure(pProcedure, pHook, copier, pResult, nullptr, pElement, nCallFlags,
                                                nullptr, this) < kNameCallFailed;
    m_pDefaultInstance = pSavedDefault;
    if (bDone && (nCallFlags & kCallHandlePendingKey)) HandlePendingKey();
  }
  // Released only after the run, since both the running context and the borrowed globals may
  // belong to it.
  if (pTarget) pTarget->Release();
  return bDone;
}

// Expects the n arguments on top of the stack and the result slot two below the first. With n = 3
// and the top at 10, the arguments are slots 7 to 9 and the result is slot 5. Nothing is popped
// here.
bool CExecContext::CallByQualifiedName(const std::u16string& text, uint32_t n) noexcept {
  CStackEntry* pFirst = m_pStackTop - n;
  return bCallByQualifiedNameInto(text, pFirst, n, pFirst - 2);
}

// Text with ".." is split there at once. Other text is first tried whole as a procedure name, and
// only if that finds nothing is it split at its last dot: "A.B.C" gives "A.B" and "C".
bool CExecContext::bCallByQualifiedNameInto(const std::u16string& text, CStackEntry* pFirst, uint32_t n,
                                            CStackEntry* pResult) noexcept {
  std::u16string prefix, suffix;
  try {
    const size_t nPair = text.find(u"..");
    if (nPair != std::u16string::npos) {
      prefix = text.substr(0, nPair);
      suffix = text.substr(nPair + 2);
    } else {
      const int32_t nStatus = nCallByName(text, kLookupProcedure, pFirst, n, pResult, 0);
      if (nStatus < kNameCallFailed) return true;
      // A procedure that was found and failed ends the search, so no second candidate runs after
      // it and its error is kept.
      if (nStatus == kNameCallFailed) return false;
      const size_t nDot = text.rfind(u'.');
      if (nDot == std::u16string::npos) return false;
      // Drops what the unsuccessful lookup left, so that it does not mix with the error of the
      // next attempt.
      m_clError.Reset();
      prefix = text.substr(0, nDot);
      suffix = text.substr(nDot + 1);
    }
  } catch (...) {
    SetVmError(&m_clError, kErrProcedureNotFound, text.c_str());
    return false;
  }
  // With the mark, the prefix alone is the procedure: "A..PRO" calls "A".
  if (bStartsWithMark(suffix)) return nCallByName(prefix, kLookupProcedure, pFirst, n, pResult, 0) < kNameCallFailed;
  // The suffix names an event of the element when the element has one of
  // that code; any other suffix is a procedure of the element.
  if (IEventElementServices* pServices = pElementServices()) {
    void* pElement = nullptr;
    if (pServices->nFindElement(this, prefix.c_str(), &pElement) == 0) {
      // Once the element knows the code, the outcome of the event is final: a failed event does
      // not fall through to a procedure of the same name.
      const bool bEvent = pServices->nEventNumberOfCode(pElement, suffix) >= 0;
      const bool bDone = bEvent && bRunEventCodeInto(pElement, suffix, pFirst, n, pResult);
      pServices->ReleaseElement(pElement);
      if (bEvent) return bDone;
    }
    m_clError.Reset();
  }
  // A pair of dots becomes a single one, so "A..Foo" is looked up as "A.Foo". Text split at its
  // last dot gives its original name again, and this second lookup sets the error the caller sees.
  return nCallByName(prefix + u"." + suffix, kLookupProcedure, pFirst, n, pResult, 0) < kNameCallFailed;
}

// Uses the same stack layout as `CallByQualifiedName`: arguments on top, result slot two below the
// first.
bool CExecContext::bRunEventByCode(void* pElement, const std::u16string& code, uint32_t n) noexcept {
  CStackEntry* pFirst = m_pStackTop - n;
  return bRunEventCodeInto(pElement, code, pFirst, n, pFirst - 2);
}

// Differs from `bRunElementEvent` in that an unknown event is an error and attached hooks are not
// consulted. A known event without a compiled procedure succeeds with nothing run.
bool CExecContext::bRunEventCodeInto(void* pElement, const std::u16string& code, CStackEntry* pFirst, uint32_t n,
                                     CStackEntry* pResult) noexcept {
  IEventElementServices* pServices = pElementServices();
  const int32_t nEvent =
      pServices && pElement && code.size() >= size_t(kMarkLength) ? pServices->nEventNumberOfCode(pElement, code) : -1;
  if (nEvent < 0) {
    SetVmError(&m_clError, kErrEventCodeUnknown, code.c_str());
    return false;
  }
  CExecContext* pTarget = pServices->pElementContext(pElement, nEvent);
  CCodeEntry* pProcedure = pServices->pEventProcedure(pTarget ? pTarget : this, pElement, nEvent);
  bool bDone = true;
  SEventTarget target;
  if (pProcedure && (bDone = bChooseRunningContext(this, pTarget, &target))) {
    CGlobalsOwner* pSavedDefault = m_pDefaultInstance;
    if (target.pRunning == this && pTarget && pTarget != this) m_pDefaultInstance = pTarget->m_pDefaultInstance;
    const SArgumentCopier copier{pFirst, n};
    bDone = target.pRunning->nRunEventProcedure(pProcedure, nullptr, copier, pResult, nullptr, pElement, 0, nullptr,
                                                this) < kNameCallFailed;
    m_pDefaultInstance = pSavedDefault;
  }
  if (pTarget) pTarget->Release();
  return bDone;
}

// On success `*ppContext` is the context that owns the procedure, without a reference for the
// caller to release. In every other case it stays null and the answer tells a missing procedure
// from a missing parent context.
int32_t CExecContext::nFindProcedureContext(const std::u16string& name, int32_t, SNamedProcedure* pRecord,
                                            CExecContext** ppContext) noexcept {
  *ppContext = nullptr;
  try {
    pRecord->name = name;
    // The last dot separates the procedure from its parent, which may itself be dotted: "A.B.C"
    // looks for "C" in "A.B".
    const size_t nDot = name.rfind(u'.');
    if (nDot == std::u16string::npos) {
      if (!bFindProcedure(name, u"", &pRecord->pProcedure)) return kNameNotFound;
      *ppContext = this;
      return kNameCallDone;
    }
    const std::u16string parent = name.substr(0, nDot);
    std::u16string fullName;
    CExecContext* pParent = pElementContext(parent, &fullName);
    if (!pParent) {
      // A procedure of an element without its own context runs here.
      if (bFindProcedure(name, u"", &pRecord->pProcedure)) {
        *ppContext = this;
        return kNameCallDone;
      }
      if (pElementServices()) {
        m_clError.AddFormattedText(kNoParentContext, parent.c_str());
        return kNameNoParentContext;
      }
      return kNameNotFound;
    }
    pRecord->parent = fullName;
    pRecord->pScope = pParent->m_pCodeStore;
    // Set for this one lookup and cleared straight after, so that later lookups do not search in
    // the parent's code store.
    m_pResolveScope = pParent->m_pCodeStore;
    // Searches with the full name returned for the parent, which may differ from the text the
    // caller wrote.
    const bool bFound = bFindProcedure(name.substr(nDot + 1), fullName, &pRecord->pProcedure);
    m_pResolveScope = nullptr;
    if (bFound) *ppContext = pParent;
    pParent->Release();
    return bFound ? kNameCallDone : kNameNotFound;
  } catch (...) {
    SetVmError(&m_clError, kErrProcedureNotFound, name.c_str());
    return kNameNotFound;
  }
}

// Lookup answers are returned unchanged, which lets `bCallByQualifiedNameInto` tell a name worth
// splitting from a procedure that ran and failed.
int32_t CExecContext::nCallByName(const std::u16string& name, int32_t nLookupKind, CStackEntry* pFirstArgument,
                                  uint32_t n, CStackEntry* pResult, uint32_t nCallFlags) noexcept {
  SNamedProcedure record;
  record.nKind = nLookupKind;
  CExecContext* pContext = nullptr;
  const int32_t nFound = nFindProcedureContext(name, nLookupKind, &record, &pContext);
  if (nFound != kNameCallDone) return nFound;
  const SArgumentCopier copier{pFirstArgument, n};
  // Only a found object makes the call a method call.
  SObjectHolder* pPending = record.pending.pObject ? &record.pending : nullptr;
  const int32_t nStatus =
      nCallProcedureFor(record.pProcedure, copier, pResult, pPending, nullptr, nCallFlags, pContext == this ? nullptr : pContext);
  // The holder belongs to the record, so it is released whether or not the call succeeded.
  ReleaseObjectHolder(record.pending, this);
  return nStatus;
}

// A null `pTarget` means this context. The default element is taken from the target before the
// running context is chosen, so a procedure of another thread's context still gets that context's
// window element.
int32_t CExecContext::nCallProcedureFor(CCodeEntry* pProcedure, const SArgumentCopier& copier, CStackEntry* pResult,
                                        SObjectHolder* pPending, void* pElement, uint32_t nCallFlags,
                                        CExecContext* pTarget) noexcept {
  if (!pTarget) pTarget = this;
  if (!pElement && !(nCallFlags & kCallNoWindowElement)) pElement = pTarget->m_pWindowElement;
  SEventTarget target;
  if (!bChooseRunningContext(this, pTarget, &target)) return kNameCallFailed;
  // Procedures of these kinds are offered to the special calls first; only the answer
  // `kSpecialByNameNormally` continues with the ordinary run below.
  if (pProcedure && (nProcedureKind(*pProcedure) & kProcedureNotRunAtOnce)) {
    const int32_t nSpecial = nCallSpecialByName(target.pRunning, pPending, pProcedure, copier, this);
    if (nSpecial != kSpecialByNameNormally) return nSpecial;
  }
  CGlobalsOwner* pSavedDefault = m_pDefaultInstance;
  if (target.pRunning == this && pTarget != this) m_pDefaultInstance = pTarget->m_pDefaultInstance;
  const int32_t nStatus = target.pRunning->nRunEventProcedure(pProcedure, nullptr, copier, pResult, pPending, pElement,
                                                              nCallFlags, nullptr, this);
  m_pDefaultInstance = pSavedDefault;
  return nStatus;
}

// Runs on the stack of this context, while `pResult` may lie on the caller's. A null `pCaller`
// means the context calls itself, and then neither the error nor the owner context has to be
// handed over.
int32_t CExecContext::nRunEventProcedure(CCodeEntry* pProcedure, const SEventHook* pHook,
                                         const SArgumentCopier& copier, CStackEntry* pResult, SObjectHolder* pPending,
                                         void* pElement, uint32_t nCallFlags, void* pSource,
                                         CExecContext* pCaller) noexcept {
  if (!pCaller) pCaller = this;
  // Keeps the context alive until the end of the call, even if the code it runs gives up the other
  // references to it.
  AddRef();
  // No frame exists on this path, so it returns without `PopMessageFrame` but still has to balance
  // the reference.
  if (!bPushMessageFrame(kFrameEventProcedure, pProcedure)) {
    if (pCaller != this) pCaller->m_clError.CopyFrom(m_clError);
    Release();
    return kNameCallFailed;
  }
  m_pArgBase = nullptr;
  m_pResultValue = nullptr;
  m_pCallSave = nullptr;
  // A call from another context starts without a code instance; a call from this context keeps the
  // current one.
  if (pCaller != this) m_pCodeInstance = nullptr;
  const uint32_t nDepth = nStackDepth();
  bool bDone = false;
  const int32_t n = copier.PushListArguments(this);
  if (n >= 0) {
    CCodeStore* pStore = pStoreOf(this);
    CCodeEntry* pChosen = pProcedure;
    // The choice uses the number of arguments after lists are expanded, so it can only follow the
    // copy.
    if (pProcedure && pStore) pChosen = pChooseProcedureCode(this, *pStore, *pProcedure, uint32_t(n));
    // A null `pProcedure` is allowed and leads to a run of the hook alone. A null choice for a
    // given procedure is a failure.
    if (pChosen || !pProcedure) {
      CExecContext* pSavedOwner = m_pOwnerContext;
      if (pCaller != this) {
        pCaller->AddRef();
        // The caller is the owner for the length of the run and is held by a reference meanwhile;
        // the previous owner is restored for nested calls.
        m_pOwnerContext = pCaller;
      }
      bDone = bRunWithHooks(pChosen, pHook, uint32_t(n), pResult, pPending, pElement, nCallFlags, pSource);
      if (pCaller != this) {
        m_pOwnerContext = pSavedOwner;
        pCaller->Release();
      }
    }
  }
  // Whatever the run left of the copied frame goes before the frame does.
  if (nStackDepth() > nDepth) PopN(nStackDepth() - nDepth);
  // The state is read while the message frame is still in place. A run that succeeded but left the
  // context stopped answers 1, which callers treat as success.
  const int32_t nStatus = !bDone ? kNameCallFailed : m_nState == kStateIsolatedStop ? kNameCallStopped : kNameCallDone;
  if (!bDone && pCaller != this) {
    // The error moves to the caller rather than being shared, so this context does not carry it
    // into its next call.
    pCaller->m_clError.CopyFrom(m_clError);
    m_clError.Reset();
  }
  PopMessageFrame();
  Release();
  return nStatus;
}

// Expects the frame left by `PushListArguments` on top of the stack. Failing paths may leave slots
// behind, because `nRunEventProcedure` cuts the stack back to its earlier depth.
bool CExecContext::bRunWithHooks(CCodeEntry* pProcedure, const SEventHook* pHook, uint32_t n, CStackEntry* pResult,
                                 SObjectHolder* pPending, void* pElement, uint32_t nCallFlags, void*) noexcept {
  CCodeStore* pStore = pStoreOf(this);
  m_pResolveScope = nullptr;
  CCodeInstance* pInstance = nullptr;
  int32_t nStatus = kCallNothingRun;
  if (pProcedure) {
    // Assumed until the store answers, so a missing store or code host ends in the default case
    // below.
    nStatus = kCallStoreFailed;
    if (!pStore || !m_pCodeHost)
      SetVmError(&m_clError, kErrProcedureNotFound, pProcedure->name.c_str());
    else
      nStatus = nCallStatusOfModule(pStore->nGetInstance(pProcedure, &pInstance, m_pCodeHost, &m_clError));
  }
  // Steps over the count slot and the arguments. With n = 3 and the top at 20, the count is slot
  // 19, the arguments are 16 to 18 and the empty result slot is 15.
  CStackEntry* pFirst = m_pStackTop - 1 - n;
  switch (nStatus) {
    case kCallCannotRun: SetVmError(&m_clError, kErrCodeCannotRun); return false;
    case kCallNothingRun: {
      bool bDone = true;
      if (pHook) {
        m_pForeignInstance = nullptr;
        bDone = pHook->pfnCall(*pHook, pFirst, n, pResult, pElement, nCallFlags, this) < kCallFailed;
      }
      // Removes the whole copied frame: n arguments, the count and the empty slot, five slots for
      // n = 3.
      PopN(n + 2);
      return bDone;
    }
    case kCallDone: break;
    default: return false;
  }
  // The run pushes a count slot of its own. A hook runs in place of the
  // compiled code; the copied slots are left to it.
  Pop();
  SRunCall call;
  call.pInstance = pInstance;
  call.pCallThrough = pHook;
  call.n = n;
  // The frame base is the caller's result slot, not the empty slot pushed with the arguments, so
  // the result needs no copy afterwards.
  call.pFrameBase = pResult;
  call.pSelf = pPending;
  call.pElement = call.pOwnerElement = pElement;
  call.nFlags = nCallFlags;
  const bool bDone = bRunCall(call);
  // The count slot is already gone, so n arguments and the empty slot remain: four slots for n =
  // 3.
  if (!pHook) PopN(n + 1);
  return bDone;
}
