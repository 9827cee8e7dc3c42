/*
 * Hands a component's function the object that an argument's instance wraps, as the address of a
 * word holding it. The parameter word is resolved to a class and the slot to an instance, and the
 * two must agree before a temporary of the context is filled. Errors go into the context's own
 * error, and *ppArgument is written only on success.
 */
#include "vm/interpreter/componenttypes/ComponentTypeArguments.h"

#include <cstring>

#include "common/values/CTypedValue.h"
#include "vm/code/conversions/ContextTemporaries.h"
#include "vm/interpreter/componenttypes/ComponentTypeClasses.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/types/classes/DescriptionNames.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/values/OperatorErrors.h"
#include "vm/types/valuetypes/ValueType.h"
#include "vm/variables/instancevalues/InstanceAssign.h"
#include "vm/variables/model/ComponentElementTable.h"
#include "vm/variables/model/VariableErrors.h"

namespace {

// The class of the component type the parameter word names; null when it
// names none.
CClassDescription* pParameterClass(CExecContext* p, uint32_t nComponent, uint32_t nWord) noexcept {
  CValueType declared;
  const bool bNamed = p->m_pElementTable && p->m_pElementTable->bParameterType(int32_t(nComponent), nWord, &declared);
  CClassDescription* pClass = bNamed ? pComponentTypeClass(declared) : nullptr;
  // Needed on both paths; the class pointer stays valid afterwards, because the classes are kept
  // for the process.
  declared.Release();
  return pClass;
}

}  // namespace

int nComponentObjectArgument(CExecContext* p, uint32_t nComponent, uint32_t nWord, const CStackEntry& slot,
                             void** ppArgument) noexcept {
  CClassDescription* pClass = pParameterClass(p, nComponent, nWord);
  // Unlike a refusal, this answer leaves the context's error untouched.
  if (!pClass) return kObjectArgumentNotMine;
  CInstance* pInstance = pComponentInstanceOfSlot(slot);
  // Classes are compared by address, so an instance of another component type is refused just like
  // a slot without one.
  if (!pInstance || pInstance->pDescription() != pClass) {
    SetVmError(&p->m_clError, kErrAssignNotAccepted, pszDescriptionName(pClass));
    return kObjectArgumentRefused;
  }
  CTypedValue* pWord = pNewTemporaryValue(p);
  if (!pWord) {
    SetVmError(&p->m_clError, kErrNoMemory);
    return kObjectArgumentRefused;
  }
  // The object's address in the value's data, which is wide enough for it.
  pWord->SetInt64(0);
  void* pObject = pComponentTypeObject(pInstance);
  // Only the address is copied and no count is taken, so the instance in the slot must outlive the
  // use of this word.
  std::memcpy(pWord->pData(), &pObject, sizeof pObject);
  *ppArgument = pWord->pData();
  return kObjectArgumentGiven;
}
