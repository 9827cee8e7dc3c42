// Pie charts drawn through the handle on a host's device context, checked
// on the pixels without goldens: the sector edges (clockwise from the
// start angle) lie within one degree of their share of the total, the
// pixel at the middle angle of each sector has its point's colour, the
// legend's marks hold those colours, exploded sectors leave the centre,
// and the title sits centred at the top of its band.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/charts/component/ChartComponentFixture.h"
#include "tests/charts/component/ChartTestHost.h"

namespace {

using charts::IChart;

constexpr double kPi = 3.14159265358979;
// Palette row 1, as a chart made through the manager keeps it.
constexpr uint32_t kRow1[11] = {0x40D4FF, 0xF89DD7, 0xE6C365, 0x33E4B0, 0x69BFFF, 0xFFA3B2,
                                0xCBD75E, 0x2BEBD8, 0xC79DFF, 0xE8AF67, 0x71E388};
uint32_t nColourOfPoint(int32_t point) { return kRow1[point % 11]; }

struct Plot {
  int32_t cx, cy, radius;
};

// The centre and radius the pie takes in its plot rectangle (no depth, no
// line width, no labels).
Plot PlotOf(IChart* chart) {
  int32_t rect[4];
  chart->GetPlotRect(rect);
  const int32_t width = rect[2] - rect[0], height = rect[3] - rect[1];
  Plot plot{rect[0] + width / 2, rect[1] + height / 2, std::min(width / 2, height / 2)};
  if (plot.cy + plot.radius <= rect[3]) --plot.radius;
  return plot;
}

// The colour at an angle (degrees clockwise from twelve o'clock) and a
// distance from the centre.
uint32_t ColourAt(const ChartTestHost& host, const Plot& plot, double degrees, double distance) {
  const double t = degrees * kPi / 180;
  return host.At(int32_t(std::lround(plot.cx + distance * std::sin(t))),
                 int32_t(std::lround(plot.cy - distance * std::cos(t))));
}

class PieDrawingTest : public ChartComponentTest {
 protected:
  IChart* Pie(int32_t type, const char16_t* values) {
    IChart* chart = Make(u"pie", type);
    ChartSettingsRecord& s = Settings(chart);
    s.PositionTitre = 0;
    s.PosLegende = 0;
    s.Degrade = 0;
    Values(chart, values);
    return chart;
  }
  void Draw(IChart* chart, ChartTestHost& host) {
    chart->SetHost(&host);
    EXPECT_EQ(chart->Draw(), 1);
    EXPECT_EQ(host.paints, 1);
  }
};

TEST_F(PieDrawingTest, SectorEdgesAndMiddlesFollowTheValues) {
  struct Row {
    const char16_t* values;
    std::vector<double> shares;
  };
  const Row rows[] = {
      {u"40;30;20;10", {0.4, 0.3, 0.2, 0.1}},
      {u"1;1;1;1;1;1;1;1;1;1;1;1", std::vector<double>(12, 1.0 / 12)},
      {u"-5;15", {0.25, 0.75}},  // negative values take the room of their size
      {u"3;0;1", {0.75, 0.0, 0.25}},  // a zero takes no room
  };
  for (const Row& row : rows) {
    ChartTestHost host(420, 320);
    IChart* chart = Pie(0, row.values);
    Draw(chart, host);
    const Plot plot = PlotOf(chart);
    ASSERT_GT(plot.radius, 100);
    // Walk the circle at two thirds of the radius in tenths of a degree,
    // starting past the column of the twelve o'clock edge, which the
    // outlines of the first and the last sector share.
    std::vector<double> edges;
    uint32_t previous = ColourAt(host, plot, 0.55, plot.radius * 0.66);
    for (int32_t step = 6; step < 3600; ++step) {
      const uint32_t colour = ColourAt(host, plot, step / 10.0 + 0.05, plot.radius * 0.66);
      if (colour != previous) edges.push_back(step / 10.0);
      previous = colour;
    }
    double before = 0;
    std::vector<double> expected;
    for (size_t i = 0; i + 1 < row.shares.size(); ++i) {
      before += row.shares[i];
      if (row.shares[i + 1] > 0) expected.push_back(before * 360);
    }
    std::string seen;
    for (double edge : edges) seen += " " + std::to_string(edge);
    ASSERT_EQ(edges.size(), expected.size()) << "sectors of " << std::string(row.values, row.values + 4)
                                             << ", edges at" << seen;
    for (size_t i = 0; i < edges.size(); ++i) EXPECT_NEAR(edges[i], expected[i], 1.0) << "edge " << i;
    before = 0;
    for (size_t i = 0; i < row.shares.size(); ++i) {
      if (row.shares[i] > 0) {
        EXPECT_EQ(ColourAt(host, plot, (before + row.shares[i] / 2) * 360, plot.radius * 0.5),
                  nColourOfPoint(int32_t(i) + 1))
            << "middle of sector " << i;
      }
      before += row.shares[i];
    }
    EXPECT_EQ(host.At(plot.cx + plot.radius + 3, plot.cy), 0xFFFFFFu) << "nothing past the rim";
    m_charts->ReleaseChart(chart, 0);
  }
}

TEST_F(PieDrawingTest, TheStartAngleAndTheHalfCircleTurnTheSectors) {
  struct Row {
    int32_t type;
    double startAngle;  // radians
    double firstEdge;   // degrees clockwise from twelve o'clock
    double span;
  };
  const Row rows[] = {{0, kPi / 2, 90 + 180, 360}, {26, 0, 270 + 90, 180}, {30, 0, 270 + 90, 180}};
  for (const Row& row : rows) {
    ChartTestHost host(420, 320);
    IChart* chart = Pie(row.type, u"1;1");
    Settings(chart).dStartAngle = row.startAngle;
    Draw(chart, host);
    int32_t rect[4];
    chart->GetPlotRect(rect);
    const int32_t width = rect[2] - rect[0], height = rect[3] - rect[1];
    Plot plot = PlotOf(chart);
    if (row.type != 0) plot = {rect[0] + width / 2, rect[3] - height / 4, std::min(width / 2, height / 2)};
    const double r = plot.radius * 0.6;
    // The first sector starts at the start angle and the second follows it.
    EXPECT_EQ(ColourAt(host, plot, row.firstEdge - row.span / 2 + row.span / 4, r), nColourOfPoint(1));
    EXPECT_EQ(ColourAt(host, plot, row.firstEdge - row.span / 2 + 3 * row.span / 4, r), nColourOfPoint(2));
    if (row.type != 0) {
      EXPECT_EQ(ColourAt(host, plot, 180, r), 0xFFFFFFu) << "a half circle leaves its other half";
    }
    m_charts->ReleaseChart(chart, 0);
  }
}

TEST_F(PieDrawingTest, DoughnutsShowTheirHoleAndExplodedSectorsLeaveTheCentre) {
  ChartTestHost host(420, 320);
  IChart* doughnut = Pie(23, u"1;1;1");
  Draw(doughnut, host);
  const Plot plot = PlotOf(doughnut);
  EXPECT_EQ(host.At(plot.cx, plot.cy), 0xFFFFFFu) << "the hole";
  EXPECT_EQ(ColourAt(host, plot, 60, plot.radius * 0.2), 0xFFFFFFu) << "within the default 30 %";
  EXPECT_EQ(ColourAt(host, plot, 60, plot.radius * 0.5), nColourOfPoint(1));
  m_charts->ReleaseChart(doughnut, 0);

  ChartTestHost second(420, 320);
  IChart* pie = Pie(0, u"1;1");
  Settings(pie).nDefaultOffset = 20;
  Draw(pie, second);
  const Plot exploded = PlotOf(pie);
  EXPECT_EQ(second.At(exploded.cx, exploded.cy - 5), 0xFFFFFFu) << "the sectors moved away from the centre";
  EXPECT_EQ(ColourAt(second, exploded, 90, exploded.radius * 0.5), nColourOfPoint(1));
  m_charts->ReleaseChart(pie, 0);
}

TEST_F(PieDrawingTest, LegendMarksHoldThePointsColoursAndTheTitleIsCentred) {
  ChartTestHost host(480, 320);
  IChart* chart = Pie(0, u"5;4;3");
  ChartSettingsRecord& s = Settings(chart);
  s.PosLegende = 1;
  s.PositionTitre = 3;
  chart->bSetText(0, u"Quarter");
  Draw(chart, host);
  int32_t legend[4], title[4];
  chart->GetBoundRect2(legend);
  chart->GetBoundRect1(title);
  ASSERT_LT(legend[0], legend[2]);
  EXPECT_GE(legend[0], host.nWidth() / 2) << "on the right";
  // Each mark is a column of its colour inside the legend box, in the
  // order of the points, one under another.
  std::vector<uint32_t> found;
  for (int32_t y = legend[1]; y < legend[3]; ++y)
    for (int32_t x = legend[0]; x < legend[2]; ++x) {
      const uint32_t colour = host.At(x, y);
      for (int32_t point = 1; point <= 3; ++point)
        if (colour == nColourOfPoint(point) && (found.empty() || found.back() != colour)) found.push_back(colour);
    }
  EXPECT_EQ(found, (std::vector<uint32_t>{nColourOfPoint(1), nColourOfPoint(2), nColourOfPoint(3)}));
  // The title's ink lies in its band, centred on it.
  int32_t left = INT32_MAX, right = -1, top = INT32_MAX;
  for (int32_t y = title[1]; y < title[3]; ++y)
    for (int32_t x = title[0]; x < title[2]; ++x)
      if (host.At(x, y) != 0xFFFFFF) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
      }
  ASSERT_GT(right, left);
  EXPECT_NEAR((left + right) / 2.0, (title[0] + title[2]) / 2.0, 3.0);
  EXPECT_LE(top - title[1], 6) << "at the top of the band";
  m_charts->ReleaseChart(chart, 0);
}

TEST_F(PieDrawingTest, ChartsWithoutValuesDrawNothingButTitleAndLegend) {
  const char16_t* rows[] = {u"", u"0;0;0", u"abc;;x"};
  for (const char16_t* values : rows) {
    ChartTestHost host(300, 200);
    IChart* chart = Pie(0, values);
    Draw(chart, host);
    int32_t ink = 0;
    for (int32_t y = 0; y < host.nHeight(); ++y)
      for (int32_t x = 0; x < host.nWidth(); ++x) ink += host.At(x, y) != 0xFFFFFF;
    EXPECT_EQ(ink, 0);
    m_charts->ReleaseChart(chart, 0);
  }
}

}  // namespace
