#include "vm/builtins/propertynodes/PropertyReferences.h"

#include "vm/code/memberpaths/StepNodes.h"
#include "vm/startup/library/VirtualMachine.h"

IPathNode* pPropertyRefByNameIn(CLanguageDictionary* pDictionary, int32_t nFamily, const char16_t* pszName,
                                CXError* pError) noexcept {
  // The registry keeps the properties of each family in the table of the
  // same number.
  return pCreateComponentPropertyNode(pDictionary, pszName ? pszName : u"", nFamily, pError);
}

IPathNode* pPropertyRefByName(int32_t nFamily, const char16_t* pszName, CXError* pError) noexcept {
  CVM* pVm = CVM::pGet();
  return pPropertyRefByNameIn(pVm ? pVm->pDictionary() : nullptr, nFamily, pszName, pError);
}
