// The language's waiting and synchronisation calls over the machine's
// registry and thread list: answers within their time-outs, creation
// errors, the waiting state of the caller, thread requests by name, and the
// system objects closed once their names are destroyed.
#include "vm/startup/threads/SyncCalls.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "common/errors/CXError.h"
#include "common/errors/ModuleMessages.h"
#include "platform/LastError.h"
#include "platform/Synchronization.h"
#include "tests/vm/startup/threads/LanguageWaiter.h"
#include "tests/vm/startup/threads/LockedValue.h"
#include "tests/vm/startup/threads/Soon.h"
#include "vm/startup/library/VirtualMachine.h"
#include "vm/startup/library/VmInterfaces.h"
#include "vm/startup/threads/LanguageThread.h"

namespace {

constexpr uint32_t kAlreadyExists = 183;

// Whether a system object of that name still exists (the probe is closed).
bool bSystemNameHeld(const char16_t* name) {
  // Creating is itself the probe: on a free name it makes the event for a moment, and the close
  // below removes it again, so that the next probe is not answered by this one.
  const platform::ObjectHandle probe = platform::CreateEvent(false, false, name);
  // An event of that name yields a handle with this last error, an object of another kind no
  // handle at all; both count as held. The error is read before the close, which could change it.
  const bool held = probe == platform::kNoObject || platform::GetLastError() == kAlreadyExists;
  platform::CloseObject(probe);
  return held;
}

TEST(SyncCallsTest, SuccessiveWaitsAnswerByTheObjectsCountsAndModes) {
  using Call = std::function<bool(CVM&, CXError*)>;
  // A time-out of 0 answers at once, so the order of the answers depends on the object's state and
  // not on timing. The names differ in case from those of the creations and must still meet them.
  const Call semaphore = [](CVM& vm, CXError* e) { return bWaitSemaphore(vm, u"pool", 0, e); };
  const Call signal = [](CVM& vm, CXError* e) { return bWaitSignal(vm, u"PRÊT", 0, e); };
  const struct SCase {
    const char* why;
    Call make;  // null: the wait meets the name first
    Call wait;
    // One answer for each successive wait on the same machine. A maximum of 3 with 1 taken at the
    // creation leaves two counts, hence true, true, false: the waits give nothing back.
    std::vector<bool> answers;
  } cases[] = {
      {"two of three counts free", [](CVM& vm, CXError* e) { return bCreateSemaphore(vm, u"Pool", 3, 1, 0, e); },
       semaphore, {true, true, false}},
      {"all counts taken", [](CVM& vm, CXError* e) { return bCreateSemaphore(vm, u"Pool", 1, 1, 0, e); }, semaphore,
       {false}},
      {"an unknown semaphore has one count", nullptr, semaphore, {true, false}},
      {"an unknown signal is clear", nullptr, signal, {false, false}},
      {"mode 1, set at the start, stays set",
       [](CVM& vm, CXError* e) { return bCreateSignal(vm, u"Prêt", 1, 0, 0, e); }, signal, {true, true, true}},
      {"other modes clear when a waiter passes",
       [](CVM& vm, CXError* e) { return bCreateSignal(vm, u"Prêt", 0, 0, 0, e); }, signal, {true, false}},
      {"initially clear", [](CVM& vm, CXError* e) { return bCreateSignal(vm, u"Prêt", 1, 1, 0, e); }, signal,
       {false}},
  };
  for (const SCase& row : cases) {
    // The rows use the same names again, so each needs a machine of its own: on a shared one the
    // second creation of "Pool" would be refused as a name in use.
    CVM vm(nullptr);
    CXError error(VmModuleInfo());
    if (row.make) {
      ASSERT_TRUE(row.make(vm, &error)) << row.why;
    }
    for (size_t i = 0; i < row.answers.size(); ++i)
      EXPECT_EQ(row.wait(vm, &error), row.answers[i]) << row.why << ", wait " << i;
    // Running out of time is an answer and not an error: the code stays 0 in the rows that end
    // with false too.
    EXPECT_EQ(error.nCode, 0) << row.why;
  }
}

TEST(SyncCallsTest, AWaitThatTimesOutLastsItsTimeOut) {
  using Clock = std::chrono::steady_clock;
  CVM vm(nullptr);
  CXError error(VmModuleInfo());
  // None of the three waits can succeed: the semaphore's single count is taken at its creation,
  // the signal starts clear, and nobody signals the main thread.
  ASSERT_TRUE(bCreateSemaphore(vm, u"Pris", 1, 1, 0, &error));
  ASSERT_TRUE(bCreateSignal(vm, u"Jamais", 0, 1, 0, &error));
  for (const auto& wait : {std::function<bool()>([&] { return bWaitSemaphore(vm, u"Pris", 3, &error); }),
                           std::function<bool()>([&] { return bWaitSignal(vm, u"Jamais", 3, &error); }),
                           std::function<bool()>([&] { return bWaitThreadSignal(vm, 3); })}) {
    const Clock::time_point start = Clock::now();
    EXPECT_FALSE(wait());
    // Time-outs count hundredths of a second, so 3 must last at least 30 ms. There is no upper
    // bound to check, since a busy system may wake the thread late.
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(30));
  }
}

