// The entry points of the database engine library (component 7): the
// component glue's, with the engine manager made at the first start and
// freed at the matching end; pQueryProxy hands out database contexts,
// the manager and empty descriptions; its database functions are declared
// through InfoComposante.
#include <cstdlib>
#include <ctime>

#include "common/component/ComponentExports.h"
#include "database/component/DatabaseComponent.h"
#include "database/component/DatabaseLink.h"
#include "database/component/DatabaseModule.h"
#include "database/component/EngineManager.h"
#include "database/component/EngineVersions.h"
#include "database/language/DatabaseLibraryObject.h"
#include "database/language/FunctionTable.h"

namespace {

// The context interface: versions 7733342 and 3145797, low half first.
const ProvidedProxy kProvided[] = {{kClassContext, 0x5E, 0x76, 0x45, 0x30}, {kClassEngineManager, 1, 0, 1, 0}};

// InfoComposante 2 and the library object's count.
constexpr uint32_t kEngineElementCount = 1114;

const ComponentDescription kEngineComponent = {
    DatabaseModuleInfo(), &DatabaseMessageTable(), kEngineElementCount, CDatabaseLink::pCreate,
    CDatabaseComponent::pCreate, pQueryDatabaseObject, nDatabaseInfo, kProvided, 2, nullptr, 0, false, true};

bool bStartLibrary(void*) noexcept {
  std::srand(unsigned(std::time(nullptr)));
  return bStartEngineManager();
}

}  // namespace

KP_COMPONENT_ENTRY_POINTS_WITH(kEngineComponent, bStartLibrary, EndEngineManager,
                               [](uint32_t, uintptr_t) noexcept {})

KP_EXPORT bool bDLLCompatible(uint32_t caller, uint32_t version, uint32_t* answered) noexcept {
  return bIsEngineCompatible(caller, version, answered);
}
