// The description objects of variables of codes 53-55: made by the database
// component through the component manager, by class id, and given the one
// reference their storage keeps.
#include "vm/startup/components/DescriptionObjectMaker.h"

#include "common/component/DatabaseManager.h"
#include "common/errors/CXError.h"
#include "common/errors/ModuleMessages.h"
#include "vm/startup/components/ComponentManager.h"
#include "vm/startup/run/RunRoad.h"
#include "vm/variables/model/DataSourceProperties.h"
#include "vm/variables/storage/DescriptionObjects.h"

namespace {

struct SDescriptionClass {
  uint16_t nCode;
  uint32_t nClassId;
  const char16_t* pszName;
};
constexpr SDescriptionClass kDescriptionClasses[] = {
    {53, 74, u"NDDataSourceDescription"},
    {54, 75, u"NDItemDescription"},
    {55, 77, u"NDLinkDescription"},
};

IPropertyObject* pCreate(uint16_t nCode, CXError* pError) noexcept {
  CComponentManager* pManager = CComponentManager::pCurrent();
  for (const SDescriptionClass& c : kDescriptionClasses) {
    if (c.nCode == nCode && pManager)
      return static_cast<IPropertyObject*>(
          pManager->pclCreateObject(c.nClassId, kDatabaseComponent, c.pszName, pError));
  }
  return nullptr;
}

// Without the database component the error names it.
IPropertyObject* pMakeDescriptionObject(uint16_t nCode, CXError* pError) noexcept {
  IPropertyObject* pObject = pCreate(nCode, pError);
  if (pObject) {
    pObject->AddRef();
  } else if (pError && !pError->bIsError()) {
    pError->SetError(VmModuleInfo(), kErrComponentNotAvailable, kDatabaseComponent);
  }
  return pObject;
}

}  // namespace

void InstallDescriptionObjectMaker() noexcept { SetDescriptionObjectMaker(pMakeDescriptionObject); }
