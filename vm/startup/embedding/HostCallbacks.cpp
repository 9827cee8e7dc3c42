// The host's callbacks: the set-callback exports, the interpreter's takes
// of the pending host and compatibility callbacks when it makes the next
// context of a window, a procedure call or an event, and the delivery of a
// context's notices to its compatibility callback.
#include "vm/startup/embedding/HostCallbacks.h"

#include <algorithm>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

#include "common/Export.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/errors/InterpreterHooks.h"
#include "vm/startup/threads/LanguageThread.h"
#include "vm/startup/embedding/ApiState.h"
#include "vm/startup/embedding/Channel.h"
#include "vm/startup/library/VirtualMachine.h"

namespace embedding {

namespace {

// A callback that is no longer pending is kept (its address was given to
// the host); without memory to keep it, it is left alive.
void Retire(KSECallback* callback) noexcept {
  try {
    ApiState().callbacks.retired.push_back(callback);
  } catch (...) {
  }
}

// The context takes the pending callback's function and user data; the
// pending slot becomes empty. Not under the API's lock: the host's thread
// may sit in a call that waits for this thread.
bool bTakePendingHostCallback(SHostCallback* out) noexcept {
  SApiState& state = ApiState();
  std::lock_guard<std::mutex> guard(state.pendingLock);
  KSECallback* pending = state.callbacks.host;
  if (!pending) return false;
  state.callbacks.host = nullptr;
  out->pfnCallback = reinterpret_cast<void*>(pending->function);
  out->pUserData = reinterpret_cast<void*>(uintptr_t(pending->user));
  out->pHostRecord = pending->channel ? pending->channel : pThreadChannel();
  Retire(pending);
  return true;
}

// The pending compatibility callback moves out with the channel current
// now; the pending slot becomes empty. The same short lock as the host
// callback's: a context made on any thread may take it.
bool bTakePendingCompatCallback(SHostCallback* out) noexcept {
  SApiState& state = ApiState();
  std::lock_guard<std::mutex> guard(state.pendingLock);
  if (!state.callbacks.compatibleFunction) return false;
  out->pfnCallback = std::exchange(state.callbacks.compatibleFunction, nullptr);
  out->pUserData = reinterpret_cast<void*>(uintptr_t(std::exchange(state.callbacks.compatibleValue, 0)));
  out->pHostRecord = pThreadChannel();
  return true;
}

// The channel's results and error block emptied around a call of the host.
void ClearForHostCall(SChannel& channel) noexcept {
  channel.ClearHostResults();
  ResetErrorBlock(channel.handle);
}

// The callback's channel while its handle is not ended, else the current
// one, held for a delivery; null with neither.
SChannel* pHoldChannel(const SHostCallback& callback) noexcept {
  auto* channel = static_cast<SChannel*>(callback.pHostRecord);
  if (!channel || !bListedChannel(channel)) channel = pThreadChannel();
  if (!channel || !bListedChannel(channel)) return nullptr;
  ++channel->deliveries;
  return channel;
}

// Calls the host on the callback's channel while its handle is not ended,
// else the current one (with neither, nothing is called); for the time of
// the call the channel's overrides name the context and the element. What
// the host is given is prepared on the channel under its lock, then the
// host is called. An error the host leaves pending ends the program. The
// delivery holds the channel, not the API's lock: the host's thread may sit
// in a call that waits for this thread. An end of the handle meanwhile
// leaves the channel to the delivery, which touches the handle no more.
template <typename Prepare, typename CallHost>
void Deliver(CExecContext* context, void* element, const SHostCallback& callback, Prepare prepare,
             CallHost callHost) noexcept {
  if (!callback.pfnCallback) return;
  SApiState& state = ApiState();
  std::unique_lock<std::mutex> hold(state.channelsLock);
  SChannel* channel = pHoldChannel(callback);
  if (!channel) return;
  ClearForHostCall(*channel);
  prepare(*channel);
  // The override holds a reference, as an end of the handle expects.
  context->AddRef();
  CExecContext* savedContext = std::exchange(channel->contextOverride, context);
  void* savedElement = std::exchange(channel->elementOverride, element);
  hold.unlock();
  callHost(reinterpret_cast<HostFunction>(callback.pfnCallback), uint32_t(uintptr_t(callback.pUserData)));
  hold.lock();
  const bool errorLeft = !channel->ended && bErrorPending(channel->handle);
  if (!channel->ended) ClearForHostCall(*channel);
  // A thread binding ended meanwhile left its context's reference here.
  CExecContext* endedBinding = savedContext && savedContext == channel->endedOverride ? savedContext : nullptr;
  channel->contextOverride = endedBinding ? nullptr : savedContext;
  channel->elementOverride = savedElement;
  const bool last = --channel->deliveries == 0 && channel->ended;
  if (channel->deliveries == 0) channel->endedOverride = nullptr;
  hold.unlock();
  if (endedBinding) endedBinding->Release();
  context->Release();
  if (last) FreeChannel(channel);
  if (errorLeft)
    if (CVM* vm = CVM::pGet()) vm->EndProgram(nullptr, 0, false);
}

void DeliverHostText(CExecContext* context, void* element, const SHostCallback& callback,
                     const char16_t* text) noexcept {
  Deliver(
      context, element, callback, [](SChannel&) {},
      [text](HostFunction function, uint32_t user) { function(user, text ? text : u""); });
}

// A notice with two numbers: the text and the second number reach the host
// as result record 0 (a wide text whose 32-bit field holds the number), and
// the callback is given the first number in place of a text.
void DeliverHostNotice(CExecContext* context, void* element, const SHostCallback& callback, uint32_t first,
                       const char16_t* text, uint32_t second) noexcept {
  Deliver(
      context, element, callback,
      [text, second](SChannel& channel) {
        CRefString wide;
        if (wide.nAssignWideZ(text ? text : u"") != 0) return;  // no memory: the record stays empty
        channel.first.SetWideText(wide);
        Write(channel.first.bytes, kRecordValue32, second);
        channel.bCopyToHost();
      },
      [first](HostFunction function, uint32_t user) {
        function(user, reinterpret_cast<const char16_t*>(uintptr_t(first)));
      });
}

// The record the element-event callback is given.
enum : uint32_t {
  kEventRecordSize = 44,
  kEventSize = 0,
  kEventKind = 4,
  kEventName = 8,
  kEventContext = 12,
  kEventElement = 16,
  kEventUser = 20,
  kEventValue = 24,
};
using ElementEventFunction = void (*)(void* record, const char16_t* name);

// The contexts whose element's start the callback was told, with the
// event value it answered, until their end is told.
struct STold {
  CExecContext* context;
  uint32_t value;
};
std::mutex gToldLock;
std::vector<STold> gTold;

// The callback installed now, as a delivery takes it; false without one.
bool bElementEventCallback(SHostCallback* callback) noexcept {
  SApiState& state = ApiState();
  std::lock_guard<std::recursive_mutex> guard(state.lock);
  if (!state.callbacks.elementEventFunction) return false;
  callback->pfnCallback = state.callbacks.elementEventFunction;
  callback->pUserData = reinterpret_cast<void*>(uintptr_t(state.callbacks.elementEventUser));
  callback->pHostRecord = state.callbacks.elementEventChannel;
  return true;
}

// Tells the installed element-event callback of an element's code starting
// (once per context until its end) or ending in a context of the main
// thread; the callback's in/out value goes from the start to the end.
bool bTellElementEvent(CExecContext* context, void* element, const char16_t* name, uint32_t event) noexcept {
  if (!bCallerIsMainThread()) return false;
  uint32_t value = 0;
  {
    const std::lock_guard<std::mutex> hold(gToldLock);
    const auto told = std::find_if(gTold.begin(), gTold.end(), [&](const STold& t) { return t.context == context; });
    if (event == kElementCodeStarts && told != gTold.end()) return false;
    if (event == kElementCodeEnds) {
      if (told == gTold.end()) return false;
      value = told->value;
      gTold.erase(told);
    }
  }
  SHostCallback callback{};
  if (!element || !bElementEventCallback(&callback)) return false;
  Deliver(
      context, element, callback, [](SChannel&) {},
      [&](HostFunction function, uint32_t user) {
        uint8_t record[kEventRecordSize] = {};
        Write(record, kEventSize, uint32_t(kEventRecordSize));
        Write(record, kEventKind, event);
        WritePointer(record, kEventName, name);
        WritePointer(record, kEventContext, context);
        WritePointer(record, kEventElement, element);
        Write(record, kEventUser, user);
        Write(record, kEventValue, value);
        reinterpret_cast<ElementEventFunction>(function)(record, name ? name : u"");
        value = nReadU32(record, kEventValue);
      });
  if (event != kElementCodeStarts) return true;
  try {
    const std::lock_guard<std::mutex> hold(gToldLock);
    gTold.push_back({context, value});
  } catch (...) {
    return false;  // the end goes untold
  }
  return true;
}

KSECallback* pNewCallback(HostFunction function, uint32_t user, SChannel* channel, const char16_t* name) noexcept {
  auto* callback = new (std::nothrow) KSECallback;
  if (!callback) return nullptr;
  callback->function = function;
  callback->user = user;
  callback->channel = channel;
  try {
    if (name) callback->name = name;
  } catch (...) {
    delete callback;
    return nullptr;
  }
  return callback;
}

// The interpreter's takes of the pending callbacks and the deliveries of a
// context's notices, installed once the host hands over a callback.
void InstallCallbackHooks() noexcept {
  SInterpreterHooks& hooks = InterpreterHooks();
  hooks.bTakePendingHostCallback = bTakePendingHostCallback;
  hooks.bTakePendingCompatCallback = bTakePendingCompatCallback;
  hooks.DeliverHostText = DeliverHostText;
  hooks.DeliverHostNotice = DeliverHostNotice;
}

// The pending callback named ones hang below, an empty one made pending
// when there is none; null without memory.
KSECallback* pPendingParent() noexcept {
  SApiState& state = ApiState();
  {
    std::lock_guard<std::mutex> guard(state.pendingLock);
    if (state.callbacks.host) return state.callbacks.host;
  }
  SetPendingHostCallback(pNewCallback(nullptr, 0, nullptr, nullptr));
  std::lock_guard<std::mutex> guard(state.pendingLock);
  return state.callbacks.host;
}

}  // namespace

void KSECallback::Release() noexcept {
  if (refs.fetch_sub(1) != 1) return;
  for (KSECallback* child : children) child->Release();
  delete this;
}

void SetPendingHostCallback(KSECallback* callback) noexcept {
  SApiState& state = ApiState();
  std::lock_guard<std::recursive_mutex> guard(state.lock);
  {
    std::lock_guard<std::mutex> pending(state.pendingLock);
    if (state.callbacks.host) Retire(state.callbacks.host);
    state.callbacks.host = callback;
  }
  InstallCallbackHooks();
}

void DropPendingCallbacks() noexcept {
  SApiState& state = ApiState();
  std::lock_guard<std::recursive_mutex> guard(state.lock);
  std::lock_guard<std::mutex> pending(state.pendingLock);
  if (state.callbacks.host) state.callbacks.host->Release();
  for (KSECallback* callback : state.callbacks.retired) callback->Release();
  state.callbacks = SPendingCallbacks{};
}

}  // namespace embedding

