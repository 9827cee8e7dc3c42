#include "vm/startup/embedding/ApiState.h"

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

void CloseAllContainers() noexcept {
  SApiState& state = ApiState();
  for (SOpenedContainer& opened : state.containers)
    if (opened.container) VmContainerList().ReleaseLibrary(opened.container);
  state.containers.clear();
  state.firstContainer = -1;
}

}  // namespace embedding
