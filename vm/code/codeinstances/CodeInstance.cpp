/*
 * Takes one use of a code module from start to end: an instance comes from the thread's spare list
 * or the pool, is opened on a module, has its arguments and globals bound, and is then deleted or
 * parked. Deleting gives back everything and recycles the object. Parking ends the use but keeps
 * the module and the bound frame, so that a later call can resume with new numbers. Both parks
 * require m_nState to be 2, which the binding steps set and each resume sets back to 0. The rest
 * answers queries on line, owner and names, and moves the position after errors or a code
 * replacement.
 */
#include "vm/code/codeinstances/CodeInstance.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <mutex>
#include <new>

#include "common/errors/CXError.h"
#include "common/errors/ModuleMessages.h"
#include "vm/types/state/StackEntry.h"
#include "vm/code/codemodules/CodeModule.h"
#include "vm/code/codestore/CodeEntry.h"
#include "vm/code/codestore/CollectionInstances.h"
#include "vm/types/dictionary/FoldedName.h"
#include "vm/types/frames/ArgumentIndirection.h"
#include "vm/types/pools/ThreadPools.h"
#include "vm/code/codestore/CodeLocks.h"
#include "vm/types/valuetypes/DefaultTypeContext.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {
// How many instances are in use in the process (only counted: nothing walks
// them).
std::atomic<uint32_t> g_nLive{0};
}  // namespace

// Instances ended on this thread, kept with the room of their lists for the
// next call: a call mostly ends before the next one at its depth starts, so
// a few cover deep recursions too. The list itself has no destructor, so
// code still run while the thread ends (after the list's end below) reads
// it safely: it finds no spare and keeps none.
namespace {
// A stack of closed instances: entries below nCount hold no module and no live use, and the one
// kept last is taken first.
struct SSpareInstances {
  static constexpr uint32_t kKept = 64;
  CCodeInstance* apSpare[kKept];
  uint32_t nCount;
  bool bEnded;  // the thread is ending: nothing more is kept
};
constinit thread_local SSpareInstances t_spares{};
}  // namespace

// Frees the spares when the thread ends; made on the thread's first keep.
struct SSpareInstancesEnd {
  ~SSpareInstancesEnd() {
    // Set before the loop, so that an instance recycled from here on is refused by bKeepSpare
    // instead of landing in a list that is being emptied.
    t_spares.bEnded = true;
    while (t_spares.nCount) {
      CCodeInstance* pInstance = t_spares.apSpare[--t_spares.nCount];
      pInstance->~CCodeInstance();
      std::free(pInstance);
    }
  }
};
namespace {
thread_local SSpareInstancesEnd t_sparesEnd;

CCodeInstance* pTakeSpare() noexcept { return t_spares.nCount ? t_spares.apSpare[--t_spares.nCount] : nullptr; }

// On true the list owns the instance; on false the caller still does and must destroy it.
bool bKeepSpare(CCodeInstance* pInstance) noexcept {
  if (t_spares.bEnded || t_spares.nCount == SSpareInstances::kKept) return false;
  if (!t_spares.nCount) (void)&t_sparesEnd;  // its end is registered on first use
  t_spares.apSpare[t_spares.nCount++] = pInstance;
  return true;
}
}  // namespace

CCodeInstance* CCodeInstance::pNew(CCodeModule* pModule, ICodeInstanceHost* pHost) noexcept {
  // A spare is an object already constructed, with its lists empty but their room kept, so only a
  // fresh pool block goes through the constructor.
  CCodeInstance* pInstance = pTakeSpare();
  if (!pInstance) {
    void* pBlock = pPoolTake(kPooledCodeInstance, sizeof(CCodeInstance));
    if (!pBlock) return nullptr;
    pInstance = new (pBlock) CCodeInstance();
  }
  pInstance->Open(pModule, pHost);
  return pInstance;
}

void CCodeInstance::Open(CCodeModule* pModule, ICodeInstanceHost* pHost) noexcept {
  m_pModule = pModule;
  // A spare may have served another module, and bPark trusts a true value here without looking at
  // the declarations again.
  m_bFrameKeepable = false;
  pModule->AddRef();
  // A parked instance keeps its module and so its object identifier.
  m_nObjectId = pModule->nObjectId();
  Resume(pHost);
}

