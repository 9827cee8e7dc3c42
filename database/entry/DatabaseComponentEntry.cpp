// The entry points of the database engine library (component 7): the
// component glue's, with the engine manager made at the start and freed at
// the end; classes 71 and 72 hand out database contexts; its database
// functions are declared through InfoComposante.
#include "common/component/ComponentExports.h"
#include "database/component/DatabaseComponent.h"
#include "database/component/DatabaseLink.h"
#include "database/component/DatabaseModule.h"
#include "database/component/EngineManager.h"
#include "database/language/DatabaseLibraryObject.h"
#include "database/language/FunctionTable.h"

namespace {

// The context interface: versions 7733342 and 3145797, low half first.
const ProvidedProxy kProvided[] = {{kClassContext, 0x5E, 0x76, 0x45, 0x30}, {kClassEngineManager, 1, 0, 1, 0}};

// InfoComposante 2 and the library object's count.
constexpr uint32_t kEngineElementCount = 1114;

const ComponentDescription kEngineComponent = {
    DatabaseModuleInfo(), &DatabaseMessageTable(), kEngineElementCount, CDatabaseLink::pCreate, CDatabaseComponent::pCreate,
    pQueryDatabaseObject, nDatabaseInfo, kProvided, 2, nullptr, 0, false};

bool bStartLibrary(void*) noexcept { return bStartEngineManager(); }

}  // namespace

KP_COMPONENT_ENTRY_POINTS_WITH(kEngineComponent, bStartLibrary, EndEngineManager,
                               [](uint32_t, uintptr_t) noexcept {})

KP_EXPORT void* pQueryProxyEx(uint32_t classId, uintptr_t mode) noexcept {
  return pQueryDatabaseObjectEx(classId, mode);
}
