// Calls through the call table of the running code block. An entry names
// its procedure by numbers or by name; an entry named by numbers keeps the
// procedure it resolved to in its cache word, so that later runs skip the
// lookup. Calls by name are searched again at every run.
#include <atomic>
#include <mutex>
#include <string>

#include "vm/interpreter/calls/CallEntries.h"
#include "vm/interpreter/componenttypes/ComponentTypeMethods.h"
#include "vm/interpreter/instances/InstanceCreation.h"
#include "vm/interpreter/loop/InstructionSupport.h"
#include "vm/interpreter/loop/Instructions.h"
#include "vm/interpreter/procedures/KeptCodeAddresses.h"
#include "vm/interpreter/errors/InterpreterErrors.h"
#include "vm/interpreter/calls/LateBoundCalls.h"
#include "vm/interpreter/slots/ObjectHolder.h"
#include "vm/interpreter/procedures/ProcedureCalls.h"
#include "vm/interpreter/procedures/ProcedureSearch.h"
#include "vm/interpreter/members/RunTimeNames.h"
#include "vm/interpreter/loop/RunningCode.h"
#include "vm/types/state/StackEntry.h"
#include "vm/code/codestore/CodeLocks.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/valuetypes/ValueType.h"
#include "vm/types/variablemodel/IVariable.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

// Flag bits of an entry's first word.
enum : uint32_t {
  kEntryOnObject = 0x80000000u,   // with kEntryByName: a method of the object on top
  kEntryByName = 0x40000000u,
  kEntryInWindow = 0x20000000u,   // runs in the context of the window object on top
  kEntryWithResult = 0x10000000u,
  kEntryOptional = 0x08000000u,   // unresolved: nothing is called, no error
};

enum : uint32_t { kErrNamedProcedureNotFound = 1169 };

constexpr uint32_t kNoCodeNumber = ~0u;

// Where the words of an entry lie for each form of the instruction.
struct SEntryLayout {
  uint32_t nWords;
  uint32_t nNameWord;
  uint32_t nCacheWord;
  bool bWide;  // the 10-word form: numbers as (code, component, element), a qualifying name
};
constexpr SEntryLayout kEntry5 = {5, 1, 4, false};
constexpr SEntryLayout kEntry6 = {6, 1, 4, false};
constexpr SEntryLayout kEntry10 = {10, 4, 8, true};

bool bEmpty(const char16_t* psz) noexcept { return !psz || !*psz; }

// Whether the stack holds the call's frame and, when the call takes one,
// the object above it: the object a method by name applies to, or the
// window a resolved procedure runs in. This is the road's one check of
// the frame: the procedure calls after it take the frame as checked.
bool bFrameOnStack(const CExecContext* p, uint32_t nFlags, bool bByName) noexcept {
  const bool bObject = bByName ? (nFlags & kEntryOnObject) != 0 : (nFlags & kEntryInWindow) != 0;
  return bCallFrameOnStack(p, bObject ? 1 : 0);
}

// A debugger that marked the running code makes the loop leave its level
// after the call and resume.
void ResumeIfMarked(CExecContext* p, CRunningCode* pCode) noexcept {
  if (pCode->m_nDebugMark <= 1) return;
  p->m_bResume = true;
  p->m_bRun = false;
}

// The object on top of the stack, taken off it.
CStackEntry PopSlot(CExecContext* p) noexcept {
  CStackEntry slot;
  slot.Move(*--p->m_pStackTop);
  return slot;
}

