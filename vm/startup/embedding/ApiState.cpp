#include "vm/startup/embedding/ApiState.h"

#include <algorithm>
#include <new>

#include "vm/interpreter/context/ExecContext.h"
#include "vm/code/containers/SharedLibraryContainer.h"
#include "vm/types/state/CurrentExecContext.h"
#include "vm/startup/embedding/ThreadChannels.h"

namespace embedding {

namespace {

thread_local SChannel* tThreadChannel = nullptr;

}  // namespace

// Made in place and never destroyed: a host that exits without ending its
// handles leaves the machine to the process's exit, and its channels stay
// reachable from here instead of freed under the running machine. What the
// state holds in the heap is given back when the library ends.
SApiState& ApiState() noexcept {
  alignas(SApiState) static unsigned char storage[sizeof(SApiState)];
  static SApiState* const state = new (storage) SApiState;
  return *state;
}

void ReleaseApiStateMemory() noexcept {
  SApiState& state = ApiState();
  std::vector<SOpenedContainer>().swap(state.containers);
  std::vector<KSECallback*>().swap(state.callbacks.retired);
  std::vector<SChannel*>().swap(state.channels);
  std::u16string().swap(state.start.errorMessage);
}

SChannel* pThreadChannel() noexcept { return tThreadChannel; }

CApiCall::CApiCall(SChannel* channel) noexcept : m_guard(ApiState().lock), m_previous(ApiState().current) {
  SApiState& state = ApiState();
  ++state.depth;
  state.current = channel;
  tThreadChannel = channel;
}

CApiCall::~CApiCall() {
  SApiState& state = ApiState();
  --state.depth;
  state.current = m_previous;
  tThreadChannel = m_previous;
}

CExecContext* pCallContext(const SChannel* channel) noexcept {
  if (channel && channel->contextOverride) return channel->contextOverride;
  return pGetCurrentExecContext(nullptr);
}

bool bLiveChannel(void* handle) noexcept {
  std::lock_guard<std::mutex> guard(ApiState().channelsLock);
  SChannel* channel = pChannelOf(handle);
  return channel && bListedChannel(channel) && channel->handle == handle;
}

bool bLiveChannel(const SChannel* channel) noexcept {
  std::lock_guard<std::mutex> guard(ApiState().channelsLock);
  return bListedChannel(channel);
}

bool bListedChannel(const SChannel* channel) noexcept {
  const std::vector<SChannel*>& channels = ApiState().channels;
  return std::find(channels.begin(), channels.end(), channel) != channels.end();
}

bool bAddLiveChannel(SChannel* channel) noexcept {
  SApiState& state = ApiState();
  std::lock_guard<std::mutex> guard(state.channelsLock);
  try {
    state.channels.push_back(channel);
  } catch (...) {
    return false;
  }
  return true;
}

void RemoveLiveChannel(SChannel* channel) noexcept {
  SApiState& state = ApiState();
  std::lock_guard<std::mutex> guard(state.channelsLock);
  std::erase(state.channels, channel);
}

bool bEndChannel(void* handle, bool* attached) noexcept {
  SApiState& state = ApiState();
  SChannel* channel = pChannelOf(handle);
  {
    std::lock_guard<std::mutex> guard(state.channelsLock);
    if (!channel || !bListedChannel(channel) || channel->handle != handle) return false;
    std::erase(state.channels, channel);
    channel->ClearHostResults();
    ResetErrorBlock(handle);
    WritePointer(handle, kHandleChannel, nullptr);
    *attached = (channel->flags & kChannelAttached) != 0;
    channel->ended = true;
    if (channel->deliveries != 0) return true;
  }
  FreeChannel(channel);
  return true;
}

void FreeChannel(SChannel* channel) noexcept {
  ReleaseThreadBinding(*channel);
  if (channel->contextOverride) channel->contextOverride->Release();
  delete channel;
}

void CloseAllContainers() noexcept {
  SApiState& state = ApiState();
  for (SOpenedContainer& opened : state.containers)
    if (opened.container) VmContainerList().ReleaseLibrary(opened.container);
  state.containers.clear();
  state.firstContainer = -1;
}

uint32_t nGiveResult(SChannel& channel, const CStackEntry& value) noexcept {
  const bool represented = channel.bSetResult(value);
  const bool fitted = channel.bCopyToHost();
  return represented && fitted ? kApiOk : kApiValueRefused;
}

}  // namespace embedding