using namespace embedding;

KP_EXPORT uint32_t nKSESetCallback(void* handle, HostFunction function, uint32_t user) noexcept {
  CApiCall call(pChannelOf(handle));
  // A callback that cannot be made leaves none pending.
  SetPendingHostCallback(pNewCallback(function, user, nullptr, nullptr));
  return kApiOk;
}

KP_EXPORT uint32_t nKSESetCallbackModule(void* handle, HostFunction function, uint32_t user) noexcept {
  CApiCall call(pChannelOf(handle));
  SetPendingHostCallback(pNewCallback(function, user, pChannelOf(handle), nullptr));
  return kApiOk;
}

KP_EXPORT KSECallback* pKSESetCallbackElement(void* handle, KSECallback* parent, const char16_t* name,
                                              HostFunction function, uint32_t user) noexcept {
  CApiCall call(pChannelOf(handle));
  if (!name || !*name) {
    KSECallback* callback = pNewCallback(function, user, nullptr, nullptr);
    SetPendingHostCallback(callback);
    return callback;
  }
  KSECallback* owner = parent ? parent : pPendingParent();
  KSECallback* child = owner ? pNewCallback(function, user, nullptr, name) : nullptr;
  if (!child) return nullptr;
  try {
    owner->children.push_back(child);
  } catch (...) {
    child->Release();
    return nullptr;
  }
  return child;
}

KP_EXPORT uint32_t nKSESetCompatible(void* handle, void* function, uint32_t value) noexcept {
  CApiCall call(pChannelOf(handle));
  SApiState& state = ApiState();
  {
    std::lock_guard<std::mutex> pending(state.pendingLock);
    state.callbacks.compatibleFunction = function;
    state.callbacks.compatibleValue = value;
  }
  InstallCallbackHooks();
  return kApiOk;
}

KP_EXPORT uint32_t nKSESetPECallback(void* handle, void* function, uint32_t user) noexcept {
  SApiState& state = ApiState();
  std::lock_guard<std::recursive_mutex> guard(state.lock);
  state.callbacks.elementEventFunction = function;
  state.callbacks.elementEventUser = function ? user : 0;
  state.callbacks.elementEventChannel = function ? pChannelOf(handle) : nullptr;
  InterpreterHooks().bTellElementEvent = bTellElementEvent;
  return kApiOk;
}