TEST(SyncCallsTest, ACreationIsRefusedForANameInUseOrByTheSystem) {
  CVM vm(nullptr);
  CXError error(VmModuleInfo());
  ASSERT_TRUE(bCreateSemaphore(vm, u"Pool", 1, 0, 0, &error));
  // A row below asks for "pret" and must meet this name: the look-up ignores accents as well as
  // case.
  ASSERT_TRUE(bCreateSignal(vm, u"Prêt", 0, 1, 0, &error));
  // A system object of another kind holds the name the machine gives them.
  const platform::ObjectHandle mutex = platform::CreateMutex(false, u"AUTRE");
  // Without the mutex the two rows "refused by the system" would find the name free and their
  // creations would succeed, so the test stops here if it could not be made.
  ASSERT_NE(mutex, platform::kNoObject);
  const struct SCase {
    const char* why;
    std::function<bool(CXError*)> create;
    uint32_t error;
  } cases[] = {
      {"semaphore name in use", [&](CXError* e) { return bCreateSemaphore(vm, u"POOL", 1, 0, 0, e); },
       kErrSemaphoreNameUsed},
      {"signal name in use", [&](CXError* e) { return bCreateSignal(vm, u"pret", 1, 1, 0, e); }, kErrEventNameUsed},
      {"more taken than the maximum", [&](CXError* e) { return bCreateSemaphore(vm, u"Trop", 1, 2, 0, e); },
       kErrSemaphoreNotCreated},
      {"semaphore refused by the system", [&](CXError* e) { return bCreateSemaphore(vm, u"Autre", 1, 0, 0, e); },
       kErrSemaphoreNotCreated},
      {"signal refused by the system", [&](CXError* e) { return bCreateSignal(vm, u"autre", 0, 1, 0, e); },
       kErrEventNotCreated},
  };
  for (const SCase& row : cases) {
    // A new error for each row: a code left by the row before could otherwise pass for this one's,
    // as several rows expect the same code.
    CXError rowError(VmModuleInfo());
    EXPECT_FALSE(row.create(&rowError)) << row.why;
    EXPECT_EQ(rowError.nCode, int32_t(row.error)) << row.why;
  }
  // The flag starts false, so the true expected below has to come from the call. "Pool" has one
  // free count, and a time-out of 0 obtains it only if the refused "POOL" took or replaced
  // nothing.
  bool taken = false;
  ASSERT_TRUE(vm.Signals().bTakeSemaphore(u"Pool", 0, &taken, &error));
  EXPECT_TRUE(taken) << "a refused creation leaves the first one as it was";
  // Closed last, because the mutex has to hold its name while the rows run.
  platform::CloseObject(mutex);
}