// Sets back what belongs to a single use. The frame, the object identifier and m_bFrameKeepable
// stay as they are, since a parked instance comes back through here with its frame still bound.
void CCodeInstance::Resume(ICodeInstanceHost* pHost) noexcept {
  m_pHost = pHost;
  m_pCodeStart = m_pIp = m_pModule->pByteCode();
  m_pOwnerCache = nullptr;
  m_bOwnerNameSet = false;
  m_nArgCount = 0;
  m_pCallEntry = nullptr;
  m_nState = 0;
  m_pParameterHolder = nullptr;
  m_pTypeContext = nullptr;
  aResume[0] = aResume[1] = exceptionResume = SResume{};
  m_bInHandler = false;
  m_pModule->SetRunningInstance(this);
  // Paired with the decrement in EndUse, so parked and spare instances are not counted.
  g_nLive.fetch_add(1, std::memory_order_relaxed);
}

// Releases what the use held, in the order a destruction would, and keeps
// the lists' room.
void CCodeInstance::Close() noexcept {
  // Must come before ReleaseKept, which sets m_pModule to null: EndUse still calls the module.
  EndUse();
  ReleaseKept(m_pHost ? m_pHost->pContext() : nullptr);
}

void CCodeInstance::ReleaseKept(CExecContext* pContext) noexcept {
  m_frame.Release(pContext, true);
  m_pModule->Release();
  // Null marks the instance as closed; the destructor then does not close it a second time.
  m_pModule = nullptr;
}

// Inline in its three callers: every park of a call runs it.
[[gnu::always_inline]] inline void CCodeInstance::EndUse() noexcept {
  g_nLive.fetch_sub(1, std::memory_order_relaxed);
  // Most calls used none of these: each is looked at before its release.
  DiscardDeferredCalls(deferredCalls);
  if (!m_handlers.empty()) ReleaseHandlers();
  // The list is newest first, so an empty front means that nothing is remembered.
  if (m_recent.front().pObject) ReleaseRecent();
  if (!m_valueLists.empty()) {
    // The entries are cleared with the host's context while their lists still exist; the lists
    // themselves go further down.
    CExecContext* pContext = m_pHost ? m_pHost->pContext() : nullptr;
    for (auto& list : m_valueLists)
      if (list)
        for (CStackEntry& entry : *list) entry.Clear(pContext);
  }
  m_pModule->ForgetRunningInstance(this);
  m_valueLists.clear();
  m_referenceCache.clear();
  m_optionalMarkers.clear();
  m_ownerName.clear();
  savedScopes.clear();
  m_savedLoops.clear();
}

void CCodeInstance::ResumeParked(ICodeInstanceHost* pHost) noexcept {
  // Takes back the AddParkedRef of the park. The module reference taken in Open was held all
  // along, so Resume takes no new one.
  m_pModule->ReleaseParkedRef();
  Resume(pHost);
}

// Depends on the module's declarations alone, which is why bPark remembers a true answer for as
// long as the instance stays on that module.
bool CCodeInstance::bFrameKeepable() const noexcept {
  return m_pModule->nProcedureFlags() != kProcedureNoBinding && !m_pModule->bHasOptional() &&
         !m_pModule->bHasByReference() && !m_pModule->bHasGlobals() &&
         std::all_of(m_pModule->Locals().begin(), m_pModule->Locals().end(),
                     [](const SCodeVariable& local) { return !(local.nDeclarationFlags & 3); });
}

bool CCodeInstance::bPark(uint32_t nCodeRefs) noexcept {
  if (m_nState != 2) return false;
  if (!m_bFrameKeepable) m_bFrameKeepable = bFrameKeepable();
  // Unlike the declarations, the frame's contents differ from call to call, so this is asked at
  // each park.
  if (!m_bFrameKeepable || !m_frame.bKeepsNumbers(m_pModule->Locals(), nCodeRefs)) return false;
  // Nothing has changed up to here, so a false result leaves the use open and the caller still has
  // to end it.
  EndUse();
  m_pModule->AddParkedRef();
  return true;
}

