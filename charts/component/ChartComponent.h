#pragma once
// CChartComponent: the chart component's library object (class 60): the
// common library object's operations, the charts of the component by name,
// the fonts programs declare, the chart manager handed out through the gate
// "GrfGate", and the state every chart points at (the sample-data flag and
// the machine's component manager).
#include <cstdint>
#include <string>

#include "charts/chart/ChartOwner.h"
#include "charts/component/ChartRegistry.h"
#include "common/component/ComponentBase.h"

class IExecContext;

namespace charts {

class CChart;
class CChartManager;

class CChartComponent final : public CComponentBase {
 public:
  static CComponentBase* pCreate() noexcept;
  // The library object behind the machine's pointer, or null.
  static CChartComponent* pOf(CComponentBase* library) noexcept;

  void Destroy(uint32_t flags) noexcept override;
  // 28: the sample-data flag cleared, the module handle and the machine's
  // component manager taken.
  bool OnInit(uintptr_t a, uintptr_t b) noexcept override;

  CChart* FindChart(const std::u16string& name) const;
  // The slot of the name in the registry (made when absent).
  CChart*& ChartSlot(const std::u16string& name);
  bool RemoveChartName(const std::u16string& name);
  // Deletes the chart of the name (its language object let go first);
  // false when no chart has the name.
  bool DeleteChart(const std::u16string& name) noexcept;
  // A name no chart has: the name, else name_1, name_2, ...
  std::u16string UniqueName(const std::u16string& name) const;
  // The chart re-made for its requested type when that changed (the
  // registry then holds the new one); the same chart otherwise.
  CChart* pEnsureKind(CChart* chart) noexcept;

  bool DeclareFont(uint32_t number, int32_t size, int32_t style, const char16_t* face, int32_t colour) noexcept;
  // Font entry `entry` of the chart's requested parameters becomes the
  // declared font; false (60007) when none has the number.
  bool SetChartFont(CChart& chart, uint32_t number, uint32_t entry) noexcept;

  CChartManager* pManagerObject() const noexcept { return m_chartManager; }
  ChartOwner& Owner() noexcept { return m_owner; }
  // The execution context given to the gate, kept with a reference.
  void KeepGateContext(IExecContext* context) noexcept;
  size_t nChartCount() const noexcept { return m_charts.nCount(); }
  size_t nFontCount() const noexcept { return m_fonts.nCount(); }

 private:
  CChartComponent() noexcept = default;
  ~CChartComponent() = default;

  CChartRegistry m_charts;
  CFontRegistry m_fonts;
  CChartManager* m_chartManager = nullptr;
  ChartOwner m_owner;
  IExecContext* m_gateContext = nullptr;
  void* m_module = reinterpret_cast<void*>(intptr_t(-1));
};

}  // namespace charts