// A method by name on the object on top: true when called.
bool bCallOnObject(CExecContext* p, const char16_t* pszName, bool bWithResult, uint32_t nCallFlags,
                   bool bAnySlot) noexcept {
  CStackEntry object = PopSlot(p);
  bool bDone = false;
  if (const int nMethod = nCallComponentTypeMethod(p, object, pszName, bWithResult, nCallFlags)) {
    bDone = nMethod == kTypeMethodCalled;
  } else if (bAnySlot || object.nCode() == kSlotValueObject) {
    bDone = p->CallObjectProcedure(object.pValueObjectOrNull(), pszName, bWithResult, nCallFlags) != 0;
  } else if (object.nKind() == kVtClassInstance || object.nKind() == kSlotInstanceReference) {
    // The instance is the method's own object; the popped slot keeps it
    // alive for the call. A destroyed instance has no members left to run on.
    CInstance* pInstance = object.Get<CInstance*>();
    SObjectHolder pending{};
    if (CInstance::nCheckObjectValid(pInstance, 0, nullptr, &p->m_clError) == kInstanceUsable) {
      MakeClassInstanceRecord(&pending, pInstance);
      if (!pending.pObject) SetVmError(&p->m_clError, kErrEntryNotResolved);
    }
    const uint32_t nFlags = bWithResult ? nCallFlags | kCallWithResultBit : nCallFlags & ~uint32_t(kCallWithResultBit);
    bDone = pending.pObject && bCallMethodByNameLate(p, &pending, pszName, nFlags);
  } else {
    SetVmError(&p->m_clError, kErrEntryNotResolved);
  }
  object.Clear(p);
  return bDone;
}

// The object named before the last point of a procedure name: a window or
// control, and for the newer forms also a variable or element. Null when
// none (the error set when a search failed).
IVariable* pNamedObject(CExecContext* p, const std::u16string& objectName, bool bAnyName) noexcept {
  // Answers: 0 found with its code, 1 no object of the name, 2 an element
  // without code.
  void* pInstance = nullptr;
  const int32_t nWindow = p->nCodeInstanceOfElement(&pInstance, objectName.c_str(), 1);
  IVariable* pObject = nullptr;
  if (nWindow != kNameLookupAbsent && !p->bResolveAny(objectName, &pObject, kSearchElements)) return nullptr;
  if (!pObject && bAnyName && !p->bResolveAny(objectName, &pObject, kSearchVariables | kSearchElements))
    return nullptr;
  return pObject;
}

// A procedure searched by the entry's name; a name whose search fails and
// that has a point calls its last part on the object named before it.
bool bCallByName(CExecContext* p, const char16_t* pszName, bool bWithResult, uint32_t nCallFlags,
                 bool bNewForm) noexcept {
  SProcedureLookup lookup;
  lookup.name = pszName ? pszName : u"";
  if (p->bFindProcedure(lookup, &p->m_clError)) {
    SObjectHolder* pSelf = lookup.self.pObject ? &lookup.self : nullptr;
    // The wide entries lay out their arguments as a resolved call does
    // (lists given as values, an argument record by the parameters' names).
    if (bNewForm) return p->CallProcedureOfStackFrame(pSelf, lookup.pFound, false, bWithResult, nCallFlags) != 0;
    return p->CallProcedureOfFrame(pSelf, lookup.pFound, nCountOnTop(p), bWithResult, nCallFlags) < kCallFailed;
  }
  const size_t nPoint = lookup.name.rfind(u'.');
  if (nPoint == std::u16string::npos) return false;
  const std::u16string objectName = lookup.name.substr(0, nPoint);
  IVariable* pObject = pNamedObject(p, objectName, bNewForm);
  if (!pObject) {
    if (!bNewForm) SetVmError(&p->m_clError, kErrNoVariableOfName, objectName.c_str());
    return false;
  }
  const bool bDone = p->CallObjectProcedure(pObject, lookup.name.c_str() + nPoint + 1, bWithResult, nCallFlags) != 0;
  pObject->Release();
  return bDone;
}

