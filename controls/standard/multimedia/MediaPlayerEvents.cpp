/*
 * Turns the player's calls into messages posted to the owner's window, so the field reacts later
 * from its message queue, and frees the sink with its last reference.
 */
#include "controls/standard/multimedia/MediaPlayerEvents.h"

#include <cstring>

#include "platform/ui/Queue.h"

int32_t CMediaPlayerEvents::QueryInterface(const InterfaceId& id, void** out) noexcept {
  if (std::memcmp(id.bytes, kMediaPlayerEventsId.bytes, sizeof id.bytes) != 0) return kResultNoInterface;
  *out = static_cast<IWMPEvents*>(this);
  // The pointer handed out carries its own reference, which the receiver must release.
  AddRef();
  return 0;
}

uint32_t CMediaPlayerEvents::Release() noexcept {
  const uint32_t count = --count_;
  if (count == 0) delete this;
  return count;
}

void CMediaPlayerEvents::PostNotice(uint32_t notice) noexcept {
  if (platform::ui::IsWindow(owner_)) platform::ui::PostMessage(owner_, kMsgPlayerNotice, notice, 0);
}
