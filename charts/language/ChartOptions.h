#pragma once
// The 24 chart options of the option function: setting one writes the
// requested parameters, reading one reads the effective ones (the values
// of the last drawing). Numbers outside 0..23 (and 14) store nothing and
// read an empty value.
#include <cstdint>

#include "common/values/CTypedValue.h"

namespace charts {

class CChart;

void WriteOption(CChart& chart, int32_t number, const CTypedValue& value) noexcept;
CTypedValue ReadOption(CChart& chart, int32_t number) noexcept;

}  // namespace charts
