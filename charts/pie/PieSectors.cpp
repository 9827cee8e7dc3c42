// The sector fill of the pie kinds: the rim of the circle walked pixel by
// pixel clockwise from twelve o'clock, and at each rim pixel the radial
// lines to it and to the next rim pixel drawn in the colour of the sector
// the pixel's angle falls in, from the centre (moved by the sector's
// explosion) or, for a doughnut, from the hole's edge, which leaves the
// hole showing what lies under the chart. The sectors start at the start
// angle and a half circle spans half a turn.
#include <algorithm>
#include <cmath>
#include <vector>

#include "charts/pie/PieChart.h"
#include "charts/render/ChartColours.h"
#include "charts/render/ChartShapes.h"
#include "common/component/DrawingSurfaceInterface.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Objects.h"

namespace charts {

namespace {

struct RimPixel {
  int32_t a;  // up
  int32_t b;  // right
};

// The rim of a circle of radius r, clockwise from the top, each pixel once.
std::vector<RimPixel> RimOf(int32_t r) {
  std::vector<RimPixel> octant;
  int32_t b = 0, a = r, d = 1 - r;
  while (b <= a) {
    octant.push_back({a, b});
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
    const RimPixel mirrored{octant[i].b, octant[i].a};
    if (mirrored.a != quarter.back().a || mirrored.b != quarter.back().b) quarter.push_back(mirrored);
  }
  std::vector<RimPixel> rim;
  rim.reserve(quarter.size() * 4);
  for (const RimPixel& p : quarter) rim.push_back(p);                                       // 12 to 3
  for (size_t i = quarter.size() - 1; i-- > 0;) rim.push_back({-quarter[i].a, quarter[i].b});  // 3 to 6
  for (size_t i = 1; i < quarter.size(); ++i) rim.push_back({-quarter[i].a, -quarter[i].b});   // 6 to 9
  for (size_t i = quarter.size() - 1; i-- > 1;) rim.push_back({quarter[i].a, -quarter[i].b});  // 9 to 12
  return rim;
}

struct Sector {
  double dEnd;    // cumulative angle from the start, radians
  int32_t ox, oy;  // explosion: right, up
  uint32_t colour;
};

// The pens of the sector colours, selected in turn into the device context.
class SectorPens {
 public:
  explicit SectorPens(uint32_t dc) noexcept : m_dc(dc) {}
  ~SectorPens() {
    if (m_previous) platform::gdi::SelectObject(m_dc, m_previous);
    if (m_pen) platform::gdi::DeleteObject(m_pen);
  }
  void Use(uint32_t colour) noexcept {
    if (m_pen && colour == m_colour) return;
    const platform::gdi::Hgdi pen = platform::gdi::CreatePen(platform::gdi::PS_SOLID, 0, colour);
    const platform::gdi::Hgdi old = platform::gdi::SelectObject(m_dc, pen);
    if (!m_previous) m_previous = old;
    if (m_pen) platform::gdi::DeleteObject(m_pen);
    m_pen = pen;
    m_colour = colour;
  }

 private:
  uint32_t m_dc;
  platform::gdi::Hgdi m_pen = 0, m_previous = 0;
  uint32_t m_colour = 0;
};

}  // namespace

void CPieChart::DrawSectors() noexcept {
  if (!pSurface && !hSurfaceDC) return;
  std::vector<Sector> sectors;
  std::vector<RimPixel> rim;
  try {
    double before = 0;
    for (const PieValues::Point& point : m_values.points) {
      const double from = dSectorAngle(before, true);
      before += point.dShare;
      const double to = dSectorAngle(before, true);
      const double middle = GetStartAngle() + (from + to) / 2;
      const int32_t e = GetPointOffset(point.nPoint);
      sectors.push_back({to, int32_t(std::sin(middle) * e), int32_t(std::cos(middle) * e),
                         nScreenColour(GetSeriesColour(point.nPoint))});
    }
    rim = RimOf(nRadius);
  } catch (...) {
    nLastError = kErrNoMemory;
    return;
  }
  if (sectors.empty() || rim.empty()) return;
  const double start = dNormalised(GetStartAngle());
  const double span = dSectorAngle(1.0, true);
  const double hole = nRadius > 0 ? double(nHoleRadius) / nRadius : 0.0;
  SectorPens pens(hSurfaceDC);
  PenDesc pen = ChartPen(*this, 0);
  for (size_t i = 0; i < rim.size(); ++i) {
    const RimPixel& p = rim[i];
    const RimPixel& next = rim[(i + 1) % rim.size()];
    const double angle = dNormalised(std::atan2(double(p.b), double(p.a)) - start);
    if (angle >= span) continue;
    const auto found = std::upper_bound(sectors.begin(), sectors.end(), angle,
                                        [](double value, const Sector& s) { return value < s.dEnd; });
    const Sector& sector = found == sectors.end() ? sectors.back() : *found;
    const int32_t x0 = nCentreX + sector.ox, y0 = nCentreY - sector.oy;
    const platform::gdi::Point points[4] = {
        {x0 + p.b, y0 - p.a},
        {x0 + int32_t(p.b * hole), y0 - int32_t(p.a * hole)},
        {x0 + int32_t(next.b * hole), y0 - int32_t(next.a * hole)},
        {x0 + next.b, y0 - next.a},
    };
    if (hSurfaceDC) {
      pens.Use(sector.colour);
      platform::gdi::Polyline(hSurfaceDC, points, 4);
    } else {
      pen.colour = sector.colour;
      const DrawPoint line[4] = {{points[0].x, points[0].y}, {points[1].x, points[1].y},
                                 {points[2].x, points[2].y}, {points[3].x, points[3].y}};
      pSurface->DrawPolyline(pen, line, 4);
    }
  }
}

}  // namespace charts
