#include "vm/startup/embedding/ApiState.h"

#include <algorithm>

#include "vm/code/containers/SharedLibraryContainer.h"
#include "vm/startup/CurrentExecContext.h"

namespace embedding {

namespace {

thread_local SChannel* tThreadChannel = nullptr;

}  // namespace

SApiState& ApiState() noexcept {
  static SApiState state;
  return state;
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
  SApiState& state = ApiState();
  std::lock_guard<std::recursive_mutex> guard(state.lock);
  SChannel* channel = pChannelOf(handle);
  return channel && bLiveChannel(channel) && channel->handle == handle;
}

bool bLiveChannel(const SChannel* channel) noexcept {
  SApiState& state = ApiState();
  std::lock_guard<std::recursive_mutex> guard(state.lock);
  return std::find(state.channels.begin(), state.channels.end(), channel) != state.channels.end();
}

bool bAddLiveChannel(SChannel* channel) noexcept {
  SApiState& state = ApiState();
  std::lock_guard<std::recursive_mutex> guard(state.lock);
  try {
    state.channels.push_back(channel);
  } catch (...) {
    return false;
  }
  return true;
}

void RemoveLiveChannel(SChannel* channel) noexcept {
  SApiState& state = ApiState();
  std::lock_guard<std::recursive_mutex> guard(state.lock);
  std::erase(state.channels, channel);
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
