#pragma once
// kp200grf.so reached as the report engine reaches it: the machine's own
// kp200vm.so is up, its component manager loads component 6 on the first
// request for the gate "GrfGate", whose manager makes charts held through
// their IChart handles. The language functions are reached through the
// component's function table, as the machine calls them (with a chart
// control's handle, or a name).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "charts/chart/Chart.h"
#include "charts/component/ChartManager.h"
#include "charts/handle/ChartInterface.h"
#include "charts/language/ChartElementTables.h"
#include "charts/params/ChartRecords.h"
#include "charts/series/ChartSeries.h"
#include "common/component/ComponentBase.h"
#include "common/errors/CXError.h"
#include "tests/support/MachineComponentManagerTest.h"
#include "vm/interpreter/elements/ElementCallRecords.h"

class ChartComponentTest : public MachineComponentManagerTest {
 protected:
  static constexpr uint32_t kChartComponent = 6;

  void SetUp() override {
    MachineComponentManagerTest::SetUp();
    CXError error;
    m_gate = static_cast<charts::CChartGate*>(m_manager->pclCreateObject(42, kChartComponent, u"GrfGate", &error));
    ASSERT_NE(m_gate, nullptr) << error.nCode;
    m_library = static_cast<CComponentBase*>(m_manager->pclGetLibrary(kChartComponent, false, 0, &error));
    ASSERT_NE(m_library, nullptr);
    m_charts = m_gate->pManagerOf(m_library);
    ASSERT_NE(m_charts, nullptr);
  }
  void TearDown() override {
    if (m_charts) m_charts->Release();
    if (m_gate) m_gate->Release();
    MachineComponentManagerTest::TearDown();
  }

  using InfoFn = uintptr_t (*)(uint32_t, uint32_t);
  uintptr_t Info(uint32_t query, uint32_t index = 0) {
    auto info = reinterpret_cast<InfoFn>(
        platform::GetModuleExport(m_manager->hGetLoadedModule(kChartComponent), "InfoComposante"));
    return info ? info(query, index) : 0;
  }
  const charts::ChartElementRecord& Function(uint32_t element) {
    return reinterpret_cast<const charts::ChartElementRecord*>(Info(33))[element];
  }

  // Calls syntax `syntax` of function `element` with the argument words
  // given (each argument is the address of its value), as the machine
  // does for a call whose result nobody takes.
  void Call(uint32_t element, uint32_t syntax, std::vector<void*> arguments) {
    const auto* syntaxes = reinterpret_cast<const charts::ChartSyntax*>(Function(element).word28);
    using Handler = void (*)(CElementCallRecord*, CComponentBase*, void**);
    auto handler = reinterpret_cast<Handler>(syntaxes[syntax].handler);
    ASSERT_NE(handler, nullptr) << "element " << element << " syntax " << syntax;
    CElementCallRecord call{};
    call.nArgCount = uint32_t(arguments.size());
    arguments.resize(kArgumentBlockSize, nullptr);
    m_library->pGetError()->Reset();
    handler(&call, m_library, arguments.data());
  }
  int32_t nRaised() { return m_library->pGetError()->bIsError() ? m_library->pGetError()->nCode : 0; }

  // A new chart of the type with its requested settings edited.
  charts::IChart* Make(const char16_t* name, int32_t type) {
    charts::IChart* chart = m_charts->CreateChart(name, type);
    EXPECT_NE(chart, nullptr);
    return chart;
  }
  static ChartSettingsRecord& Settings(charts::IChart* chart) {
    ChartSettingsRecord* settings = nullptr;
    chart->bGetSettings(&settings);
    return *settings;
  }
  // Values of series 1 from a text, read when the chart is drawn.
  static charts::IChartSeries* Values(charts::IChart* chart, const char16_t* text) {
    const charts::SourceRecord record{20, 0, text, nullptr, nullptr};
    return chart->pAppendSeries(chart->nSeriesCount(), &record);
  }

  charts::CChartGate* m_gate = nullptr;
  CComponentBase* m_library = nullptr;
  charts::IChartManager* m_charts = nullptr;
};
