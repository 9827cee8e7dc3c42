// The items of the project's catalogues, and the loader opcode 71 reaches
// them through: the running project's class table. Installed at library
// start.
#include "vm/builtins/declarations/CatalogueItems.h"

#include "common/values/TypeCodes.h"
#include "vm/interpreter/operators/ItemCatalogues.h"
#include "vm/types/state/StackEntry.h"
#include "vm/builtins/combinations/CombinationValues.h"
#include "vm/builtins/declarations/DeclaredTypes.h"
#include "vm/code/project/Project.h"
#include "vm/startup/identity/ProjectElementWalk.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

constexpr uint32_t kErrItemIndex = 1004;

ITypeDeclaration* pEntryAt(CClassTable* pTable, uint32_t nEntry) noexcept {
  return pTable && nEntry <= uint32_t(INT32_MAX) ? pTable->pDeclarationAt(int32_t(nEntry)) : nullptr;
}

// Whether the index is in a table of that count; error 1004 otherwise.
bool bInTable(uint32_t nIndex, int32_t nCount, CXError* pError) noexcept {
  if (nIndex < uint32_t(nCount) && !(nIndex & 0x80000000u)) return true;
  SetVmError(pError, kErrItemIndex);
  return false;
}

void SetTypedSlot(CStackEntry* pOut, uint16_t nCode, const void* pValue, const void* pType, int32_t nOwns) noexcept {
  pOut->SetRaw(nCode, &pValue, sizeof pValue, nOwns);
  pOut->m_type.SetParameters(uint32_t(reinterpret_cast<uintptr_t>(pType)));
}

bool bLoadItem(CEnumeration* pEnumeration, uint32_t nIndex, CStackEntry* pOut, CXError* pError) noexcept {
  if (!bInTable(nIndex, pEnumeration ? pEnumeration->nCount() : 0, pError)) return false;
  SetTypedSlot(pOut, kTypeEnumeration, pEnumeration->pMemberAt(int32_t(nIndex)), pEnumeration, 0);
  return true;
}

bool bLoadItemSet(CCombinationType* pType, uint32_t nIndex, CStackEntry* pOut, CXError* pError) noexcept {
  if (pType && !bResolveMembers(*pType)) pType = nullptr;
  if (!bInTable(nIndex, pType ? int32_t(pType->Members().size()) : 0, pError)) return false;
  CCombinationSet* pSet = pMemberSet(*pType->Members()[nIndex], pType->pLibrary(), pError);
  if (!pSet) return false;
  SetTypedSlot(pOut, kTypeCombination, static_cast<IValueInterface*>(pSet), pType, 1);
  return true;
}

bool bLoadRunningItem(uint32_t nEntry, uint32_t nIndex, bool bSet, CStackEntry* pOut, CXError* pError) noexcept {
  CProject* pProject = pRunningProject();
  return bLoadCatalogueItem(pProject ? &pProject->ClassTable() : nullptr, nEntry, nIndex, bSet, pOut, pError);
}

constexpr SItemCatalogue kCatalogue{bLoadRunningItem};
[[maybe_unused]] const bool gbInstalled = (SetItemCatalogue(&kCatalogue), true);

}  // namespace

bool bLoadCatalogueItem(CClassTable* pTable, uint32_t nEntry, uint32_t nIndex, bool bSet, CStackEntry* pOut,
                        CXError* pError) noexcept {
  ITypeDeclaration* pEntry = pEntryAt(pTable, nEntry);
  return bSet ? bLoadItemSet(pDeclaredCombination(pEntry), nIndex, pOut, pError)
              : bLoadItem(pDeclaredEnumeration(pEntry), nIndex, pOut, pError);
}
