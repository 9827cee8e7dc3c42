/*
 * Copies an axis chart's X and Y bounds out through two untested pointers: ranges from dMin and
 * dMax, data ranges from dLastMin and dLastMax.
 */
#include "charts/kinds/ChartKinds.h"

namespace charts {

void CAxisChart::GetXRange(double* low, double* high) noexcept {
  *low = AxisX.dMin;
  *high = AxisX.dMax;
}

void CAxisChart::GetYRange(double* low, double* high) noexcept {
  *low = AxisY.dMin;
  *high = AxisY.dMax;
}

void CAxisChart::GetXDataRange(double* low, double* high) noexcept {
  *low = AxisX.dLastMin;
  *high = AxisX.dLastMax;
}

void CAxisChart::GetYDataRange(double* low, double* high) noexcept {
  *low = AxisY.dLastMin;
  *high = AxisY.dLastMax;
}

}  // namespace charts
