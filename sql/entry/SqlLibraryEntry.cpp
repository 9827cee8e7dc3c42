// The entry points of the SQL engine library (component 28). It has no
// language elements: InfoComposante and pQueryProxyEx are not exported.
#include "common/component/ComponentExports.h"
#include "sql/library/SqlLibrary.h"
#include "sql/library/SqlModule.h"
#include "sql/library/SqlServiceObjects.h"

namespace {

void* pQuerySqlObject(uint32_t kind) noexcept { return sql::pNewServiceObject(kind); }

const ComponentDescription kSqlComponent = {
    sql::SqlModuleInfo(), nullptr, 0, nullptr, nullptr, pQuerySqlObject, nullptr,
    nullptr, 0, nullptr, 0, true};

}  // namespace

KP_COMPONENT_ENTRY_POINTS_WITH(
    kSqlComponent, [](void* module) noexcept { return sql::bStartLibrary(module); },
    []() noexcept { sql::EndLibrary(); }, [](uint32_t, uintptr_t) noexcept {})

KP_EXPORT bool bDLLCompatible(uint32_t caller, uint32_t version, uint32_t* answered) noexcept {
  return sql::bIsCompatible(caller, version, answered);
}
