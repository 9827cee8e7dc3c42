#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "vm/native/debugger/ThreadList.h"

namespace {

using namespace debuglink;

// Contexts stand only as keys here: the list never reads them outside
// nRefresh.
CExecContext* Key(int& place) { return reinterpret_cast<CExecContext*>(&place); }

SThreadEntry EntryOf(CExecContext* context) {
  SThreadEntry entry;
  entry.context = context;
  return entry;
}

// The link is deleted right after it ends: a parked thread must have left
// the list by then, on either way of parking.
TEST(ThreadListTest, EndReturnsOnlyOnceNoThreadIsParked) {
  enum EPark { kHeld, kSwitchedAway };
  for (const EPark park : {kHeld, kSwitchedAway}) {
    SCOPED_TRACE(park == kHeld ? "parked on arrival" : "parked after handing the stop on");
    auto list = std::make_unique<CThreadList>();
    int stopped = 0, other = 0;
    std::atomic<int32_t> answer{-1};
    std::thread worker;
    if (park == kHeld) {
      ASSERT_EQ(list->nHold(EntryOf(Key(stopped))), kHoldServe);
      worker = std::thread([&] { answer = list->nHold(EntryOf(Key(other))); });
    } else {
      // The worker stops first; the other thread parks, is handed the stop
      // and hands it back, parking the worker again.
      ASSERT_EQ(list->nHold(EntryOf(Key(other))), kHoldServe);
      std::thread second([&] { list->nHold(EntryOf(Key(stopped))); });
      while (list->nCount() != 2) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      worker = std::thread([&] { answer = list->nSwitchTo(Key(other), 1); });
      second.join();  // taken over: it serves now
    }
    while (list->nCount() != 2 || !list->bParked(park == kHeld ? 1 : 0))
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    list->End();
    EXPECT_EQ(list->nCount(), 1u) << "the parked thread left the list before End returned";
    worker.join();
    EXPECT_EQ(answer.load(), kHoldRun);
    list.reset();
  }
}

// A run lets every thread go at once: a thread that stops before the parked
// ones wake must find only itself, not threads whose frames move on.
TEST(ThreadListTest, ARunEmptiesTheListBeforeTheParkedThreadsWake) {
  CThreadList list;
  int stopped = 0, other = 0;
  ASSERT_EQ(list.nHold(EntryOf(Key(stopped))), kHoldServe);
  std::atomic<int32_t> answer{-1};
  std::thread worker([&] { answer = list.nHold(EntryOf(Key(other))); });
  while (list.nCount() != 2 || !list.bParked(1)) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  list.ResumeAll();
  EXPECT_EQ(list.nCount(), 0u);
  worker.join();
  EXPECT_EQ(answer.load(), kHoldRun);
  EXPECT_EQ(list.nCount(), 0u);
}

}  // namespace
