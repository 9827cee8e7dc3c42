#include "vm/interpreter/instances/ClassMemberAccessors.h"

#include <new>

#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/service/ServiceClassesByName.h"
#include "vm/interpreter/slots/TopSlotObjects.h"
#include "vm/types/classes/ClassDescription.h"
#include "vm/types/classes/MemberAccessor.h"
#include "vm/types/values/OperatorErrors.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

constexpr uint32_t kErrNoMemberOfClass = 2405;

// The class's own resolution of the name, kept by its caches.
CMemberAccessor* pResolvedMember(CClassDescription* pClass, const CNameKey& key) noexcept {
  if (CMemberAccessor* pFound = pClass->pFindVariableAccessor(key)) return pFound;
  if (CMemberAccessor* pFound = pClass->pFindPropertyAccessor(key)) return pFound;
  return pClass->pFindMethodAccessor(key);
}

// A new accessor with the same answer as the cached one.
CMemberAccessor* pCopyOf(const CMemberAccessor& accessor) noexcept {
  if (accessor.nKind() == kAccessPromoted)
    return new (std::nothrow) CMemberAccessor(accessor.pEntry(), accessor.nOffset(), accessor.pInner());
  return new (std::nothrow) CMemberAccessor(accessor.nKind(), accessor.pEntry(), accessor.nOffset());
}

}  // namespace

CMemberAccessor* pNewMemberAccessor(CExecContext* pContext, const char16_t* pszClass, SNamedMemberRecord& record) noexcept {
  CClassDescription* pClass = pClassByQualifiedName(pContext, nullptr, pszClass ? pszClass : u"", &pContext->m_clError);
  if (!pClass) return nullptr;
  const CNameKey& key = PreparedMemberKey(record);
  const CMemberAccessor* pFound = pResolvedMember(pClass, key);
  if (!pFound) {
    SetVmError(&pContext->m_clError, kErrNoMemberOfClass, key.source, pClass->Name().c_str());
    return nullptr;
  }
  CMemberAccessor* pAccessor = pCopyOf(*pFound);
  if (!pAccessor) SetVmError(&pContext->m_clError, kErrNoMemory);
  return pAccessor;
}
