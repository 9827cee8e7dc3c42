#include "controls/objectmodel/layout/Scaling.h"

#include <algorithm>

int32_t nScaleByRate(int32_t growth, int32_t rate) noexcept {
  const int64_t scaled = int64_t(growth) * rate / 1000;
  return int32_t(std::clamp<int64_t>(scaled, INT32_MIN, INT32_MAX));
}

int32_t nMulDiv(int32_t number, int32_t numerator, int32_t denominator) noexcept {
  if (denominator == 0) return -1;
  const int64_t product = int64_t(number) * numerator;
  const int64_t magnitude = (std::llabs(product) + std::llabs(int64_t(denominator)) / 2) / std::llabs(int64_t(denominator));
  const int64_t result = ((product < 0) != (denominator < 0)) ? -magnitude : magnitude;
  if (result < INT32_MIN || result > INT32_MAX) return -1;
  return int32_t(result);
}
