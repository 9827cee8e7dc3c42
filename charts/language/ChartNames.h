#pragma once
// The names block of the chart component: its 90 functions (1-90), its
// 125 constants (91-215), the nine properties of the chart series
// (216-224), the chart data type (225) and its two members (226, 227), in
// the sealed form the virtual machine opens.
#include <cstdint>
#include <span>

namespace charts {

inline constexpr uint32_t kChartNameCount = 227;

// The name of an element by number; empty for a number without one.
const char16_t* pszChartElementName(uint32_t number) noexcept;

// Built once; empty when it could not be built.
std::span<const uint8_t> ChartNamesBlock() noexcept;

}  // namespace charts