// The procedure kept in an entry's cache word, null before the first
// resolution. Another thread may be writing the word: an aligned word is
// read atomically, an unaligned one under the code lock.
CCodeEntry* pCachedProcedure(const uint8_t* pWord) noexcept {
  if (reinterpret_cast<uintptr_t>(pWord) % alignof(uint32_t) != 0) {
    const std::lock_guard<std::recursive_mutex> lock(CodeLock());
    return pCodeAddressAt(pWord);
  }
  auto& word = *reinterpret_cast<uint32_t*>(const_cast<uint8_t*>(pWord));
  return reinterpret_cast<CCodeEntry*>(uintptr_t(std::atomic_ref<uint32_t>(word).load(std::memory_order_acquire)));
}

// The procedure of an entry named by numbers, looked up and kept in the
// entry at its first use, until a code entry is destroyed. Several threads
// may run this code: once kept, the procedure is read without a lock; the
// lookup is made under the lock, by one thread, the others finding what it
// kept.
CCodeEntry* pResolveEntry(CExecContext* p, uint8_t* pEntry, const SEntryLayout& layout,
                          CKeptAddresses* pAddresses) noexcept {
  uint8_t* pWord = pEntry + 4 * layout.nCacheWord;
  const bool bKeptCurrent = !pAddresses || pAddresses->bCurrent();
  if (CCodeEntry* pCached = bKeptCurrent ? pCachedProcedure(pWord) : nullptr) return pCached;
  const std::lock_guard<std::recursive_mutex> lock(CodeLock());
  if (pAddresses) pAddresses->ForgetIfStale();
  if (CCodeEntry* pCached = pCodeAddressAt(pWord)) return pCached;
  CCodeEntry* pFound = nullptr;
  if (layout.bWide)
    p->nCodeByNumber(nEntryWord(pEntry, 2), nEntryWord(pEntry, 3), nEntryWord(pEntry, 1), &pFound);
  else
    pFound = p->pCodeInfoByNumber(nEntryWord(pEntry, 1), nEntryWord(pEntry, 2), nEntryWord(pEntry, 3), nullptr, &p->m_clError);
  if (pFound && (!pAddresses || pAddresses->bKeepWord(pWord)))
    PutCodeWord(pWord, uint32_t(reinterpret_cast<uintptr_t>(pFound)));
  return pFound;
}

// The error of an entry whose procedure does not exist.
void SetNotResolved(CExecContext* p, const uint8_t* pEntry, const SEntryLayout& layout) noexcept {
  // Only the 10-word form names an entry it resolves by numbers; a name
  // word that names no text is damaged code.
  const SCodeBlock& block = *p->m_pCodeInstance->m_pBlock;
  const char16_t* pszName = nullptr;
  const char16_t* pszQualifier = nullptr;
  if (layout.bWide && !(bEntryText(block, pEntry, layout.nNameWord, &pszName) &&
                        bEntryText(block, pEntry, 6, &pszQualifier))) {
    SetVmError(&p->m_clError, kErrInvalidInstruction);
    return;
  }
  if (bEmpty(pszName) || bEmpty(pszQualifier)) {
    SetVmError(&p->m_clError, kErrEntryNotResolved);
    return;
  }
  // The text names the procedure; the number stays that of any unresolved entry.
  SetVmError(&p->m_clError, kErrNamedProcedureNotFound, pszName, pszQualifier);
  p->m_clError.nCode = kErrEntryNotResolved;
}

bool bCallResolved(CExecContext* p, CCodeEntry* pProcedure, const uint8_t* pEntry, const SEntryLayout& layout,
                   uint32_t nCallFlags) noexcept {
  const uint32_t nFlags = nEntryWord(pEntry, 0);
  const bool bWithResult = (nFlags & kEntryWithResult) != 0;
  const bool bPrepare = layout.bWide && nEntryWord(pEntry, 1) == kNoCodeNumber;
  if (nFlags & kEntryInWindow) {
    CStackEntry window = PopSlot(p);
    const bool bDone = p->CallInWindowContext(window.pPointer(), pProcedure, bPrepare, bWithResult, nCallFlags) != 0;
    window.Clear(p);
    return bDone;
  }
  if (layout.bWide) return p->CallProcedureOfStackFrame(nullptr, pProcedure, bPrepare, bWithResult, nCallFlags) != 0;
  return p->CallProcedureOfFrame(nullptr, pProcedure, nCountOnTop(p), bWithResult, nCallFlags) < kCallFailed;
}

