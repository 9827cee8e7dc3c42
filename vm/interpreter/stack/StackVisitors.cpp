// A slot hands the object it stands for to a visitor, by its code: arrays,
// objects, structures, variables, class instances and dynamic structures
// each go to their own operation; a value object's value is visited.
// Kinds that are not visited answer kSlotVisitNotOffered.
#include "vm/types/state/StackEntry.h"

#include "common/errors/CXError.h"
#include "vm/interpreter/slots/SlotValues.h"
#include "vm/interpreter/slots/SlotVisitor.h"
#include "vm/types/classes/DescriptionNames.h"
#include "vm/types/classes/Instance.h"
#include "vm/variables/arrays/Array.h"
#include "vm/variables/arrays/StructRef.h"
#include "vm/types/variablemodel/IVariable.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

constexpr uint32_t kErrNoInstance = 2401;

// A class instance by its state: usable is visited; null or destroyed
// accepted by the options is absent; any other state fails.
int32_t nVisitInstance(const CStackEntry& slot, ISlotVisitor& visitor) noexcept {
  auto* pInstance = slot.Get<CInstance*>();
  const int32_t nMode = int32_t(visitor.m_nOptions & 1);
  const int32_t nState = CInstance::nCheckValid(pInstance, nMode, pszDescriptionName(slot.m_type), visitor.m_pError);
  if (nState == kInstanceUsable) return visitor.nVisitClassInstance(*pInstance);
  return nState == kInstanceNullAccepted || nState == kInstanceGoneAccepted ? kSlotVisitAbsent : kSlotVisitFailed;
}

// A dynamic structure as a class instance: one without data is absent
// when the options accept it, else refused with 2401.
int32_t nVisitDynamicStructure(const CStackEntry& slot, ISlotVisitor& visitor) noexcept {
  auto* pStructure = slot.Get<CStructRef*>();
  if (pStructure && pStructure->pData()) return visitor.nVisitDynamicStructure(*pStructure);
  if (visitor.m_nOptions & 1) return kSlotVisitAbsent;
  SetVmError(visitor.m_pError, kErrNoInstance, pszDescriptionName(slot.m_type));
  return kSlotVisitFailed;
}

int32_t nVisitValueObject(const CStackEntry& slot, ISlotVisitor& visitor, CExecContext* pContext) noexcept {
  CStackEntry value;
  if (!bValueOfValueObject(slot, &value, pContext, visitor.m_pError)) return kSlotVisitFailed;
  // A value object standing for another value object is not followed.
  const int32_t nAnswer = value.nCode() == kSlotValueObject ? int32_t(kSlotVisitNotOffered)
                                                             : value.nAcceptVisitor(visitor, pContext);
  value.Clear(pContext);
  return nAnswer;
}

}  // namespace

int32_t CStackEntry::nAcceptVisitor(ISlotVisitor& visitor, CExecContext* pContext) const noexcept {
  switch (nKind()) {
    case kVtStructure: return visitor.nVisitStructure(pPointer(), m_type.pDescription());
    case kVtClassInstance:
    case kSlotInstanceReference: return nVisitInstance(*this, visitor);
    case kVtArray:
    case kVtMemberObject: return visitor.nVisitObject(pPointer());
    case kSlotVariable: {
      auto* pVariable = Get<IVariable*>();
      return pVariable ? visitor.nVisitVariable(*pVariable) : kSlotVisitNotOffered;
    }
    case kVtDynamicArray: {
      auto* pArray = Get<CArray*>();
      return pArray ? visitor.nVisitArray(*pArray) : kSlotVisitNotOffered;
    }
    case kVtDynamicStructure: return nVisitDynamicStructure(*this, visitor);
    case kSlotValueObject: return nVisitValueObject(*this, visitor, pContext);
    default: return kSlotVisitNotOffered;
  }
}
