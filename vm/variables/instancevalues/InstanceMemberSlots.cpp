// The member operations of an instance as a variable object: they hand
// over to the instance-value and collection-member layers and to the
// class's member paths.
#include "common/text/NameKey.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/classes/ObjectRef.h"
#include "vm/variables/collections/InstanceIndexing.h"
#include "vm/variables/instancevalues/InstanceAssign.h"
#include "vm/variables/instancevalues/NamedMembers.h"
#include "vm/types/memberaccess/MemberPathNodes.h"
#include "vm/variables/model/CurrentObject.h"
#include "vm/variables/model/MemberDescriptor.h"
#include "vm/types/variablemodel/VariableErrors.h"

IVariable* CInstance::pGetMemberByDescriptor(const void* descriptor, CExecContext* context, CXError* error) noexcept {
  const auto* member = static_cast<const SMemberDescriptor*>(descriptor);
  const char16_t* name = member && member->pszName ? member->pszName : u"";
  if (IVariable* found = pGetMemberByName(this, name, context, error)) return found;
  SetVmError(error, kErrMemberNotFound, name);
  return nullptr;
}

IVariable* CInstance::pGetSubElement(const CStackEntry& member, CExecContext* context, CXError* error) noexcept {
  return pInstanceSubElement(this, member, nullptr, context, error);
}

IVariable* CInstance::pFindMember(const char16_t* name, CExecContext* context, CXError* error) noexcept {
  return pFindMemberByName(this, name, context, error);
}

bool CInstance::bToCurrentObject(SObjectHolder* out, CExecContext* context, CXError* error) noexcept {
  if (!pValueClassOf(this)) return CVariableObject::bToCurrentObject(out, context, error);
  CObjectRef target;
  target.SetInstance(this, nullptr, kRefModeStrong);
  CallTargetToObjectHolder(target, out);
  return true;
}

IVariable* CInstance::pGetMemberBy(const void* designation, int32_t kind, void* a, void* b) noexcept {
  const auto* name = static_cast<const char16_t*>(a);
  auto* context = static_cast<CExecContext*>(b);
  switch (kind) {
    case 1: return pFindMember(name, context, nullptr);
    case 3: return pGetMemberByDescriptor(designation, context, nullptr);
    case 4: return CVariableObject::pGetMemberBy(designation, kind, a, b);
    default: return pGetMemberByName(this, name ? name : u"", context, nullptr);
  }
}

void* CInstance::pQuery89(void* key, void*, CXError* error) noexcept {
  if (!key) return nullptr;
  return pResolveMemberPath(m_pDescription, *static_cast<const CNameKey*>(key), error);
}