// A language thread waits through the call while the main thread watches
// its state and then lets it through.
TEST(SyncCallsTest, AWaitingThreadShowsItWaitsUntilAnotherThreadLetsItThrough) {
  const struct SCase {
    const char* why;
    std::function<bool(CVM&, CXError*)> wait;
    // Runs on the main thread. The record is passed for the last row, whose signal belongs to the
    // waiting thread itself and has no name to find it by.
    std::function<void(CVM&, CLanguageThread&)> release;
  } cases[] = {
      {"semaphore", [](CVM& vm, CXError* e) { return bWaitSemaphore(vm, u"Pris", -1, e); },
       [](CVM& vm, CLanguageThread&) {
         CXError error(VmModuleInfo());
         EXPECT_TRUE(vm.Signals().bGiveBackSemaphore(u"PRIS", 1, nullptr, &error));
       }},
      {"signal", [](CVM& vm, CXError* e) { return bWaitSignal(vm, u"Un", -1, e); },
       [](CVM& vm, CLanguageThread&) { EXPECT_TRUE(vm.Signals().bChangeEvent(u"un", kEventSet, nullptr)); }},
      {"own signal", [](CVM& vm, CXError*) { return bWaitThreadSignal(vm, -1); },
       [](CVM&, CLanguageThread& record) { platform::SetEvent(record.hOwnSignal(true)); }},
  };
  for (const SCase& row : cases) {
    CVM vm(nullptr);
    CXError error(VmModuleInfo());
    // Just the semaphore row needs this. The signal "Un" is not created beforehand: the wait makes
    // it, and it starts clear, so that row has to wait too.
    ASSERT_TRUE(bCreateSemaphore(vm, u"Pris", 1, 1, 0, &error));
    CLanguageWaiter waiter(u"Attente", u"attente", [&](CXError* own) { return row.wait(vm, own); });
    // The release may only come once the thread is seen waiting. Given earlier, the object would
    // be free when the wait starts, and the row would pass without any waiting.
    EXPECT_TRUE(waiter.bShowsItWaits()) << row.why;
    // -1 stands until the wait has answered; afterwards it is 1 when the object was obtained and 0
    // when it was not.
    EXPECT_EQ(waiter.nGot(), -1) << row.why;
    row.release(vm, waiter.Record());
    waiter.Join();
    EXPECT_EQ(waiter.nGot(), 1) << row.why;
    // Checked after the join, when the wait has surely ended: the waiting state must not outlast
    // it.
    EXPECT_EQ(waiter.Record().nDebugState.load(), kDebugThreadRunning) << row.why;
  }
}

TEST(SyncCallsTest, TheMainThreadWaitsForItsOwnSignalOnlyOnceGiven) {
  CVM vm(nullptr);
  CXError error(VmModuleInfo());
  EXPECT_FALSE(bWaitThreadSignal(vm, 0)) << "no signal given yet";
  // The name "." means the main thread. The signal is given before anyone waits and is kept until
  // the next wait, which then passes even with a time-out of 0.
  ASSERT_TRUE(vm.Threads().bSignal(u".", &error));
  EXPECT_TRUE(bWaitThreadSignal(vm, 0));
  EXPECT_FALSE(bWaitThreadSignal(vm, 0)) << "the signal clears as the waiter passes";
}

