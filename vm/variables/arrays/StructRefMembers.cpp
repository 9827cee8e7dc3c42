// Members of the block a structure reference stands for: lookup by name and
// the binding of database items.
#include "common/text/NameKey.h"
#include "vm/variables/arrays/ArrayErrors.h"
#include "vm/variables/arrays/CollectionInterfaces.h"
#include "vm/variables/arrays/StructRef.h"
#include "vm/types/classes/MemberScope.h"
#include "vm/types/variablemodel/Variable.h"
#include "vm/types/variablemodel/VariableErrors.h"

// Finds a member of a structure block by name and wraps it in a variable at its address, and gives
// database accessors the block to bind to. pGetMember takes the block and its description from a
// reference and hands them to pGetBlockMember, which needs no reference itself. nBindMember and
// nBindWhole both pass through nBindItem, which checks the request before the maker sees it.
// Failures come back as a null variable with the error set, or as kCollectionFailed.
IVariable* CStructRef::pGetMember(CStructRef* pReference, const char16_t* pszName, CExecContext*,
                                  CXError* pError) noexcept {
  const char16_t* pszShown = pszName ? pszName : u"";
  if (!pReference) {
    SetVmError(pError, kErrStructNull, pszShown);
    return nullptr;
  }
  return pGetBlockMember(pReference->m_pData, pReference->m_pDescription, pszShown, pError);
}

IVariable* CStructRef::pGetBlockMember(uint8_t* pData, CMemberScope* pScope, const char16_t* pszName,
                                       CXError* pError) noexcept {
  const char16_t* pszShown = pszName ? pszName : u"";
  const char16_t* pszStructure = pScope && pScope->pszName() ? pScope->pszName() : u"";
  if (!pData) {
    SetVmError(pError, kErrStructNoData, pszStructure);
    return nullptr;
  }
  CNameKey key;
  key.source = pszShown;
  UpdateNameKey(key);
  uint8_t nAccess = 0;
  uint32_t nAddress = 0;
  CValueType type;
  // With no scope pEntry stays null and the test below ends there, so pScope is dereferenced only
  // when present. The size test keeps the variable inside the block: 8 bytes at offset 12 of a
  // 16-byte block would end at 20 and are refused.
  const CVariableEntry* pEntry = pScope ? pScope->pFindVariable(key, &nAccess, false) : nullptr;
  // Structures keep no static block: a static member has no storage here.
  if (!pEntry || pEntry->bStatic() || !pScope->bFindVariable(key, &nAddress, &type, nullptr, nullptr) ||
      nAddress + type.nStorageSize() > pScope->nStorageSize()) {
    SetVmError(pError, kErrArrayMemberPath, pszShown, pszStructure);
    return nullptr;
  }
  CVariable* pVariable = pAllocVariable(type, pData + nAddress, nullptr, 0);
  if (!pVariable) {
    SetVmError(pError, kErrArrayNoMemory);
    return nullptr;
  }
  pVariable->m_name.nAssignWideZ(pszShown);
  return pVariable;
}

uint32_t CStructRef::nBindItem(IItemAccessorMaker* pMaker, int32_t nMember, IItemAccessor** ppOut) noexcept {
  if (ppOut) *ppOut = nullptr;
  const bool bMemberKnown = nMember == kWholeStructure ||
                            (m_pDescription && nMember >= 0 && size_t(nMember) < m_pDescription->m_variables.size());
  if (!pMaker || !m_pData || !bMemberKnown) return kCollectionFailed;
  IItemAccessor* pAccessor = pMaker->pPrepare(m_pData, m_pDescription, nMember);
  if (!pAccessor) return kCollectionFailed;
  // The accessor was prepared on m_pData, so this reference is counted before the two are tied;
  // the failures above return with the count unchanged.
  AddRef();
  pAccessor->TieTo(static_cast<IVariable*>(this));
  if (ppOut) *ppOut = pAccessor;
  return kCollectionDone;
}

// Refuses negative indexes before nBindItem can compare them with kWholeStructure.
uint32_t CStructRef::nBindMember(IItemAccessorMaker* pMaker, int32_t nMember, IItemAccessor** ppOut) noexcept {
  return nMember < 0 ? kCollectionFailed : nBindItem(pMaker, nMember, ppOut);
}

uint32_t CStructRef::nBindWhole(IItemAccessorMaker* pMaker, IItemAccessor** ppOut) noexcept {
  return nBindItem(pMaker, kWholeStructure, ppOut);
}
