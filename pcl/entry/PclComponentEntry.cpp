// The entry points of the PCL output component library (component 44): the
// component glue's, with the library's own start and end.
#include "common/component/ComponentExports.h"
#include "pcl/component/PclComponent.h"
#include "pcl/component/PclLibrary.h"
#include "pcl/component/PclMessages.h"

namespace {

const ComponentDescription kPclComponent = {
    PclModuleInfo(), &PclMessageTable(), kPclElementCount, nullptr, nullptr, pQueryPclObject,
    nullptr,         nullptr,            0,                nullptr, 0,       false};

}  // namespace

KP_COMPONENT_ENTRY_POINTS_WITH(kPclComponent, bStartPclLibrary, EndPclLibrary, [](uint32_t, uintptr_t) noexcept {})