// The main thread has no language record: the end of the program, asked
// by a language thread, is its stop and ends its endless waits, not
// signalled. Should the wait miss the stop, the asking thread lets it
// through after a generous limit (it is then signalled), so that the test
// fails instead of hanging.
TEST(SyncCallsTest, TheEndOfTheProgramEndsTheMainThreadsEndlessWaits) {
  using Clock = std::chrono::steady_clock;
  const struct SCase {
    const char* why;
    std::function<bool(CVM&, CXError*)> wait;
    std::function<void(CVM&)> release;
  } cases[] = {
      {"semaphore", [](CVM& vm, CXError* e) { return bWaitSemaphore(vm, u"Pris", -1, e); },
       [](CVM& vm) { EXPECT_TRUE(vm.Signals().bGiveBackSemaphore(u"Pris", 1, nullptr, nullptr)); }},
      {"signal", [](CVM& vm, CXError* e) { return bWaitSignal(vm, u"Un", -1, e); },
       [](CVM& vm) { EXPECT_TRUE(vm.Signals().bChangeEvent(u"Un", kEventSet, nullptr)); }},
      {"own signal", [](CVM& vm, CXError*) { return bWaitThreadSignal(vm, -1); },
       [](CVM& vm) { EXPECT_TRUE(vm.Threads().bSignal(u".", nullptr)); }},
  };
  for (const SCase& row : cases) {
    CVM vm(nullptr);
    CXError error(VmModuleInfo());
    ASSERT_TRUE(bCreateSemaphore(vm, u"Pris", 1, 1, 0, &error));
    // Tells the stopper that the main thread is out of its wait. It is atomic because one thread
    // writes it while the other polls it.
    std::atomic<bool> waitEnded{false};
    std::thread stopper([&] {
      CLanguageThread record(u"Fin", u"fin", nullptr);
      // This makes the plain thread count as a language thread, so the request below comes from
      // one. The record lives on this thread's stack and is taken off again before the function
      // ends, or the pointer would outlive it.
      SetCurrentLanguageThreadRecord(&record);
      // Gives the main thread time to enter its wait, so that the end normally meets a wait
      // already under way.
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      CXError own(VmModuleInfo());
      EXPECT_EQ(nThreadRequest(vm, u".", 0, &own), 1) << row.why;
      SetCurrentLanguageThreadRecord(nullptr);
      const Clock::time_point limit = Clock::now() + std::chrono::seconds(5);
      while (!waitEnded.load() && Clock::now() < limit) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      // Reached with the wait still running only after five seconds. The release then makes the
      // wait answer true, which fails the expectation below where an endless wait would block the
      // whole run.
      if (!waitEnded.load()) row.release(vm);
    });
    const bool signalled = row.wait(vm, &error);
    // Set before the join: otherwise the stopper would poll to its limit of five seconds and then
    // release an object nobody waits for.
    waitEnded = true;
    stopper.join();
    EXPECT_TRUE(vm.bEnding) << row.why;
    EXPECT_FALSE(signalled) << row.why << ": a stopped wait is not signalled";
    EXPECT_EQ(error.nCode, 0) << row.why;
  }
}

