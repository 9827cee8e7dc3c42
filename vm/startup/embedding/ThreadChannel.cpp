#include "vm/startup/embedding/ThreadChannel.h"

#include <mutex>
#include <new>
#include <utility>

#include "vm/Source/ContextCodeHost.h"
#include "vm/Source/ExecContext.h"
#include "vm/Source/ProjectLink.h"
#include "vm/Source/ThreadRecord.h"
#include "vm/startup/CurrentExecContext.h"
#include "vm/startup/embedding/ApiState.h"
#include "vm/startup/library/VirtualMachine.h"
#include "vm/code/threads/ThreadContexts.h"
#include "vm/startup/threads/LanguageThreads.h"

namespace embedding {

struct SThreadChannel {
  CVM& vm;
  SThreadRecord* record = nullptr;  // one use of the handle's registration
  CExecContext* context = nullptr;  // one reference held
  CContextCodeHost* codeHost = nullptr;
};

namespace {

// The thread's context under the main context, with a view of its own of
// the main context's project and its stack reserved; false when something
// could not be made.
bool bMakeContext(SThreadChannel& thread, CExecContext& main) noexcept {
  SProjectLink* link = main.pNewProjectLinkCopy();
  if (!link) return false;
  thread.context = new (std::nothrow) CExecContext(nullptr, nullptr, nullptr, thread.record, kThreadContextKind, link);
  if (!thread.context) {
    FreeProjectLink(link);
    return false;
  }
  if (!thread.context->bReserveStack()) return false;
  thread.codeHost = new (std::nothrow) CContextCodeHost(*thread.context);
  if (!thread.codeHost) return false;
  ShareProjectData(main, *thread.context);
  thread.context->m_pCodeStore = main.m_pCodeStore;
  thread.context->m_pError = &thread.context->m_clError;
  thread.context->m_pCodeHost = thread.codeHost;
  thread.record->m_pCurrentContext = thread.context;
  return true;
}

SThreadChannel* pMakeThreadChannel(CVM& vm, void* handle, CExecContext& main) noexcept {
  auto* thread = new (std::nothrow) SThreadChannel{vm};
  if (!thread) return nullptr;
  thread->record = vm.pAcquireThreadRecord(kThreadChannelSlot, handle);
  if (!thread->record || !bMakeContext(*thread, main)) {
    FreeThreadChannel(thread);
    return nullptr;
  }
  return thread;
}

}  // namespace

uint32_t nOpenThreadChannel(CVM& vm, void* handle) noexcept {
  // A handle keeps the channel it has.
  if (bLiveChannel(handle)) return kApiThreadRefused;
  CExecContext* main = pMainExecContext();
  if (!main) return kApiThreadRefused;
  auto* channel = new (std::nothrow) SChannel(handle, kChannelThread);
  if (!channel) return kApiThreadRefused;
  channel->thread = pMakeThreadChannel(vm, handle, *main);
  if (channel->thread) {
    channel->contextOverride = channel->thread->context;
    channel->contextOverride->AddRef();
  }
  if (!channel->thread || !bAddLiveChannel(channel)) {
    FreeChannel(channel);
    return kApiThreadRefused;
  }
  WritePointer(handle, kHandleChannel, channel);
  channel->ClearHostResults();
  ClearNewErrorBlock(handle);
  return kApiOk;
}

uint32_t nCloseThreadChannel(void* handle) noexcept {
  const SChannel* channel = bLiveChannel(handle) ? pChannelOf(handle) : nullptr;
  if (!channel || !(channel->flags & kChannelThread)) return kApiThreadRefused;
  bool attached = false;
  bEndChannel(handle, &attached);
  return kApiOk;
}

void EndThreadChannels() noexcept {
  SApiState& state = ApiState();
  // No call runs on a channel meanwhile. Each channel's parts are taken
  // under the channel list's lock and freed once it is let go, as a
  // channel's own end frees them.
  const std::lock_guard<std::recursive_mutex> calls(state.lock);
  for (;;) {
    SThreadChannel* thread = nullptr;
    CExecContext* override = nullptr;
    {
      const std::lock_guard<std::mutex> list(state.channelsLock);
      for (SChannel* channel : state.channels) {
        if (!channel->thread) continue;
        thread = std::exchange(channel->thread, nullptr);
        if (channel->contextOverride == thread->context) override = std::exchange(channel->contextOverride, nullptr);
        break;
      }
    }
    if (!thread) return;
    if (override) override->Release();
    FreeThreadChannel(thread);
  }
}

void FreeThreadChannel(SThreadChannel* thread) noexcept {
  if (!thread) return;
  // The code host uses its context, which uses the thread's record.
  if (thread->context) thread->context->m_pCodeHost = nullptr;
  if (thread->record && thread->record->m_pCurrentContext == thread->context)
    thread->record->m_pCurrentContext = nullptr;
  delete thread->codeHost;
  if (thread->context) thread->context->Release();
  if (thread->record) thread->vm.bReleaseThreadRecord(thread->record);
  delete thread;
}

}  // namespace embedding