// For an instance already resumed. The arguments start at pCallEntry - n: with n = 3, argument 0
// is at pCallEntry - 3 and argument 2 at pCallEntry - 1.
bool CCodeInstance::bRebindNumbers(uint32_t n, CStackEntry* pCallEntry) noexcept {
  if (n != m_pModule->nDeclared() || !m_frame.bRebindNumbers(m_pModule->Locals(), pCallEntry - n, n)) return false;
  m_nArgCount = n;
  m_pCallEntry = pCallEntry;
  m_nState = 2;
  return true;
}

bool CCodeInstance::bResumeWithNumbers(ICodeInstanceHost* pHost, uint32_t n, CStackEntry* pCallEntry) noexcept {
  if (n != m_pModule->nDeclared() || !m_frame.bStoreOwnNumbers(m_pModule->Locals(), pCallEntry - n, n)) return false;
  // Runs only once the numbers are stored, so a refusal leaves the parked reference in place. It
  // also clears the argument count, call entry and state, so these are set after it.
  ResumeParked(pHost);
  m_nArgCount = n;
  m_pCallEntry = pCallEntry;
  m_nState = 2;
  return true;
}

bool CCodeInstance::bParkPlain() noexcept {
  if (m_nState != 2) return false;
  EndUse();
  m_pModule->AddParkedRef();
  return true;
}

// Reads the host's context, so the instance must have been resumed first.
void CCodeInstance::ReleaseFrame() noexcept { m_frame.Release(m_pHost->pContext(), true); }

CCodeInstance::~CCodeInstance() {
  if (m_pModule) Close();
}

void CCodeInstance::Delete() noexcept {
  // After this call the pointer must not be used: the next pNew on the thread may hand out the
  // same object.
  Close();
  Recycle();
}

// A parked instance's host may be gone: the frame's release needs none.
void CCodeInstance::DeleteParked() noexcept {
  m_pModule->ReleaseParkedRef();
  // EndUse already ran at the park; running it again would count the instance out twice.
  ReleaseKept(nullptr);
  Recycle();
}

// Expects a closed instance, with its module already given back.
void CCodeInstance::Recycle() noexcept {
  if (bKeepSpare(this)) return;
  this->~CCodeInstance();
  PoolGive(kPooledCodeInstance, this);
}

uint32_t CCodeInstance::nLiveInstances() noexcept { return g_nLive.load(std::memory_order_relaxed); }

// Needs p below m_nArgCount. With 3 arguments, p = 0 gives pCallEntry - 3 and p = 2 gives
// pCallEntry - 1.
CStackEntry* CCodeInstance::pArgument(uint32_t p) const noexcept { return m_pCallEntry - (m_nArgCount - p); }

bool CCodeInstance::bPassedArgument(uint32_t p, uint32_t n, const CStackEntry** ppArg,
                                    CXError* pError) const noexcept {
  *ppArg = nullptr;
  // A parameter beyond the passed arguments is no error here, even a mandatory one: bBindArguments
  // checks the count beforehand.
  if (p == 0xFFFF || p >= n) return true;
  const CStackEntry* pArg = pArgument(p);
  if (pArg->nKind() != 0) {
    *ppArg = pArg;
    return true;
  }
  // A slot of kind 0 was left out by the caller. With 2 mandatory parameters, leaving out p = 2
  // succeeds with a null argument, while leaving out p = 1 fails and reports parameter 2, counted
  // from 1.
  if (p >= m_pModule->nMandatory()) return true;
  SetVmError(pError, kErrMissingArgument, p + 1);
  return false;
}

