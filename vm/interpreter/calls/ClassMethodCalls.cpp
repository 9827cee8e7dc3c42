// Calls of a method of the current object's class by the byte code. The
// unresolved forms name the class by its name and the procedure by three
// numbers; the first successful resolution rewrites the instruction, under
// the code lock, into a resolved form that carries the procedure and the
// class (the short form 227 with 32-bit fields, the long form 79 with
// 64-bit ones), followed by the count of the bytes left of the unresolved
// form. Once a code entry is destroyed the rewritten forms are put back and
// resolve again.
#include <atomic>
#include <cstring>
#include <mutex>
#include <string>

#include "vm/interpreter/calls/CallEntries.h"
#include "vm/interpreter/loop/InlineValueTypes.h"
#include "vm/interpreter/instances/InstancesByName.h"
#include "vm/interpreter/loop/InstructionSupport.h"
#include "vm/interpreter/loop/Instructions.h"
#include "vm/interpreter/procedures/KeptCodeAddresses.h"
#include "vm/interpreter/slots/ObjectHolder.h"
#include "vm/interpreter/procedures/ProcedureCalls.h"
#include "vm/interpreter/service/ServiceClassOperations.h"
#include "vm/interpreter/service/ServiceClassesByName.h"
#include "vm/interpreter/service/ServiceOperations.h"
#include "vm/code/codestore/CodeLocks.h"
#include "vm/types/classes/ClassDescription.h"
#include "vm/types/classes/MemberTable.h"
#include "vm/types/values/OperatorErrors.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

constexpr uint8_t kOpCallClassProc = 227;
constexpr uint8_t kOpCallClassProc64 = 79;
constexpr uint32_t kShortPrefix = 21;  // opcode and five 32-bit fields
constexpr uint32_t kLongPrefix = 29;   // opcode, two 64-bit and three 32-bit fields
constexpr uint32_t kNoCodeNumber = ~0u;

// Where the unresolved forms differ: the bytes around the class name, the
// list of alternative values (one per character mode) in place of the
// single value, and how the procedure is found and called.
struct SUnresolvedLayout {
  uint8_t nOpcode;
  uint8_t nSkipBeforeName;
  uint8_t nSkipAfterName;
  bool bAlternatives;
  uint8_t nSkipAfterValue;
  uint8_t nResolvedOpcode;
  bool bByCodeNumber;  // found by nCodeByNumber, called from the stack
};

constexpr SUnresolvedLayout k25 = {226, 0, 0, false, 0, kOpCallClassProc, false};
constexpr SUnresolvedLayout k29 = {251, 0, 4, false, 0, kOpCallClassProc, false};
constexpr SUnresolvedLayout k41 = {78, 0, 8, false, 8, kOpCallClassProc64, false};
constexpr SUnresolvedLayout kAlt = {91, 0, 4, true, 0, kOpCallClassProc64, true};
constexpr SUnresolvedLayout kAlt2 = {102, 8, 4, true, 0, kOpCallClassProc64, true};

struct SClassCall {
  uint32_t anNumbers[3] = {};
  const char16_t* pszClass = nullptr;
  uint32_t nCopiedValue = 0;
  uint32_t nCallFlags = 0;
};

SClassCall ReadUnresolved(CExecContext* p, const SUnresolvedLayout& layout) noexcept {
  SClassCall call;
  for (uint32_t& n : call.anNumbers) n = ReadU32(p);
  SkipOperand(p, layout.nSkipBeforeName);
  call.pszClass = reinterpret_cast<const char16_t*>(uintptr_t(ReadU32(p)));
  SkipOperand(p, layout.nSkipAfterName);
  if (layout.bAlternatives) {
    // The first value serves code of every character mode but 1, which
    // takes the second.
    const uint8_t nValues = ReadU8(p);
    call.nCopiedValue = nTakeTableEntry(p, nValues, nRunningCharacterMode(p) == 1 ? 1 : 0);
  } else {
    call.nCopiedValue = ReadU32(p);
  }
  SkipOperand(p, layout.nSkipAfterValue);
  call.nCallFlags = ReadU32(p);
  return call;
}

