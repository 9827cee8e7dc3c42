/*
 * Hands charts, series and the manager itself to other components as counted objects. The gate
 * finds the component's library object and returns its manager with a reference added; the manager
 * then works on the component's registry through m_owner. That pointer is read once per call and
 * is null after the component has detached, which CreateChart and FindChart answer with null.
 */
#include "charts/component/ChartManager.h"

#include <new>
#include <string>

#include "charts/chart/Chart.h"
#include "charts/chart/ChartFactory.h"
#include "charts/component/ChartComponent.h"
#include "charts/handle/ChartHandle.h"
#include "charts/component/ChartModule.h"
#include "vm/interpreter/context/IExecContext.h"

namespace charts {

CChartManager* CChartManager::pCreate(CChartComponent* owner) noexcept {
  auto* manager = new (std::nothrow) CChartManager;
  if (manager) manager->m_owner.store(owner);
  return manager;
}

int32_t CChartManager::Release() noexcept {
  const int32_t left = --m_references;
  if (left == 0) delete this;
  return left;
}

IChart* CChartManager::CreateChart(const char16_t* name, int32_t type) noexcept {
  CChartComponent* owner = m_owner.load();
  if (!owner) return nullptr;
  try {
    // A null name counts as an empty one. If "Sales" is taken, the new chart is registered as
    // "Sales_1", so callers should read the name back from the chart.
    const std::u16string unique = owner->UniqueName(name ? name : u"");
    CChart* chart = pCreateChart(type, &owner->Owner());
    if (!chart) return nullptr;
    chart->sChartName = unique;
    CChartHandle* handle = CChartHandle::pCreate(chart, true, false);
    if (!handle) {
      delete chart;
      return nullptr;
    }
    // The name is registered only once the handle exists, so the failure path above has just the
    // chart to delete.
    owner->ChartSlot(unique) = chart;
    handle->AddRef();
    return handle;
  } catch (...) {
    return nullptr;
  }
}

int32_t CChartManager::ReleaseChart(IChart* chart, int32_t) noexcept {
  if (!chart) return 0;
  CChart* held = chart->pGetChart();
  // A count of 1 means the caller holds the last reference, so the chart has to be dealt with
  // before the Release below.
  if (chart->nReferenceCount() == 1 && held && !held->sChartName.empty()) {
    CChartComponent* owner = m_owner.load();
    if (chart->bRegistered() && owner) {
      // The chart's end makes its handle forget it.
      owner->DeleteChart(held->sChartName);
    } else {
      chart->Detach();
    }
  }
  return chart->Release();
}

IChart* CChartManager::FindChart(const char16_t* name) noexcept {
  CChartComponent* owner = m_owner.load();
  if (!owner) return nullptr;
  try {
    CChart* chart = owner->FindChart(name ? name : u"");
    if (!chart) return nullptr;
    CChartHandle* handle = chart->pLanguageObject;
    // A chart that already has a handle shares it; one is made only for a chart without.
    if (!handle) handle = CChartHandle::pCreate(chart, false, false);
    if (!handle) return nullptr;
    handle->AddRef();
    return handle;
  } catch (...) {
    return nullptr;
  }
}

IChartSeries* CChartManager::NewValueSeries() noexcept { return CChartSeries::pCreate(kPaletteColour, 0); }

IChartSeries* CChartManager::ReadValueSeries(const uint8_t*, uint32_t, void*, void*) noexcept { return nullptr; }

CChartLabelSeries* CChartManager::NewLabelSeries() noexcept { return CChartLabelSeries::pCreate(); }

CChartLabelSeries* CChartManager::ReadLabelSeries(const uint8_t*, uint32_t, void*, void*) noexcept { return nullptr; }

// The gate keeps no reference count, so a single Release ends it.
void CChartGate::Release() noexcept { delete this; }

IChartManager* CChartGate::pManagerOf(void* library) noexcept {
  if (!library) return nullptr;
  CChartManager* manager = CChartComponent::pOf(static_cast<CComponentBase*>(library))->pManagerObject();
  if (manager) manager->AddRef();
  return manager;
}

IChartManager* CChartGate::pManagerThrough(IExecContext* context, CXError*, int32_t flag) noexcept {
  if (!context) return nullptr;
  void* library = context->pComponentObject(kChartComponentNumber);
  if (!library) return nullptr;
  // A nonzero flag makes the component hold its own reference to the context until another
  // replaces it or Destroy runs.
  if (flag) CChartComponent::pOf(static_cast<CComponentBase*>(library))->KeepGateContext(context);
  return pManagerOf(library);
}

}  // namespace charts
