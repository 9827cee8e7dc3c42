/*
 * Routes the player's posted notice to the multimedia field that owns the window; for other
 * messages the null answer sends the field to its base class.
 */
#include "controls/standard/multimedia/MultimediaWindowHandler.h"

#include "controls/standard/multimedia/Multimedia.h"

namespace {

int32_t OnPlayerNotice(CWindowObject* object, uint32_t wParam, int32_t) {
  // A window owned by another kind of field ignores the notice.
  if (auto* field = dynamic_cast<CMultimedia*>(object->pOwningField())) field->OnPlayerNotice(wParam);
  return 0;
}

}  // namespace

WindowHandler CMultimediaWindowHandler::pHandlerFor(uint32_t message) noexcept {
  return message == kMsgPlayerNotice ? OnPlayerNotice : nullptr;
}
