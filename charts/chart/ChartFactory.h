#pragma once
// The chart-kind factory: every type code 0 to 36 makes the class its row
// of the table names (alias codes re-mapped to their kind's code), with the
// kind's own initialisation and its series per item; a code above 36 gets
// a line chart and 60003. The table is the one place a kind is plugged in.
#include <cstdint>

namespace charts {

class CChart;
struct ChartOwner;

using ChartMaker = CChart* (*)() noexcept;

struct ChartKindRow {
  int32_t nType;
  int32_t nMappedType;
  ChartMaker make;
  int32_t nValuesPerItem;
};

// The row of a type code (the line chart's for codes past the table).
const ChartKindRow& ChartKindOf(int32_t type) noexcept;

// A new chart of the type with both parameter blocks set for it; null when
// memory runs out.
CChart* pCreateChart(int32_t type, ChartOwner* owner) noexcept;
// A new chart of the requested type of `old`, copied from it (the series
// shared, the handle moved to the new one); null when memory runs out.
CChart* pRecreateChart(CChart& old) noexcept;
// A private copy of the chart (a clone): its own series and labels.
CChart* pCloneChart(CChart& chart) noexcept;

}  // namespace charts