bool CCodeInstance::bBindArguments(uint32_t n, uint32_t nCallFlags, bool bMethodHint, CStackEntry* pCallEntry) noexcept {
  m_nArgCount = n;
  m_pCallEntry = pCallEntry;
  if (m_pModule->nProcedureFlags() == kProcedureNoBinding) {
    m_nState = 2;
    return true;
  }
  // A true result means the count was refused, so it ends the binding.
  if (m_pModule->bCheckArgCount(n, (nCallFlags & kCallExtraArguments) != 0, bMethodHint, m_pHost->pError()))
    return false;
  if (m_pModule->bHasOptional()) {
    try {
      // Must be sized before bBindLocals, which sets the word of each optional parameter that was
      // passed to 0.
      m_optionalMarkers.assign(m_pModule->nOptional(), ~0u);
    } catch (...) {
      SetVmError(m_pHost->pError(), kErrNoMemory, 1024u);
      return false;
    }
    m_pParameterHolder = (m_pModule->nProcedureFlags() & 2) ? m_pHost->pProjectGlobals() : nullptr;
  }
  if (m_nState == 2) return true;
  bool bLocals = true;
  if (m_pModule->bNeedsFrame()) bLocals = bBindLocals(n, pCallEntry);
  if (!bLocals) return false;
  if (!m_pModule->bHasGlobals()) return true;
  return m_pModule->pOwnerEntry() ? bBindGlobals(n) : bMakeGlobals();
}

bool CCodeInstance::bBindLocals(uint32_t n, CStackEntry*) noexcept {
  CXError* pError = m_pHost->pError();
  CExecContext* pContext = m_pHost->pContext();
  const uint32_t nDeclared = m_pModule->nDeclared();
  // The comparison keeps the unsigned subtraction from wrapping when fewer arguments than
  // parameters are given; 5 arguments for 2 parameters give 3 extras.
  const uint32_t nExtra = n > nDeclared ? n - nDeclared : 0;
  if (!m_frame.bReserve(uint32_t(m_pModule->Locals().size()) + nExtra)) {
    SetVmError(pError, kErrNoMemory, 1024u);
    return false;
  }
  for (const SCodeVariable& local : m_pModule->Locals()) {
    const uint32_t p = local.nParameter;
    const CStackEntry* pArg = nullptr;
    if (!bPassedArgument(p, n, &pArg, pError)) return false;
    // The word's index counts from the first optional parameter: with 2 mandatory ones, p = 3
    // clears word 1. The first test keeps the subtraction from wrapping, the last covers an empty
    // marker list.
    if (pArg && p >= m_pModule->nMandatory() && p - m_pModule->nMandatory() < m_optionalMarkers.size())
      m_optionalMarkers[p - m_pModule->nMandatory()] = 0;
    if (!m_frame.bBind(local, pArg, pContext, pError)) {
      if (pArg && pError) pError->PrependResourceError(VmModuleInfo(), kMsgArgumentBinding, p + 1);
      return false;
    }
  }
  // Extras have no declaration that could make them optional, so one left out is an error.
  for (uint32_t p = nDeclared; p < n; ++p) {
    const CStackEntry* pArg = pArgument(p);
    if (pArg->nKind() == 0) {
      SetVmError(pError, kErrMissingArgument, p + 1);
      return false;
    }
    if (!m_frame.bBindExtra(*pArg, pContext, pError)) {
      if (pError) pError->PrependResourceError(VmModuleInfo(), kMsgArgumentBinding, p + 1);
      return false;
    }
  }
  // Set only when every local and extra is bound; a frame bound halfway can therefore not be
  // parked.
  m_nState = 2;
  return true;
}

CGlobalsOwner* CCodeInstance::pGlobalsOwner() noexcept {
  // The high half of the identifier is the kind: 0x001D0005 shifts down to 0x001D, window code.
  switch (m_pModule->nCodeId() >> 16) {
    case kCodeKindCollection:
      return pOwner(true);
    case kCodeKindWindow:
      return m_pModule->nProcedureFlags() == kProcedurePage ? m_pHost->pCurrentPage() : m_pHost->pCurrentWindow();
    default:
      return m_pHost->pProjectGlobals();
  }
}

bool CCodeInstance::bBindGlobals(uint32_t n) noexcept {
  CGlobalsOwner* pTarget = pGlobalsOwner();
  if (!pTarget) return false;
  // A collection's globals are shared by every thread that runs its code.
  std::unique_lock<std::recursive_mutex> lock(CodeLock(), std::defer_lock);
  const bool bCollection = (m_pModule->nCodeId() >> 16) == kCodeKindCollection;
  // Held until the function returns, so it covers both the declarations and the owner's state. The
  // mutex is recursive, so a thread that already holds it can enter again.
  if (bCollection) lock.lock();
  m_pTypeContext = bCollection ? pDefaultTypeContext() : pTarget->pTypeContext;
  if (!bDeclareGlobals(*pTarget, n)) return false;
  pTarget->nState = 2;
  return true;
}

