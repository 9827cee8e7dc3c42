/*
 * Checks that locking one or two instances enters their critical sections in address order, keeps
 * the instances alive meanwhile and gives everything back at the end. The fixture makes two
 * instances of one class, and a helper tries each critical section from another thread to see
 * whether it is held. Further tests cover repeated, null and crossed arguments, and the error
 * reported when memory for a critical section runs out.
 */
#include "vm/types/instances/InstanceLock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "common/errors/CXError.h"
#include "tests/support/FailingNothrowAllocator.h"
#include "tests/vm/types/instances/TestClasses.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/instances/InstanceCopy.h"
#include "vm/types/instances/InstanceExtensions.h"

using namespace testclasses;

namespace {

using failingallocator::bFailingAllocationsHonoured;
using failingallocator::gnFailingSize;

class InstanceLockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    car = NewClass(u"Car");
    AddVariable(car, u"Wheels", 0);
    Finish(car);
    a = CInstance::pNew(car);
    b = CInstance::pNew(car);
  }
  void TearDown() override {
    CInstance::Release(a, 0, nullptr, nullptr);
    CInstance::Release(b, 0, nullptr, nullptr);
    Free({car});
  }
  // Whether another thread can enter the instance's critical section now.
  static bool bFreeForOthers(CInstance* instance) {
    bool entered = false;
    // The attempt needs a second thread: the thread that holds a critical section may enter it
    // again, so trying from the test's own thread would succeed even while it is held.
    std::thread other([&] {
      platform::CriticalSection& lock = instance->Extensions()->Lock();
      entered = lock.TryEnter();
      if (entered) lock.Leave();
    });
    other.join();
    return entered;
  }
  CClassDescription* car = nullptr;
  CInstance* a = nullptr;
  CInstance* b = nullptr;
};

TEST_F(InstanceLockTest, TwoInstancesAreHeldInAddressOrderAndGivenBack) {
  CInstance* low = a < b ? a : b;
  CInstance* high = a < b ? b : a;
  {
    // Passed in the wrong order on purpose; the lock must sort them itself, so pInstance(0) is the
    // lower address.
    CInstanceLock lock(high, low);
    ASSERT_EQ(lock.nCount(), 2u);
    EXPECT_EQ(lock.pInstance(0), low);
    EXPECT_EQ(lock.pInstance(1), high);
    // The lock adds a count of its own, 1 to 2, so an instance cannot be destroyed while it is
    // held.
    EXPECT_EQ(a->nObjectCount(), 2);
    EXPECT_FALSE(bFreeForOthers(a));
    EXPECT_FALSE(bFreeForOthers(b));
  }
  EXPECT_TRUE(bFreeForOthers(a));
  EXPECT_TRUE(bFreeForOthers(b));
  EXPECT_EQ(a->nObjectCount(), 1);
  EXPECT_EQ(b->nStorageCount(), 1);
}

TEST_F(InstanceLockTest, SameInstanceTwiceIsEnteredAndLeftTwice) {
  {
    CInstanceLock lock(a, a);
    EXPECT_EQ(lock.nCount(), 2u);
    EXPECT_FALSE(bFreeForOthers(a));
  }
  // Two entries need two leaves; with just one the other thread would still be shut out.
  EXPECT_TRUE(bFreeForOthers(a));
  EXPECT_EQ(a->nObjectCount(), 1);
  EXPECT_EQ(a->nStorageCount(), 1);
}

// A second lock call on the same lock leaves what the first one entered.
TEST_F(InstanceLockTest, NewLockCallReleasesThePreviousOne) {
  CInstanceLock lock(a, b);
  lock.LockOne(b);
  EXPECT_TRUE(bFreeForOthers(a));
  EXPECT_FALSE(bFreeForOthers(b));
  EXPECT_EQ(a->nObjectCount(), 1);
  lock.Unlock();
  EXPECT_TRUE(bFreeForOthers(b));
  EXPECT_EQ(lock.nCount(), 0u);
}

TEST_F(InstanceLockTest, NullInstancesAreSkipped) {
  CInstanceLock lock(nullptr, a);
  // The null still takes up a place, so the count is 2 although only a is entered.
  EXPECT_EQ(lock.nCount(), 2u);
  EXPECT_FALSE(bFreeForOthers(a));
  lock.LockOne(nullptr);
  EXPECT_TRUE(bFreeForOthers(a));
}

// Copies in both directions on two threads both finish.
TEST_F(InstanceLockTest, CrossedCopiesOnTwoThreadsFinish) {
  std::atomic<int> failures{0};
  // Each copy locks both instances. If the threads took them in opposite orders, each could wait
  // for the other and the joins below would never return.
  auto copy = [&](CInstance* target, CInstance* source) {
    for (int i = 0; i < 2000; ++i)
      if (nCheckAndCopy(target, &car->MemberTable(), source, &car->MemberTable(), nullptr, nullptr, nullptr) !=
          kCopyDone)
        ++failures;
  };
  std::thread first(copy, a, b);
  std::thread second(copy, b, a);
  first.join();
  second.join();
  EXPECT_EQ(failures.load(), 0);
}

// Without memory for an instance's critical section the lock says so and
// the operation under it fails with error 1063 instead of running unlocked.
TEST_F(InstanceLockTest, InstanceWithoutCriticalSectionIsNotReportedHeld) {
  if (!bFailingAllocationsHonoured()) GTEST_SKIP() << "the allocator is replaced by the checker";
  // The extensions hold the critical section. If b already had them, nothing would be allocated
  // and the failure could not occur.
  ASSERT_EQ(b->pExtensions(), nullptr);
  CXError error;
  gnFailingSize = sizeof(CInstanceExtensions);
  {
    CInstanceLock lock(a, b);
    EXPECT_FALSE(lock.bHeld(&error));
    EXPECT_EQ(error.nCode, 1063);
  }
  // Emptied so that the 1063 checked next can come only from bIncrement.
  error.Reset();
  EXPECT_FALSE(b->bIncrement(nullptr, &error));
  EXPECT_EQ(error.nCode, 1063);
  gnFailingSize = 0;
  // The failed lock has given back the counts it took, on a as well as on b.
  EXPECT_EQ(a->nObjectCount(), 1);
  EXPECT_EQ(b->nObjectCount(), 1);
  // With memory available again the same lock succeeds, so the failure leaves nothing behind.
  CInstanceLock lock(a, b);
  EXPECT_TRUE(lock.bHeld(&error));
}

}  // namespace
