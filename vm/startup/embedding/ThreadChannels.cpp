#include "vm/startup/embedding/ThreadChannels.h"

#include <new>

#include "vm/interpreter/context/ContextCodeHost.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/types/state/ThreadRecord.h"
#include "vm/code/threads/ThreadContexts.h"
#include "vm/startup/embedding/ApiState.h"
#include "vm/startup/library/VirtualMachine.h"
#include "vm/startup/run/RunProject.h"
#include "vm/startup/run/RunRoad.h"
#include "vm/startup/threads/LanguageThreads.h"
#include "vm/types/pools/ThreadPools.h"

namespace embedding {

namespace {

// A context of the thread under the main context: its own stack, a view of
// the main context's project, the main context's code and data.
CExecContext* pNewThreadContext(CExecContext& main, SThreadRecord* record) noexcept {
  auto* context =
      new (std::nothrow) CExecContext(nullptr, nullptr, nullptr, record, kThreadContextKind, main.pNewProjectLinkCopy());
  if (!context) return nullptr;
  if (!context->bReserveStack()) {
    context->Release();
    return nullptr;
  }
  context->m_pCodeStore = main.m_pCodeStore;
  ShareProjectData(main, *context);
  context->m_pError = &context->m_clError;
  return context;
}

SChannel* pLiveChannelOf(void* handle) noexcept { return bLiveChannel(handle) ? pChannelOf(handle) : nullptr; }

// A channel for a handle that has none: it starts and ends nothing.
SChannel* pNewThreadOnlyChannel(void* handle) noexcept {
  auto* channel = new (std::nothrow) SChannel(handle, kChannelAttached | kChannelThreadOnly);
  if (channel && !bAddLiveChannel(channel)) {
    delete channel;
    return nullptr;
  }
  if (channel) WritePointer(handle, kHandleChannel, channel);
  return channel;
}

// A live channel with a thread binding, or null.
SChannel* pBoundChannel() noexcept {
  SApiState& state = ApiState();
  std::lock_guard<std::mutex> guard(state.channelsLock);
  for (SChannel* channel : state.channels)
    if (channel->flags & kChannelThread) return channel;
  return nullptr;
}

// Whether host text is being delivered on the channel: the delivery holds
// the channel's override until it puts the previous one back.
bool bDelivering(const SChannel& channel) noexcept {
  std::lock_guard<std::mutex> guard(ApiState().channelsLock);
  return channel.deliveries != 0;
}

// Whether the override's reference to the binding's context is the
// binding's to give back: not while a delivery holds the override, which
// gives it back when it would put it back.
bool bTakeOverride(SChannel& channel, CExecContext* context) noexcept {
  std::lock_guard<std::mutex> guard(ApiState().channelsLock);
  if (channel.deliveries != 0) {
    channel.endedOverride = context;
    return false;
  }
  if (channel.contextOverride != context) return false;
  channel.contextOverride = nullptr;
  return true;
}

void DropThreadOnlyChannel(void* handle) noexcept {
  bool attached = false;
  bEndChannel(handle, &attached);
}

}  // namespace

uint32_t nBindThreadChannel(CVM& vm, void* handle) noexcept {
  CExecContext* main = vm.Run().project ? vm.Run().project->pMainContext() : nullptr;
  if (!handle || !main || !pGetThreadPools()) return kApiThreadRefused;
  SChannel* channel = pLiveChannelOf(handle);
  // Bound already, or under a delivery, which holds the override it will put back.
  if (channel && ((channel->flags & kChannelThread) || bDelivering(*channel))) return kApiThreadRefused;
  // A handle without a channel holds the host's pointers in its error
  // block, not messages of the machine: they are cleared, not freed.
  const bool made = !channel;
  if (made) channel = pNewThreadOnlyChannel(handle);
  if (!channel) return kApiThreadRefused;
  channel->ClearHostResults();
  if (made)
    ClearNewErrorBlock(handle);
  else
    ResetErrorBlock(handle);
  SThreadRecord* record = vm.pAcquireThreadRecord(kHostChannelThreadSlot, handle);
  CExecContext* context = record ? pNewThreadContext(*main, record) : nullptr;
  auto* host = context ? new (std::nothrow) CContextCodeHost(*context) : nullptr;
  if (!host) {
    if (context) context->Release();
    if (record) vm.bReleaseThreadRecord(record);
    if (channel->flags & kChannelThreadOnly) DropThreadOnlyChannel(handle);
    return kApiThreadRefused;
  }
  context->m_pCodeHost = host;
  record->m_pCurrentContext = context;
  channel->threadRecord = record;
  channel->threadContext = context;
  channel->threadCodeHost = host;
  if (channel->contextOverride) channel->contextOverride->Release();
  context->AddRef();
  channel->contextOverride = context;
  channel->flags |= kChannelThread;
  return kApiOk;
}

uint32_t nUnbindThreadChannel(void* handle) noexcept {
  SChannel* channel = pLiveChannelOf(handle);
  if (!channel || !(channel->flags & kChannelThread) || bDelivering(*channel)) return kApiThreadRefused;
  channel->ClearHostResults();
  ResetErrorBlock(handle);
  if (channel->flags & kChannelThreadOnly) {
    DropThreadOnlyChannel(handle);  // its end releases the binding
    return kApiOk;
  }
  ReleaseThreadBinding(*channel);
  return kApiOk;
}

void ReleaseThreadBinding(SChannel& channel) noexcept {
  if (!(channel.flags & kChannelThread)) return;
  // A machine that ended meanwhile took the record with it.
  CVM* vm = CVM::pGet();
  const bool recordHeld = vm && vm->nThreadRecordUses(kHostChannelThreadSlot, channel.handle) > 0;
  CExecContext* context = channel.threadContext;
  if (bTakeOverride(channel, context)) context->Release();
  // A reference the host still holds keeps the context, without its host.
  context->m_pCodeHost = nullptr;
  delete channel.threadCodeHost;
  if (recordHeld) channel.threadRecord->m_pCurrentContext = nullptr;
  context->Release();
  if (recordHeld) vm->bReleaseThreadRecord(channel.threadRecord);
  channel.threadRecord = nullptr;
  channel.threadContext = nullptr;
  channel.threadCodeHost = nullptr;
  channel.flags &= ~uint32_t(kChannelThread);
}

void EndThreadBindings() noexcept {
  // Under the API's lock no bound channel ends meanwhile.
  std::lock_guard<std::recursive_mutex> guard(ApiState().lock);
  while (SChannel* channel = pBoundChannel()) ReleaseThreadBinding(*channel);
}

}  // namespace embedding
