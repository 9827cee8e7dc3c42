/*
 * Turns a gauge's range and value into points on a circle and draws the scale and needle with GDI.
 * The constructor fixes the centre and radius for one field size; ValueToAngle then maps a value
 * to an angle, and PolarPoint maps an angle and distance to a pixel. Paint combines both, with
 * GraduationStep choosing the spacing of the marks. The geometry is held by reference, so it must
 * outlive the dial.
 */
#include "controls/standard/gauge/GaugeDial.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "platform/gdi/Dc.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/Text.h"

namespace ui = platform::ui;
namespace gdi = platform::gdi;

namespace {

constexpr int32_t kPerMille = 1000;
// At most this many major graduations are drawn, whatever the range.
constexpr int32_t kMostGraduations = 200;
constexpr int32_t kHubRadius = 3;

// Tries the angle shifted by up to two full turns either way, so 90 is found on a scale from 400
// to 500 as 450.
bool bWithin(double angle, double from, double to) {
  const double low = std::min(from, to), high = std::max(from, to);
  for (double a = angle - 720; a <= angle + 720; a += 360)
    if (a >= low && a <= high) return true;
  return false;
}

}  // namespace

// The radius is limited by the edges of each quarter the scale enters.
CGaugeDial::CGaugeDial(const GaugeDialGeometry& geometry, int32_t width, int32_t height) noexcept
    : geometry_(geometry), width_(width), height_(height) {
  // The product is formed in 64 bits so that a large width cannot overflow before the division.
  cx_ = int32_t(int64_t(width) * geometry.centreX / kPerMille);
  cy_ = int32_t(int64_t(height) * geometry.centreY / kPerMille);
  radius_ = std::min(width, height);
  const struct {
    double angle;
    int32_t limit;
  } quarters[] = {{-180, std::min(cx_, cy_)},
                  {-90, std::min(width - cx_, cy_)},
                  {0, std::min(width - cx_, height - cy_)},
                  {90, std::min(cx_, height - cy_)}};
  // A field of 200 by 100 with its centre at (100, 50) starts at radius 100, and the first quarter
  // on the scale cuts it to 50.
  for (const auto& quarter : quarters)
    if (bWithin(quarter.angle, geometry.startAngle, geometry.endAngle)) radius_ = std::min(radius_, quarter.limit);
  // A centre outside the field gives a negative limit; radius 0 makes Paint draw nothing.
  radius_ = std::max(radius_, 0);
}

double CGaugeDial::ValueToAngle(double value, double minimum, double maximum) const noexcept {
  const double range = maximum - minimum;
  if (!(range != 0) || !std::isfinite(range) || std::isnan(value)) return geometry_.startAngle;
  // The clamp keeps the needle on the scale for values outside the range. With the default angles,
  // 50 in 0 to 100 gives -225 + 270 * 0.5 = -90, straight up. A maximum below the minimum works
  // too, as both signs turn.
  const double ratio = std::clamp((value - minimum) / range, 0.0, 1.0);
  return geometry_.startAngle + (geometry_.endAngle - geometry_.startAngle) * ratio;
}

double CGaugeDial::GraduationStep(double minimum, double maximum) noexcept {
  const double range = maximum - minimum;
  if (!(range > 0) || !std::isfinite(range)) return 1;
  // Starts from a tenth of the power of ten at or above the range, then divides it when that gives
  // too few marks. Range 250 gives 100 and n = 3, so the step becomes 50; range 150 gives n = 2
  // and step 20. A step of exactly 1 is kept, so range 2 is marked at 0, 1 and 2.
  double step = std::pow(10.0, std::ceil(std::log10(range))) * 0.1;
  const double n = std::ceil(range / step);
  if (step != 1) {
    if (n < 3) step *= 0.2;
    else if (n < 5) step *= 0.5;
  }
  return step;
}

ui::Point CGaugeDial::PolarPoint(double angle, double radius) const noexcept {
  const double radians = angle * std::numbers::pi / 180;
  return {cx_ + int32_t(std::floor(std::cos(radians) * radius + 0.5)),
          cy_ + int32_t(std::floor(std::sin(radians) * radius + 0.5))};
}

ui::Point CGaugeDial::NeedleEnd(double value, double minimum, double maximum) const noexcept {
  return PolarPoint(ValueToAngle(value, minimum, maximum), radius_ * geometry_.needleLength);
}

void CGaugeDial::Paint(ui::Hdc dc, double value, double minimum, double maximum, uint32_t colour) const noexcept {
  if (radius_ <= 0) return;
  const gdi::Hgdi pen = gdi::CreatePen(gdi::PS_SOLID, 1, 0x000000);
  const gdi::Hgdi previous = gdi::SelectObject(dc, pen);
  const int32_t mode = gdi::SetBackMode(dc, 1);
  const double step = GraduationStep(minimum, maximum), outer = radius_ * geometry_.graduationRadius;
  // Adding 0.5 rounds the quotient, so a result just under a whole number does not lose the last
  // mark. An empty range gives 0 and one mark at the minimum.
  const int32_t count = std::isfinite(maximum - minimum) ? std::min(int32_t((maximum - minimum) / step + 0.5), kMostGraduations) : 0;
  for (int32_t i = 0; i <= count; ++i) {
    const double mark = minimum + step * i, angle = ValueToAngle(mark, minimum, maximum);
    const ui::Point from = PolarPoint(angle, outer), to = PolarPoint(angle, outer * 0.9);
    gdi::MoveTo(dc, from.x, from.y);
    gdi::LineTo(dc, to.x, to.y);
    const ui::Point at = PolarPoint(angle, outer * (0.9 - geometry_.labelOffset) - 4);
    const std::string number = std::to_string(int64_t(mark));
    const std::u16string label(number.begin(), number.end());
    ui::Rect place{at.x - 20, at.y - 8, at.x + 20, at.y + 8};
    gdi::DrawText(dc, label.c_str(), int32_t(label.size()), &place, gdi::DT_CENTER | gdi::DT_VCENTER | gdi::DT_SINGLELINE);
  }
  gdi::SetBackMode(dc, mode);
  // The old pen goes back first, because GDI does not delete a pen that is still selected.
  gdi::SelectObject(dc, previous);
  gdi::DeleteObject(pen);
  const double angle = ValueToAngle(value, minimum, maximum);
  const ui::Point base = PolarPoint(angle, radius_ * geometry_.needleBase), end = NeedleEnd(value, minimum, maximum);
  const gdi::Hgdi needle = gdi::CreatePen(gdi::PS_SOLID, 2, colour);
  const gdi::Hgdi old = gdi::SelectObject(dc, needle);
  gdi::MoveTo(dc, base.x, base.y);
  gdi::LineTo(dc, end.x, end.y);
  gdi::SelectObject(dc, old);
  gdi::DeleteObject(needle);
  const gdi::Hgdi hub = gdi::CreateSolidBrush(colour);
  // FillRect leaves out the right and bottom edges; the + 1 makes the hub 7 pixels wide with the
  // centre in the middle.
  gdi::FillRect(dc, {cx_ - kHubRadius, cy_ - kHubRadius, cx_ + kHubRadius + 1, cy_ + kHubRadius + 1}, hub);
  gdi::DeleteObject(hub);
}
