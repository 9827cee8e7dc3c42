// The entry points of the chart component library (component 6): the
// component glue's, with the library object (class 60) and the gate
// "GrfGate" (class 42).
#include <new>

#include "charts/component/ChartComponent.h"
#include "charts/component/ChartManager.h"
#include "charts/component/ChartModule.h"
#include "charts/language/ChartElementTables.h"
#include "common/component/ComponentExports.h"

namespace {

void* pQueryChartObject(uint32_t classId) noexcept {
  if (classId != charts::kClassChartGate) return nullptr;
  return new (std::nothrow) charts::CChartGate;
}

// InfoComposante 2: the element count of the component.
constexpr uint32_t kChartElementCount = 197;

const ComponentDescription kChartComponent = {
    charts::ChartModuleInfo(), &charts::ChartMessages(), kChartElementCount, nullptr,
    charts::CChartComponent::pCreate, pQueryChartObject, charts::nChartInfo, nullptr, 0, nullptr, 0, false};

}  // namespace

KP_COMPONENT_ENTRY_POINTS(kChartComponent)