// The object's view narrowed to the part of its class tree that is the
// class (or a class of the same identity); kept when the tree has none.
void NarrowView(SObjectHolder& object, const CClassDescription* pClass) noexcept {
  CMemberTable* pView = pHeldClassView(object);
  if (CMemberTable* pPart = pView ? pView->pFindNode(pClass) : nullptr) object.pClassView = pPart;
}

// Writes the resolved form over the instruction: the fields first, the
// opcode last, so that a thread that sees the new opcode finds them.
void WriteResolved(const uint8_t* pInstruction, uint8_t nOpcode, const CCodeEntry* pProcedure,
                   const CClassDescription* pClass, const SClassCall& call, uint32_t nLength) noexcept {
  const bool bLong = nOpcode == kOpCallClassProc64;
  const uint32_t nPrefix = bLong ? kLongPrefix : kShortPrefix;
  uint8_t* pAt = const_cast<uint8_t*>(pInstruction) + 1;
  const auto put = [&pAt, bLong](uintptr_t nAddress) {
    // 64-bit fields hold the address sign-extended.
    const int64_t nWide = int64_t(int32_t(uint32_t(nAddress)));
    const uint32_t nNarrow = uint32_t(nAddress);
    bLong ? std::memcpy(pAt, &nWide, 8) : std::memcpy(pAt, &nNarrow, 4);
    pAt += bLong ? 8 : 4;
  };
  put(reinterpret_cast<uintptr_t>(pProcedure));
  put(reinterpret_cast<uintptr_t>(pClass));
  const uint32_t anTail[3] = {call.nCopiedValue, call.nCallFlags, nLength - nPrefix};
  std::memcpy(pAt, anTail, sizeof anTail);
  std::atomic_ref<uint8_t>(*const_cast<uint8_t*>(pInstruction)).store(nOpcode, std::memory_order_release);
}

// Runs the instruction again as it now stands (rewritten by another
// thread, or put back since).
void RunAgain(CExecContext* p, const uint8_t* pInstruction) noexcept {
  p->m_pCodeInstance->m_pIp = pInstruction + 1;
  p->m_pOpcodeTable[nOpcodeOf(pInstruction)].pfnHandler(p);
}

// Calls the procedure on the object with the count on top; 1 success.
bool bCallOnObject(CExecContext* p, SObjectHolder& object, CCodeEntry* pProcedure, bool bFromStack,
                   bool bPrepare, uint32_t nCallFlags) noexcept {
  const bool bWithResult = (nCallFlags & kCallWithResultBit) != 0;
  if (bFromStack) return p->CallProcedureFromStack(&object, pProcedure, bPrepare, bWithResult, nCallFlags) != 0;
  return p->CallProcedure(&object, pProcedure, nCountOnTop(p), bWithResult, nCallFlags) < kCallFailed;
}

CCodeEntry* pFindProcedure(CExecContext* p, const SUnresolvedLayout& layout, const SClassCall& call) noexcept {
  const uint32_t* n = call.anNumbers;
  if (!layout.bByCodeNumber) return p->pCodeInfoByNumber(n[0], n[1], n[2], nullptr, &p->m_clError);
  CCodeEntry* pFound = nullptr;
  p->nCodeByNumber(n[0], n[1], n[2], &pFound);
  return pFound;
}

