/*
 * Checks stacks and queues of 32-bit integers: order, waiting pops, the end flag, loops, walks and
 * copies. Small helpers push and pop plain integers, so most tests read as sequences of numbers.
 * Tests with a waiting thread first poll the container's count of waiting readers and then push or
 * set the end flag, so that the wake itself is tested. Setting the end flag releases blocked
 * readers with nothing taken, which is also how the consumer threads are told to finish.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <thread>
#include <vector>

#include "common/errors/CXError.h"
#include "vm/types/sequences/SequenceContainer.h"
#include "platform/Synchronization.h"
#include "vm/types/sequences/SequenceEnumerator.h"
#include "vm/types/variablemodel/Variable.h"

#if __has_include(<valgrind/valgrind.h>)
#include <valgrind/valgrind.h>
#else
// Without the header the macro is a plain 0, so the load below is chosen by the same expression in
// either build.
#define RUNNING_ON_VALGRIND 0
#endif

namespace {

const CValueType kInt32(8, 0);

// Owns the reference pCreate returned. Loops made from the container are destroyed by the tests
// before this releases it.
struct ContainerPtr {
  explicit ContainerPtr(int32_t nKind) : p(CSequenceContainer::pCreate(nKind, kInt32)) {}
  ~ContainerPtr() { p->Release(nullptr, nullptr); }
  CSequenceContainer* operator->() const { return p; }
  CSequenceContainer* p;
};

// Returns the result code instead of checking it, because some tests expect a refusal.
uint32_t Push(CSequenceContainer* p, int32_t n, CXError* pError = nullptr) {
  CStackEntry entry;
  entry.SetInt32(n);
  return p->nPush(entry, nullptr, pError);
}

// Pops into an integer variable; -1 when nothing was taken.
int32_t Pop(CSequenceContainer* p, uint32_t nOptions = 0, uint32_t nTimeout = 0) {
  // The variable is laid over this local, so a popped value lands directly in it. Taking nothing
  // is still kSequenceOk, which is why nGot decides the result. A stored -1 looks the same as an
  // empty pop, so tests that must tell them apart use other values.
  int32_t nStorage = 0;
  CVariable* pVariable = pAllocVariable(kInt32, &nStorage, nullptr, 0);
  int32_t nGot = 0;
  EXPECT_EQ(kSequenceOk, p->nPop(pVariable, &nGot, nOptions, nTimeout, nullptr, nullptr));
  pVariable->Release();
  return nGot ? nStorage : -1;
}

void SetEnded(CSequenceContainer* p, bool bEnded) {
  CStackEntry entry;
  entry.SetBoolean(bEnded);
  ASSERT_TRUE(p->bSetProperty(kPropEnded, entry, nullptr, nullptr));
}

// Lets a test wait until a reader thread is really counted as waiting before it acts.
int32_t WaitingReaders(CSequenceContainer* p) {
  CStackEntry entry;
  EXPECT_TRUE(p->bGetProperty(kPropWaitingReaders, &entry, nullptr, nullptr));
  return entry.Get<int32_t>();
}

TEST(StackAndQueue, OrderCountAndEmptyPop) {
  struct Case {
    int32_t nKind;
    std::vector<int32_t> expected;
  };
  for (const Case& c : {Case{kSequenceStack, {3, 2, 1}}, Case{kSequenceQueue, {1, 2, 3}}}) {
    ContainerPtr container(c.nKind);
    for (int32_t n : {1, 2, 3}) ASSERT_EQ(kSequenceOk, Push(container.p, n));
    EXPECT_EQ(3u, container->nCount());
    for (int32_t n : c.expected) EXPECT_EQ(n, Pop(container.p)) << c.nKind;
    EXPECT_EQ(0u, container->nCount());
    // Empty without waiting: at once, nothing taken, success.
    EXPECT_EQ(-1, Pop(container.p));
    // A queue that was emptied accepts new elements at its front again.
    ASSERT_EQ(kSequenceOk, Push(container.p, 7));
    EXPECT_EQ(7, Pop(container.p));
  }
}

TEST(StackAndQueue, ListRefusesPushAndPop) {
  ContainerPtr list(kSequenceList);
  int32_t nGot = 0;
  EXPECT_EQ(kSequenceNotSupported, Push(list.p, 1));
  // The list refuses before it needs a destination, so the variable may be null here.
  EXPECT_EQ(kSequenceNotSupported, list->nPop(nullptr, &nGot, 0, 0, nullptr, nullptr));
}

TEST(StackAndQueue, WaitingReaderGetsElementPushedLater) {
  ContainerPtr queue(kSequenceQueue);
  int32_t nReceived = 0;
  std::thread reader([&] { nReceived = Pop(queue.p, kPopWait, platform::kWaitForever); });
  while (WaitingReaders(queue.p) == 0) std::this_thread::yield();
  // Pushed before the reader was waiting, 42 could be taken at once and the wake would go
  // untested.
  ASSERT_EQ(kSequenceOk, Push(queue.p, 42));
  reader.join();
  EXPECT_EQ(42, nReceived);
  EXPECT_EQ(0, WaitingReaders(queue.p));
}

TEST(StackAndQueue, WaitTimesOutWithoutElement) {
  ContainerPtr stack(kSequenceStack);
  // A time-out is not an error: the pop helper still expects success, with nothing taken.
  EXPECT_EQ(-1, Pop(stack.p, kPopWait, 20));
}

TEST(StackAndQueue, EndFlagWakesEveryReaderAndRefusesPushes) {
  ContainerPtr queue(kSequenceQueue);
  std::atomic<int> nEmpty{0};
  std::vector<std::thread> readers;
  // The readers wait without a limit, so the joins below return only if setting the flag once
  // wakes all three.
  for (int i = 0; i < 3; ++i)
    readers.emplace_back([&] { nEmpty += Pop(queue.p, kPopWait, platform::kWaitForever) == -1; });
  while (WaitingReaders(queue.p) < 3) std::this_thread::yield();
  SetEnded(queue.p, true);
  for (auto& t : readers) t.join();
  EXPECT_EQ(3, nEmpty.load());

  CXError error;
  EXPECT_EQ(kSequenceFailed, Push(queue.p, 1, &error));
  EXPECT_EQ(int32_t(kErrSequenceEnded), error.nCode);
  // The refused push has not left its element behind.
  EXPECT_EQ(0u, queue->nCount());
  // Reopened: pushes work and an empty pop waits again (and times out).
  SetEnded(queue.p, false);
  EXPECT_EQ(-1, Pop(queue.p, kPopWait, 10));
  EXPECT_EQ(kSequenceOk, Push(queue.p, 5));
  EXPECT_EQ(5, Pop(queue.p, kPopWait, 10));
  // The wakes of the end flag and the time-out are all spent: a new reader
  // is still woken by the next push.
  int32_t nReceived = 0;
  std::thread reader([&] { nReceived = Pop(queue.p, kPopWait, platform::kWaitForever); });
  while (WaitingReaders(queue.p) == 0) std::this_thread::yield();
  ASSERT_EQ(kSequenceOk, Push(queue.p, 6));
  reader.join();
  EXPECT_EQ(6, nReceived);
}

TEST(StackAndQueue, IntegerElementsKeepTheirValueAndConvertOtherKinds) {
  ContainerPtr queue(kSequenceQueue);
  const std::vector<int32_t> values{0, -1, INT32_MIN, INT32_MAX};
  for (int32_t n : values) ASSERT_EQ(kSequenceOk, Push(queue.p, n));
  CStackEntry boolean;
  boolean.SetBoolean(1);
  // The boolean is converted on the way in and comes out last, as the integer 1.
  ASSERT_EQ(kSequenceOk, queue->nPush(boolean, nullptr, nullptr));
  SWalkCursor cursor;
  CStackEntry entry;
  for (int32_t n : values) {
    ASSERT_EQ(0, queue->nWalkNext(&cursor, &entry, nullptr, nullptr));
    EXPECT_EQ(8, entry.nCode());
    EXPECT_EQ(n, entry.Get<int32_t>());
  }
  // The walk stops on INT32_MAX with the converted boolean still ahead, so the cursor still holds
  // an element. A walk that reaches its end clears the cursor itself.
  queue->EndWalk(&cursor);
  for (int32_t n : values) EXPECT_EQ(n, Pop(queue.p));
  EXPECT_EQ(1, Pop(queue.p));
}

TEST(StackAndQueue, ProducersAndConsumersLoseNothing) {
  // The thread checker runs threads one at a time: a smaller load still
  // interleaves producers and consumers.
  const int kPerProducer = RUNNING_ON_VALGRIND ? 100 : 2000;
  ContainerPtr queue(kSequenceQueue);
  std::atomic<int64_t> nSum{0};
  std::atomic<int> nTaken{0};
  std::vector<std::thread> threads;
  for (int c = 0; c < 2; ++c)
    threads.emplace_back([&] {
      for (;;) {
        int32_t n = Pop(queue.p, kPopWait, platform::kWaitForever);
        // The pushed values start at 1, so a negative result can only mean that the queue has
        // ended.
        if (n < 0) return;
        nSum += n;
        ++nTaken;
      }
    });
  std::vector<std::thread> producers;
  for (int p = 0; p < 2; ++p)
    producers.emplace_back([&, p] {
      // Producer 0 pushes 1 to kPerProducer and producer 1 continues from there, so every value is
      // pushed once.
      for (int i = 1; i <= kPerProducer; ++i) Push(queue.p, i + p * kPerProducer);
    });
  for (auto& t : producers) t.join();
  while (queue->nCount() != 0) std::this_thread::yield();
  // Set once the queue is empty, so the result does not depend on what an ended queue does with
  // remaining elements. A consumer that has just taken one still adds it before its next pop
  // returns -1.
  SetEnded(queue.p, true);
  for (auto& t : threads) t.join();
  // With 2000 per producer, n is 4000 and the sum 8002000. The count shows a lost or repeated
  // element; the sum also shows a wrong value when the count is right.
  const int64_t n = 2 * kPerProducer;
  EXPECT_EQ(n, nTaken.load());
  EXPECT_EQ(n * (n + 1) / 2, nSum.load());
}

TEST(StackAndQueue, ReusedNodesKeepTheOrderAcrossManyElements) {
  // More elements than one block of integer nodes holds, popped halfway and
  // pushed again, so reused and fresh nodes mix.
  for (int32_t nKind : {kSequenceStack, kSequenceQueue}) {
    ContainerPtr container(nKind);
    // The expected content in push order: a queue takes from its front, a stack from its back.
    std::vector<int32_t> model;
    auto push = [&](int32_t n) {
      ASSERT_EQ(kSequenceOk, Push(container.p, n));
      model.push_back(n);
    };
    auto pop = [&] {
      const int32_t nExpected = nKind == kSequenceQueue ? model.front() : model.back();
      // Both branches must have type void, hence the cast on erase.
      nKind == kSequenceQueue ? (void)model.erase(model.begin()) : model.pop_back();
      EXPECT_EQ(nExpected, Pop(container.p));
    };
    for (int32_t n = 0; n < 600; ++n) push(n);
    for (int i = 0; i < 300; ++i) pop();
    // The stack now holds 0 to 299 and the queue 300 to 599; each gets 600 to 1199 on top of that,
    // 900 elements in all.
    for (int32_t n = 600; n < 1200; ++n) push(n);
    EXPECT_EQ(model.size(), container->nCount());
    while (!model.empty()) pop();
    EXPECT_EQ(-1, Pop(container.p));
  }
}

TEST(StackAndQueue, QueueLoopStopsAtTailSeenAtStart) {
  ContainerPtr queue(kSequenceQueue);
  Push(queue.p, 1);
  Push(queue.p, 2);
  CSequenceEnumerator* pLoop = queue->pNewEnumerator(0, 0);
  ASSERT_EQ(0, pLoop->nStart());
  // Arrives while the loop stands on 1, behind the tail it noted at its start, so the loop ends
  // after 2.
  Push(queue.p, 3);
  std::vector<int32_t> seen;
  int nStep = 0;
  while (nStep == 0) {
    CStackEntry entry;
    ASSERT_TRUE(pLoop->bGetCurrent(&entry, nullptr, nullptr));
    seen.push_back(entry.Get<int32_t>());
    nStep = pLoop->nNext();
  }
  EXPECT_EQ(std::vector<int32_t>({1, 2}), seen);
  pLoop->Destroy();
}

TEST(StackAndQueue, LoopVariableWritesTheElement) {
  ContainerPtr stack(kSequenceStack);
  Push(stack.p, 1);
  CSequenceEnumerator* pLoop = stack->pNewEnumerator(0, 0);
  ASSERT_EQ(0, pLoop->nStart());
  CStackEntry entry;
  entry.SetInt32(9);
  // The loop variable stands for the element in the container, not a copy, so the later pop
  // returns 9.
  ASSERT_TRUE(pLoop->pLoopVariable()->bSetPropriete(entry, nullptr, nullptr, 0));
  EXPECT_EQ(1, pLoop->nNext());
  pLoop->Destroy();
  EXPECT_EQ(9, Pop(stack.p));
}

// The walk keeps its element alive while other code pops it: the popped
// nodes stay readable and the walk still reaches the rest of the chain.
TEST(StackAndQueue, WalkHoldsItsElementWhileItIsPopped) {
  for (int32_t nKind : {kSequenceStack, kSequenceQueue}) {
    ContainerPtr container(nKind);
    for (int32_t n : {10, 20, 30}) Push(container.p, n);
    SWalkCursor cursor;
    CStackEntry entry;
    ASSERT_EQ(0, container->nWalkNext(&cursor, &entry, nullptr, nullptr));
    const int32_t nFirst = entry.Get<int32_t>();
    // These two pops take the walk's own element and the 20 behind it. In the queue the walk
    // stands on 10 and still goes on to 20 and then 30; in the stack it goes from 30 to 20 and 10.
    Pop(container.p);
    Pop(container.p);
    ASSERT_EQ(0, container->nWalkNext(&cursor, &entry, nullptr, nullptr));
    EXPECT_EQ(20, entry.Get<int32_t>());
    ASSERT_EQ(0, container->nWalkNext(&cursor, &entry, nullptr, nullptr));
    EXPECT_EQ(nFirst == 10 ? 30 : 10, entry.Get<int32_t>());
    EXPECT_EQ(1, container->nWalkNext(&cursor, &entry, nullptr, nullptr));
    // Reaching the end clears the cursor, so no EndWalk is needed.
    EXPECT_EQ(nullptr, cursor.pNode);
  }
}

TEST(StackAndQueue, CopyIntoItselfAppendsOneCopy) {
  for (int32_t nKind : {kSequenceStack, kSequenceQueue}) {
    ContainerPtr container(nKind);
    for (int32_t n : {1, 2}) Push(container.p, n);
    ASSERT_TRUE(container->bCopyFrom(*container.p, nullptr, nullptr));
    ASSERT_EQ(4u, container->nCount());
    std::vector<int32_t> popped;
    for (int i = 0; i < 4; ++i) popped.push_back(Pop(container.p));
    // The copy adds 1 and 2 again in their original push order. The stack therefore gives 2, 1
    // from the copy and then 2, 1 from the first pair.
    const std::vector<int32_t> expected =
        nKind == kSequenceQueue ? std::vector<int32_t>{1, 2, 1, 2} : std::vector<int32_t>{2, 1, 2, 1};
    EXPECT_EQ(expected, popped);
  }
}

TEST(StackAndQueue, CloneCopiesInOrderAndRefusesEndedTarget) {
  ContainerPtr stack(kSequenceStack);
  for (int32_t n : {1, 2, 3}) Push(stack.p, n);
  CSequenceContainer* pCopy = stack->pClone(nullptr, nullptr);
  ASSERT_NE(nullptr, pCopy);
  EXPECT_EQ(kSequenceStack, pCopy->nKind());
  // The clone keeps the push order, not the pop order: otherwise these pops would give 1, 2, 3.
  // Emptying it leaves the source with its three elements.
  for (int32_t n : {3, 2, 1}) EXPECT_EQ(n, Pop(pCopy));
  EXPECT_EQ(3u, stack->nCount());

  SetEnded(pCopy, true);
  CXError error;
  // Copying into an ended container fails with the same code as a push.
  EXPECT_FALSE(pCopy->bCopyFrom(*stack.p, nullptr, &error));
  EXPECT_EQ(int32_t(kErrSequenceEnded), error.nCode);
  pCopy->Release(nullptr, nullptr);
}

}  // namespace
