#pragma once
// Thread channels: a host thread that did not start through the language
// gets a handle of its own whose calls run on that thread, in a context of
// its own. The channel registers the calling thread with the machine (a
// thread record keyed by the handle) and makes the context for it under
// the main context; the context is the channel's context override.
#include <cstdint>

class CVM;

namespace embedding {

// The slot of the machine's registered threads that thread channels use,
// keyed by their handle (components' threads use slot 6).
constexpr uint32_t kThreadChannelSlot = 7;

struct SChannel;

// What a thread channel owns besides the channel: its thread's context
// with the context's code host, and the thread's registration.
struct SThreadChannel;

// Makes the handle a thread channel of the calling thread: 0, or 19 when
// the handle already has a channel, the machine has no main context, or no
// thread record or context can be made.
uint32_t nOpenThreadChannel(CVM& vm, void* handle) noexcept;
// Ends the handle's thread channel: 0, or 19 when the handle has none.
uint32_t nCloseThreadChannel(void* handle) noexcept;
// At the machine's end, before its project goes: the thread channels give
// back their contexts and registrations; their channels stay until their
// handles end, and their calls then find no context.
void EndThreadChannels() noexcept;
// Frees what a thread channel owns (the channel's own free calls it):
// the context goes before the registration of its thread.
void FreeThreadChannel(SThreadChannel* thread) noexcept;

}  // namespace embedding