bool CCodeInstance::bMakeGlobals() noexcept {
  // With n = 0 no global finds an argument, so each is bound without one.
  if (!bDeclareGlobals(*m_pHost->pProjectGlobals(), 0)) return false;
  m_nState = 2;
  return true;
}

bool CCodeInstance::bDeclareGlobals(CGlobalsOwner& target, uint32_t n) noexcept {
  CXError* pError = m_pHost->pError();
  const std::vector<SCodeVariable>& globals = m_pModule->Globals();
  if (!target.frame.bReserve(uint32_t(globals.size()))) {
    SetVmError(pError, kErrNoMemory, 1024u);
    return false;
  }
  for (const SCodeVariable& global : globals) {
    // Each owner holds one variable of a name, whichever code declares it.
    if (target.frame.pFind(global.pszName)) continue;
    const CStackEntry* pArg = nullptr;
    if (!bPassedArgument(global.nParameter, n, &pArg, pError)) return false;
    // A global outlives the call: it takes what a caller's slot given
    // through an indirection holds, never the slot itself.
    CStackEntry value{};
    // Gives the entry a defined content, so that the Clear below is valid even when no indirection
    // was followed.
    value.SetEmpty();
    if (pArg && pArg->nKind() == kSlotIndirection) {
      if (!FollowIndirection(*pArg, &value, pError)) return false;
      pArg = &value;
    }
    // pArg may point at value, so value is cleared only after the binding, and before the result
    // is looked at so that both outcomes release it.
    const bool bBound = target.frame.bBind(global, pArg, m_pHost->pContext(), pError);
    value.Clear(m_pHost->pContext());
    if (!bBound) return false;
  }
  return true;
}

const std::u16string& CCodeInstance::OwnerName() noexcept { return m_pModule->HeaderNameStem(); }

CGlobalsOwner* CCodeInstance::pOwner(bool bReport) noexcept {
  // Only a found owner is cached; after a failure the next call searches again. Resume drops the
  // cache.
  if (m_pOwnerCache) return m_pOwnerCache;
  const std::u16string& name = OwnerName();
  // The collection instances of the code's own project first, then what the
  // host knows.
  const CCodeEntry* pEntry = m_pModule->pOwnerEntry();
  const CCodeSource* pSource = pEntry ? pEntry->source.get() : nullptr;
  if (name.size() >= 2 && pSource && pSource->pCollections) m_pOwnerCache = pSource->pCollections->pFind(name);
  // The folded name is a temporary that lives until this statement ends, so its pointer is good
  // only during the call. Names shorter than 2 characters skip both searches.
  if (!m_pOwnerCache && name.size() >= 2)
    m_pOwnerCache = m_pHost->pCollectionInstance(CFoldedName(name.c_str()).psz());
  if (!m_pOwnerCache && bReport) SetVmError(m_pHost->pError(), kErrOwnerNotFound, name.c_str());
  return m_pOwnerCache;
}

uint32_t CCodeInstance::nCurrentLine(bool bPastInstruction) noexcept {
  // Once an instruction's first byte is read, the position lies past it; stepping back one byte
  // lands inside that instruction again.
  const uint32_t nOffset = nPosition() - (bPastInstruction ? 1 : 0);
  // The sum is made in 64 bits because position 0 stepped back wraps to 0xFFFFFFFF: adding 1 then
  // gives 0x100000000, which is past the code, where 32 bits would give 0 and pass. The last byte
  // of the code has no line either.
  if (uint64_t(nOffset) + 1 >= m_pModule->nCodeLength()) return 0xFFFF;
  uint32_t nLine = 0xFFFF;
  for (const SLinePair& pair : m_pModule->Lines()) {
    if (pair.nOffset > nOffset) break;
    nLine = pair.nLine;
  }
  return nLine;
}

