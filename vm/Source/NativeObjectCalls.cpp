#include "vm/Source/NativeObjectCalls.h"

#include <array>

#include "common/errors/CXError.h"
#include "vm/Source/ElementCallErrors.h"
#include "vm/Source/ElementCallRecords.h"
#include "vm/Source/ExecContext.h"
#include "vm/types/classes/ClassDescription.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/instances/ComponentClass.h"
#include "vm/variables/model/VariableErrors.h"

namespace {

// Errors of calls into native objects.
enum : uint32_t {
  kErrNoCallOperator = 1056,  // the class cannot be called as a function
};

INativeClassCalls* pNativeCallsOf(const CInstance* pInstance) noexcept {
  CClassDescription* pClass = pInstance->pDescription();
  return pClass ? dynamic_cast<INativeClassCalls*>(pClass->m_pComponentClass) : nullptr;
}

// Whether the syntax takes n arguments: its count, or more for an open list.
bool bCountFits(const SOverloadEntry& syntax, int32_t n) noexcept {
  const int32_t nDeclared = int32_t(nSyntaxParameterCount(syntax));
  return n == nDeclared || (n > nDeclared && (syntax.flags & kSyntaxOpenList));
}

// The status record the status handling takes when no element was called.
const SElementRecord kNoElement{};

}  // namespace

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
  if (!bCountFits(*pOperator, nArgCount)) {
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
