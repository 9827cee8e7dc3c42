#pragma once
// The state the chart component shares with each of its charts (a chart's
// pOwner): the sample-data flag (charts without data draw sample data
// while it is set, as in a designer), the machine's component manager and
// the component itself.
#include <atomic>
#include <cstdint>

class IComponentManager;

namespace charts {

class CChartComponent;

struct ChartOwner {
  std::atomic<int32_t> bSampleData{1};
  IComponentManager* pManager = nullptr;
  CChartComponent* pComponent = nullptr;
};

}  // namespace charts
