// The language's events and semaphores: made on first use or by name,
// waited on with time-outs, counted within their maximum, and kept alive
// by a waiting thread.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "common/errors/CXError.h"
#include "common/errors/ModuleMessages.h"
#include "platform/LastError.h"
#include "platform/Synchronization.h"
#include "vm/startup/library/VirtualMachine.h"

namespace {

using namespace std::chrono_literals;

// A pulse with nobody waiting leaves the event unsignalled, so its row expects the same answer as
// the reset.
TEST(SignalsTest, ChangingAnUnknownEventCreatesIt) {
  struct SCase {
    uint32_t change;
    bool signalled;
  } cases[] = {{kEventSet, true}, {kEventReset, false}, {kEventPulse, false}};
  for (const SCase& row : cases) {
    // A new machine for each row, so that the name is unknown to it again and the change has to
    // create the event.
    CVM vm(nullptr);
    CXError error(VmModuleInfo());
    ASSERT_TRUE(vm.Signals().bChangeEvent(u"Prêt", row.change, &error));
    // Starts as the opposite of the expected answer: a wait that leaves it untouched fails the
    // row. The wait then asks for PRET, which finds the event made as Prêt because names match
    // without regard to case and accents.
    bool signalled = !row.signalled;
    ASSERT_TRUE(vm.Signals().bWaitEvent(u"PRET", 1, &signalled, &error));
    EXPECT_EQ(signalled, row.signalled) << row.change;
  }
}

TEST(SignalsTest, ANameIsCreatedOnce) {
  CVM vm(nullptr);
  CXError error(VmModuleInfo());
  ASSERT_TRUE(vm.Signals().bCreateEvent(u"E", kEventManualReset, 0, 0, &error));
  // Refused although case and flags differ: e and E are one name.
  EXPECT_FALSE(vm.Signals().bCreateEvent(u"e", 0, 0, 0, &error));
  EXPECT_EQ(error.nCode, int32_t(kErrEventNameUsed));
  ASSERT_TRUE(vm.Signals().bCreateSemaphore(u"S", 1, 0, 0, &error));
  EXPECT_FALSE(vm.Signals().bCreateSemaphore(u"S", 1, 0, 0, &error));
  EXPECT_EQ(error.nCode, int32_t(kErrSemaphoreNameUsed));
  vm.Signals().DestroyEvent(u"E");
  EXPECT_TRUE(vm.Signals().bCreateEvent(u"E", 0, 0, 0, &error)) << "the name is free again";
}

TEST(SignalsTest, ASemaphoreStartsWithItsMaximumLessTheCountTaken) {
  CVM vm(nullptr);
  CXError error(VmModuleInfo());
  // Maximum 3 with 1 taken starts the count at 2, so two takes get through. The third still
  // returns true, since a time-out is no error; only taken tells that nothing was got.
  ASSERT_TRUE(vm.Signals().bCreateSemaphore(u"S", 3, 1, 0, &error));
  bool taken = false;
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(vm.Signals().bTakeSemaphore(u"S", 0, &taken, &error));
    EXPECT_TRUE(taken) << i;
  }
  ASSERT_TRUE(vm.Signals().bTakeSemaphore(u"S", 0, &taken, &error));
  EXPECT_FALSE(taken) << "count 2 is used up";
  int32_t previous = -1;
  // The count is 0 here, so giving back 3 just reaches the maximum. previous receives the count
  // from before the call.
  ASSERT_TRUE(vm.Signals().bGiveBackSemaphore(u"S", 3, &previous, &error));
  EXPECT_EQ(previous, 0);
}

