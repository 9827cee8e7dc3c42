// Instances of component classes that hold a value (a record item, a
// variant member): their reading and writing through the class's value
// conversion.
#include "vm/types/state/StackEntry.h"
#include "vm/types/classes/ClassDescription.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/instances/ComponentClass.h"
#include "vm/types/instances/InstanceEntry.h"
#include "vm/variables/instancevalues/InstanceAssign.h"

IComponentClass* pValueClassOf(const CInstance* instance) noexcept {
  CClassDescription* description = instance ? instance->pDescription() : nullptr;
  IComponentClass* cls = description ? description->m_pComponentClass : nullptr;
  return cls && cls->bHoldsValue() ? cls : nullptr;
}

bool CInstance::bIsComponentClass(const SComponentTypeId& id) const noexcept {
  const CClassDescription* description = m_pDescription;
  return description && description->m_nOwnerComponent == id.nComponent && description->m_nTypeIndex == id.nTypeIndex;
}

bool CInstance::bGetPropriete(CStackEntry* out, CExecContext* context, CXError* error, uint32_t) noexcept {
  if (IComponentClass* cls = pValueClassOf(this); cls && bIsComponentClass(kRecordItemClass))
    return cls->bReadValue(this, out, context, error);
  SetInstanceEntry(out, this, nullptr, kInstanceTypeCode);
  return true;
}

bool CInstance::bGetTypedValue(CTypedValue* out, uint32_t flags, CExecContext* context, CXError* error) noexcept {
  IComponentClass* cls = pValueClassOf(this);
  if (!cls) return CVariableObject::bGetTypedValue(out, flags, context, error);
  CStackEntry value;
  const bool read = cls->bReadValue(this, &value, context, error) && value.bToTypedValue(out, flags, context, error);
  value.Clear(context);
  return read;
}

bool CInstance::bSetPropriete(const CStackEntry& source, CExecContext* context, CXError* error,
                              uint32_t flags) noexcept {
  if (IComponentClass* cls = pValueClassOf(this)) return cls->bWriteValue(this, source, context, error);
  return bAssignToInstance(this, nullptr, nullptr, source, context, error, flags);
}

bool CInstance::bSetByReference(const CStackEntry& source, CExecContext* context, CXError* error) noexcept {
  return bSetPropriete(source, context, error, 1);
}

CInstance* CInstance::pAsClass(const CClassDescription* asked) noexcept {
  if (!bIsComponentClass(kRecordItemClass) || asked != m_pDescription) return nullptr;
  AddRef();
  return this;
}
