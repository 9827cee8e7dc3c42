#include "vm/Source/NativeObjectCalls.h"

#include <array>

#include "common/errors/CXError.h"
#include "vm/Source/ElementCallErrors.h"
#include "vm/Source/ElementCallRecords.h"
#include "vm/Source/ActionHandlers.h"
#include "vm/Source/ActionRequest.h"
#include "vm/Source/ClassIdentities.h"
#include "vm/Source/ExecContext.h"
#include "vm/Source/InstructionSupport.h"
#include "vm/Source/InterpreterErrors.h"
#include "vm/Source/ProjectLink.h"
#include "vm/types/classes/ClassDescription.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/instances/ComponentClass.h"
#include "vm/variables/model/ComponentElementTable.h"
#include "vm/variables/model/VariableErrors.h"

namespace {

// Errors of calls into native objects.
enum : uint32_t {
  kErrNoCallOperator = 1056,  // the class cannot be called as a function
};

// The status record the status handling takes when no element was called.
const SElementRecord kNoElement{};

}  // namespace

bool bArgumentCountFits(const SOverloadEntry& syntax, int32_t n) noexcept {
  const int32_t nDeclared = int32_t(nSyntaxParameterCount(syntax));
  return n == nDeclared || (n > nDeclared && (syntax.flags & kSyntaxOpenList));
}

INativeClassCalls* pNativeCallsOfClass(const CClassDescription* pClass) noexcept {
  return pClass ? dynamic_cast<INativeClassCalls*>(pClass->m_pComponentClass) : nullptr;
}

INativeClassCalls* pNativeCallsOf(const CInstance* pInstance) noexcept {
  return pInstance ? pNativeCallsOfClass(pInstance->pDescription()) : nullptr;
}

uint32_t nClassIdentity(const CClassDescription* pClass) noexcept {
  return uint32_t(pClass->m_nOwnerComponent) << 24 | (uint32_t(pClass->m_nTypeIndex) & 0xffffff);
}

bool bCallAsFunction(CExecContext* p, CInstance* pInstance, uint32_t nClassId, int32_t nArgCount,
                     uint32_t nCallFlags) noexcept {
  if (CInstance::nCheckValid(pInstance, 0, nullptr, &p->m_clError) != kInstanceUsable) return false;
  const CInstanceGuard guard(pInstance);
  CClassDescription* pClass = pInstance->pDescription();
  INativeClassCalls* pCalls = pNativeCallsOf(pInstance);
  void* pObject = pCalls ? pCalls->pNativeObject(pInstance) : nullptr;
  const SOverloadEntry* pOperator = pObject ? pCalls->pCallOperator() : nullptr;
  if (!pOperator || !pOperator->handler || (nClassId && nClassId != nClassIdentity(pClass))) {
    SetVmError(&p->m_clError, kErrNoCallOperator);
    return false;
  }
  // A native function reads every declared argument: a call that gives
  // fewer (or more than a closed list takes) is refused before it is made.
  if (!bArgumentCountFits(*pOperator, nArgCount)) {
    SetVmError(&p->m_clError, kErrNoOverloadFits, pClass->pszName());
    return false;
  }
  const uint32_t nComponent = uint32_t(pClass->m_nOwnerComponent);
  SNativeCallFrame frame{p, nArgCount, p->m_pStackTop - nArgCount - 1, pInstance};
  for (;;) {
    std::array<void*, kArgumentBlockSize> apArguments{};
    if (!p->PrepareElementArguments(p->m_pStackTop - nArgCount, *pOperator, nComponent, apArguments.data(), 0))
      return false;
    if (p->m_nState != kStateEvaluating) p->m_bErrorWarning = false;
    reinterpret_cast<NativeMethodFn>(pOperator->handler)(pObject, apArguments.data(), &frame, &p->m_clError3);
    p->ReleaseCallTemporaries();
    if (p->m_clError3.nLevel == kLevelNone) return true;
    const int nStatus =
        p->HandleElementCallStatus(p->m_clError3, nComponent, kNoElement, 0, nArgCount, nCallFlags);
    p->m_clError3.Reset();
    switch (nStatus) {
      case kCallStatusGoOn:
      case kCallStatusStop:
        return true;
      case kCallStatusRetry:
        continue;
      default:
        return false;
    }
  }
}