uintptr_t CCodeInstance::nInfo(uint32_t nItem) noexcept {
  // Comes first because several items hand out pointers to the module's name strings.
  m_pModule->LoadNames();
  switch (nItem) {
    case 1: return reinterpret_cast<uintptr_t>(m_pModule->ElementName().c_str());
    case 2: return reinterpret_cast<uintptr_t>(m_pModule->ShortFullName().c_str());
    case 3: return nCurrentLine(false);
    case 4: return reinterpret_cast<uintptr_t>(m_pModule->FullName().c_str());
    case 5: return m_pModule->nElementKind();
    case 6: return m_pModule->nCodeId();
    case 7: return reinterpret_cast<uintptr_t>(&m_nObjectId);
    case 8: return m_pModule->nVersion() < 600 ? 1 : 0;
    default: return 0;
  }
}

uint32_t CCodeInstance::nResumeAfterError(CXError* pError, void* pErrorContext) noexcept {
  // Slot 0 goes before slot 1, and the slot used is cleared, so each position serves one error.
  // With only slot 1 set the result is 0x8103.
  for (uint32_t i = 0; i < 2; ++i) {
    SResume& resume = aResume[i];
    if (resume.nPosition == ~0u) continue;
    if (resume.bWantsInfo) m_pHost->SetCurrentErrorInfo(pError, pErrorContext);
    SetPosition(resume.nPosition);
    resume.nPosition = ~0u;
    return 0x8102 + i;
  }
  if ((m_pModule->nCodeId() >> 16) != kCodeKindWindow) return 0;
  const uint32_t nExit = m_pModule->nExitOffset();
  const uint32_t nLength = m_pModule->nCodeLength();
  // An exit offset of 0 counts as none; the code then goes on at its last byte, or at 0 when it is
  // empty.
  SetPosition(nExit ? nExit : (nLength ? nLength - 1 : 0));
  return 0x8104;
}

bool CCodeInstance::bRecordExceptionInfo(CXError* pError, void* pErrorContext) noexcept {
  // Neither moves the position nor clears the stored one, unlike nResumeAfterError.
  if (exceptionResume.nPosition == ~0u) return false;
  if (exceptionResume.bWantsInfo) m_pHost->SetCurrentErrorInfo(pError, pErrorContext);
  return true;
}

bool CCodeInstance::bRestoreLoopState(SLoopState& target) noexcept {
  if (m_savedLoops.empty()) return false;
  target = m_savedLoops.back();
  m_savedLoops.pop_back();
  // False does not mean that target was left alone: with one saved state, target is filled and the
  // result is still false; with two it is true.
  return !m_savedLoops.empty();
}

bool CCodeInstance::bPopSavedState(SNameScope& target) noexcept {
  if (savedScopes.empty()) return false;
  target = std::move(savedScopes.back());
  savedScopes.pop_back();
  return !savedScopes.empty();
}

bool CCodeInstance::bFollowReplacedCode(uint32_t nLine) noexcept {
  const int32_t nOffset = m_pModule->nLineToOffset(nLine);
  const uint32_t nPosition = nOffset < 0 ? 0 : uint32_t(nOffset);
  // Tested before anything changes, so a refusal leaves the code start, position and cache as they
  // were. A negative offset has become 0 by now.
  if (nPosition >= m_pModule->nCodeLength()) return false;
  m_pCodeStart = m_pModule->pByteCode();
  SetPosition(nPosition);
  // The slots were filled for the element references of the replaced code and may not match the
  // new ones.
  m_referenceCache.clear();
  MakeReferenceCache();
  return true;
}

bool CCodeInstance::MakeReferenceCache() noexcept {
  try {
    m_referenceCache.assign(m_pModule->nElementRefCount(), nullptr);
    return true;
  } catch (...) {
    return false;
  }
}

std::vector<CStackEntry>* CCodeInstance::pValueList(uint32_t nSlot) noexcept {
  if (nSlot >= m_pModule->nValueListSlots()) return nullptr;
  try {
    // Grows to the module's full slot count at once. The lists are held by pointer, so a list
    // handed out earlier stays at its address until EndUse clears them all.
    if (m_valueLists.size() <= nSlot) m_valueLists.resize(m_pModule->nValueListSlots());
    if (!m_valueLists[nSlot]) m_valueLists[nSlot] = std::make_unique<std::vector<CStackEntry>>();
    return m_valueLists[nSlot].get();
  } catch (...) {
    return nullptr;
  }
}
