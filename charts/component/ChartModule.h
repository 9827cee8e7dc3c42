#pragma once
// The chart component's identity for its error objects: component 6, its
// error table (60000 to 60032 and the warnings 60100 to 60104) and its
// message table.
#include <cstdint>

class CMessageTable;
struct ModuleInfo;

namespace charts {

inline constexpr uint32_t kChartComponentNumber = 6;

const ModuleInfo* ChartModuleInfo() noexcept;
const CMessageTable& ChartMessages() noexcept;

}  // namespace charts
