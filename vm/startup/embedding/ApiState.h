#pragma once
// What the machine keeps for the embedding API: the channel current for
// the call in progress and the states saved by the calls it nests in, the
// start count, whether the project was initialised, and the library
// containers opened through the API, numbered from 1.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "vm/startup/embedding/Channel.h"

class CExecContext;
class CSharedLibraryContainer;
class CVM;

namespace embedding {

struct SOpenedContainer {
  CSharedLibraryContainer* container = nullptr;  // one use held; null once closed
  std::u16string path;      // empty for a container of a module's resources
  const void* module = nullptr;
  uint32_t resource = 0;
};

struct KSECallback;

// The callbacks the host handed over: the host callback that the next
// execution context takes, the compatibility callback, and the
// element-event callback.
struct SPendingCallbacks {
  KSECallback* host = nullptr;  // one reference held
  // Callbacks no longer pending: the host may still hold their addresses
  // (set-callback answers them), so they live until the machine ends.
  std::vector<KSECallback*> retired;
  // The compatibility callback the next execution context takes, or the
  // next notice of a context without one.
  void* compatibleFunction = nullptr;
  uint32_t compatibleValue = 0;
  void* elementEventFunction = nullptr;
  uint32_t elementEventUser = 0;
  SChannel* elementEventChannel = nullptr;
};

// The machine's start and end, one at a time: a handle that starts while
// another handle's start or end runs waits for it to settle, and shares the
// failure of a start it waited for (result and error), so that no handle is
// told it joined a machine that never started.
struct SStartGate {
  std::mutex lock;
  std::condition_variable settled;
  bool busy = false;      // a start or an end runs
  uint32_t busyThread = 0;  // the thread that runs it
  uint32_t failures = 0;  // starts failed so far: a waiter compares
  uint32_t result = 0;    // the last failed start's result and error
  int32_t errorCode = 0;
  std::u16string errorMessage;
};

struct SApiState {
  std::recursive_mutex lock;
  SChannel* current = nullptr;
  uint32_t depth = 0;  // calls nested on the current channels
  std::atomic<int32_t> startCount{0};  // changed under start.lock
  SStartGate start;
  bool projectInitialised = false;
  int32_t firstContainer = -1;
  std::vector<SOpenedContainer> containers;
  SPendingCallbacks callbacks;
  std::vector<SChannel*> channels;  // those made and not freed yet
  // The channel list and the deliveries' hold on channels: taken only for
  // short steps, never around a call out of the machine, so that a thread
  // delivering host text never waits for a call that holds the API's lock.
  std::mutex channelsLock;
  // The pending host and compatibility callbacks and the retired ones,
  // which a context on any thread may take from: short steps only, as the
  // channel lock.
  std::mutex pendingLock;
};

SApiState& ApiState() noexcept;
// Gives back the heap memory of the state's lists, which the machine's end
// has emptied (the library's end).
void ReleaseApiStateMemory() noexcept;
// The channel of the call running on this thread (null outside calls).
SChannel* pThreadChannel() noexcept;

// One call of the API on a handle's channel, under the API's lock: the
// current channel is saved in the call and the handle's channel made
// current until the call ends, so that calls made from a callback nest.
class CApiCall {
 public:
  explicit CApiCall(SChannel* channel) noexcept;
  ~CApiCall();
  CApiCall(const CApiCall&) = delete;
  CApiCall& operator=(const CApiCall&) = delete;

 private:
  std::lock_guard<std::recursive_mutex> m_guard;
  SChannel* m_previous;
};

// The context calls run in: the channel's override, else the main context.
CExecContext* pCallContext(const SChannel* channel) noexcept;

// One call of the host: fn(channel, context) runs in the handle's channel
// and its call context; 10 without either, 11 while an error is pending.
template <class Fn>
uint32_t nHostCall(void* handle, Fn fn) noexcept {
  SChannel* channel = pChannelOf(handle);
  if (!channel) return kApiFailed;
  if (bErrorPending(handle)) return kApiErrorPending;
  CApiCall call(channel);
  CExecContext* context = pCallContext(channel);
  if (!context) return kApiFailed;
  return fn(*channel, *context);
}

// The value as the channel's result, copied to the host: 0, or 8 when the
// value has no host form or the host's records are too few.
uint32_t nGiveResult(SChannel& channel, const CStackEntry& value) noexcept;

// The channels the machine made and has not freed: a handle's channel
// field is believed only when it names one of them for that handle.
bool bLiveChannel(void* handle) noexcept;
bool bLiveChannel(const SChannel* channel) noexcept;
bool bAddLiveChannel(SChannel* channel) noexcept;
void RemoveLiveChannel(SChannel* channel) noexcept;
// Whether the channel is live, for a caller that holds the channel lock.
bool bListedChannel(const SChannel* channel) noexcept;
// The end of the handle's channel: it leaves the list, the handle's results
// and error block are emptied and the handle forgets it; it is freed now,
// or by the last delivery in progress on it. False when the handle has no
// live channel; *attached tells whether the handle attached to a running
// machine.
bool bEndChannel(void* handle, bool* attached) noexcept;
// Frees a channel no longer listed, with the reference of its context
// override.
void FreeChannel(SChannel* channel) noexcept;

// Closes the containers still open through the API (machine end).
void CloseAllContainers() noexcept;

}  // namespace embedding
