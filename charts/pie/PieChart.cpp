/*
 * Lays out and draws a pie, doughnut or half circle, labels its sectors and finds the sector under
 * a point. Draw takes the values into m_values, derives the centre and radii from the room that
 * title and legend leave, lets FitLabels shrink the radius, and then runs DrawSectors and
 * DrawLabels on that state. HitTest relies on the centre and radii of the last drawing but
 * collects the values afresh. The legend methods turn an entry counted from 1 into a point number.
 */
#include "charts/pie/PieChart.h"

#include <algorithm>
#include <cmath>

#include "charts/render/ChartColours.h"
#include "charts/render/ChartLayout.h"
#include "charts/render/ChartText.h"
#include "charts/render/NumberMask.h"
#include "charts/pie/PieValues.h"

namespace charts {

namespace {

// In radians where angles are compared; FitLabels also takes it as the smallest sine or cosine it
// will divide by.
constexpr double kAngleTolerance = 0.01;

bool bNear(double a, double b) noexcept { return std::fabs(a - b) < kAngleTolerance; }

}  // namespace

double CPieChart::dNormalised(double angle) noexcept {
  if (!std::isfinite(angle)) return 0.0;
  angle = std::fmod(angle, kTwoPi);
  if (angle < 0) angle += kTwoPi;
  // Adding a turn to a tiny negative angle can round to exactly kTwoPi, which must become 0 to
  // keep the result below a full turn.
  if (angle >= kTwoPi) angle -= kTwoPi;
  return angle;
}

double CPieChart::GetStartAngle() noexcept {
  return EffectiveParams.ChartSettings.dStartAngle + (bHalfCircle ? kThreeHalfPi : 0.0);
}

// The point's own offset wins. With the automatic outline, a point without one moves out by the
// line width of the first series, but only from a width of 2: width 3 gives 3, width 1 gives 0.
int32_t CPieChart::GetPointOffset(int32_t point) noexcept {
  const int32_t own = CChart::GetPointOffset(point);
  if (own > 0 || !EffectiveParams.ChartSettings.bAutoOutline) return own;
  const CChartSeries* first = Series.nSeriesCount() >= 1 ? Series.apSeries[0] : nullptr;
  const int32_t width = first ? first->nLineWidth : 0;
  return width >= 2 ? width : 0;
}

bool CPieChart::bAnimating() const noexcept {
  return nAnimSteps >= 1 && nAnimStep != -1 && EffectiveParams.ChartSettings.Profondeur == 0;
}

// A share of 0.25 takes a quarter turn of a full circle and an eighth of a turn of a half circle;
// at step 5 of 10 of an animation it takes half of that.
double CPieChart::dSectorAngle(double share, bool bAnimated) noexcept {
  const double span = bHalfCircle ? kPi : kTwoPi;
  const double k = bAnimated && bAnimating() ? double(nAnimStep) / nAnimSteps : 1.0;
  return share * k * span;
}

// Rounds the angle to the nearest eighth of a turn. A quarter turn gives k = 2 and code 4; the
// last sixteenth before twelve o'clock gives k = 8, which repeats the code of k = 0.
int32_t CPieChart::nAlignmentOf(double angle) noexcept {
  static constexpr int32_t kCodes[9] = {9, 8, 4, 0, 1, 2, 6, 10, 9};
  const int32_t k = int32_t(std::floor(dNormalised(angle) * kFourOverPi + 0.5));
  return k >= 0 && k <= 8 ? kCodes[k] : 5;
}

int32_t CPieChart::GetSeriesCount() noexcept { return nPointCount(); }

std::u16string CPieChart::GetSeriesLabel(int32_t entry) noexcept {
  // With a first point of 3, entry 1 is point 3. The sum is made in 64 bits so that it cannot
  // overflow before the 1 is taken off.
  return GetPointLabel(int32_t(int64_t(nFirstPointNumber()) + entry - 1));
}

// Walks the entries from 1: an entry of 0 starts the walk and -1 ends it, at once when there are
// no points.
int32_t CPieChart::NextSeries(int32_t entry) noexcept {
  const int32_t next = entry <= 0 ? 1 : entry + 1;
  return next > GetSeriesCount() ? -1 : next;
}

void CPieChart::DrawLegendSymbol(int32_t entry, const ChartRect& rect) noexcept {
  CChart::DrawLegendSymbol(int32_t(int64_t(nFirstPointNumber()) + entry - 1), rect);
}

// Builds up to three lines, skipping empty ones, so the text may be empty. The value line shows
// the magnitude, so -5 reads as 5. Building the strings can throw, and the callers then leave out
// that label only.
std::u16string CPieChart::LabelText(int32_t point, double value) {
  std::u16string text;
  auto add = [&text](const std::u16string& line) {
    if (line.empty()) return;
    if (!text.empty()) text += u"\r\n";
    text += line;
  };
  const double magnitude = std::fabs(value);
  if (EffectiveParams.bShowLabels) add(GetPointLabel(point));
  if (EffectiveParams.bShowValues) add(ValueText(*this, magnitude, kTextValueMask));
  if (EffectiveParams.bShowPercent) {
    add(ValueText(*this, m_values.dPercentOf(value), kTextPercentMask));
  }
  return text;
}

// Lowers nRadius, never raises it, until each label fits beside its sector within the rectangle.
// It can end below 1, in which case Draw leaves out sectors and labels.
void CPieChart::FitLabels(const ChartRect& rect) noexcept {
  const double f = EffectiveParams.dResolutionX;
  const int32_t three = int32_t(3 * f), four = int32_t(4 * f);
  const int32_t width = rect.right - rect.left, height = rect.bottom - rect.top;
  int32_t rx = width / 2 - three, ry = height / 2 - three;
  if (bHalfCircle) {
    // A half circle starting at 0 or half a turn opens sideways, so its labels have the whole
    // width on one side; one starting at a quarter or three quarters has the whole height.
    const double start = dNormalised(GetStartAngle());
    if (bNear(start, 0) || bNear(start, kPi)) rx = width - 2 * three;
    if (bNear(start, kHalfPi) || bNear(start, kThreeHalfPi)) ry = height - 2 * three;
  }
  CChartFont font(*this, EffectiveParams.Fonts[kFontLabel]);
  double before = 0;
  for (const PieValues::Point& point : m_values.points) {
    if (point.dShare == 0) continue;
    // The angle of the sector's middle: after a share of 0.5, a share of 0.25 has its middle at
    // 0.625 of the span. Animation is left out so that the radius does not change from step to
    // step.
    const double theta = GetStartAngle() + dSectorAngle(before + point.dShare / 2, false);
    // Advanced before the text is built, so that a label that fails does not shift the angles of
    // the sectors after it.
    before += point.dShare;
    std::u16string text;
    try {
      text = LabelText(point.nPoint, point.dValue);
    } catch (...) {
      continue;
    }
    TextSize size = MeasureChartText(*this, font, text);
    const int32_t anchor = nAlignmentOf(theta);
    // A label centred on its anchor reaches out by only half its size.
    if (nHorizontalRule(anchor) == 1) size.cx /= 2;
    if (nVerticalRule(anchor) == 1) size.cy /= 2;
    const double s = std::fabs(std::sin(theta)), c = std::fabs(std::cos(theta));
    if (s > kAngleTolerance) {
      // Solves (radius + offset) * s + gap + label width = rx for the radius. With rx 200, gap 4,
      // width 46, s 1 and no offset the limit is 150. A sine near 0 is left out above, as such a
      // label does not limit the radius sideways.
      const double limit = (double(rx) - four - size.cx) / s - GetPointOffset(point.nPoint);
      // The test against -1e9 keeps the conversion to int within range when the sine is small and
      // the room negative.
      nRadius = std::min(nRadius, limit < -1e9 ? -1 : int32_t(limit));
    }
    if (c > kAngleTolerance) {
      const double limit = (double(ry) - four - size.cy) / c - GetPointOffset(point.nPoint);
      nRadius = std::min(nRadius, limit < -1e9 ? -1 : int32_t(limit));
    }
  }
}

void CPieChart::Draw() noexcept {
  ChartRect drawing{};
  if (!bGetDrawingRect(&drawing, true)) return;
  rcChart = drawing;
  const ChartSettingsRecord& s = EffectiveParams.ChartSettings;
  // On this path the title and legend cut their bands from rcChart, so they must run before rcPlot
  // is taken. On the other path bGetDrawingRect has already removed the stored bands.
  if (!s.bTextsAfterPlot) DrawTitleAndLegend();
  rcPlot = rcChart;
  if (bIsEmpty(rcPlot)) return;
  try {
    m_values = PieValues::Of(*this);
  } catch (...) {
    nLastError = kErrNoMemory;
    return;
  }
  dTotal = m_values.dTotal;
  // The scaled total is tested because dTotal may be infinite. It is 0 when no point holds a value
  // other than 0; the title and legend are still drawn.
  if (!(m_values.dScaledTotal > 0)) {
    if (s.bTextsAfterPlot) DrawTitleAndLegend();
    return;
  }
  ChartRect r = rcChart;
  // The depth of a plain pie extends up and to the right, so that room is kept free; a doughnut
  // has none.
  if (nHolePercent == 0) {
    r.top += s.Profondeur;
    r.right -= s.Profondeur;
  }
  if (s.bAutoOutline) {
    const CChartSeries* first = Series.nSeriesCount() >= 1 ? Series.apSeries[0] : nullptr;
    const int32_t width = first ? first->nLineWidth : 0;
    r.left += width;
    r.top += width;
    r.right -= width;
    r.bottom -= width;
  }
  const int32_t width = r.right - r.left, height = r.bottom - r.top;
  nCentreX = r.left + width / 2;
  nCentreY = r.top + height / 2;
  nRadius = std::min(width / 2, height / 2);
  // Moves the centre so that the visible half sits in the middle. Starting at three quarters of a
  // turn the upper half shows: with height 200 and radius 100 the centre is 50 above the bottom,
  // and the half fills 50 to 150. Other start angles keep the centre.
  if (bHalfCircle) {
    const double start = dNormalised(GetStartAngle());
    if (bNear(start, 0)) nCentreX = r.left + width / 4;
    else if (bNear(start, kHalfPi)) nCentreY = r.top + height / 4;
    else if (bNear(start, kPi)) nCentreX = r.right - width / 4;
    else if (bNear(start, kThreeHalfPi)) nCentreY = r.bottom - height / 4;
  }
  nHoleRadius = 0;
  if (nHolePercent != 0) {
    // A hole size of at least 1 in the settings replaces the chart kind's own percentage: radius
    // 100 with 30 gives a hole radius of 30.
    const int32_t percent = s.nHoleSize >= 1 ? std::min(s.nHoleSize, 100) : nHolePercent;
    nHoleRadius = int32_t(nRadius * percent * 0.01);
  }
  const bool bLabels = EffectiveParams.bShowLabels || EffectiveParams.bShowValues || EffectiveParams.bShowPercent;
  if (bLabels) FitLabels(r);
  if (nCentreY + nRadius <= r.bottom) --nRadius;
  if (nRadius >= 1) {
    // The hole was measured before the labels shrank the radius, so it is capped here to leave a
    // ring at least one pixel wide.
    if (nHolePercent != 0) nHoleRadius = std::min(nHoleRadius, nRadius - 1);
    DrawSectors();
  }
  if (s.bTextsAfterPlot) DrawTitleAndLegend();
  if (bLabels && nRadius >= 1) DrawLabels();
}

// Places each label just outside the rim at its sector's middle. Nothing is drawn while a flat pie
// is animating.
void CPieChart::DrawLabels() noexcept {
  if (bAnimating()) return;
  const double f = EffectiveParams.dResolutionX;
  const int32_t four = int32_t(4 * f);
  const int32_t depth = nHolePercent == 0 ? EffectiveParams.ChartSettings.Profondeur : 0;
  const FontEntry& entry = EffectiveParams.Fonts[kFontLabel];
  CChartFont font(*this, entry);
  const uint32_t colour = nScreenColour(entry.nColour);
  ChartRect drawing{};
  bGetDrawingRect(&drawing, false);
  // Holds the box of the last label drawn, not of one skipped; it starts empty, so the first label
  // has nothing to overlap.
  ChartRect previous{-1, -1, -1, -1};
  double before = 0;
  for (const PieValues::Point& point : m_values.points) {
    if (point.dShare == 0) continue;
    const double theta = GetStartAngle() + dSectorAngle(before + point.dShare / 2, true);
    before += point.dShare;
    const int64_t reach = int64_t(nRadius) + GetPointOffset(point.nPoint);
    int32_t x = nCentreX + int32_t(std::floor(std::sin(theta) * double(reach) + 0.5));
    int32_t y = nCentreY - int32_t(std::floor(std::cos(theta) * double(reach) + 0.5));
    std::u16string text;
    try {
      text = LabelText(point.nPoint, point.dValue);
    } catch (...) {
      continue;
    }
    if (text.empty()) continue;
    const TextSize size = MeasureChartText(*this, font, text);
    const int32_t anchor = nAlignmentOf(theta);
    // The gap moves the text away from the rim. Depth is added only for labels above or to the
    // right, the sides to which the pie's depth extends.
    switch (nVerticalRule(anchor)) {
      case 0: y += four; break;
      case 1: y -= size.cy / 2; break;
      default: y -= four + size.cy + depth;
    }
    switch (nHorizontalRule(anchor)) {
      case 0: x += four + depth; break;
      case 2: x -= four; break;
      default: break;
    }
    const ChartRect box{x, y, int32_t(int64_t(x) + size.cx), int32_t(int64_t(y) + size.cy)};
    // Only sectors under 12 degrees can lose their label, when the overlap's diagonal exceeds half
    // the previous label's. For a previous box of 40 by 20 (2000), an overlap of 30 by 10 gives 4
    // * 1000 and skips the label; 10 by 10 gives 800 and keeps it.
    if (dSectorAngle(point.dShare, true) < kPi / 15) {
      const ChartRect overlap = Intersection(box, previous);
      if (!bIsEmpty(overlap)) {
        const double wo = overlap.right - overlap.left, ho = overlap.bottom - overlap.top;
        const double wp = previous.right - previous.left, hp = previous.bottom - previous.top;
        const double previousDiagonal = wp * wp + hp * hp;
        if (4 * (wo * wo + ho * ho) > previousDiagonal && previousDiagonal > 4) continue;
      }
    }
    previous = box;
    // Each line at the anchor with the horizontal rule, one under another.
    DrawChartText(*this, font, colour, text, {x, y, x, y}, nHorizontalRule(anchor), drawing);
  }
}

int32_t CPieChart::HitTest(int32_t x, int32_t y) noexcept {
  const double dx = double(x) - nCentreX, dy = double(y) - nCentreY;
  const double distance = std::sqrt(dx * dx + dy * dy);
  double angle = 0;
  if (dx == 0) angle = dy <= 0 ? 0 : kPi;
  else if (dy == 0) angle = dx >= 0 ? kHalfPi : kThreeHalfPi;
  else {
    // Turns the offset into a clockwise angle from twelve o'clock: dx 10, dy -10 gives an eighth
    // of a turn. The lower half needs half a turn more, the upper left a whole one. The axes are
    // handled above, which also avoids dividing by 0.
    angle = -std::atan(dx / dy);
    if (dy > 0) angle += kPi;
    if (angle < 0) angle += kTwoPi;
  }
  PieValues values;
  try {
    values = PieValues::Of(*this);
  } catch (...) {
    return 0;
  }
  const PieValues::Point* taken = nullptr;
  double start = GetStartAngle();
  for (const PieValues::Point& point : values.points) {
    const double end = start + dSectorAngle(point.dShare, true);
    // The angle lies in the sector when a whole turn counted from it falls between the two edges.
    // This also works across twelve o'clock: edges 6 and 7 with angle 0.5 give 0.88 and 1.03,
    // whose floors differ.
    if (std::floor((start - angle) * kOneOverTwoPi) != std::floor((end - angle) * kOneOverTwoPi)) {
      taken = &point;
      break;
    }
    start = end;
  }
  if (!taken && !values.points.empty()) taken = &values.points.front();
  if (bHalfCircle) {
    const double first = GetStartAngle();
    // A point in the absent half returns here, before HitResult is touched.
    if (std::floor((first - angle) * kOneOverTwoPi) == std::floor((first + kPi - angle) * kOneOverTwoPi)) return 0;
  }
  HitResult.x = x;
  HitResult.y = y;
  HitResult.bValid = 1;
  // The distance is taken from the common centre, and the outer limit grows by the sector's own
  // offset.
  const bool bInside = taken && distance >= nHoleRadius &&
                       double(nRadius) + GetPointOffset(taken->nPoint) >= distance && nRadius >= 1;
  HitResult.dValue2 = HitResult.dValue3 = HitResult.dValue4 = dNoValue;
  if (bInside) {
    HitResult.nSeries = 1;
    HitResult.nPoint = taken->nPoint;
    HitResult.dValue1 = taken->dValue;
    return 1;
  }
  // A miss still leaves a valid HitResult with the position, but with -1 for series and point.
  HitResult.nSeries = HitResult.nPoint = -1;
  HitResult.dValue1 = dNoValue;
  return 0;
}

}  // namespace charts
