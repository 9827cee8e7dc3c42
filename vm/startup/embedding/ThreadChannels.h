#pragma once
// Thread channels: a host handle bound to the thread that calls through
// it. The thread gets a record of its own in the machine (registered under
// the host-channel kind, keyed by the handle) and an execution context of
// its own, under the main context, in which the handle's calls run.
#include <cstdint>

class CVM;

namespace embedding {

struct SChannel;

// The kind under which host threads register their records.
inline constexpr uint32_t kHostChannelThreadSlot = 7;

// Makes the handle's channel (made when the handle has none) a thread
// channel of the calling thread: 0, or 19 when no record or context can
// be made (a channel made here is freed again).
uint32_t nBindThreadChannel(CVM& vm, void* handle) noexcept;
// Ends the thread binding of the handle's channel: the context, the record
// and the thread flag go, and a channel made by the binding is freed. 19
// when the handle has no thread channel, or while host text is delivered
// on it (its end then ends the binding).
uint32_t nUnbindThreadChannel(void* handle) noexcept;
// What a channel's thread binding holds, released (the channel's end).
void ReleaseThreadBinding(SChannel& channel) noexcept;
// Ends the thread binding of every channel: the machine's end, before its
// project goes (a bound handle's calls then answer as an attached one's).
void EndThreadBindings() noexcept;

}  // namespace embedding
