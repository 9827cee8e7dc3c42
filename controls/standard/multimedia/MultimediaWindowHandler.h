#pragma once
// CMultimediaWindowHandler: the player's notice a multimedia field takes
// itself (message 5559: wParam 0 the play state may have changed, 1 the
// media ended).
#include <cstdint>

#include "controls/objectmodel/windows/FieldWindowPart.h"
#include "controls/standard/multimedia/MediaPlayerEvents.h"

class CMultimediaWindowHandler {
 public:
  static constexpr uint32_t kMsgPlayerNotice = CMediaPlayerEvents::kMsgPlayerNotice;
  // The multimedia field's handler of a message; null for the base's.
  static WindowHandler pHandlerFor(uint32_t message) noexcept;
};
