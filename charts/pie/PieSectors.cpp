// The sector fill of the pie kinds. The rim of the circle is walked pixel
// by pixel clockwise from twelve o'clock; each sector is the polygon of
// the centre (moved by the sector's explosion) and the rim pixels between
// its two edges, filled and outlined in its colour, so that neighbouring
// sectors meet without gaps. A doughnut's sectors stop at the hole's rim,
// which leaves the hole showing what lies under the chart. The sectors
// start at the start angle; a half circle spans half a turn.
#include <algorithm>
#include <cmath>
#include <vector>

#include "charts/pie/PieChart.h"
#include "charts/render/ChartColours.h"
#include "charts/render/ChartShapes.h"
#include "common/component/DrawingSurfaceInterface.h"

namespace charts {

namespace {

struct RimPixel {
  int32_t a;  // up
  int32_t b;  // right
  double angle;  // clockwise from twelve o'clock, 0 to 2 pi
};

// The rim of a circle of radius r, clockwise from the top, each pixel once.
std::vector<RimPixel> RimOf(int32_t r) {
  std::vector<RimPixel> octant;
  int32_t b = 0, a = r, d = 1 - r;
  while (b <= a) {
    octant.push_back({a, b, 0});
    if (d < 0) {
      d += 2 * b + 3;
    } else {
      d += 2 * (b - a) + 5;
      --a;
    }
    ++b;
  }
  std::vector<RimPixel> quarter = octant;
  for (size_t i = octant.size(); i-- > 0;) {
    const RimPixel mirrored{octant[i].b, octant[i].a, 0};
    if (mirrored.a != quarter.back().a || mirrored.b != quarter.back().b) quarter.push_back(mirrored);
  }
  std::vector<RimPixel> rim;
  rim.reserve(quarter.size() * 4);
  for (const RimPixel& p : quarter) rim.push_back(p);                                             // 12 to 3
  for (size_t i = quarter.size() - 1; i-- > 0;) rim.push_back({-quarter[i].a, quarter[i].b, 0});  // 3 to 6
  for (size_t i = 1; i < quarter.size(); ++i) rim.push_back({-quarter[i].a, -quarter[i].b, 0});   // 6 to 9
  for (size_t i = quarter.size() - 1; i-- > 1;) rim.push_back({quarter[i].a, -quarter[i].b, 0});  // 9 to 12
  for (RimPixel& p : rim) p.angle = CPieChart::dNormalised(std::atan2(double(p.b), double(p.a)));
  return rim;
}

// The rim pixels strictly between two absolute angles (clockwise, from may
// exceed to by a turn), in order, then the edge at `to`; `from`'s edge first.
void AddArc(const std::vector<RimPixel>& rim, int32_t radius, double from, double to, bool bReverse, int32_t x0,
            int32_t y0, std::vector<DrawPoint>* points) {
  auto edge = [&](double angle) {
    return DrawPoint{x0 + nNear(radius * std::sin(angle)), y0 - nNear(radius * std::cos(angle))};
  };
  std::vector<DrawPoint> arc;
  arc.push_back(edge(from));
  if (radius > 0 && !rim.empty()) {
    const double start = CPieChart::dNormalised(from);
    const double sweep = to - from;
    // The first pixel past `from`: one lying on the edge itself would end
    // the walk at once and leave the sector its chord.
    size_t i = size_t(std::upper_bound(rim.begin(), rim.end(), start,
                                       [](double value, const RimPixel& p) { return value < p.angle; }) -
                      rim.begin());
    for (size_t n = 0; n < rim.size(); ++n, ++i) {
      const RimPixel& p = rim[i % rim.size()];
      double along = p.angle - start;
      if (along < 0) along += kTwoPi;
      if (along <= 0 || along >= sweep) break;
      arc.push_back({x0 + p.b, y0 - p.a});
    }
  }
  arc.push_back(edge(to));
  if (bReverse) std::reverse(arc.begin(), arc.end());
  points->insert(points->end(), arc.begin(), arc.end());
}

}  // namespace

void CPieChart::DrawSectors() noexcept {
  if (!pSurface) return;
  std::vector<RimPixel> rim, hole;
  std::vector<DrawPoint> points;
  try {
    rim = RimOf(nRadius);
    if (nHoleRadius > 0) hole = RimOf(nHoleRadius);
    const double start = GetStartAngle();
    double before = 0;
    for (const PieValues::Point& point : m_values.points) {
      const double from = start + dSectorAngle(before, true);
      before += point.dShare;
      const double to = start + dSectorAngle(before, true);
      if (point.dShare <= 0 || to <= from) continue;
      const double middle = (from + to) / 2;
      const int32_t e = GetPointOffset(point.nPoint);
      const int32_t x0 = nCentreX + int32_t(std::sin(middle) * e), y0 = nCentreY - int32_t(std::cos(middle) * e);
      points.clear();
      AddArc(rim, nRadius, from, to, false, x0, y0, &points);
      if (nHoleRadius > 0) AddArc(hole, nHoleRadius, from, to, true, x0, y0, &points);
      else points.push_back({x0, y0});
      const uint32_t colour = nScreenColour(GetSeriesColour(point.nPoint));
      const PenDesc pen = ChartPen(*this, colour);
      pSurface->DrawPolygon(ChartBrush(colour), &pen, points.data(), int32_t(points.size()));
    }
  } catch (...) {
    nLastError = kErrNoMemory;
  }
}

}  // namespace charts
