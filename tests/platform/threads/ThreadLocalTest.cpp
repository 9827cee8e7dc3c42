/*
 * Checks per-thread slot values and the destructor that a slot runs on them when a thread ends.
 * The fixture allocates a slot with a counting destructor before a test and frees it afterwards.
 * Thread functions reach the slot through a global, and the destructor reports through two atomics
 * that the test reads once the thread has ended.
 */
#include "platform/ThreadLocal.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/LastError.h"
#include "platform/Threads.h"

namespace platform {
namespace {

std::atomic<int> gDestroyed{0};
std::atomic<intptr_t> gLastDestroyed{0};

void CountDestruction(void* value) {
  // The value is only converted, never dereferenced, so tests can pass small integers such as 7 as
  // pointers.
  gLastDestroyed = reinterpret_cast<intptr_t>(value);
  ++gDestroyed;
}

ThreadSlot gSlot = kNoThreadSlot;

uint32_t SetAndEnd(void* value) {
  SetThreadSlotValue(gSlot, value);
  return 0;
}

class ThreadSlotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gDestroyed = 0;
    gLastDestroyed = 0;
    gSlot = AllocateThreadSlot(CountDestruction);
    ASSERT_NE(gSlot, kNoThreadSlot);
  }
  void TearDown() override { FreeThreadSlot(gSlot); }
};

TEST_F(ThreadSlotTest, EachThreadSeesItsOwnValue) {
  // Plants an error first, so the check below proves that reading an empty slot clears it.
  SetLastError(kErrorAccessDenied);
  EXPECT_EQ(GetThreadSlotValue(gSlot), nullptr);
  EXPECT_EQ(GetLastError(), kErrorSuccess);  // a null value, not a failure
  int mine = 0;
  ASSERT_TRUE(SetThreadSlotValue(gSlot, &mine));
  // Starts non-null, so a null afterwards must come from the other thread's read.
  void* seenByOther = &mine;
  std::thread([&] { seenByOther = GetThreadSlotValue(gSlot); }).join();
  EXPECT_EQ(seenByOther, nullptr);
  EXPECT_EQ(GetThreadSlotValue(gSlot), &mine);
  SetThreadSlotValue(gSlot, nullptr);
}

TEST_F(ThreadSlotTest, DestructorHasRunWhenTheThreadHandleIsSignalled) {
  ObjectHandle thread = StartThread(SetAndEnd, reinterpret_cast<void*>(intptr_t{7}));
  // Nothing joins the thread, so the signalled handle alone must guarantee that the destructor has
  // finished.
  ASSERT_EQ(WaitForObject(thread, 1000), 0u);
  EXPECT_EQ(gDestroyed, 1);
  EXPECT_EQ(gLastDestroyed, 7);
  CloseObject(thread);
}

TEST_F(ThreadSlotTest, DestructorRunsForThreadsThisLayerDidNotStart) {
  std::thread([] { SetThreadSlotValue(gSlot, reinterpret_cast<void*>(intptr_t{9})); }).join();
  std::thread([] {}).join();  // a thread without a value destroys nothing
  EXPECT_EQ(gDestroyed, 1);
  EXPECT_EQ(gLastDestroyed, 9);
}

TEST(ThreadSlotErrorTest, UnknownSlotsFail) {
  ThreadSlot slot = AllocateThreadSlot();
  ASSERT_NE(slot, kNoThreadSlot);
  EXPECT_TRUE(FreeThreadSlot(slot));
  EXPECT_FALSE(FreeThreadSlot(slot));
  EXPECT_EQ(GetLastError(), kErrorInvalidParameter);
  EXPECT_FALSE(SetThreadSlotValue(slot, nullptr));
  EXPECT_EQ(GetThreadSlotValue(kNoThreadSlot), nullptr);
  EXPECT_EQ(GetLastError(), kErrorInvalidParameter);
}

}  // namespace
}  // namespace platform
