#include "vm/variables/instancevalues/InstanceVisit.h"

#include "vm/types/state/StackEntry.h"
#include "vm/types/classes/ClassDescription.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/instances/ComponentClass.h"

namespace {

int32_t nVisitWrappedValue(IInstanceVisitor& visitor, CInstance* pInstance) noexcept {
  IComponentClass* pClass = pInstance->pDescription()->m_pComponentClass;
  if (!pClass || !pClass->bHoldsValue()) return 0;
  CStackEntry value;
  value.SetEmpty();
  int32_t r = 0;
  if (pClass->bReadValue(pInstance, &value, nullptr, visitor.pVisitError())) r = visitor.nVisitValue(value);
  value.Clear(nullptr);
  return r;
}

}  // namespace

int32_t nVisitInstance(IInstanceVisitor& visitor, CInstance* pInstance) noexcept {
  if (!pInstance) return 3;
  const uint32_t nFlags = (visitor.nVisitFlags() & kVisitAcceptNull) ? uint32_t(kCheckAcceptNull) : 0u;
  switch (CInstance::nCheckObjectValid(pInstance, nFlags, nullptr, visitor.pVisitError())) {
    case kInstanceUsable: break;
    case kInstanceNullAccepted:
    case kInstanceGoneAccepted: return 3;
    default: return 0;
  }
  CClassDescription* pClass = pInstance->pDescription();
  if (!pInstance->bIsComponentClass(kVariantMemberClass)) return visitor.nVisitInstance(pInstance, pClass);
  switch (visitor.nVisitWrapped(pInstance, pClass)) {
    case 1: return 1;
    case 2: return nVisitWrappedValue(visitor, pInstance);
    case 3: return 2;
    default: return 0;
  }
}

int32_t CVariableInstanceStep::nTell(CInstance* pInstance) noexcept {
  return m_visitor.bVisitValue(pInstance->pszGetName(), pInstance, m_pArgument) ? 1 : 0;
}

int32_t CVariableInstanceStep::nVisitInstance(CInstance* pInstance, CClassDescription* pClass) noexcept {
  switch (m_visitor.nVisitInstance(*pInstance, *pClass, m_pArgument)) {
    case kVisitorDone: return 1;
    case kVisitorNotHandled: return nTell(pInstance);
    default: return 0;
  }
}

int32_t CVariableInstanceStep::nVisitWrapped(CInstance* pInstance, CClassDescription* pClass) noexcept {
  const int32_t nAnswer = m_visitor.nVisitWrapped(*pInstance, *pClass, m_pArgument);
  return nAnswer == kVisitorNotHandled ? nTell(pInstance) : nAnswer;
}
