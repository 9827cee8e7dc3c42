#pragma once
// The gauge's dial: a circular scale between a start and an end angle
// (degrees, 0 pointing right, growing clockwise), major graduations every
// step with their values, and a needle from the hub toward the value.
#include <cstdint>

#include "platform/ui/Types.h"

struct GaugeDialGeometry {
  double startAngle = -225, endAngle = 45;
  double needleLength = 0.85, needleBase = 0.15, graduationRadius = 0.9, labelOffset = 0.1;
  // The centre in per mille of the field's width and height.
  int32_t centreX = 500, centreY = 500;
};

class CGaugeDial {
 public:
  CGaugeDial(const GaugeDialGeometry& geometry, int32_t width, int32_t height) noexcept;

  // The angle of a value; a range of no width gives the start angle.
  double ValueToAngle(double value, double minimum, double maximum) const noexcept;
  // The distance between major graduations of a range (1 for none).
  static double GraduationStep(double minimum, double maximum) noexcept;
  platform::ui::Point PolarPoint(double angle, double radius) const noexcept;
  platform::ui::Point Centre() const noexcept { return {cx_, cy_}; }
  int32_t nRadius() const noexcept { return radius_; }
  // The needle's end for a value.
  platform::ui::Point NeedleEnd(double value, double minimum, double maximum) const noexcept;
  // The scale, its graduations and labels, the needle and the hub.
  void Paint(platform::ui::Hdc dc, double value, double minimum, double maximum, uint32_t colour) const noexcept;

 private:
  const GaugeDialGeometry& geometry_;
  int32_t width_, height_, cx_, cy_, radius_;
};
