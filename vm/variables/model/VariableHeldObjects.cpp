// The variable family's bodies of the slots that reach the object a plain
// variable's value holds: an element reference (code 138: the variable
// object it designates, checked usable first, and its members), the member
// of a member descriptor, the member path of a name
// on values of the variable's type (slot 89) and the hand-over of the
// variable to a target (slot 95).
#include "common/errors/CXError.h"
#include "common/text/NameKey.h"
#include "vm/types/classes/ClassDescription.h"
#include "vm/types/memberaccess/MemberPathNodes.h"
#include "vm/variables/model/MemberDescriptor.h"
#include "vm/types/variablemodel/Variable.h"
#include "vm/types/variablemodel/VariableErrors.h"
#include "vm/types/variablemodel/StorageValues.h"

namespace {

constexpr int32_t kElementUsable = 3;
constexpr int32_t kElementNotUsable = 4;

}  // namespace

IVariable* CVariable::pElementTarget() noexcept {
  if (m_nProperty != -1 || nBaseCode() != kSlotVariableRef || !m_pStorage) return nullptr;
  auto* pObject = LoadStorage<IVariable*>(m_pStorage);
  return pObject == this ? nullptr : pObject;  // a value that designates itself designates nothing
}

int32_t CVariable::nCheckElementTarget(CXError* pError) noexcept {
  if (pElementTarget()) return kElementUsable;
  std::u16string name;
  GetFullName(&name);
  SetVmError(pError, kErrElementNotUsable, name.c_str());
  return kElementNotUsable;
}

uint32_t CVariable::nReferencedWord() noexcept {
  IVariable* pObject = pElementTarget();
  return pObject ? pObject->nReferencedWord() : 0;
}

int32_t CVariable::nCheckReferenced(uint32_t* pOut, void*, CXError* pError) noexcept {
  if (m_nProperty != -1 || nBaseCode() != kSlotVariableRef) return 0;
  if (nCheckElementTarget(pError) != kElementUsable) return 2;
  *pOut = pElementTarget()->nReferencedWord();
  return 1;
}

bool CVariable::bQuery80(void* pArgument, uintptr_t* pOut, CXError* pError) noexcept {
  if (m_nProperty != -1 || nBaseCode() != kSlotVariableRef) return CVariableObject::bQuery80(pArgument, pOut, pError);
  return nCheckElementTarget(pError) == kElementUsable && pElementTarget()->bQuery80(pArgument, pOut, pError);
}

// A variable that refers to an element gives the element's members.
IVariable* CVariable::pGetMemberByDescriptor(const void* pDescriptor, CExecContext* pContext,
                                             CXError* pError) noexcept {
  if (m_nProperty != -1 || nBaseCode() != kSlotVariableRef)
    return pResolveMemberDescriptor(this, pDescriptor, pContext, pError);
  if (nCheckElementTarget(pError) != kElementUsable) return nullptr;
  return pElementTarget()->pGetMemberByDescriptor(pDescriptor, pContext, pError);
}

void* CVariable::pQuery89(void* pKey, void*, CXError* pError) noexcept {
  return m_nProperty == -1 ? pTypeMemberPath(m_type, pKey, pError) : nullptr;
}

void* CVariable::pQuery95(void* pTarget) noexcept {
  if (m_nProperty != -1 || !pTarget) return this;
  return static_cast<IVariableTarget*>(pTarget)->pTake(*this);
}

void* pTypeMemberPath(const CValueType& type, void* pKey, CXError* pError) noexcept {
  if (!pKey || (type.nCode() & 0xff) != kVtClassInstance || !type.pDescription()) return nullptr;
  auto* pClass = static_cast<CClassDescription*>(static_cast<CMemberScope*>(type.pDescription()));
  return pResolveMemberPath(pClass, *static_cast<const CNameKey*>(pKey), pError);
}
