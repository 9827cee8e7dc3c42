// The waits on the language's synchronisation objects run in the wait loop:
// a waiting language thread shows the debugger that it waits, and a stop
// asked of it ends the wait without the object.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

#include "common/errors/CXError.h"
#include "common/errors/ModuleMessages.h"
#include "tests/vm/startup/threads/Soon.h"
#include "vm/startup/library/VirtualMachine.h"
#include "vm/startup/threads/LanguageThread.h"

namespace {

TEST(SyncWaitsTest, AWaitingThreadShowsItWaitsAndAStopEndsTheWait) {
  struct SCase {
    const char* why;
    std::function<bool(CVM&, CXError*)> hold;  // on the main thread
    std::function<bool(CVM&, CXError*)> wait;  // true when it got the object
  } cases[] = {
      {"critical section", [](CVM& vm, CXError* e) { return vm.bEnterCriticalSection(u"Tenue", e); },
       [](CVM& vm, CXError* e) { return vm.bEnterCriticalSection(u"Tenue", e); }},
      {"event never set", [](CVM& vm, CXError* e) { return vm.Signals().bCreateEvent(u"Jamais", 0, 1, 0, e); },
       [](CVM& vm, CXError* e) {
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
    CLanguageThread record(u"Attente", u"attente", nullptr);
    std::atomic<int> got{-1};
    std::thread waiter([&] {
      SetCurrentLanguageThreadRecord(&record);
      CXError own(VmModuleInfo());
      got = row.wait(vm, &own) ? 1 : 0;
      SetCurrentLanguageThreadRecord(nullptr);
    });
    EXPECT_TRUE(bSoon([&] { return record.nDebugState.load() == kDebugThreadWaiting; })) << row.why;
    EXPECT_EQ(record.nWaitingState.load(), kThreadStateWaiting) << row.why;
    record.RequestStop();
    waiter.join();
    EXPECT_EQ(got.load(), 0) << row.why << ": a stopped wait does not get the object";
    EXPECT_EQ(record.nDebugState.load(), kDebugThreadRunning) << row.why;
    EXPECT_EQ(record.nWaitingState.load(), kThreadStateRunning) << row.why;
  }
}

TEST(SyncWaitsTest, AWaiterForASectionEntersOnceTheHolderLeaves) {
  CVM vm(nullptr);
  CXError error(VmModuleInfo());
  ASSERT_TRUE(vm.bEnterCriticalSection(u"Relais", &error));
  CLanguageThread record(u"Suivant", u"suivant", nullptr);
  std::atomic<int> got{-1};
  std::thread waiter([&] {
    SetCurrentLanguageThreadRecord(&record);
    CXError own(VmModuleInfo());
    got = vm.bEnterCriticalSection(u"Relais", &own) ? 1 : 0;
    if (got == 1) vm.bLeaveCriticalSection(u"Relais", &own);
    SetCurrentLanguageThreadRecord(nullptr);
  });
  ASSERT_TRUE(bSoon([&] { return record.nDebugState.load() == kDebugThreadWaiting; }));
  EXPECT_TRUE(vm.bLeaveCriticalSection(u"Relais", &error));
  waiter.join();
  EXPECT_EQ(got.load(), 1);
  EXPECT_EQ(record.nDebugState.load(), kDebugThreadRunning);
}

TEST(SyncWaitsTest, AWaiterSuspendedAndResumedShowsItWaitsAgain) {
  CVM vm(nullptr);
  CXError error(VmModuleInfo());
  ASSERT_TRUE(vm.bEnterCriticalSection(u"Pause", &error));
  CLanguageThread record(u"Suspendu", u"suspendu", nullptr);
  std::atomic<int> got{-1};
  std::thread waiter([&] {
    SetCurrentLanguageThreadRecord(&record);
    CXError own(VmModuleInfo());
    got = vm.bEnterCriticalSection(u"Pause", &own) ? 1 : 0;
    if (got == 1) vm.bLeaveCriticalSection(u"Pause", &own);
    SetCurrentLanguageThreadRecord(nullptr);
  });
  ASSERT_TRUE(bSoon([&] { return record.nDebugState.load() == kDebugThreadWaiting; }));
  record.RequestSuspension();
  EXPECT_TRUE(bSoon([&] { return record.nDebugState.load() == kDebugThreadSuspended; }));
  record.Resume();
  EXPECT_TRUE(bSoon([&] { return record.nDebugState.load() != kDebugThreadSuspended; }));
  EXPECT_EQ(record.nDebugState.load(), kDebugThreadWaiting) << "still waiting for the section";
  EXPECT_EQ(record.nWaitingState.load(), kThreadStateWaiting);
  EXPECT_TRUE(vm.bLeaveCriticalSection(u"Pause", &error));
  waiter.join();
  EXPECT_EQ(got.load(), 1);
  EXPECT_EQ(record.nDebugState.load(), kDebugThreadRunning);
}

}  // namespace
