#pragma once
// The painter a gauge paints its content through: the bar or the dial,
// made for its renderer and replaced when the renderer changes.
#include "platform/ui/Types.h"

class IGaugePainter {
 public:
  virtual ~IGaugePainter() = default;
  // The content below the frame, in client coordinates.
  virtual void Paint(platform::ui::Hdc dc) noexcept = 0;
};
