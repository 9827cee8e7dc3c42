#pragma once
// The language elements the chart component declares to the virtual
// machine through InfoComposante: 90 functions with 255 syntaxes (221 with
// a handler), 125 constants, 9 property records of the chart series, the
// chart data type and the names block. Compiled code names a function by
// its number and a syntax by its position, so the tables keep their order.
#include <cstdint>

namespace charts {

// One function, constant or property record (32 bytes in the 32-bit data model).
struct ChartElementRecord {
  uintptr_t number;
  uintptr_t word4;
  uintptr_t word8;
  uint32_t word12;
  uint32_t flags;
  uint32_t word20;
  uint32_t id;       // functions: syntax count << 24 | 6 << 16 | index; constants: the value
  uintptr_t word28;  // functions: the first syntax; constants: the type word
};
static_assert(sizeof(uintptr_t) != 4 || sizeof(ChartElementRecord) == 32);

// One syntax: its handler (0: declared without one), its signature (result,
// parameters, 0) and its parameter count (0x80: that many or more).
struct ChartSyntax {
  uintptr_t handler;
  uint32_t reserved[3];
  uintptr_t signature;
  uint32_t parameterCount;
};
static_assert(sizeof(uintptr_t) != 4 || sizeof(ChartSyntax) == 24);

inline constexpr uint32_t kChartFunctionCount = 90;
inline constexpr uint32_t kChartSyntaxCount = 255;
inline constexpr uint32_t kChartHandledSyntaxCount = 221;
inline constexpr uint32_t kChartConstantCount = 125;
inline constexpr uint32_t kChartPropertyCount = 9;
inline constexpr uint32_t kFirstConstantNumber = 91;
inline constexpr uint32_t kFirstPropertyNumber = 216;

// The tables, built on first use; null when memory ran out.
const ChartElementRecord* ChartFunctionTable() noexcept;
const ChartElementRecord* ChartConstantTable() noexcept;
const ChartElementRecord* ChartPropertyTable() noexcept;

// InfoComposante's answers beyond the component glue's (0 for any other
// query).
uintptr_t nChartInfo(uint32_t query, uint32_t index) noexcept;

}  // namespace charts
