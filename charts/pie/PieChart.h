#pragma once
// CPieChart: the points of series 1 as the sectors of a circle: the plain
// pie (types 0, 3, 10, 31 and 17), the doughnut (23 and 29, a hole of 30 %)
// and the half circle (26 and 30). Angles run clockwise from twelve
// o'clock; the point at angle t on a circle of radius r lies at
// (cx + r sin t, cy - r cos t). The legend has one entry per point.
#include <cstdint>
#include <string>

#include "charts/chart/Chart.h"
#include "charts/pie/PieValues.h"

namespace charts {

// The pie's angle constants.
inline constexpr double kPi = 3.14159265359;
inline constexpr double kTwoPi = 6.28318530718;
inline constexpr double kHalfPi = 1.570796326795;
inline constexpr double kThreeHalfPi = 4.7123889803850005;
inline constexpr double kFourOverPi = 1.2732395447350788;
inline constexpr double kOneOverTwoPi = 0.15915494309188485;

class CPieChart final : public CChart {
 public:
  CPieChart(int32_t holePercent, bool bHalfCircle) noexcept : nHolePercent(holePercent), bHalfCircle(bHalfCircle) {}

  double GetStartAngle() noexcept override;
  int32_t GetPointOffset(int32_t point) noexcept override;
  void Draw() noexcept override;
  int32_t HitTest(int32_t x, int32_t y) noexcept override;
  void DrawLegendSymbol(int32_t entry, const ChartRect& rect) noexcept override;
  int32_t GetSeriesCount() noexcept override;
  std::u16string GetSeriesLabel(int32_t entry) noexcept override;
  int32_t NextSeries(int32_t entry) noexcept override;
  bool bDraws() const noexcept override { return true; }

  // The sector fill: the full circle from twelve o'clock clockwise, one
  // radial line pair per rim pixel in the sectors' colours.
  void DrawSectors() noexcept;

  // The angle a value takes (animated: the share of the animation so far
  // on a flat pie).
  double dSectorAngle(double value, bool bAnimated) noexcept;
  // The anchor code of the labels at an angle.
  static int32_t nAlignmentOf(double angle) noexcept;
  static double dNormalised(double angle) noexcept;

  double dTotal = 0;
  int32_t nCentreX = 0, nCentreY = 0;
  int32_t nRadius = 0;
  int32_t nHolePercent = 0;
  int32_t nHoleRadius = 0;
  int32_t bHalfCircle = 0;

 private:
  void FitLabels(const ChartRect& rect) noexcept;
  void DrawLabels() noexcept;
  // The label lines of a point: its label, value and percent texts.
  std::u16string LabelText(int32_t point, double value);
  bool bAnimating() const noexcept;

  // The values of the drawing under way.
  PieValues m_values;
};

}  // namespace charts
