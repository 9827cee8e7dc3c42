#include "vm/interpreter/native/AutomationMemberAccessor.h"

#include <new>
#include <utility>

#include "common/errors/CXError.h"
#include "vm/types/classes/AutomationHandles.h"
#include "vm/types/memberaccess/LateBoundMembers.h"
#include "vm/variables/arrays/ListLiteral.h"
#include "vm/variables/model/CallTarget.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

// The bridge's member access, or null with the automation error set.
IAutomationMembers* pMembersOrError(CXError* pError) noexcept {
  IAutomationMembers* pMembers = pAutomationMembers();
  if (!pMembers) SetVmError(pError, kErrNoAutomationObject, u"");
  return pMembers;
}

}  // namespace

CAutomationMemberAccessor* CAutomationMemberAccessor::pNew(void* pHandle, const char16_t* pszName) noexcept {
  try {
    return pMake(pHandle, pszName ? pszName : u"", nullptr, 0);
  } catch (...) {
    return nullptr;
  }
}

CAutomationMemberAccessor* CAutomationMemberAccessor::pNewIndexed(void* pHandle, const CStackEntry& index) noexcept {
  const CStackEntry* pIndexes = nullptr;
  uint32_t nIndexes = 0;
  if (!bIndexEntries(index, &pIndexes, &nIndexes)) return nullptr;
  return pMake(pHandle, std::u16string(), pIndexes, nIndexes);
}

CAutomationMemberAccessor* CAutomationMemberAccessor::pMake(void* pHandle, std::u16string name,
                                                           const CStackEntry* pIndexes, uint32_t nIndexes) noexcept {
  IAutomationHandles* pBridge = pAutomationHandles();
  void* pCopy = pHandle && pBridge ? pBridge->pDuplicate(pHandle) : nullptr;
  if (!pCopy) return nullptr;
  auto* pAccessor = new (std::nothrow) CAutomationMemberAccessor(pCopy, std::move(name));
  if (!pAccessor) {
    pBridge->ReleaseHandle(pCopy);
    return nullptr;
  }
  if (!pIndexes) return pAccessor;
  pAccessor->m_bIndexed = true;
  try {
    pAccessor->m_indexes.resize(nIndexes);
  } catch (...) {
    pAccessor->Release();
    return nullptr;
  }
  // The index slots are popped once the accessor is made: it keeps copies.
  for (uint32_t i = 0; i < nIndexes; ++i) pAccessor->m_indexes[i].Duplicate(pIndexes[i]);
  return pAccessor;
}

CAutomationMemberAccessor::CAutomationMemberAccessor(void* pHandle, std::u16string name) noexcept
    : m_pHandle(pHandle), m_name(std::move(name)) {}

CAutomationMemberAccessor::~CAutomationMemberAccessor() {
  for (CStackEntry& index : m_indexes) index.Clear(nullptr);
  if (IAutomationHandles* pBridge = pAutomationHandles()) pBridge->ReleaseHandle(m_pHandle);
}

bool CAutomationMemberAccessor::bGetPropriete(CStackEntry* pOut, CExecContext* pContext, CXError* pError,
                                              uint32_t) noexcept {
  IAutomationMembers* pMembers = pMembersOrError(pError);
  if (!pMembers) return false;
  if (m_bIndexed)
    return pMembers->bGetIndexed(m_pHandle, m_indexes.data(), uint32_t(m_indexes.size()), pOut, pContext, pError);
  return pMembers->bGetMember(m_pHandle, m_name.c_str(), pOut, pContext, pError);
}

bool CAutomationMemberAccessor::bSetPropriete(const CStackEntry& source, CExecContext* pContext, CXError* pError,
                                              uint32_t) noexcept {
  IAutomationMembers* pMembers = pMembersOrError(pError);
  if (!pMembers) return false;
  if (m_bIndexed)
    return pMembers->bSetIndexed(m_pHandle, m_indexes.data(), uint32_t(m_indexes.size()), source, pContext, pError);
  return pMembers->bSetMember(m_pHandle, m_name.c_str(), source, pContext, pError);
}
