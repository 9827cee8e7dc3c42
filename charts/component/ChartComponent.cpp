/*
 * Creates and tears down the chart component's library object and serves its charts by name and
 * its declared fonts by number. DeleteChart and pEnsureKind hold the chart registry's lock over
 * several registry calls, so that no other thread sees a change half done. The chart manager is
 * made together with the object but is counted separately, so Destroy cuts it off instead of
 * deleting it.
 */
#include "charts/component/ChartComponent.h"

#include <new>
#include <string>

#include "charts/chart/Chart.h"
#include "charts/chart/ChartFactory.h"
#include "charts/component/ChartManager.h"
#include "charts/component/ChartServices.h"
#include "charts/handle/ChartHandle.h"
#include "common/component/ComponentGlue.h"
#include "vm/interpreter/context/IExecContext.h"

namespace charts {

namespace {
// How many numbered names a unique name tries before giving up.
constexpr uint32_t kMostNameTries = 1000000;
}  // namespace

CComponentBase* CChartComponent::pCreate() noexcept {
  auto* object = new (std::nothrow) CChartComponent;
  if (!object) return nullptr;
  object->m_owner.pComponent = object;
  object->m_chartManager = CChartManager::pCreate(object);
  // Destroy(1) cleans up a failed start as well: it skips a manager that was not made, releases
  // one that was, and deletes the object.
  if (!object->TakeErrorObject() || !object->m_chartManager) {
    object->Destroy(1);
    return nullptr;
  }
  return object;
}

CChartComponent* CChartComponent::pOf(CComponentBase* library) noexcept {
  return static_cast<CChartComponent*>(library);
}

void CChartComponent::Destroy(uint32_t flags) noexcept {
  try {
    // TakeAll empties the registry first, so no chart can be found by name while the charts are
    // deleted one by one.
    for (CChart* chart : m_charts.TakeAll()) {
      if (chart->pLanguageObject && chart->bOwnsHandle) {
        CChartHandle* handle = chart->pLanguageObject;
        // The link is cut on both sides before the release, because a handle that others still
        // reference lives on after its chart.
        chart->pLanguageObject = nullptr;
        handle->ForgetChart(chart);
        handle->Release();
      }
      delete chart;
    }
  } catch (...) {
  }
  m_fonts.Clear();
  if (m_chartManager) {
    // Other holders may keep the manager alive, so it loses its owner before the component's own
    // reference goes; CreateChart and FindChart then return null.
    m_chartManager->DetachOwner();
    m_chartManager->Release();
    m_chartManager = nullptr;
  }
  KeepGateContext(nullptr);
  ReleaseErrorObject(flags);
  if (flags & 1) delete this;
}

bool CChartComponent::OnInit(uintptr_t, uintptr_t) noexcept {
  m_owner.bSampleData = 0;
  m_module = component::OwnModule();
  m_owner.pManager = pComponentManager();
  return m_owner.pManager != nullptr;
}

CChart* CChartComponent::FindChart(const std::u16string& name) const { return m_charts.FindChart(name); }

CChart*& CChartComponent::ChartSlot(const std::u16string& name) { return m_charts.ChartSlot(name); }

bool CChartComponent::RemoveChartName(const std::u16string& name) { return m_charts.RemoveChartName(name); }

bool CChartComponent::DeleteChart(const std::u16string& name) noexcept {
  try {
    // The mutex is recursive, so FindChart and RemoveChartName can lock it again while it is held
    // here.
    std::lock_guard<std::recursive_mutex> lock(m_charts.Lock());
    CChart* chart = m_charts.FindChart(name);
    if (!chart) return false;
    if (chart->pLanguageObject && chart->bOwnsHandle) {
      CChartHandle* handle = chart->pLanguageObject;
      chart->pLanguageObject = nullptr;
      chart->bOwnsHandle = 0;
      handle->ForgetChart(chart);
      handle->Release();
      if (chart->EffectiveParams.pHost) chart->EffectiveParams.pHost->ChartDeleted(0, 0);
    }
    // The name can be the chart's own sChartName, as it is when ReleaseChart calls, so it must be
    // used before the chart is deleted.
    m_charts.RemoveChartName(name);
    delete chart;
    return true;
  } catch (...) {
    return false;
  }
}

// With "Sales" and "Sales_1" taken, "Sales" gives "Sales_2"; a free name comes back unchanged.
std::u16string CChartComponent::UniqueName(const std::u16string& name) const {
  if (!m_charts.FindChart(name)) return name;
  for (uint32_t n = 1; n < kMostNameTries; ++n) {
    const std::string number = std::to_string(n);
    std::u16string candidate = name + u"_" + std::u16string(number.begin(), number.end());
    if (!m_charts.FindChart(candidate)) return candidate;
  }
  return name;
}

// Callers must go on with the returned pointer, since the old chart is deleted once its
// replacement exists. If none can be made, the old chart comes back untouched.
CChart* CChartComponent::pEnsureKind(CChart* chart) noexcept {
  if (!chart) return nullptr;
  const int32_t requested = ChartKindOf(chart->RequestedParams.ChartSettings.Type).nMappedType;
  if (requested == chart->EffectiveParams.ChartSettings.Type &&
      ChartKindOf(chart->EffectiveParams.ChartSettings.Type).make == ChartKindOf(requested).make)
    return chart;
  CChart* made = pRecreateChart(*chart);
  if (!made) return chart;
  try {
    std::lock_guard<std::recursive_mutex> lock(m_charts.Lock());
    // A private chart, or one the registry does not hold under its name, is replaced without
    // touching the registry, so another chart of that name keeps its slot.
    if (chart->bPrivate || m_charts.FindChart(chart->sChartName) != chart) {
      delete chart;
      return made;
    }
    m_charts.RemoveChartName(chart->sChartName);
    delete chart;
    m_charts.ChartSlot(made->sChartName) = made;
  } catch (...) {
  }
  return made;
}

bool CChartComponent::DeclareFont(uint32_t number, int32_t size, int32_t style, const char16_t* face,
                                  int32_t colour) noexcept {
  try {
    return m_fonts.DeclareFont(number, size, style, face, colour);
  } catch (...) {
    return false;
  }
}

bool CChartComponent::SetChartFont(CChart& chart, uint32_t number, uint32_t entry) noexcept {
  ChartFont font;
  bool bFound = false;
  try {
    bFound = m_fonts.bFindFont(number, &font);
  } catch (...) {
  }
  // An entry number out of range raises the same error as an undeclared font.
  if (!bFound || entry >= kFontEntryCount) {
    RaiseChartError(pGetError(), kErrNoFont);
    return false;
  }
  ApplyChartFont(font, chart.RequestedParams.Fonts[entry]);
  return true;
}

void CChartComponent::KeepGateContext(IExecContext* context) noexcept {
  // Giving the same context again adds no second reference, so one release at the end is enough.
  if (context == m_gateContext) return;
  if (context) context->AddRef();
  if (m_gateContext) m_gateContext->Release();
  m_gateContext = context;
}

}  // namespace charts
