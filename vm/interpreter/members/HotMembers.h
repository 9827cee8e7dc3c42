#pragma once
// A local's instance made current and, at once, a plain number member of
// it read or written: the pair the dispatch loop runs inline, written as
// the hot paths are (over an instruction pointer past the opcode and a
// stack top held by the caller). The local keeps the instance alive for
// the pair: nothing runs between the two instructions. Each answers true
// when it did both instructions, leaving the current object empty as the
// member instruction would, and false, having changed nothing, when the
// handlers must run.
#include <cstdint>
#include <cstring>

#include "vm/interpreter/calls/MethodSites.h"
#include "vm/interpreter/loop/CodeBounds.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/loop/HotPaths.h"
#include "vm/interpreter/loop/InlineValueTypes.h"
#include "vm/interpreter/loop/OpcodeLabels.h"
#include "vm/interpreter/loop/Instructions.h"
#include "vm/interpreter/members/MemberBindingCache.h"
#include "vm/interpreter/members/MembersInPlace.h"
#include "vm/interpreter/procedures/ProcedureCalls.h"
#include "vm/interpreter/loop/RunningCode.h"
#include "vm/types/classes/ClassDescription.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/classes/MemberTable.h"
#include "vm/variables/model/PlainNamedInstance.h"

namespace hot {

// The access-mode byte that assigns the member from the top slot.
constexpr uint8_t kAssignByte = '%';
// Bytes of the alternative forms after the offsets: the member type and 4
// unread bytes; of the 64-bit by-name forms after the opcode: the name's
// address and 4 unread bytes.
constexpr uint32_t kAlternativeTail = 6 + 4;
constexpr uint32_t kNameOperandBytes = 8;

// Bytes of a member of a plain number type of 4 or 8 bytes, copied as
// they stand both ways (not the truth value, whose reading normalises it);
// 0 for any other member type.
inline uint32_t nCopiedMemberBytes(uint16_t nCode, uint32_t nParameters) noexcept {
  const uint32_t nBytes = nParameters == 0 && nCode != 1 ? nPlainBytes(nCode) : 0;
  return nBytes == 4 || nBytes == 8 ? nBytes : 0;
}

// Pushes the member's value as a local's plain value is pushed, or assigns it from a
// value of its own code on top, which is popped; false when the top is no
// such value.
template <bool bWrite>
[[gnu::always_inline]] inline bool bAccessMember(uint8_t* pMember, uint16_t nCode, uint32_t nBytes,
                                                 const CStackEntry* pBase, CStackEntry*& pTop) noexcept {
  if constexpr (bWrite) {
    if (pTop == pBase || pTop[-1].nCode() != nCode || pTop[-1].m_nOwns) return false;
    CopyPlain(pMember, pTop[-1].m_abValue, nBytes);
    --pTop;
  } else {
    CStackEntry& slot = *pTop++;
    CopyPlain(slot.m_abValue, pMember, nBytes);
    SetPlain(slot, nCode);
  }
  return true;
}

// The alternative member form at pForm (its opcode byte: u8 n, n offsets,
// the member type, 4 unread bytes) on the usable instance; nMode() gives
// the running code's character mode, asked only when two offsets are
// given (the second is taken in mode 1). pIp moves past the form.
template <bool bWrite, class ModeFn>
[[gnu::always_inline]] inline bool bAlternativeMember(CInstance* pInstance, const uint8_t* pForm,
                                                      const CStackEntry* pBase, const uint8_t*& pIp,
                                                      CStackEntry*& pTop, ModeFn nMode) noexcept {
  const uint8_t n = pForm[1];
  const uint8_t* pOffsets = pForm + 2;
  const uint8_t* pType = pOffsets + 4 * size_t(n);
  const uint16_t nCode = Peek<uint16_t>(pType);
  const uint32_t nBytes = nCopiedMemberBytes(nCode, Peek<uint32_t>(pType + 2));
  if (!nBytes) return false;
  const uint32_t nOffset = n == 0 ? 0 : Peek<uint32_t>(pOffsets + (n > 1 && nMode() == 1 ? 4 : 0));
  CClassDescription* pClass = pInstance->pDescription();
  const uint32_t nPart = pClass ? pClass->MemberTable().nDataOffsetWithDisplacement() : 0;
  if (!bAccessMember<bWrite>(pInstance->pDataBase() + nPart + nOffset, nCode, nBytes, pBase, pTop)) return false;
  pIp = pType + kAlternativeTail;
  return true;
}

// A by-name site's binding on a class, as the per-thread cache gave it,
// kept by the dispatch loop until a handler runs. Until then the running
// code's bytes and the texts they name are unchanged (only a handler frees
// or replaces code), so the form's place, the class and its layout serial
// identify the binding without the form's operands: a kept form was found
// to be the by-name form of its slot, with a name that is a text of the
// code (and, for an assigning form, its access-mode byte '%').
struct SSiteMemo {
  const uint8_t* pForm = nullptr;
  const CClassDescription* pClass = nullptr;
  uint32_t nSerial = 0;
  SKeptBinding binding{};
};

// Fills memo for the 64-bit by-name form at pForm (its opcode byte) on the
// class; false when the form's name is null or no text of the code (left to
// the handler, which refuses it), an assigning form lacks its access-mode
// byte, or the class keeps no binding for the name.
template <bool bAssign>
inline bool bMemoriseSite(const CRunningCode& code, const CClassDescription* pClass, const uint8_t* pForm,
                          SSiteMemo& memo) noexcept {
  const auto* pszName = reinterpret_cast<const char16_t*>(uintptr_t(Peek<uint32_t>(pForm + 1)));
  if (!pszName || !pClass || (bAssign && nOpcodeOf(pForm + 1 + kNameOperandBytes) != kAssignByte)) return false;
  if (nCodeTextBytes(*code.m_pBlock, uintptr_t(pszName), true) == kNotACodeText) return false;
  const SKeptBinding* pKept = pKeptBinding(pszName, *pClass, nullptr);
  if (!pKept) return false;
  memo = SSiteMemo{pForm, pClass, pClass->nLayoutSerial(), *pKept};
  return true;
}

// The 64-bit by-name form at pForm (its opcode byte) in the running code
// on the usable instance, whose binding for that name is kept; an
// assigning form only with its access-mode byte '%', which is passed too.
// The binding found is kept in memo, which is asked first.
template <bool bAssign>
[[gnu::always_inline]] inline bool bKeptNamedMember(const CRunningCode& code, CInstance* pInstance,
                                                    const uint8_t* pForm, const CStackEntry* pBase,
                                                    const uint8_t*& pIp, CStackEntry*& pTop,
                                                    SSiteMemo& memo) noexcept {
  const CClassDescription* pClass = pInstance->pDescription();
  if (memo.pForm != pForm || memo.pClass != pClass || memo.nSerial != pClass->nLayoutSerial()) [[unlikely]] {
    if (!bMemoriseSite<bAssign>(code, pClass, pForm, memo)) return false;
  }
  const SKeptBinding& kept = memo.binding;
  if (!bAccessMember<bAssign>(pInstance->pDataBase() + kept.nOffset, kept.nCode, kept.nBytes, pBase, pTop))
    return false;
  pIp = pForm + 1 + kNameOperandBytes + (bAssign ? 1 : 0);
  return true;
}

// A local whose instance a pair found plainly usable, kept by the dispatch
// loop for the next pair on that local. What the test reads of this run (the
// code's locals and their classes, the variable's property and type, what is
// current, the debugger) is changed only by the handlers, never by the
// loop's own forms, so the loop forgets it once any handler has run. Its own
// forms do write into locals' storage (damaged code may step a counter in an
// object local's): the instance the storage holds is read again at each use.
// The instance may be shared: another thread may destroy it meanwhile, so
// whether it is still plainly usable is asked again too.
struct SCheckedLocal {
  uint32_t nLocal = 0;  // the local's index + 1; 0: none kept
  const CVariable* pVariable = nullptr;
  CInstance* pInstance = nullptr;
  // The last method call in place on it whose name operand was found a
  // text of the code and the name its method site keeps: null when the
  // local is found anew, so forgotten with it.
  SKnownMethodSite method{};
};

// What the dispatch loop keeps between pairs: all of it is forgotten once
// any handler has run.
struct SPairMemory {
  SCheckedLocal local;
  SSiteMemo sites[2];  // the last site read by name, the last assigned
  void Forget() noexcept {
    local.nLocal = 0;
    sites[0].pForm = sites[1].pForm = nullptr;
  }
};

// The plain usable class instance of local i with nothing held current,
// outside the debugger, kept in checked when it is found so; null
// otherwise. bKept tells whether checked held it already.
[[gnu::always_inline]] inline CInstance* pPairInstance(const CExecContext* p, const CRunningCode& code, uint16_t i,
                                                       SCheckedLocal& checked, bool& bKept) noexcept {
  bKept = checked.nLocal == i + 1u && LoadStorage<CInstance*>(checked.pVariable->m_pStorage) == checked.pInstance &&
          checked.pInstance->bPlainlyUsable();
  if (bKept) return checked.pInstance;
  if (p->m_CurrentObject.pObject || code.m_bDebugging) return nullptr;
  const CVariable* pLocal = code.pLocalOrNull(i);
  CInstance* pInstance = pLocal && code.bReadsThroughValue(i) ? pPlainNamedInstanceOf(*pLocal) : nullptr;
  if (!pInstance || !pInstance->bPlainlyUsable()) return nullptr;
  checked = SCheckedLocal{i + 1u, pLocal, pInstance};
  return pInstance;
}
[[gnu::always_inline]] inline CInstance* pPairInstance(const CExecContext* p, const CRunningCode& code, uint16_t i,
                                                       SCheckedLocal& checked) noexcept {
  bool bKept;
  return pPairInstance(p, code, i, checked, bKept);
}

// The member form at pForm (its opcode byte) found by its handler: an
// alternative form, or a 64-bit by-name form whose site is then kept.
[[gnu::always_inline]] inline bool bFirstMember(CExecContext* p, const CRunningCode& code, CInstance* pInstance,
                                                const uint8_t* pForm, const uint8_t*& pIp, CStackEntry*& pTop,
                                                SPairMemory& memory) noexcept {
  const auto nMode = [p] { return nRunningCharacterMode(p); };
  const OpcodeFn pfnNext = p->m_pOpcodeTable[nOpcodeOf(pForm)].pfnHandler;
  const CStackEntry* pBase = p->m_pStackBase;
  if (pfnNext == OpGetMemberAlt) return bAlternativeMember<false>(pInstance, pForm, pBase, pIp, pTop, nMode);
  if (pfnNext == OpSetMemberAlt) return bAlternativeMember<true>(pInstance, pForm, pBase, pIp, pTop, nMode);
  if (pfnNext == OpPushMemberByName64)
    return bKeptNamedMember<false>(code, pInstance, pForm, pBase, pIp, pTop, memory.sites[0]);
  if (pfnNext == OpMemberByName64)
    return bKeptNamedMember<true>(code, pInstance, pForm, pBase, pIp, pTop, memory.sites[1]);
  return false;
}

// What the pair at OP_LOCAL_TO_CURRENT_OBJECT did.
enum class ELocalPair {
  kNotRun,   // nothing: the handlers run the instructions
  kMember,   // the member instruction after it (a read pushed, a write popped)
  kRanFlat,  // the method call, on the flat road with no queued call after it: no handler ran
  kRan,      // the method call, on another road
};

// OP_LOCAL_TO_CURRENT_OBJECT followed by the pushes of a method call's
// arguments, on the local's instance that pPairInstance found (bKept: as
// it kept it): the call runs at once as the handler would run it
// (bMethodCallInPlace), with the position and the top stored for it;
// kNotRun, with nothing run, when it does not (MethodCallsInPlace.cpp,
// where the call in place is inline in it). After kRanFlat the memory
// still holds. Hidden: the loop calls it directly, not through the table
// of exported functions.
[[gnu::visibility("hidden")]] ELocalPair nLocalMethodCall(CExecContext* p, CRunningCode& code, const uint8_t* pIp,
                                                          CStackEntry* pTop, SPairMemory& memory,
                                                          CInstance* pInstance, bool bKept) noexcept;

// OP_LOCAL_TO_CURRENT_OBJECT, on a plain usable class instance of the
// local with nothing held current before (a held object's release is the
// handler's), followed by an alternative member form or a 64-bit by-name
// form, or by the pushes of a method call's arguments (no member form
// starts with one). Under the debugger every instruction runs on its own.
// What was found is kept in memory (a pair declined goes to the handlers,
// after which the loop forgets it).
[[gnu::always_inline]] inline ELocalPair nLocalPair(CExecContext* p, CRunningCode& code, const uint8_t*& pIp,
                                                    CStackEntry*& pTop, SPairMemory& memory) noexcept {
  const uint8_t* pForm = pIp + 2;
  bool bKept;
  CInstance* pInstance = pPairInstance(p, code, Peek<uint16_t>(pIp), memory.local, bKept);
  if (!pInstance) return ELocalPair::kNotRun;
  bool bDone;
  // After a pair on the same local, a site a pair has reached is known by
  // its place (a local met anew goes the long way).
  if (bKept && memory.sites[0].pForm == pForm)
    bDone = bKeptNamedMember<false>(code, pInstance, pForm, p->m_pStackBase, pIp, pTop, memory.sites[0]);
  else if (bKept && memory.sites[1].pForm == pForm)
    bDone = bKeptNamedMember<true>(code, pInstance, pForm, p->m_pStackBase, pIp, pTop, memory.sites[1]);
  else if (bArgumentPushOpcode(nOpcodeOf(pForm)))
    return nLocalMethodCall(p, code, pIp, pTop, memory, pInstance, bKept);
  else
    bDone = bFirstMember(p, code, pInstance, pForm, pIp, pTop, memory);
  // A kept local means the last pair emptied the current object, and no
  // handler has run since to fill it.
  if (bDone && !bKept) p->m_CurrentObject = SObjectHolder{};
  return bDone ? ELocalPair::kMember : ELocalPair::kNotRun;
}

}  // namespace hot