// The closing code runs on the main thread after the end was asked: from
// there its waits work again, and a later end asked by another thread
// does not end them either. Another thread holds the object, asks the end
// again, then lets the object go.
TEST(SyncCallsTest, TheClosingCodeOfAnEndedProgramWaitsAsAnyCode) {
  const struct SCase {
    const char* why;
    // Hold and release run on the same second thread, because a critical section has to be left by
    // the thread that entered it.
    std::function<void(CVM&)> hold;
    std::function<bool(CVM&, CXError*)> wait;
    std::function<void(CVM&)> release;
  } cases[] = {
      {"semaphore", [](CVM& vm) { EXPECT_TRUE(bCreateSemaphore(vm, u"Pris", 1, 1, 0, nullptr)); },
       [](CVM& vm, CXError* e) { return bWaitSemaphore(vm, u"Pris", 500, e); },
       [](CVM& vm) { EXPECT_TRUE(vm.Signals().bGiveBackSemaphore(u"Pris", 1, nullptr, nullptr)); }},
      {"critical section", [](CVM& vm) { EXPECT_TRUE(vm.bEnterCriticalSection(u"Zone", nullptr)); },
       [](CVM& vm, CXError* e) { return vm.bEnterCriticalSection(u"Zone", e); },
       [](CVM& vm) { EXPECT_TRUE(vm.bLeaveCriticalSection(u"Zone", nullptr)); }},
  };
  for (const SCase& row : cases) {
    CVM vm(nullptr);
    // Used twice: on a thread of its own to end the program first, then by the holder while the
    // main thread waits. It sets and removes the record itself, so the holder has none outside
    // this call.
    const auto endFromALanguageThread = [&vm, &row] {
      CLanguageThread record(u"Fin", u"fin", nullptr);
      SetCurrentLanguageThreadRecord(&record);
      CXError own(VmModuleInfo());
      EXPECT_EQ(nThreadRequest(vm, u".", 0, &own), 1) << row.why;
      SetCurrentLanguageThreadRecord(nullptr);
    };
    // Joined at once, so the end has been asked before the closing part begins.
    std::thread(endFromALanguageThread).join();
    ASSERT_TRUE(vm.bEnding) << row.why;
    // From this call on the main thread counts as running the closing code; the waits below depend
    // on it coming after the first end and before them.
    vm.ReleaseGlobalObjects();
    // The main thread must not wait before the object is held. It would otherwise enter the free
    // section at once, or make the unknown semaphore itself and so have the holder's creation
    // refused.
    std::atomic<bool> held{false};
    std::thread holder([&] {
      row.hold(vm);
      held = true;
      // The first pause lets the main thread get into its wait, so that the second end arrives
      // during it. The pause after that leaves a wrongly stopped wait time to return false before
      // the release could hide it.
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      endFromALanguageThread();
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      row.release(vm);
    });
    while (!held.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    CXError error(VmModuleInfo());
    EXPECT_TRUE(row.wait(vm, &error)) << row.why << ": the closing code's wait is given the object";
    holder.join();
    EXPECT_EQ(error.nCode, 0) << row.why;
  }
}

// Only the main thread waits for the main thread's signal: a thread that
// the language did not start has no own signal and takes nothing.
TEST(SyncCallsTest, AThreadWithoutALanguageRecordTakesNoSignalOfTheMainThread) {
  CVM vm(nullptr);
  CXError error(VmModuleInfo());
  // Given beforehand, so that a thread wrongly waiting for the main thread's signal would find it
  // set and take it.
  ASSERT_TRUE(vm.Threads().bSignal(u".", &error));
  // Starts true, so that the false expected below has to come from the wait.
  bool taken = true;
  std::thread foreign([&] { taken = bWaitThreadSignal(vm, 1); });
  foreign.join();
  EXPECT_FALSE(taken);
  // A passing waiter clears the signal, so finding it still set proves that the other thread did
  // not take it.
  EXPECT_TRUE(bWaitThreadSignal(vm, 0)) << "the signal is still there for the main thread";
}

// A registered thread has a record, hence a signal of its own: it waits
// for it, not for the main thread's, until it is given.
TEST(SyncCallsTest, ARegisteredThreadWaitsForItsOwnSignal) {
  CVM vm(nullptr);
  CXError error(VmModuleInfo());
  ASSERT_TRUE(vm.Threads().bSignal(u".", &error));
  int key = 0;
  // Written by the component thread and polled by the main one, hence the lock around the pointer.
  // It stays null until the record exists.
  CLockedValue<CLanguageThread*> record{nullptr};
  bool taken = false;
  std::atomic<bool> released{false};
  std::thread component([&] {
    SThreadRecord* own = vm.pAcquireThreadRecord(kForeignComponentThreadSlot, &key);
    record = static_cast<CLanguageThread*>(own);
    // Five seconds, longer than the two that the poll below allows, so the wait is still running
    // when its signal is set.
    taken = bWaitThreadSignal(vm, 500);
    while (!released.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    vm.bReleaseThreadRecord(own);
  });
  const bool waits = bSoon([&] {
    // Loaded once, so that the pointer tested for null is the one used.
    CLanguageThread* made = record.load();
    return made && made->hOwnSignal(false) != platform::kNoObject;
  });
  // When the poll gave up the record may still be null, so nothing is set and the expectations
  // below report it.
  if (waits) platform::SetEvent(record.load()->hOwnSignal(false));
  // Keeps the record alive until here, since the component releases it only after this flag. It is
  // set whether or not the poll succeeded, or the join would hang.
  released = true;
  component.join();
  EXPECT_TRUE(waits) << "its wait made its own signal";
  EXPECT_TRUE(taken);
  EXPECT_TRUE(bWaitThreadSignal(vm, 0)) << "the main thread's signal is still there";
}

TEST(SyncCallsTest, AThreadRequestAnswersOneWhenThereIsNothingToWaitFor) {
  const struct SCase {
    const char* why;
    const char16_t* name;
    // The caller is the main thread in this test, so the empty name ends the program just as "."
    // does. An unknown name ends nothing and is no error.
    bool endsProgram;
  } cases[] = {{"unknown thread", u"Personne", false}, {"main thread", u".", true}, {"the caller", u"", true}};
  for (const SCase& row : cases) {
    CVM vm(nullptr);
    CXError error(VmModuleInfo());
    EXPECT_EQ(nThreadRequest(vm, row.name, 0, &error), 1) << row.why;
    EXPECT_EQ(vm.bEnding, row.endsProgram) << row.why;
    EXPECT_EQ(error.nCode, 0) << row.why;
  }
}

TEST(SyncCallsTest, ADestroyedNameClosesItsSystemObjectOnceNoWaitHoldsIt) {
  CVM vm(nullptr);
  CXError error(VmModuleInfo());
  ASSERT_TRUE(bCreateSemaphore(vm, u"Compte", 2, 0, 0, &error));
  ASSERT_TRUE(bCreateSignal(vm, u"Marque", 1, 0, 0, &error));
  // Waits that have already ended must not keep the objects open, so one is made on each before
  // the names are destroyed.
  EXPECT_TRUE(bWaitSemaphore(vm, u"Compte", 0, &error));
  EXPECT_TRUE(bWaitSignal(vm, u"Marque", 0, &error));
  // Asserted first, because the same probe answering false below proves a close only if it
  // answered true here. The system knows the names in capitals, whatever the case used in the
  // calls.
  ASSERT_TRUE(bSystemNameHeld(u"COMPTE"));
  ASSERT_TRUE(bSystemNameHeld(u"MARQUE"));
  vm.Signals().DestroySemaphore(u"compte");
  vm.Signals().DestroyEvent(u"marque");
  EXPECT_FALSE(bSystemNameHeld(u"COMPTE"));
  EXPECT_FALSE(bSystemNameHeld(u"MARQUE"));
}

TEST(SyncCallsTest, TheMachineClosesTheObjectsItStillHoldsAtItsEnd) {
  {
    CVM vm(nullptr);
    CXError error(VmModuleInfo());
    ASSERT_TRUE(bCreateSemaphore(vm, u"Reste", 1, 0, 0, &error));
    EXPECT_FALSE(bWaitSignal(vm, u"Inconnu", 0, &error));  // made by the wait
    // Also made by the wait, with one count that is taken and not given back: the machine has to
    // close it in that state too.
    EXPECT_TRUE(bWaitSemaphore(vm, u"Nouveau", 0, &error));
    for (const char16_t* name : {u"RESTE", u"INCONNU", u"NOUVEAU"}) ASSERT_TRUE(bSystemNameHeld(name));
  }
  // The machine ended with the block above, so its destructor alone can have freed these names.
  for (const char16_t* name : {u"RESTE", u"INCONNU", u"NOUVEAU"}) EXPECT_FALSE(bSystemNameHeld(name));
}

}  // namespace
