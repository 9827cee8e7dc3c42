#include "controls/objectmodel/layout/Scaling.h"

#include <algorithm>

int32_t nScaleByRate(int32_t growth, int32_t rate) noexcept {
  const int64_t scaled = int64_t(growth) * rate / 1000;
  return int32_t(std::clamp<int64_t>(scaled, INT32_MIN, INT32_MAX));
}
