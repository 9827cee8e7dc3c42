// The visit of a variable by its code: the objects a variable holds are
// presented to the visitor's own slots (an instance its own visit, a
// dynamic array slot 3, a queue or stack the container's visit, a
// structure reference slot 14); what a slot leaves, and every other value,
// goes to slot 0 with the variable's name.
#include "vm/types/classes/Instance.h"
#include "vm/types/instances/ObjectSlot.h"
#include "vm/types/sequences/SequenceContainer.h"
#include "vm/types/valuetypes/ValueType.h"
#include "vm/variables/arrays/Array.h"
#include "vm/types/variablemodel/Variable.h"
#include "vm/types/variablemodel/StorageValues.h"

namespace {

// The visit's answer from a slot's.
enum class EVisit { kDone, kFailed, kNotHandled };
EVisit FromSlot(int32_t nAnswer) noexcept {
  switch (nAnswer) {
    case kVisitorDone: return EVisit::kDone;
    case kVisitorNotHandled: return EVisit::kNotHandled;
    default: return EVisit::kFailed;
  }
}

// An object that visits itself (an instance, a queue), when it is there
// and, for an instance, usable.
EVisit VisitHeld(IVariable* pObject, IVariableVisitor* pVisitor, void* pArgument) noexcept {
  if (!pObject) return EVisit::kNotHandled;
  return pObject->bVisit(pVisitor, pArgument) ? EVisit::kDone : EVisit::kFailed;
}
EVisit VisitInstance(CInstance* pInstance, IVariableVisitor* pVisitor, void* pArgument) noexcept {
  if (!pInstance || CInstance::nCheckValid(pInstance, 0, nullptr, nullptr) != kInstanceUsable)
    return EVisit::kNotHandled;
  return VisitHeld(pInstance, pVisitor, pArgument);
}

}  // namespace

bool CVariable::bVisit(IVariableVisitor* pVisitor, void* pArgument) noexcept {
  if (!pVisitor) return false;
  EVisit answer = EVisit::kNotHandled;
  if (m_nProperty == -1 && m_pStorage) {
    switch (nBaseCode()) {
      case kVtClassInstance: case kVtClassReference: case kVtAnyClass:
        answer = VisitInstance(CObjectSlot(m_pStorage).pInstance(), pVisitor, pArgument);
        break;
      case kVtNamedType: case kVtNamedTypeVariant:
        answer = VisitInstance(LoadStorage<CInstance*>(m_pStorage), pVisitor, pArgument);
        break;
      case kVtMemberObject:
        answer = VisitHeld(LoadStorage<CSequenceContainer*>(m_pStorage), pVisitor, pArgument);
        break;
      case kVtDynamicArray:
        if (CArray* pArray = LoadStorage<CArray*>(m_pStorage)) answer = FromSlot(pVisitor->nVisitArray(*pArray, pArgument));
        break;
      case kVtDynamicStructure:
        answer = FromSlot(pVisitor->nVisitStructRef(*this, pArgument));
        break;
      default:
        break;
    }
  }
  if (answer == EVisit::kNotHandled) return CVariableObject::bVisit(pVisitor, pArgument);
  return answer == EVisit::kDone;
}