bool bCallStaticMethod(CExecContext* p, uint32_t nArgCount) noexcept {
  const uint32_t nClassId = ReadU32(p);
  SkipOperand(p, 4);
  const uint32_t nFlags = ReadU32(p);
  const uint16_t nMethod = ReadU16(p);
  const uint8_t nOverload = ReadU8(p);
  CClassDescription* pClass = pClassByIdentity(nClassId, &p->m_clError);
  if (!pClass) return false;
  INativeClassCalls* pCalls = pNativeCallsOfClass(pClass);
  const SOverloadEntry* pOverload = pCalls ? pCalls->pStaticOverload(nMethod, nOverload) : nullptr;
  if (!pOverload || !pOverload->handler || nArgCount >= p->nStackDepth() ||
      !bArgumentCountFits(*pOverload, int32_t(nArgCount))) {
    SetVmError(&p->m_clError, kErrNoOverloadFits, pClass->pszName());
    return false;
  }
  std::array<void*, kArgumentBlockSize> apArguments{};
  if (!p->PrepareElementArguments(p->m_pStackTop - nArgCount, *pOverload, uint32_t(pClass->m_nOwnerComponent),
                                  apArguments.data(), 0))
    return false;
  SNativeCallFrame frame{p, int32_t(nArgCount), p->m_pStackTop - nArgCount - 1, nullptr};
  reinterpret_cast<NativeStaticFn>(pOverload->handler)(apArguments.data(), &frame, &p->m_clError3);
  p->ReleaseCallTemporaries();
  p->PopN(nArgCount + ((nFlags & kStaticCallKeepsResult) ? 0 : 1));
  if (p->m_clError3.nLevel == kLevelNone) return true;
  p->m_clError.CopyFrom(p->m_clError3);
  p->m_clError3.Reset();
  return false;
}

bool bCallNativeMethodByElement(CExecContext* p, CInstance* pInstance, uint32_t nClassId, uint32_t nComponent,
                                uint32_t nElement, uint32_t nSyntax, int32_t nSlots, uint32_t nCallFlags) noexcept {
  if (CInstance::nCheckObjectValid(pInstance, 0, nullptr, &p->m_clError) != kInstanceUsable) return false;
  if (nClassId && nClassId != nClassIdentity(pInstance->pDescription())) {
    SetVmError(&p->m_clError, kErrNoCallOperator);
    return false;
  }
  CComponentBase* pInterface = nullptr;
  const SElementRecord* pElement = nullptr;
  bool bFound = false;
  if (p->m_pElementTable)
    bFound = p->m_pElementTable->bFindComponentFunction(int32_t(nComponent), nElement, &pInterface, &pElement,
                                                        p->m_pElementManager, &p->m_clError);
  else
    SetVmError(&p->m_clError, kErrUnknownComponent, u"");
  if (!bFound || !pInterface || !pElement) {
    p->MapMissingComponentError(nComponent);
    return false;
  }
  if (!p->CheckElementSyntax(nComponent, *pElement, nSyntax)) return false;
  SElementCallRequest request{};
  InitActionRequest(&request.header, pProjectOf(p),
                    (p->m_nOptions & 1) != 0);
  request.pThis = pInstance;
  request.nComponent = nComponent;
  request.pInterface = pInterface;
  request.nElement = nElement;
  request.pElement = pElement;
  request.nSyntax = int32_t(nSyntax);
  request.nArgCount = nSlots;
  request.nFlags = nCallFlags;
  const uint32_t nStatus = p->pFirstActionHandler()->CallMethod(p, &request.header);
  UnlinkActionRequest(request.header);
  // No handler of the chain makes method calls: the call is refused.
  if (nStatus == kActionUnsupported && p->m_clError.nLevel == kLevelNone)
    SetVmError(&p->m_clError, kErrCallRefusedHere, u"", u"");
  return nStatus < kActionFailed;
}
