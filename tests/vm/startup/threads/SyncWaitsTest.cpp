// The waits on the language's synchronisation objects run in the wait loop:
// a waiting language thread shows the debugger that it waits, and a stop
// asked of it ends the wait without the object.
#include <gtest/gtest.h>
#include <gtest/gtest-spi.h>

#include <functional>

#include "common/errors/CXError.h"
#include "common/errors/ModuleMessages.h"
#include "tests/vm/startup/threads/LanguageWaiter.h"
#include "vm/startup/library/VirtualMachine.h"
#include "vm/startup/threads/LanguageThread.h"

namespace {

// Enters the section, waiting for it, and leaves it at once.
bool bEnterAndLeave(CVM& vm, const char16_t* name, CXError* error) {
  // A stopped wait returns without owning the section, so there is nothing to leave, and the
  // caller reads false as not obtained.
  if (!vm.bEnterCriticalSection(name, error)) return false;
  vm.bLeaveCriticalSection(name, error);
  return true;
}

TEST(SyncWaitsTest, AWaitingThreadShowsItWaitsAndAStopEndsTheWait) {
  struct SCase {
    const char* why;
    // Makes the object unobtainable before the waiter starts: the section is owned by another
    // thread, the event starts clear, the semaphore's one count is taken.
    std::function<bool(CVM&, CXError*)> hold;  // on the main thread
    std::function<bool(CVM&, CXError*)> wait;  // true when it got the object
  } cases[] = {
      {"critical section", [](CVM& vm, CXError* e) { return vm.bEnterCriticalSection(u"Tenue", e); },
       [](CVM& vm, CXError* e) { return vm.bEnterCriticalSection(u"Tenue", e); }},
      {"event never set", [](CVM& vm, CXError* e) { return vm.Signals().bCreateEvent(u"Jamais", 0, 1, 0, e); },
       [](CVM& vm, CXError* e) {
         // Starts true, so a stopped wait passes the test only if the call itself writes false.
         // The return value tells whether the call went without error, the flag whether the event
         // was obtained; both are needed.
         bool signalled = true;
         return vm.Signals().bWaitEvent(u"Jamais", kSyncWaitForever, &signalled, e) && signalled;
       }},
      {"semaphore all taken", [](CVM& vm, CXError* e) { return vm.Signals().bCreateSemaphore(u"Pris", 1, 1, 0, e); },
       [](CVM& vm, CXError* e) {
         bool taken = true;
         return vm.Signals().bTakeSemaphore(u"Pris", kSyncWaitForever, &taken, e) && taken;
       }},
  };
  for (const SCase& row : cases) {
    CVM vm(nullptr);
    CXError error(VmModuleInfo());
    ASSERT_TRUE(row.hold(vm, &error)) << row.why;
    // Declared after the machine and therefore destroyed before it: the waiter's thread uses the
    // machine by reference.
    CLanguageWaiter waiter(u"Attente", u"attente", [&](CXError* own) { return row.wait(vm, own); });
    CLanguageThread& record = waiter.Record();
    EXPECT_TRUE(waiter.bShowsItWaits()) << row.why;
    EXPECT_EQ(record.nWaitingState.load(), kThreadStateWaiting) << row.why;
    // The main thread keeps the object to the end of the row, so the stop alone can end this wait.
    record.RequestStop();
    waiter.Join();
    EXPECT_EQ(waiter.nGot(), 0) << row.why << ": a stopped wait does not get the object";
    EXPECT_EQ(record.nDebugState.load(), kDebugThreadRunning) << row.why;
    EXPECT_EQ(record.nWaitingState.load(), kThreadStateRunning) << row.why;
  }
}

TEST(SyncWaitsTest, AWaiterForASectionEntersOnceTheHolderLeaves) {
  CVM vm(nullptr);
  CXError error(VmModuleInfo());
  ASSERT_TRUE(vm.bEnterCriticalSection(u"Relais", &error));
  // The waiter leaves the section again, so it does not end its thread as the owner.
  CLanguageWaiter waiter(u"Suivant", u"suivant", [&](CXError* own) { return bEnterAndLeave(vm, u"Relais", own); });
  ASSERT_TRUE(waiter.bShowsItWaits());
  EXPECT_TRUE(vm.bLeaveCriticalSection(u"Relais", &error));
  waiter.Join();
  EXPECT_EQ(waiter.nGot(), 1);
  EXPECT_EQ(waiter.Record().nDebugState.load(), kDebugThreadRunning);
}

TEST(SyncWaitsTest, AWaiterSuspendedAndResumedShowsItWaitsAgain) {
  CVM vm(nullptr);
  CXError error(VmModuleInfo());
  ASSERT_TRUE(vm.bEnterCriticalSection(u"Pause", &error));
  CLanguageWaiter waiter(u"Suspendu", u"suspendu", [&](CXError* own) { return bEnterAndLeave(vm, u"Pause", own); });
  CLanguageThread& record = waiter.Record();
  ASSERT_TRUE(waiter.bShowsItWaits());
  record.RequestSuspension();
  // Polled, because the request is made here while the waiting thread has to take it up in its own
  // time.
  EXPECT_TRUE(bSoon([&] { return record.nDebugState.load() == kDebugThreadSuspended; }));
  record.Resume();
  EXPECT_TRUE(bSoon([&] { return record.nDebugState.load() != kDebugThreadSuspended; }));
  // The poll above ends at the first state that is not suspended, so the thread has to go back to
  // waiting directly; passing through running could be caught here.
  EXPECT_EQ(record.nDebugState.load(), kDebugThreadWaiting) << "still waiting for the section";
  EXPECT_EQ(record.nWaitingState.load(), kThreadStateWaiting);
  // Left only after the checks, since the waiter may enter at once and would then no longer show
  // that it waits.
  EXPECT_TRUE(vm.bLeaveCriticalSection(u"Pause", &error));
  waiter.Join();
  EXPECT_EQ(waiter.nGot(), 1);
  EXPECT_EQ(record.nDebugState.load(), kDebugThreadRunning);
}

// A waiter the test never releases does not hang the test: joining it
// stops the wait and fails the test; leaving it behind stops it too.
TEST(SyncWaitsTest, AWaiterNeverReleasedIsStoppedInsteadOfHangingTheTest) {
  CVM vm(nullptr);
  CXError error(VmModuleInfo());
  ASSERT_TRUE(vm.bEnterCriticalSection(u"Oubli", &error));
  {
    CLanguageWaiter waiter(u"Joint", u"joint", [&](CXError* own) { return bEnterAndLeave(vm, u"Oubli", own); });
    ASSERT_TRUE(waiter.bShowsItWaits());
    // The join is meant to fail the test; this macro takes up the failure and checks its text
    // instead. The short patience of 200 ms keeps the test quick.
    EXPECT_NONFATAL_FAILURE(waiter.Join(std::chrono::milliseconds(200)), "the waiter was never released");
    EXPECT_EQ(waiter.nGot(), 0);
  }
  {
    // Not joined on purpose: the end of this block must stop the wait, although the section is
    // still held.
    CLanguageWaiter waiter(u"Laisse", u"laisse", [&](CXError* own) { return bEnterAndLeave(vm, u"Oubli", own); });
    ASSERT_TRUE(waiter.bShowsItWaits());
  }
  // The section stays held through both blocks. Leaving it earlier would let a waiter in, and no
  // stop would be needed.
  EXPECT_TRUE(vm.bLeaveCriticalSection(u"Oubli", &error));
}

}  // namespace
