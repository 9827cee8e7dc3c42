/*
 * Collects the finite values of series 1 and finds their largest magnitude before summing and
 * dividing, so that the shares stay finite.
 */
#include "charts/pie/PieValues.h"

#include <cmath>

#include "charts/chart/Chart.h"

namespace charts {

PieValues PieValues::Of(CChart& chart) {
  PieValues values;
  const int32_t first = chart.nFirstPointNumber(), last = chart.nLastPointNumber();
  double largest = 0;
  // The 64-bit counter lets a last point of INT32_MAX end the loop.
  for (int64_t point = first; point <= last; ++point) {
    double value = 0;
    if (!chart.bGetValue(1, int32_t(point), &value) || !std::isfinite(value)) continue;
    values.points.push_back({int32_t(point), value, 0});
    largest = std::fmax(largest, std::fabs(value));
  }
  if (largest == 0) return values;
  values.m_scale = largest;
  for (const Point& point : values.points) {
    values.dTotal += std::fabs(point.dValue);
    values.dScaledTotal += std::fabs(point.dValue) / largest;
  }
  // Values 10 and -30 scale to 1/3 and 1, total 4/3, and get shares 0.25 and 0.75.
  for (Point& point : values.points) point.dShare = std::fabs(point.dValue) / largest / values.dScaledTotal;
  return values;
}

double PieValues::dPercentOf(double value) const noexcept {
  if (!(dScaledTotal > 0) || !std::isfinite(value)) return 0;
  return std::fabs(value) / m_scale / dScaledTotal * 100.0;
}

}  // namespace charts
