#pragma once
// The sectors of a pie as the drawing, the labels and the hit test read
// them: the points of series 1 that hold a value, each with its share of
// the total of the absolute values. Values that are not finite hold no
// value; the shares are computed on values scaled by the largest one, so a
// total too large for a double still divides the circle.
#include <cstdint>
#include <vector>

namespace charts {

class CChart;

struct PieValues {
  struct Point {
    int32_t nPoint;
    double dValue;
    double dShare;  // |value| / total, 0 to 1
  };
  std::vector<Point> points;
  double dTotal = 0;        // the sum of |value| (may be infinite)
  double dScaledTotal = 0;  // the sum of |value| / largest

  static PieValues Of(CChart& chart);
  // The percentage of a value, 0 to 100.
  double dPercentOf(double value) const noexcept;

 private:
  double m_scale = 1;
};

}  // namespace charts
