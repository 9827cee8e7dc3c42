#pragma once
// CGaugeDialPainter: a gauge as a round dial with its graduations and a
// needle at its value.
#include "controls/standard/gauge/GaugePainter.h"

class CGauge;

class CGaugeDialPainter final : public IGaugePainter {
 public:
  explicit CGaugeDialPainter(CGauge& gauge) noexcept : gauge_(gauge) {}
  void Paint(platform::ui::Hdc dc) noexcept override;

 private:
  CGauge& gauge_;
};