void CallUnresolved(CExecContext* p, const SUnresolvedLayout& layout) noexcept {
  const uint8_t* pInstruction = p->m_pCodeInstance->m_pIp - 1;
  CKeptAddresses* pKept = pCodeAddressesOf(*p->m_pCodeInstance->m_pBlock);
  SClassCall call;
  bool bRead = false;
  {
    // Another thread may be rewriting these bytes: they are read under
    // the lock, or run in the form it left.
    const std::lock_guard<std::recursive_mutex> lock(CodeLock());
    if (pKept) pKept->ForgetIfStale();
    bRead = nOpcodeOf(pInstruction) == layout.nOpcode;
    if (bRead) call = ReadUnresolved(p, layout);
  }
  if (!bRead) {
    RunAgain(p, pInstruction);
    return;
  }
  // A class name that is no text of the code is refused before any lookup.
  if (!pCodeTextOrRaise(p, uint32_t(uintptr_t(call.pszClass)))) return;
  const uint32_t nLength = uint32_t(p->m_pCodeInstance->m_pIp - pInstruction);
  SObjectHolder object = TakeObjectHolder(p->m_CurrentObject);
  CClassDescription* pClass = pClassByName(p, call.pszClass, &p->m_clError);
  if (!pClass) {
    ReleaseObjectHolder(object, p);
    p->RaiseError(&p->m_clError);
    return;
  }
  NarrowView(object, pClass);
  CCodeEntry* pProcedure = pFindProcedure(p, layout, call);
  if (!pProcedure) {
    ReleaseObjectHolder(object, p);
    SetVmError(&p->m_clError, layout.bByCodeNumber ? uint32_t(kErrCallProcedureNotFound) : uint32_t(kErrEntryNotResolved));
    p->RaiseFatal();
    return;
  }
  const uint32_t nPrefix = layout.nResolvedOpcode == kOpCallClassProc64 ? kLongPrefix : kShortPrefix;
  if (nLength >= nPrefix) {
    const std::lock_guard<std::recursive_mutex> lock(CodeLock());
    if (nOpcodeOf(pInstruction) == layout.nOpcode &&
        (!pKept || pKept->bKeepRewrite(const_cast<uint8_t*>(pInstruction), nPrefix - 1)))
      WriteResolved(pInstruction, layout.nResolvedOpcode, pProcedure, pClass, call, nLength);
  }
  const bool bDone = bCallOnObject(p, object, pProcedure, layout.bByCodeNumber,
                                   call.anNumbers[2] == kNoCodeNumber, call.nCallFlags);
  ReleaseObjectHolder(object, p);
  if (!bDone) p->RaiseError(&p->m_clError);
}

// The resolved forms. The procedure may be gone since the rewrite: the
// instruction is then put back and resolves again.
void CallResolved(CExecContext* p, bool bLong) noexcept {
  const uint8_t* pInstruction = p->m_pCodeInstance->m_pIp - 1;
  CKeptAddresses* pKept = pCodeAddressesOf(*p->m_pCodeInstance->m_pBlock);
  if (pKept && !pKept->bCurrent()) {
    const std::lock_guard<std::recursive_mutex> lock(CodeLock());
    pKept->ForgetIfStale();
  }
  if (nOpcodeOf(pInstruction) != (bLong ? kOpCallClassProc64 : kOpCallClassProc)) {
    RunAgain(p, pInstruction);
    return;
  }
  const auto address = [p, bLong] {
    const uint32_t nAddress = ReadU32(p);
    if (bLong) SkipOperand(p, 4);
    return uintptr_t(nAddress);
  };
  auto* pProcedure = reinterpret_cast<CCodeEntry*>(address());
  auto* pClass = reinterpret_cast<const CClassDescription*>(address());
  SkipOperand(p, 4);  // the copied value
  const uint32_t nCallFlags = ReadU32(p);
  SkipOperand(p, ReadU32(p));
  SObjectHolder object = TakeObjectHolder(p->m_CurrentObject);
  NarrowView(object, pClass);
  const bool bDone =
      bCallOnObject(p, object, pProcedure, bLong, (nCallFlags & kCallPrepareBit) != 0, nCallFlags);
  ReleaseObjectHolder(object, p);
  if (bDone) return;
  if (bLong)
    p->RaiseError(&p->m_clError);
  else
    p->RaiseFatal();
}

}  // namespace

void OpCallClassProcUnresolved(CExecContext* p) noexcept { CallUnresolved(p, k25); }
void OpCallClassProcUnresolved29(CExecContext* p) noexcept { CallUnresolved(p, k29); }
void OpCallClassProcUnresolved41(CExecContext* p) noexcept { CallUnresolved(p, k41); }
void OpCallClassProcUnresolvedAlt(CExecContext* p) noexcept { CallUnresolved(p, kAlt); }
void OpCallClassProcUnresolvedAlt2(CExecContext* p) noexcept { CallUnresolved(p, kAlt2); }
void OpCallClassProc(CExecContext* p) noexcept { CallResolved(p, false); }
void OpCallClassProc64(CExecContext* p) noexcept { CallResolved(p, true); }
