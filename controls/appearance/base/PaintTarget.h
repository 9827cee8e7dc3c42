#pragma once
// SPaintTarget: what every appearance painter of the library receives: a device
// context and an x/y offset added to every coordinate it draws.
#include <cstdint>

#include "platform/ui/Types.h"

struct SPaintTarget {
  platform::ui::Hdc dc = 0;
  int32_t x = 0;
  int32_t y = 0;
};
