#pragma once
// CCameraWindowHandler: the messages a camera takes itself: the capture
// engine's notices (freed, shown nowhere) and the request to run the graph
// that the start of the capture posts, and the tap that runs its click
// event.
#include <cstdint>

#include "controls/objectmodel/windows/FieldWindowPart.h"
#include "controls/windows/events/EventCode.h"

class CCameraWindowHandler {
 public:
  static constexpr uint32_t kMsgRunGraph = 1025;
  static constexpr uint32_t kEventTap = kEventClick;
  // The camera's handler of a message; null for the field base's.
  static WindowHandler pHandlerFor(uint32_t message) noexcept;
};