TEST(SignalsTest, GivingBackBeyondTheMaximumLeavesTheCount) {
  CVM vm(nullptr);
  CXError error(VmModuleInfo());
  ASSERT_TRUE(vm.Signals().bCreateSemaphore(u"S", 2, 1, 0, &error));
  // The count is 2 - 1 = 1, and 1 + 2 would pass the maximum of 2. The call is refused whole: had
  // it added even one, the second take below would succeed.
  EXPECT_FALSE(vm.Signals().bGiveBackSemaphore(u"S", 2, nullptr, &error));
  EXPECT_EQ(error.nCode, int32_t(kErrSemaphoreTooManyReleases));
  bool taken = false;
  ASSERT_TRUE(vm.Signals().bTakeSemaphore(u"S", 0, &taken, &error));
  EXPECT_TRUE(taken);
  ASSERT_TRUE(vm.Signals().bTakeSemaphore(u"S", 0, &taken, &error));
  EXPECT_FALSE(taken) << "still count 1 before the takes";
}

TEST(SignalsTest, OnlySomeCreationFlagsGiveTheSystemObjectAName) {
  struct SCase {
    uint32_t flags;
    bool named;
  } cases[] = {{0, true}, {1, false}, {2, true}, {4, true}, {0x10000, false}};
  for (const SCase& row : cases) {
    CVM vm(nullptr);
    CXError error(VmModuleInfo());
    ASSERT_TRUE(vm.Signals().bCreateEvent(u"Nom", 0, 1, row.flags, &error));
    const platform::ObjectHandle probe = platform::CreateEvent(false, false, u"NOM");
    ASSERT_NE(probe, platform::kNoObject);
    // 183 is the last error when the probe met an existing object of that name instead of making a
    // new one. It is read before any further platform call can replace it.
    EXPECT_EQ(platform::GetLastError() == 183, row.named) << row.flags;
    platform::CloseObject(probe);
  }
}

TEST(SignalsTest, ADestroyedEventIsSetUnlessItsFlagsSayNot) {
  struct SCase {
    uint32_t flags;
    bool set;
  } cases[] = {{0, true}, {kSyncSystemNameA | kEventNotSetAtDestruction, false}};
  for (const SCase& row : cases) {
    CVM vm(nullptr);
    CXError error(VmModuleInfo());
    ASSERT_TRUE(vm.Signals().bCreateEvent(u"Fin", kEventManualReset, 1, row.flags, &error));
    // Opened before the destruction, this second handle keeps the system event alive so that its
    // final state can be read. Opened afterwards, it could be a new event, unset whatever the
    // flags say.
    const platform::ObjectHandle probe = platform::CreateEvent(true, false, u"FIN");  // the same system event
    ASSERT_NE(probe, platform::kNoObject);
    vm.Signals().DestroyEvent(u"fin");
    EXPECT_EQ(platform::WaitForObject(probe, 0) == 0, row.set) << row.flags;
    platform::CloseObject(probe);
  }
}

TEST(SignalsTest, AWaiterKeepsItsEventAliveAfterItIsDestroyedByName) {
  CVM vm(nullptr);
  CXError error(VmModuleInfo());
  ASSERT_TRUE(vm.Signals().bCreateEvent(u"Attente", kEventManualReset, 1, 0, &error));
  const platform::ObjectHandle probe = platform::CreateEvent(true, false, u"ATTENTE");
  // Stays -1 until the wait has ended, which tells a waiter still blocked from one that timed out
  // with 0.
  std::atomic<int> result{-1};
  std::thread waiter([&] {
    bool signalled = false;
    CXError own(VmModuleInfo());
    vm.Signals().bWaitEvent(u"Attente", 100, &signalled, &own);  // at most a second
    result = signalled ? 1 : 0;
  });
  std::this_thread::sleep_for(100ms);
  // With flags 0 the destruction of an event sets it and would wake the waiter, so a result still
  // at -1 shows that only the name has gone.
  vm.Signals().DestroyEvent(u"Attente");
  EXPECT_EQ(result, -1) << "the waiter's reference keeps the event";
  platform::SetEvent(probe);  // through the system name: the same event
  waiter.join();
  EXPECT_EQ(result, 1);
  platform::CloseObject(probe);
}

}  // namespace
