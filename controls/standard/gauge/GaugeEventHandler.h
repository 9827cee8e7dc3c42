#pragma once
// CGaugeEventHandler: the messages a gauge takes itself, the three private
// ones that set its minimum, maximum and value from wParam.
#include <cstdint>

#include "controls/objectmodel/windows/FieldWindowPart.h"

class CGaugeEventHandler {
 public:
  // The gauge's handler of a message; null for the field base's.
  static WindowHandler pHandlerFor(uint32_t message) noexcept;
};
