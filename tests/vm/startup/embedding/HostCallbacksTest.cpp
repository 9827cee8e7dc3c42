#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/errors/InterpreterHooks.h"
#include "vm/startup/embedding/ApiState.h"
#include "vm/startup/embedding/Channel.h"
#include "vm/startup/embedding/HostCallbacks.h"
#include "vm/startup/embedding/ThreadChannels.h"
#include "vm/startup/library/VirtualMachine.h"
#include "vm/startup/threads/LanguageThread.h"

using namespace embedding;

extern "C" {
uint32_t nKSESetCallback(void* handle, HostFunction function, uint32_t user) noexcept;
uint32_t nKSESetCallbackModule(void* handle, HostFunction function, uint32_t user) noexcept;
uint32_t nKSESetCompatible(void* handle, void* function, uint32_t value) noexcept;
uint32_t nKSESetPECallback(void* handle, void* function, uint32_t user) noexcept;
uint32_t KSETerm(void* handle) noexcept;
uint32_t nKSEOPMT(void* handle, int32_t option) noexcept;
KSECallback* pKSESetCallbackElement(void* handle, KSECallback* parent, const char16_t* name, HostFunction function,
                                    uint32_t user) noexcept;
}

namespace {

void First(uint32_t, const char16_t*) {}
void Second(uint32_t, const char16_t*) {}

// The host's function as the compatibility callback.
void* Compat(HostFunction function) { return reinterpret_cast<void*>(function); }

class HostCallbacks : public ::testing::Test {
 protected:
  void TearDown() override { DropPendingCallbacks(); }
  uint8_t handle_[30] = {};  // a handle without channel
};

TEST_F(HostCallbacks, TheNextContextTakesOnlyTheLastPendingCallback) {
  EXPECT_EQ(nKSESetCallback(handle_, First, 1), 0u);
  EXPECT_EQ(nKSESetCallback(handle_, Second, 2), 0u);
  SHostCallback taken{};
  ASSERT_TRUE(InterpreterHooks().bTakePendingHostCallback(&taken));
  EXPECT_EQ(taken.pfnCallback, reinterpret_cast<void*>(&Second));
  EXPECT_EQ(taken.pUserData, reinterpret_cast<void*>(uintptr_t(2)));
  EXPECT_FALSE(InterpreterHooks().bTakePendingHostCallback(&taken));
}

TEST_F(HostCallbacks, NamedCallbacksHangInOrderBelowTheirParent) {
  KSECallback* first = pKSESetCallbackElement(handle_, nullptr, u"A", First, 1);
  KSECallback* second = pKSESetCallbackElement(handle_, nullptr, u"A", Second, 2);
  KSECallback* pending = ApiState().callbacks.host;
  ASSERT_NE(pending, nullptr);
  EXPECT_EQ(pending->function, nullptr);
  ASSERT_EQ(pending->children.size(), 2u);
  EXPECT_EQ(pending->children[0], first);
  EXPECT_EQ(pending->children[1], second);
  KSECallback* deeper = pKSESetCallbackElement(handle_, first, u"B", Second, 3);
  ASSERT_EQ(first->children.size(), 1u);
  EXPECT_EQ(first->children[0], deeper);
  // An unnamed one replaces the pending callback and its children.
  KSECallback* unnamed = pKSESetCallbackElement(handle_, nullptr, u"", First, 4);
  EXPECT_EQ(ApiState().callbacks.host, unnamed);
  EXPECT_TRUE(unnamed->children.empty());
}

TEST_F(HostCallbacks, AnAnsweredCallbackStaysUsableAfterItIsNoLongerPending) {
  KSECallback* first = pKSESetCallbackElement(handle_, nullptr, u"A", First, 1);
  ASSERT_NE(first, nullptr);
  // A context takes the pending callback, and a new one replaces it: the
  // host may still hang children below the callback it was answered.
  SHostCallback taken{};
  ASSERT_TRUE(InterpreterHooks().bTakePendingHostCallback(&taken));
  EXPECT_EQ(nKSESetCallback(handle_, Second, 2), 0u);
  KSECallback* deeper = pKSESetCallbackElement(handle_, first, u"B", Second, 3);
  ASSERT_NE(deeper, nullptr);
  ASSERT_EQ(first->children.size(), 1u);
  EXPECT_EQ(first->children[0], deeper);
}

// A host handle with its channel and error block; the host's function
// records each call with the channel's overrides at that moment and may
// leave an error pending.
struct SRecordingHost {
  struct SCall {
    uint32_t user;
    std::u16string text;
    CExecContext* context;
    void* element;
  };
  SRecordingHost() {
    bAddLiveChannel(&channel);  // the handle is started
    Write(handle, kHandleVersion, uint16_t(16));
    WritePointer(handle, kHandleResults, records);
    Write(handle, kHandleCapacity, uint32_t(1));
    WritePointer(handle, kHandleErrorBlock, errorBlock);
    WritePointer(handle, kHandleChannel, &channel);
    current = this;
  }
  ~SRecordingHost() {
    RemoveLiveChannel(&channel);
    current = nullptr;
  }
  static void Record(uint32_t user, const char16_t* text) {
    SRecordingHost& host = *current;
    host.calls.push_back({user, text, host.channel.contextOverride, host.channel.elementOverride});
    Write(host.errorBlock, kErrorCode, host.errorLeft);
  }
  static inline SRecordingHost* current = nullptr;
  uint8_t handle[30] = {};
  uint8_t records[kResultRecordSize] = {};
  uint8_t errorBlock[16] = {};
  SChannel channel{handle, 0};
  int32_t errorLeft = 0;
  std::vector<SCall> calls;
};

TEST_F(HostCallbacks, AContextHandsItsTextToItsCallbackOnTheChannelItWasTakenOn) {
  const struct {
    int32_t errorLeft;
    bool ends;
  } cases[] = {{0, false}, {-1, false}, {1, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.errorLeft);
    CVM vm{nullptr};
    CVM::Publish(&vm);
    SRecordingHost host;
    host.errorLeft = c.errorLeft;
    CExecContext context;
    {
      CApiCall call(&host.channel);  // the context is made inside a call
      ASSERT_EQ(nKSESetCompatible(host.handle, Compat(SRecordingHost::Record), 7), 0u);
      ASSERT_TRUE(InterpreterHooks().bTakePendingCompatCallback(&context.m_CompatCallback));
    }
    int element = 0;
    context.m_clCallSetup.pElement = &element;
    CExecContext outer;  // the overrides of a call the host is making
    int outerElement = 0;
    host.channel.contextOverride = &outer;
    host.channel.elementOverride = &outerElement;
    context.HostNotifyText(u"hello");
    ASSERT_EQ(host.calls.size(), 1u);
    EXPECT_EQ(host.calls[0].user, 7u);
    EXPECT_EQ(host.calls[0].text, u"hello");
    EXPECT_EQ(host.calls[0].context, &context);
    EXPECT_EQ(host.calls[0].element, &element);
    EXPECT_EQ(host.channel.contextOverride, &outer) << "the overrides are put back";
    EXPECT_EQ(host.channel.elementOverride, &outerElement);
    EXPECT_EQ(outer.m_nRefCount.load(), 1);
    EXPECT_EQ(context.m_nRefCount.load(), 1);
    host.channel.contextOverride = nullptr;
    host.channel.elementOverride = nullptr;
    EXPECT_EQ(context.m_clCallSetup.pElement, nullptr) << "the call set-up is used once";
    EXPECT_EQ(nReadU32(host.errorBlock, kErrorCode), 0u) << "the error block is reset after the call";
    EXPECT_EQ(vm.bEnding, c.ends);
    context.HostNotifyText(u"again");
    EXPECT_EQ(host.calls.size(), 2u) << "the context keeps its callback";
    CVM::Publish(nullptr);
    SetMainThreadStop(false);
  }
}

TEST_F(HostCallbacks, AContextWithoutACallbackUsesThePendingOneOnce) {
  SRecordingHost host;
  CExecContext context;
  CApiCall call(&host.channel);
  ASSERT_EQ(nKSESetCompatible(host.handle, Compat(SRecordingHost::Record), 3), 0u);
  context.HostNotifyText(u"first");
  context.HostNotifyText(u"second");
  ASSERT_EQ(host.calls.size(), 1u);
  EXPECT_EQ(host.calls[0].user, 3u);
  EXPECT_EQ(host.calls[0].text, u"first");
  EXPECT_EQ(host.calls[0].element, nullptr);
  EXPECT_EQ(context.m_nRefCount.load(), 1);
}

TEST_F(HostCallbacks, AContextWhoseChannelWasEndedUsesTheCurrentOne) {
  SRecordingHost host;
  CExecContext context;
  {
    auto ended = std::make_unique<SChannel>(host.handle, 0);
    bAddLiveChannel(ended.get());
    CApiCall call(ended.get());
    ASSERT_EQ(nKSESetCompatible(host.handle, Compat(SRecordingHost::Record), 4), 0u);
    ASSERT_TRUE(InterpreterHooks().bTakePendingCompatCallback(&context.m_CompatCallback));
    RemoveLiveChannel(ended.get());
  }  // the handle the context was made on is ended and its channel freed
  context.HostNotifyText(u"late");
  EXPECT_TRUE(host.calls.empty()) << "no channel, nothing is called";
  CApiCall call(&host.channel);
  context.HostNotifyText(u"later");
  ASSERT_EQ(host.calls.size(), 1u);
  EXPECT_EQ(host.calls[0].text, u"later");
  EXPECT_EQ(host.calls[0].context, &context) << "served on the current channel";
}

// A notice of a number, a text and a second number: the host's callback is
// given the first number in place of a text and finds the text and the
// second number in its result record 0 while it runs.
struct SNoticeHost : SRecordingHost {
  struct SNotice {
    uint32_t user;
    uintptr_t number;
    uint16_t kind;
    uint32_t second;
    std::u16string text;
    uint32_t results;
    CExecContext* context;
    void* element;
  };
  static void RecordNotice(uint32_t user, const char16_t* number) {
    auto& host = static_cast<SNoticeHost&>(*current);
    const auto* text = static_cast<const char16_t*>(pReadPointer(host.records, kRecordWideText));
    host.notices.push_back({user, uintptr_t(number), nReadU16(host.records, kRecordKind),
                            nReadU32(host.records, kRecordValue32), text ? text : u"",
                            nReadU32(host.handle, kHandleResultCount), host.channel.contextOverride,
                            host.channel.elementOverride});
    Write(host.errorBlock, kErrorCode, host.errorLeft);
  }
  std::vector<SNotice> notices;
};

TEST_F(HostCallbacks, ANoticeWithNumbersReachesTheHostThroughItsResultRecord) {
  const struct {
    int32_t errorLeft;
    bool ends;
  } cases[] = {{0, false}, {3, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.errorLeft);
    CVM vm{nullptr};
    CVM::Publish(&vm);
    SNoticeHost host;
    host.errorLeft = c.errorLeft;
    CExecContext context;
    {
      CApiCall call(&host.channel);
      ASSERT_EQ(nKSESetCompatible(host.handle, Compat(SNoticeHost::RecordNotice), 6), 0u);
      ASSERT_TRUE(InterpreterHooks().bTakePendingCompatCallback(&context.m_CompatCallback));
    }
    int element = 0;
    context.m_clCallSetup.pElement = &element;
    context.HostNotify(12, u"note", 0x10002);
    ASSERT_EQ(host.notices.size(), 1u);
    const SNoticeHost::SNotice& notice = host.notices[0];
    EXPECT_EQ(notice.user, 6u);
    EXPECT_EQ(notice.number, 12u);
    EXPECT_EQ(notice.kind, kKindWideText);
    EXPECT_EQ(notice.second, 0x10002u) << "the second number in the record's 32-bit field";
    EXPECT_EQ(notice.text, u"note");
    EXPECT_EQ(notice.results, 1u);
    EXPECT_EQ(notice.context, &context);
    EXPECT_EQ(notice.element, &element) << "the call set-up's element";
    EXPECT_EQ(nReadU16(host.records, kRecordKind), kKindNone) << "the results are cleared after the call";
    EXPECT_EQ(nReadU32(host.handle, kHandleResultCount), 0u);
    EXPECT_EQ(host.channel.contextOverride, nullptr);
    EXPECT_EQ(context.m_clCallSetup.pElement, nullptr) << "the call set-up is used once";
    EXPECT_EQ(context.m_nRefCount.load(), 1);
    EXPECT_EQ(vm.bEnding, c.ends);
    CVM::Publish(nullptr);
    SetMainThreadStop(false);
  }
}

TEST_F(HostCallbacks, ANoticeWithoutACallbackOfItsOwnUsesThePendingOneOnce) {
  SNoticeHost host;
  CExecContext context;
  CApiCall call(&host.channel);
  ASSERT_EQ(nKSESetCompatible(host.handle, Compat(SNoticeHost::RecordNotice), 2), 0u);
  int current = 0;
  context.m_pCurrentElement = &current;
  context.HostNotify(1, nullptr, 0);
  context.HostNotify(2, u"second", 0);
  ASSERT_EQ(host.notices.size(), 1u);
  EXPECT_EQ(host.notices[0].number, 1u);
  EXPECT_EQ(host.notices[0].text, u"") << "no text is an empty one";
  EXPECT_EQ(host.notices[0].context, &context);
  EXPECT_EQ(host.notices[0].element, &current) << "without a call set-up, the current element";
  EXPECT_EQ(context.m_nRefCount.load(), 1);
}

// The pending compatibility callback moves into the next context made for
// a window, a procedure call or an event, with the channel current then. A
// context made after the move finds none, and so do the notices of a
// context without one; the host callback set beside it gets no notice.
TEST_F(HostCallbacks, TheNextContextMadeTakesThePendingCompatibilityCallback) {
  SNoticeHost host;
  CExecContext root;
  ASSERT_TRUE(root.bReserveStack());
  CExecContext* first = nullptr;
  CExecContext* second = nullptr;
  {
    CApiCall call(&host.channel);
    ASSERT_EQ(nKSESetCallback(host.handle, SRecordingHost::Record, 1), 0u);
    ASSERT_EQ(nKSESetCompatible(host.handle, Compat(SNoticeHost::RecordNotice), 8), 0u);
    first = root.pNewChildContext(nullptr, 1);
    second = root.pNewChildContext(nullptr, 1);
  }
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(ApiState().callbacks.compatibleFunction, nullptr) << "the pending slot is empty";
  EXPECT_EQ(first->m_CompatCallback.pHostRecord, &host.channel) << "the channel current when it was taken";
  EXPECT_EQ(second->m_CompatCallback.pfnCallback, nullptr);
  // Outside any call: served on the channel the callback was taken with.
  second->HostNotify(1, u"none", 1);
  root.HostNotify(2, u"none", 2);
  first->HostNotify(3, u"first", 30);
  const char16_t* again = u"again";
  first->HostNotifyText(again);
  ASSERT_EQ(host.notices.size(), 2u);
  EXPECT_EQ(host.notices[0].user, 8u);
  EXPECT_EQ(host.notices[0].number, 3u);
  EXPECT_EQ(host.notices[0].text, u"first");
  EXPECT_EQ(host.notices[0].second, 30u);
  EXPECT_EQ(host.notices[0].context, first);
  EXPECT_EQ(host.notices[1].user, 8u) << "the text form calls the compatibility callback too";
  EXPECT_EQ(host.notices[1].number, uintptr_t(again)) << "with the text itself";
  EXPECT_EQ(host.notices[1].results, 0u) << "and no result record";
  EXPECT_EQ(host.notices[1].context, first);
  EXPECT_TRUE(host.calls.empty()) << "the host callback gets no notice";
  for (CExecContext* context : {first, second}) {
    EXPECT_EQ(context->m_nRefCount.load(), 1);
    context->Release();
  }
  EXPECT_EQ(root.m_nRefCount.load(), 1) << "the children gave their references back";
}

// A thread that hands text to the host while the host's thread sits in a
// call waiting for that thread (as a procedure the host called waits for a
// thread it started): the delivery does not wait for the call to end,
// with the context's own callback or the pending one. The pending one,
// taken on a thread without a channel of its own, calls nothing.
TEST_F(HostCallbacks, ADeliveryOnAnotherThreadDoesNotWaitForTheHostsCall) {
  for (const bool ownCallback : {true, false}) {
    SCOPED_TRACE(ownCallback ? "its own callback" : "the pending one");
    SRecordingHost host;
    CExecContext context;
    {
      CApiCall call(&host.channel);
      ASSERT_EQ(nKSESetCompatible(host.handle, Compat(SRecordingHost::Record), 5), 0u);
      if (ownCallback) {
        ASSERT_TRUE(InterpreterHooks().bTakePendingCompatCallback(&context.m_CompatCallback));
      }
    }
    std::future<void> delivery;
    bool deliveredDuringTheCall = false;
    {
      CApiCall call(&host.channel);
      delivery = std::async(std::launch::async, [&context] { context.HostNotifyText(u"from a thread"); });
      deliveredDuringTheCall = delivery.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    }
    delivery.get();
    EXPECT_TRUE(deliveredDuringTheCall) << "the thread hung on the call in progress";
    EXPECT_EQ(ApiState().callbacks.compatibleFunction, nullptr) << "the pending one was taken";
    ASSERT_EQ(host.calls.size(), ownCallback ? 1u : 0u);
    if (ownCallback) {
      EXPECT_EQ(host.calls[0].text, u"from a thread");
      EXPECT_EQ(host.calls[0].context, &context);
    }
    EXPECT_EQ(host.channel.contextOverride, nullptr) << "the overrides are put back";
    EXPECT_EQ(context.m_nRefCount.load(), 1);
  }
}

// A host that ends its handle from inside its callback.
void* gEndingHandle = nullptr;
void EndTheHandle(uint32_t, const char16_t*) { KSETerm(gEndingHandle); }

TEST_F(HostCallbacks, AHostThatEndsItsHandleInItsCallbackLeavesTheContextAlive) {
  uint8_t handle[30] = {};
  uint8_t errorBlock[16] = {};
  WritePointer(handle, kHandleErrorBlock, errorBlock);
  auto* channel = new SChannel(handle, kChannelAttached);
  ASSERT_TRUE(bAddLiveChannel(channel));
  WritePointer(handle, kHandleChannel, channel);
  gEndingHandle = handle;
  auto* context = new CExecContext;
  {
    CApiCall call(channel);
    ASSERT_EQ(nKSESetCompatible(handle, Compat(EndTheHandle), 0), 0u);
    ASSERT_TRUE(InterpreterHooks().bTakePendingCompatCallback(&context->m_CompatCallback));
  }
  context->HostNotifyText(u"bye");
  EXPECT_FALSE(bLiveChannel(static_cast<void*>(handle))) << "the handle is ended";
  EXPECT_EQ(context->m_nRefCount.load(), 1) << "the end released only what the call had taken";
  context->Release();
}

// A host whose handle is ended on another thread while its callback runs:
// the end does not wait for the delivery (that thread may be the one the
// delivery's host waits for), and the delivery neither frees the channel
// under its use nor touches the ended handle, which the host may reuse.
std::atomic<bool> gEndReturned{false};
bool gEndedDuringCallback = false;
uint8_t gReusedErrorBlock[16] = {};
void EndTheHandleOnAnotherThread(uint32_t, const char16_t*) {
  std::thread ender([] {
    KSETerm(gEndingHandle);
    gEndReturned = true;
  });
  ender.join();
  gEndedDuringCallback = gEndReturned && !bLiveChannel(gEndingHandle);
  // The host hands the ended handle a new error block with an error in it.
  Write(gReusedErrorBlock, kErrorCode, uint32_t(1));
  WritePointer(gEndingHandle, kHandleErrorBlock, gReusedErrorBlock);
}

TEST_F(HostCallbacks, AnEndOfTheHandleOnAnotherThreadLeavesTheChannelToTheDelivery) {
  CVM vm{nullptr};
  CVM::Publish(&vm);
  uint8_t handle[30] = {};
  uint8_t errorBlock[16] = {};
  WritePointer(handle, kHandleErrorBlock, errorBlock);
  auto* channel = new SChannel(handle, kChannelAttached);
  ASSERT_TRUE(bAddLiveChannel(channel));
  WritePointer(handle, kHandleChannel, channel);
  gEndingHandle = handle;
  gEndReturned = false;
  auto* context = new CExecContext;
  {
    CApiCall call(channel);
    ASSERT_EQ(nKSESetCompatible(handle, Compat(EndTheHandleOnAnotherThread), 0), 0u);
    ASSERT_TRUE(InterpreterHooks().bTakePendingCompatCallback(&context->m_CompatCallback));
  }
  context->HostNotifyText(u"bye");
  EXPECT_TRUE(gEndedDuringCallback) << "the end waited for the delivery";
  EXPECT_EQ(nReadU32(gReusedErrorBlock, kErrorCode), 1u) << "the delivery left the ended handle alone";
  EXPECT_FALSE(vm.bEnding) << "an ended handle's error ends nothing";
  EXPECT_EQ(context->m_nRefCount.load(), 1) << "the delivery gave back its reference, the end none";
  context->Release();
  CVM::Publish(nullptr);
  SetMainThreadStop(false);
}

// A host that ends its thread channel's binding in a callback from code
// that runs in the channel's own context: the binding is kept (19) while
// the delivery holds the channel's override, and the handle's end then
// releases it once.
uint32_t gUnbindAnswer = 0;
void UnbindTheHandle(uint32_t, const char16_t*) { gUnbindAnswer = nKSEOPMT(gEndingHandle, -1); }

TEST_F(HostCallbacks, AThreadChannelIsNotUnboundUnderADeliveryOnIt) {
  CVM vm{nullptr};
  CVM::Publish(&vm);
  uint8_t handle[30] = {};
  uint8_t errorBlock[16] = {};
  WritePointer(handle, kHandleErrorBlock, errorBlock);
  auto* channel = new SChannel(handle, kChannelAttached | kChannelThread);
  ASSERT_TRUE(bAddLiveChannel(channel));
  WritePointer(handle, kHandleChannel, channel);
  gEndingHandle = handle;
  auto* context = new CExecContext;  // the binding's reference
  channel->threadContext = context;
  context->AddRef();  // the override's
  channel->contextOverride = context;
  {
    CApiCall call(channel);
    ASSERT_EQ(nKSESetCompatible(handle, Compat(UnbindTheHandle), 0), 0u);
    ASSERT_TRUE(InterpreterHooks().bTakePendingCompatCallback(&context->m_CompatCallback));
  }
  context->HostNotifyText(u"unbind");
  EXPECT_EQ(gUnbindAnswer, 19u);
  EXPECT_EQ(channel->contextOverride, context);
  EXPECT_EQ(context->m_nRefCount.load(), 2);
  context->AddRef();
  EXPECT_EQ(KSETerm(handle), 0u);
  EXPECT_EQ(context->m_nRefCount.load(), 1) << "the end released the binding's references";
  context->Release();
  CVM::Publish(nullptr);
  SetMainThreadStop(false);
}

// The machine's end during a delivery on a thread channel: the delivery
// holds the override, so the binding leaves the override's reference to it,
// and the delivery gives it back instead of putting the ended context back.
void EndTheBindings(uint32_t, const char16_t*) { EndThreadBindings(); }

TEST_F(HostCallbacks, TheMachinesEndUnderADeliveryLeavesNoOverrideOfTheEndedBinding) {
  CVM vm{nullptr};
  CVM::Publish(&vm);
  uint8_t handle[30] = {};
  uint8_t errorBlock[16] = {};
  WritePointer(handle, kHandleErrorBlock, errorBlock);
  auto* channel = new SChannel(handle, kChannelAttached | kChannelThread);
  ASSERT_TRUE(bAddLiveChannel(channel));
  WritePointer(handle, kHandleChannel, channel);
  auto* context = new CExecContext;  // the binding's reference
  channel->threadContext = context;
  context->AddRef();  // the override's
  channel->contextOverride = context;
  context->AddRef();  // the test's
  {
    CApiCall call(channel);
    ASSERT_EQ(nKSESetCompatible(handle, Compat(EndTheBindings), 0), 0u);
    ASSERT_TRUE(InterpreterHooks().bTakePendingCompatCallback(&context->m_CompatCallback));
  }
  context->HostNotifyText(u"end");
  EXPECT_EQ(channel->contextOverride, nullptr);
  EXPECT_EQ(channel->threadContext, nullptr);
  EXPECT_EQ(context->m_nRefCount.load(), 1) << "only the test's reference is left";
  EXPECT_EQ(KSETerm(handle), 0u);
  EXPECT_EQ(context->m_nRefCount.load(), 1);
  context->Release();
  CVM::Publish(nullptr);
  SetMainThreadStop(false);
}

// What the element-event callback was told; it answers the value plus 10.
struct SElementEvent {
  uint32_t size, event, user, value;
  std::u16string name;
  void* context;
  void* element;
};
std::vector<SElementEvent> gElementEvents;
void RecordElementEvent(void* record, const char16_t* name) {
  const auto* bytes = static_cast<uint8_t*>(record);
  gElementEvents.push_back({nReadU32(bytes, 0), nReadU32(bytes, 4), nReadU32(bytes, 20), nReadU32(bytes, 24), name,
                            pReadPointer(bytes, 12), pReadPointer(bytes, 16)});
  Write(static_cast<uint8_t*>(record), 24, nReadU32(bytes, 24) + 10);
}

// An element's code run by the execution loop tells the installed callback
// of its start and of its end, with the context's event value, which the
// callback changes; once the callback is removed nothing is told.
TEST_F(HostCallbacks, TheElementEventCallbackHearsTheStartAndEndOfAnElementsCode) {
  CVM vm{nullptr};
  CVM::Publish(&vm);
  SRecordingHost host;
  gElementEvents.clear();
  ASSERT_EQ(nKSESetPECallback(host.handle, reinterpret_cast<void*>(RecordElementEvent), 9), 0u);
  CInterpreterHarness h;
  h.Load("OP_PUSH_INT32 1\nOP_RETURN_VALUE\n", 600);
  int element = 0;
  const auto run = [&] {
    h.context.m_pCodeInstance = h.code.get();
    h.code->m_pContext = &h.context;
    h.context.Execute(&element, nullptr, nullptr);
  };
  run();
  ASSERT_EQ(gElementEvents.size(), 2u);
  for (uint32_t i = 0; i < 2; ++i) {
    EXPECT_EQ(gElementEvents[i].size, 44u);
    EXPECT_EQ(gElementEvents[i].event, i + 1);
    EXPECT_EQ(gElementEvents[i].user, 9u);
    EXPECT_EQ(gElementEvents[i].value, 10 * i) << "the value the start's answer left";
    EXPECT_EQ(gElementEvents[i].context, &h.context);
    EXPECT_EQ(gElementEvents[i].element, &element);
  }
  EXPECT_EQ(host.channel.contextOverride, nullptr) << "the overrides are put back";
  ASSERT_EQ(nKSESetPECallback(host.handle, nullptr, 0), 0u);
  run();
  EXPECT_EQ(gElementEvents.size(), 2u);
  CVM::Publish(nullptr);
  SetMainThreadStop(false);
}

}  // namespace
