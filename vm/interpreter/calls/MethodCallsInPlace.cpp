// The method call in place: the pushes of a method call's arguments and
// the late-bound call by name after them, run at once on the instance a
// local of the running code holds, the method its call site keeps run
// without a call of its own between the call instruction and the roads.
#include "vm/interpreter/members/MembersInPlace.h"

#include <cstddef>
#include <cstdint>

#include "vm/interpreter/calls/FastestRoad.h"
#include "vm/interpreter/calls/LateBoundCalls.h"
#include "vm/interpreter/calls/MethodSites.h"
#include "vm/interpreter/loop/HotPaths.h"
#include "vm/interpreter/members/HotMembers.h"
#include "vm/interpreter/loop/Instructions.h"
#include "vm/interpreter/loop/RunningCode.h"
#include "vm/interpreter/native/NativeObjectCalls.h"
#include "vm/interpreter/service/ServiceOperations.h"
#include "vm/interpreter/slots/ObjectHolder.h"
#include "vm/code/codestore/CodeStore.h"
#include "vm/types/classes/ClassDescription.h"
#include "vm/types/classes/Instance.h"
#include "vm/variables/model/CurrentObject.h"
#include "vm/variables/signals/VmTypeClasses.h"

namespace {

// A late-bound call's form: its handler, and the bytes after the address
// of its name before its selector.
struct SMethodCallForm {
  OpcodeFn pfnHandler;
  uint32_t nSkipped;
};

// The most argument pushes a call in place is looked for across.
constexpr uint32_t kMostPushesInPlace = 8;

// Runs the pushes at pIp, in the slots above the top, up to a by-name
// call, whose form it answers with the top and pIp past the call's
// opcode; null, the top and pIp as they were, for any other form, or when
// the stack lacks room for the most pushes with one free slot above them,
// as the loop's pushes keep. The opcode after each push is read in the
// code or in the guard after it, whose end instruction ends the search
// (AcceptedCode.h).
[[gnu::always_inline]] inline const SMethodCallForm* pPushedUpToCall(CExecContext* p, const uint8_t*& pIp) noexcept {
  static const SMethodCallForm kForms[] = {
      {OpCallMethodByName, 0},
      {OpCallMethodByName64, 4},
      {OpCallMethodByName41, 28},
  };
  const CRunningCode& code = *p->m_pCodeInstance;
  CStackEntry* pTop = p->m_pStackTop;
  if (p->m_pStackEnd - pTop <= ptrdiff_t(kMostPushesInPlace) + 1) return nullptr;
  const uint8_t* pAt = pIp;
  for (uint32_t n = 0; n <= kMostPushesInPlace; ++n) {
    // The pushes by their opcodes, as the execution loop runs them inline.
    const uint8_t nOpcode = nOpcodeAt(pAt++);
    switch (nOpcode) {
      case inline_opcodes::kPushEmpty: hot::PushEmpty(pTop); continue;
      case inline_opcodes::kPushInt32: hot::bPushInt32(pAt, pTop); continue;
      case inline_opcodes::kPushLocalInt32:
        if (!hot::bPushLocalFixed(code, pAt, pTop, 4, 8)) return nullptr;
        continue;
      default: break;
    }
    const OpcodeFn pfn = p->m_pOpcodeTable[nOpcode].pfnHandler;
    for (const SMethodCallForm& form : kForms) {
      if (form.pfnHandler != pfn) continue;
      p->m_pStackTop = pTop;
      pIp = pAt;
      return &form;
    }
    return nullptr;
  }
  return nullptr;
}

// Puts the top and the position back as a call in place found them: the
// instructions then run one by one.
hot::ELocalPair nDeclineInPlace(CExecContext* p, CStackEntry* pTop, const uint8_t* pStart) noexcept {
  p->m_pStackTop = pTop;
  p->m_pCodeInstance->m_pIp = pStart;
  return hot::ELocalPair::kNotRun;
}

// The method the call site of the name operand keeps for the instance's
// class (MethodSites.h); null when none is kept. The machine's own types
// have no compiled methods. An operand found a text of the code is kept in
// *pKnown when it is given, with its site; the operand kept there is not
// read again.
[[gnu::always_inline]] inline const SFoundMethod* pKeptMethodOn(CExecContext* p, const CInstance* pInstance,
                                                               const char16_t* pszOperand,
                                                               SKnownMethodSite* pKnown) noexcept {
  const CClassDescription* pClass = pInstance->pDescription();
  if (!pClass || bIsVmTypeIndex(pClass->m_nTypeIndex)) return nullptr;
  if (pKnown && pKnown->pszName == pszOperand) return pKeptMethodAtKnownSite(*pKnown, *pClass, pStoreOf(p));
  const SFoundMethod* pKept = pKeptMethodAtOperand(*p->m_pCodeInstance->m_pBlock, pszOperand, *pClass, pStoreOf(p));
  if (pKept && pKnown) *pKnown = SKnownMethodSite{pszOperand, &MethodSiteOf(pszOperand)};
  return pKept;
}

// Runs the method found for the local's instance as bCallLocalInstanceMethod
// does: the holder the instance made current has, seen through the part
// that declares the method, is made and counted only for the roads after
// the flat one. bFlat tells whether the flat road ran it.
[[gnu::always_inline]] inline bool bRunFoundOnLocalInstance(CExecContext* p, CInstance* pInstance,
                                                             const SFoundMethod found, uint32_t nCallFlags,
                                                             bool& bFlat) noexcept {
  SObjectHolder part{};
  bool bCounted = false;
  const auto count = [&]() noexcept {
    CountedInstanceToObjectHolder(pInstance, found.pPart, &part);
    pInstance->AddRef();
    bCounted = true;
  };
  const bool bWithResult = (nCallFlags & kCallWithResultBit) != 0;
  const bool bDone = bCallOnFastestRoad(
      p, found.pCode, &part, false, nCallFlags,
      [&] { return p->CallProcedureFromStack(&part, found.pCode, false, bWithResult, nCallFlags) != 0; }, count);
  if (bCounted) CInstance::Release(pInstance, 0, nullptr, p);
  bFlat = !bCounted;
  return bDone;
}

// bMethodCallInPlace's work, inline in it and in the dispatch loop's pair,
// which gives the operand it knows with its site (pKeptMethodOn).
[[gnu::always_inline]] inline hot::ELocalPair nCallInPlace(CExecContext* p, CInstance* pInstance,
                                                             SKnownMethodSite* pKnown) noexcept {
  using hot::ELocalPair;
  if (bNativeClassInstance(pInstance)) return ELocalPair::kNotRun;
  CStackEntry* const pTop = p->m_pStackTop;
  const uint8_t*& pIp = p->m_pCodeInstance->m_pIp;
  const uint8_t* const pStart = pIp;
  const uint8_t* pCall = pStart;
  const SMethodCallForm* pForm = pPushedUpToCall(p, pCall);
  if (!pForm) return ELocalPair::kNotRun;
  // The call forms take no fixed number of slots that the loop would
  // check before their handlers: the count on top gives theirs.
  if (!hot::bRunFlag(p)) return nDeclineInPlace(p, pTop, pStart);
  // The name's address, the form's own bytes, the selector, the flags
  // (fixed operands: they lie inside the code or its guard).
  const uint32_t nName = hot::Peek<uint32_t>(pCall);
  const uint8_t* const pFlags = pCall + 4 + pForm->nSkipped + 4;
  const uint32_t nCallFlags = hot::Peek<uint32_t>(pFlags);
  pIp = pFlags + 4;
  const auto* pszOperand = reinterpret_cast<const char16_t*>(uintptr_t(nName));
  // A copy of the method the site keeps: the calls the method makes may
  // keep other methods in its place.
  const SFoundMethod* pKept = pKeptMethodOn(p, pInstance, pszOperand, pKnown);
  bool bDone = false;
  ELocalPair nRan = ELocalPair::kRan;
  if (pKept) {
    // A flat run runs the calls queued after it only when there are any:
    // it queues none itself.
    const bool bNoneQueued = p->m_aDeferredCalls[0].empty();
    bool bFlat = false;
    bDone = bRunFoundOnLocalInstance(p, pInstance, *pKept, nCallFlags, bFlat);
    if (bFlat && bNoneQueued) nRan = ELocalPair::kRanFlat;
  } else {
    const char16_t* pszName = pCodeText(p, nName);
    if (!pszName) return nDeclineInPlace(p, pTop, pStart);
    bDone = bCallLocalInstanceMethod(p, pInstance, pszName, nCallFlags);
  }
  if (!bDone) p->RaiseFatal();
  return bDone ? nRan : ELocalPair::kRan;
}

}  // namespace

bool bMethodCallInPlace(CExecContext* p, CInstance* pInstance) noexcept {
  return nCallInPlace(p, pInstance, nullptr) != hot::ELocalPair::kNotRun;
}

hot::ELocalPair hot::nLocalMethodCall(CExecContext* p, CRunningCode& code, const uint8_t* pIp, CStackEntry* pTop,
                                      SPairMemory& memory, CInstance* pInstance, bool bKept) noexcept {
  code.m_pIp = pIp + 2;
  p->m_pStackTop = pTop;
  // A kept local's last pair emptied the current object already.
  if (!bKept) p->m_CurrentObject = SObjectHolder{};
  return nCallInPlace(p, pInstance, &memory.local.method);
}
