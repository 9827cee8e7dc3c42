/*
 * Checks the event signals in two layers: the reference-counted instance that the language holds,
 * and the plain event inside it. Waits with a timeout of 0 probe the state without blocking, where
 * 0 means the wait passed and 1 that it timed out. Such a probe is not neutral, because a passed
 * wait closes an automatic signal again. The remaining tests cover type identity, refused copies,
 * the release of an attached object and a wait that another thread ends.
 */
#include "vm/variables/signals/Signal.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "common/errors/CXError.h"

namespace {

struct SInstanceDeleter {
  // Gives back the creator's reference instead of deleting, since the instance destroys itself on
  // its last release.
  void operator()(CSignalInstance* p) const { p->Release(); }
};
using InstancePtr = std::unique_ptr<CSignalInstance, SInstanceDeleter>;

TEST(SignalInstance, InitialStateFollowsTheClosedArgument) {
  struct Case {
    bool bManual;
    bool bClosed;
    int nFirstWait;
    int nSecondWait;
  };
  const Case cases[] = {
      {false, true, 1, 1},   // automatic, closed: no wait passes
      {false, false, 0, 1},  // automatic, open: one waiter passes, then it clears itself
      {true, true, 1, 1},
      {true, false, 0, 0},   // manual, open: stays open
  };
  for (const Case& c : cases) {
    InstancePtr signal(c.bManual ? CSignalInstance::pCreateManual(c.bClosed)
                                 : CSignalInstance::pCreateAutomatic(c.bClosed));
    ASSERT_TRUE(signal);
    EXPECT_EQ(signal->Signal().nWaitTimeout(0), c.nFirstWait) << c.bManual << c.bClosed;
    // The second wait tells the two kinds apart: after an open start, the automatic signal gives 1
    // and the manual one still gives 0.
    EXPECT_EQ(signal->Signal().nWaitTimeout(0), c.nSecondWait) << c.bManual << c.bClosed;
  }
}

TEST(SignalInstance, TypesAndCopyRefusal) {
  InstancePtr automatic(CSignalInstance::pCreateAutomatic(true));
  InstancePtr manual(CSignalInstance::pCreateManual(true));
  EXPECT_EQ(automatic->pGetStaticTypeInfo(), &kAutomaticSignalType);
  EXPECT_EQ(manual->pGetStaticTypeInfo(), &kManualSignalType);
  EXPECT_EQ(static_cast<IElement*>(manual.get())->pQuery11(), static_cast<IObjectBase*>(manual.get()));

  CXError error;
  EXPECT_FALSE(manual->bCopyFrom(automatic.get(), &error));
  EXPECT_EQ(error.nCode, int32_t(kErrSignalCopy));
  EXPECT_FALSE(static_cast<IObjectBase*>(manual.get())->bCopyContent(automatic.get()));
}

TEST(SignalInstance, LastReleaseDestroysAndReleasesTheAttachment) {
  struct SCounted : CElementDefaults {
    std::atomic<int> nRefs{1};
    void AddRef() noexcept override { ++nRefs; }
    int32_t Release() noexcept override { return --nRefs; }
    IElement* pGetValueElement() noexcept override { return this; }
    int32_t nGetElementKind() noexcept override { return 0; }
  } attachment;
  // Raises the count to 2. Attach takes this reference over without adding its own, so the count
  // falls back to 1 when the signal is destroyed.
  attachment.AddRef();
  CSignalInstance* pSignal = CSignalInstance::pCreateManual(false);
  pSignal->Attach(&attachment);
  pSignal->AddRef();
  EXPECT_EQ(pSignal->Release(), 1);
  EXPECT_EQ(attachment.nRefs.load(), 2);
  EXPECT_EQ(pSignal->Release(), 0);
  EXPECT_EQ(attachment.nRefs.load(), 1);
}

TEST(SyncSignal, WaitOnAnotherThreadEndsWhenSet) {
  CSyncSignal signal(false);
  std::atomic<int> nResult{-1};
  // Either order of wait and set gives 0, because an event set early stays open until a waiter
  // passes. The long timeout turns a lost set into a failure instead of a hang.
  std::thread waiter([&] { nResult = signal.nWaitTimeout(10000); });
  signal.bSet();
  waiter.join();
  EXPECT_EQ(nResult.load(), 0);
  EXPECT_EQ(signal.nWaitTimeout(0), 1);  // the automatic event cleared itself
}

}  // namespace