void CallThroughTable(CExecContext* p, const SEntryLayout& layout, bool bMarkChecked) noexcept {
  CRunningCode* pCode = p->m_pCodeInstance;
  const uint32_t nIndex = ReadU32(p);
  const uint32_t nCallFlags = p->m_nCodeVersion >= 300 ? ReadU32(p) : 0;
  uint8_t* pEntry = pCallTableEntry(*pCode->m_pBlock, nIndex, layout.nWords * 4);
  if (!pEntry) {
    SetVmError(&p->m_clError, kErrInvalidInstruction);
    p->RaiseFatal();
    return;
  }
  const uint32_t nFlags = nEntryWord(pEntry, 0);
  // An entry by name that holds a procedure is called as a resolved one.
  CCodeEntry* pKept = (nFlags & kEntryByName) ? pCachedProcedure(pEntry + 4 * layout.nCacheWord) : nullptr;
  const bool bByName = (nFlags & kEntryByName) && !pKept;
  if (!bFrameOnStack(p, nFlags, bByName)) {
    SetVmError(&p->m_clError, kErrInvalidInstruction);
    p->RaiseFatal();
    return;
  }
  bool bDone = false;
  if (bByName) {
    const char16_t* pszName = nullptr;
    if (!bEntryText(*pCode->m_pBlock, pEntry, layout.nNameWord, &pszName)) {
      SetVmError(&p->m_clError, kErrInvalidInstruction);
      p->RaiseFatal();
      return;
    }
    const bool bWithResult = (nFlags & kEntryWithResult) != 0;
    const bool bNewForm = layout.nWords != kEntry5.nWords;
    if (!(nFlags & kEntryOnObject))
      bDone = bCallByName(p, pszName, bWithResult, nCallFlags, bNewForm);
    else
      bDone = bCallOnObject(p, pszName ? pszName : u"", bWithResult, nCallFlags, !bNewForm);
  } else {
    CCodeEntry* pProcedure = pKept ? pKept : pResolveEntry(p, pEntry, layout, pTableAddressesOf(*pCode->m_pBlock));
    if (!pProcedure && (nFlags & kEntryOptional) && layout.nWords != kEntry5.nWords) return;
    if (!pProcedure) SetNotResolved(p, pEntry, layout);
    bDone = pProcedure && bCallResolved(p, pProcedure, pEntry, layout, nCallFlags);
  }
  if (bMarkChecked) ResumeIfMarked(p, pCode);
  if (!bDone) p->RaiseFatal();
}

}  // namespace

void OpCallTable5(CExecContext* p) noexcept { CallThroughTable(p, kEntry5, false); }
void OpCallTable6(CExecContext* p) noexcept { CallThroughTable(p, kEntry6, true); }
void OpCallTable10(CExecContext* p) noexcept { CallThroughTable(p, kEntry10, true); }

// The internal procedure of the number of the running code block.
void OpCallInternalProc(CExecContext* p) noexcept {
  CRunningCode* pCode = p->m_pCodeInstance;
  const uint8_t nIndex = ReadU8(p);
  const uint32_t nCallFlags = ReadU32(p);
  if (!bFrameOnStack(p, 0, false)) {
    SetVmError(&p->m_clError, kErrInvalidInstruction);
    p->RaiseFatal();
    return;
  }
  const bool bDone = p->CallInternalProcedure(nIndex, nCountOnTop(p), nCallFlags) != 0;
  ResumeIfMarked(p, pCode);
  if (!bDone) p->RaiseFatal();
}
