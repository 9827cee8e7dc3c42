// The language's threads: started on procedures of a project, waited for,
// stopped and suspended at the interpreter's safe points, with the rules of
// their names and the program lock's hand-over.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "common/binarystream/BinaryStream.h"
#include "common/errors/CXError.h"
#include "common/errors/ModuleMessages.h"
#include "common/values/TypeCodes.h"
#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "tests/vm/interpreter/support/ProcedureProject.h"
#include "tests/support/DeadlockWatch.h"
#include "tests/support/ThreadNiceValues.h"
#include "tests/vm/startup/log/RecordFiles.h"
#include "tests/vm/startup/threads/LockedValue.h"
#include "tests/vm/startup/threads/Soon.h"
#include "platform/DevicePaths.h"
#include "platform/LastError.h"
#include "platform/Threads.h"
#include "vm/interpreter/debugging/DebuggerLink.h"
#include "vm/interpreter/errors/InterpreterHooks.h"
#include "vm/interpreter/procedures/ProcedureCalls.h"
#include "vm/interpreter/calls/SpecialCalls.h"
#include "vm/code/codestore/CodeEntry.h"
#include "vm/types/state/CurrentExecContext.h"
#include "vm/types/state/SingleThreadMode.h"
#include "vm/startup/components/ComponentManager.h"
#include "vm/startup/log/Recorder.h"
#include "vm/startup/run/LogRecords.h"
#include "vm/startup/run/RunRoad.h"
#include "vm/startup/library/VirtualMachine.h"
#include "vm/startup/library/VmInterfaces.h"
#include "vm/startup/threads/LanguageThread.h"
#include "vm/startup/threads/MainThreadRequests.h"

namespace {

using namespace std::chrono_literals;
using sourcetest::CProcedureProject;
using sourcetest::SProcedureSpec;

constexpr uint32_t kCollectionCode = 0x000B0002;
const fixture::CodeBytes kInt = {8, 0};

SProcedureSpec Procedure(const char16_t* name, uint32_t number, const char* text, uint8_t parameters = 0) {
  SProcedureSpec spec;
  spec.name = name;
  spec.nObjectLow = number;
  spec.nCodeId = kCollectionCode;
  spec.nMandatory = spec.nDeclared = parameters;
  spec.locals = {kInt, kInt};
  spec.text = text;
  return spec;
}

class LanguageThreadsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Spin loops for ever; Count(n) counts n passes and returns.
    project.Add(Procedure(u"Spin", 1, "top:\nOP_INC_LOCAL_INT32 1\nOP_JUMP @top\n"));
    project.Add(Procedure(u"Count", 2,
                          "top:\nOP_DEC_LOCAL_INT32 0\nOP_PUSH_LOCAL_INT32 0\nOP_PUSH_INT32 0\n"
                          "OP_GT_INT_JUMP_IF_FALSE @done\nOP_JUMP @top\ndone:\nOP_RETURN\n",
                          1));
    project.Add(Procedure(u"Quick", 3, "OP_RETURN\n"));
    // Parent(n) calls Spin, which a test may make a thread procedure, then
    // counts n passes and returns.
    project.Add(Procedure(u"Parent", 4,
                          "OP_PUSH_EMPTY\nOP_PUSH_INT32 0\nOP_CALL_PROC_UNRESOLVED d:1 d:0 d:720898 d:0\n"
                          "top:\nOP_DEC_LOCAL_INT32 0\nOP_PUSH_LOCAL_INT32 0\nOP_PUSH_INT32 0\n"
                          "OP_GT_INT_JUMP_IF_FALSE @done\nOP_JUMP @top\ndone:\nOP_RETURN\n",
                          1));
    ASSERT_TRUE(project.bBuild(7));
    project.Attach(h.context);
  }
  void TearDown() override { EXPECT_TRUE(gbSingleThread.load()) << "every thread record is gone"; }

  bool bStart(const char16_t* name, const char16_t* procedure, uint32_t flags = 0, uint32_t n = 0) {
    return vm->Threads().bStart(&h.context, name, procedure, flags, n, &error);
  }

  CProcedureProject project;
  CInterpreterHarness h;
  std::unique_ptr<CVM> vm = std::make_unique<CVM>(nullptr);
  CXError error{VmModuleInfo()};
};

TEST_F(LanguageThreadsTest, AStartedThreadRunsItsProcedureAndIsWaitedFor) {
  ASSERT_TRUE(h.context.bPushInt32(20000, nullptr));
  ASSERT_TRUE(bStart(u"Counter", u"Count", kStartWaitsForThread, 1)) << error.nCode;
  EXPECT_EQ(h.context.nStackDepth(), 1u) << "the caller keeps its argument";
  bool ended = false;
  ASSERT_TRUE(vm->Threads().bWait(u"counter", kThreadWaitForever, &ended, &error));
  EXPECT_TRUE(ended);
  EXPECT_EQ(vm->Threads().nCount(), 0);
  EXPECT_EQ(vm->Threads().nStatus(u"Counter"), -1) << "an ended thread is gone";
  h.context.Pop();
}

TEST_F(LanguageThreadsTest, StartsAreRefusedByNameAndProcedure) {
  ASSERT_TRUE(bStart(u"Spinner", u"Spin"));
  struct SCase {
    const char* why;
    const char16_t* name;
    const char16_t* procedure;
    uint32_t error;
  } cases[] = {
      {"a running thread's name, folded", u"SPÏNNER", u"Quick", kErrThreadNameUsed},
      {"no such procedure", u"Other", u"Nowhere", kErrThreadProcedureMissing},
      {"the procedure runs in a thread", u"Second", u"Spin", kErrProcedureInThread},
  };
  for (const SCase& row : cases) {
    CXError rowError(VmModuleInfo());
    EXPECT_FALSE(vm->Threads().bStart(&h.context, row.name, row.procedure, 0, 0, &rowError)) << row.why;
    EXPECT_EQ(rowError.nCode, row.error) << row.why;
  }
  EXPECT_EQ(vm->Threads().nCount(), 1);
  // Once procedures may run in several threads at once, the second starts.
  vm->Threads().nThreadMode(2);
  EXPECT_TRUE(bStart(u"Second", u"Spin")) << error.nCode;
  EXPECT_EQ(vm->Threads().nCount(), 2);
  bool ended = false;
  for (const char16_t* name : {u"Spinner", u"Second"}) {
    ASSERT_TRUE(vm->Threads().bStop(name, kThreadWaitForever, &ended, &error));
    EXPECT_TRUE(ended);
  }
}

TEST_F(LanguageThreadsTest, CodeWhoseFlagsKeepItOutOfThreadsIsRefusedAtTheStart) {
  struct SCase {
    const char16_t* name;
    uint8_t flags;
    bool runs;
  } cases[] = {
      {u"Plain", 0, true},        {u"InGlobals", 2, false}, {u"MoreArguments", 4, false},
      {u"Both", 6, false},        {u"Interpreted", 8, true}, {u"NoBinding", 255, true},
      {u"Method", 43, true},      {u"CheckedMethod", 139, true},
  };
  CProcedureProject flagged;
  uint32_t number = 10;
  for (const SCase& row : cases) {
    SProcedureSpec spec = Procedure(row.name, number++, "OP_RETURN\n");
    spec.nProcedureFlags = row.flags;
    flagged.Add(spec);
  }
  ASSERT_TRUE(flagged.bBuild(7));
  flagged.Attach(h.context);
  for (const SCase& row : cases) {
    CXError rowError(VmModuleInfo());
    const bool started = vm->Threads().bStart(&h.context, row.name, row.name, kStartWaitsForThread, 0, &rowError);
    EXPECT_EQ(started, row.runs) << int(row.flags);
    EXPECT_EQ(rowError.nCode, row.runs ? 0 : int32_t(kErrThreadProcedureMissing)) << int(row.flags);
    if (!row.runs) {
      const std::u16string debug = rowError.pszDebug ? rowError.pszDebug : u"";
      EXPECT_NE(debug.find(u"UEL = 133"), std::u16string::npos) << int(row.flags);
      continue;
    }
    bool ended = false;
    ASSERT_TRUE(vm->Threads().bWait(row.name, kThreadWaitForever, &ended, &rowError));
    EXPECT_TRUE(ended);
  }
  EXPECT_EQ(vm->Threads().nCount(), 0) << "a refused start leaves no thread";
}

TEST_F(LanguageThreadsTest, AStopEndsALoopAtItsSafePointAndReleasesItsWaiters) {
  ASSERT_TRUE(bStart(u"Spinner", u"Spin", kStartWaitsForThread));
  EXPECT_FALSE(gbSingleThread.load());
  std::atomic<int> released{0};
  std::atomic<int> waiting{0};
  std::vector<std::thread> waiters;
  for (int i = 0; i < 3; ++i) {
    waiters.emplace_back([&] {
      bool ended = false;
      CXError waitError(VmModuleInfo());
      ++waiting;
      if (vm->Threads().bWait(u"Spinner", kThreadWaitForever, &ended, &waitError) && ended) ++released;
    });
  }
  ASSERT_TRUE(bSoon([&] { return waiting.load() == 3; }));
  bool ended = false;
  // A time-out of 0 tests once: the loop does not end that fast every time,
  // so only the infinite stop is checked for its end.
  ASSERT_TRUE(vm->Threads().bStop(u"Spinner", kThreadWaitForever, &ended, &error));
  EXPECT_TRUE(ended);
  for (std::thread& waiter : waiters) waiter.join();
  EXPECT_EQ(released.load(), 3) << "every waiter is released by the end";
  EXPECT_EQ(vm->Threads().nCount(), 0);
}

uint32_t U32At(const uint8_t* at) {
  uint32_t value = 0;
  std::memcpy(&value, at, 4);
  return value;
}
uint64_t U64At(const uint8_t* at) {
  uint64_t value = 0;
  std::memcpy(&value, at, 8);
  return value;
}

// One thread's block of the dump, read back.
struct SDumpedThread {
  uint64_t identity = 0, parent = 0, context = 0;
  std::string name;
  uint32_t status = 0, priority = 0, stateSize = 0;
};

// Reads the block at p (its size first) and moves p past it; false when a
// size does not add up.
bool bReadDumpedThread(const uint8_t*& p, SDumpedThread& thread) {
  const uint8_t* const block = p;
  const uint32_t size = U32At(block);
  thread.identity = U64At(block + 4);
  const uint8_t* outer = block + 12;
  if (U32At(outer) != size - 12) return false;
  const uint8_t* inner = outer + 4;
  const uint32_t innerSize = U32At(inner);
  thread.name = reinterpret_cast<const char*>(inner + 4);
  const uint8_t* words = inner + 4 + thread.name.size() + 1;
  thread.status = U32At(words);
  thread.priority = U32At(words + 8);
  thread.parent = U64At(words + 12);
  thread.context = U64At(words + 20);
  if (words + 28 != inner + innerSize) return false;
  // The interpreter's state closes the block.
  const uint8_t* state = inner + innerSize;
  thread.stateSize = U32At(state);
  if (state + thread.stateSize != block + size) return false;
  p = block + size;
  return true;
}

TEST_F(LanguageThreadsTest, TheDumpHoldsTheStateOfEveryRunningThread) {
  CBinaryStream none;
  ASSERT_TRUE(vm->Threads().bWriteDumpStates(none));
  ASSERT_EQ(none.nSize(), 4u);
  EXPECT_EQ(U32At(none.pData()), 0u) << "no thread record";
  vm->Threads().nThreadMode(2);
  ASSERT_TRUE(bStart(u"Spinner", u"Spin", kStartWaitsForThread));
  ASSERT_TRUE(bStart(u"Second", u"Spin", kStartWaitsForThread));
  CBinaryStream data;
  ASSERT_TRUE(vm->Threads().bWriteDumpStates(data));
  const uint8_t* p = data.pData();
  ASSERT_EQ(U32At(p), 2u) << "both threads";
  p += 4;
  SDumpedThread threads[2];
  for (SDumpedThread& thread : threads) ASSERT_TRUE(bReadDumpedThread(p, thread));
  EXPECT_EQ(p, data.pData() + data.nSize()) << "nothing after the last thread";
  const char* names[] = {"Spinner", "Second"};
  for (int i = 0; i < 2; ++i) {
    const SDumpedThread& thread = threads[i];
    EXPECT_EQ(thread.name, names[i]) << "in the order they started";
    EXPECT_NE(thread.identity, 0u);
    EXPECT_EQ(thread.status, 0u) << "not suspended";
    EXPECT_EQ(thread.priority, uint32_t(kPriorityNormal));
    EXPECT_EQ(thread.parent, 0u) << "started by the main thread";
    EXPECT_NE(thread.context, 0u);
    EXPECT_EQ(thread.stateSize, 4u) << "a running thread's interpreter state is read by that thread alone";
  }
  EXPECT_NE(threads[0].identity, threads[1].identity);
  EXPECT_NE(threads[0].context, threads[1].context) << "each thread's own state";
  bool ended = false;
  for (const char16_t* name : {u"Spinner", u"Second"})
    ASSERT_TRUE(vm->Threads().bStop(name, kThreadWaitForever, &ended, &error));
}

// A component's thread that registers with the machine is listed, counted
// and dumped after the threads started before it, with no name, parent or
// context of the machine, until it gives its registration back.
TEST_F(LanguageThreadsTest, ARegisteredThreadIsListedUntilItsRegistrationEnds) {
  ASSERT_TRUE(bStart(u"Spinner", u"Spin", kStartWaitsForThread));
  std::atomic<int> step{0};
  uint32_t answers[2] = {};
  std::thread component([&] {
    answers[0] = vm->nThreadNotice(kThreadNoticeForeign);
    step = 1;
    while (step.load() != 2) std::this_thread::sleep_for(1ms);
    answers[1] = vm->nThreadNotice(kThreadNoticeForeignEnd);
  });
  const bool registered = bSoon([&] { return step.load() == 1; });
  const int32_t countWhileRegistered = vm->Threads().nCount();
  CBinaryStream data;
  const bool dumped = vm->Threads().bWriteDumpStates(data);
  step = 2;
  component.join();
  ASSERT_TRUE(registered && dumped);
  EXPECT_EQ(answers[0], 1u);
  EXPECT_EQ(answers[1], 1u);
  EXPECT_EQ(countWhileRegistered, 2);
  EXPECT_EQ(vm->Threads().nCount(), 1) << "its record goes with its registration";
  const uint8_t* p = data.pData();
  ASSERT_EQ(U32At(p), 2u);
  p += 4;
  SDumpedThread threads[2];
  for (SDumpedThread& thread : threads) ASSERT_TRUE(bReadDumpedThread(p, thread));
  EXPECT_EQ(threads[0].name, "Spinner") << "in their order of creation";
  EXPECT_EQ(threads[1].name, "");
  EXPECT_NE(threads[1].identity, 0u);
  EXPECT_EQ(threads[1].parent, 0u) << "the main thread's";
  EXPECT_EQ(threads[1].context, 0u);
  bool ended = false;
  ASSERT_TRUE(vm->Threads().bStop(u"Spinner", kThreadWaitForever, &ended, &error));
}

// The machine's end destroys the records still registered without waiting
// for their threads, which run on.
TEST_F(LanguageThreadsTest, TheMachinesEndDestroysTheRecordsOfThreadsStillRegistered) {
  int key = 0;
  ThreadEndSignal end;
  CLockedValue<bool> registered{false};
  std::atomic<bool> machineGone{false};
  std::thread component([&] {
    auto* record = static_cast<CLanguageThread*>(vm->pAcquireThreadRecord(kForeignComponentThreadSlot, &key));
    if (record) end = record->EndSignal();
    registered = true;
    while (!machineGone.load()) std::this_thread::sleep_for(1ms);
  });
  ASSERT_TRUE(bSoon([&] { return registered.load(); }));
  vm.reset();
  machineGone = true;
  component.join();
  ASSERT_TRUE(end);
  EXPECT_EQ(platform::WaitForObject(end->hHandle(), 0), 0u) << "the record is gone";
}

// The components' end first asks the registered threads to stop: a thread
// waiting for ever for its own signal goes on, so a component may wait for
// it while it unloads. Its record stays until it gives it back.
TEST_F(LanguageThreadsTest, TheComponentsEndEndsTheWaitsOfRegisteredThreads) {
  CXError made(VmModuleInfo());
  ASSERT_NE(vm->pCreateComponentManager(kManagerForLauncher, nullptr, 0, u"", &made), nullptr);
  int key = 0;
  CLockedValue<CLanguageThread*> record{nullptr};
  std::atomic<bool> waited{false};
  std::thread component([&] {
    SThreadRecord* own = vm->pAcquireThreadRecord(kForeignComponentThreadSlot, &key);
    record = static_cast<CLanguageThread*>(own);
    bool signalled = false;
    vm->Threads().bWaitForSignal(kThreadWaitForever, &signalled);
    waited = true;
    vm->bReleaseThreadRecord(own);
  });
  const bool waits = bSoon([&] {
    CLanguageThread* made = record.load();
    return made && made->hOwnSignal(false) != platform::kNoObject;
  });
  const int32_t countBefore = vm->Threads().nCount();
  EXPECT_TRUE(vm->bEndComponentManager());
  const bool ended = bSoon([&] { return waited.load(); });
  if (!ended && waits) platform::SetEvent(record.load()->hOwnSignal(false));
  component.join();
  ASSERT_TRUE(waits);
  EXPECT_EQ(countBefore, 1);
  EXPECT_TRUE(ended) << "its wait ended with the components' end";
  EXPECT_EQ(vm->Threads().nCount(), 0);
}

// Once the components have unloaded, a thread that stays registered waits
// as before: its wait for its own signal lasts its time-out, and a take of
// the program lock that another thread holds waits for the lock and gets it.
TEST_F(LanguageThreadsTest, AfterTheComponentsEndARegisteredThreadWaitsAgain) {
  CXError made(VmModuleInfo());
  ASSERT_NE(vm->pCreateComponentManager(kManagerForLauncher, nullptr, 0, u"", &made), nullptr);
  int key = 0;
  CLockedValue<CLanguageThread*> record{nullptr};
  std::atomic<bool> go{false};
  std::atomic<bool> taking{false};
  std::atomic<int> taken{-1};
  std::chrono::steady_clock::duration waited{};
  std::thread component([&] {
    SThreadRecord* own = vm->pAcquireThreadRecord(kForeignComponentThreadSlot, &key);
    record = static_cast<CLanguageThread*>(own);
    while (!go.load()) std::this_thread::sleep_for(1ms);
    const auto start = std::chrono::steady_clock::now();
    bool signalled = true;
    vm->Threads().bWaitForSignal(10, &signalled);
    waited = std::chrono::steady_clock::now() - start;
    taking = true;
    const bool took = vm->Threads().bTakeProgramLock();
    if (took) vm->Threads().ReleaseProgramLock();
    taken = took ? 1 : 0;
    vm->bReleaseThreadRecord(own);
  });
  const bool registered = bSoon([&] { return record.load() != nullptr; });
  EXPECT_TRUE(vm->bEndComponentManager());
  const bool locked = vm->Threads().bTakeProgramLock();
  go = true;
  const bool queued = bSoon([&] {
    return taken.load() != -1 || (taking.load() && record.load()->nWaitingState.load() == kThreadStateWaiting);
  });
  if (locked) vm->Threads().ReleaseProgramLock();
  component.join();
  ASSERT_TRUE(registered);
  ASSERT_TRUE(locked);
  EXPECT_GE(waited, 100ms) << "its wait for its own signal lasts its time-out";
  EXPECT_TRUE(queued) << "it waits for the lock";
  EXPECT_EQ(taken.load(), 1) << "and takes it once it is free";
}

// A registered thread queued for the program lock shows its waiting state
// and its take fails once it is asked to stop.
TEST_F(LanguageThreadsTest, ARegisteredThreadsProgramLockWaitEndsAtItsStop) {
  ASSERT_TRUE(vm->Threads().bTakeProgramLock());
  int key = 0;
  CLockedValue<CLanguageThread*> record{nullptr};
  std::atomic<int> taken{-1};
  std::thread component([&] {
    SThreadRecord* own = vm->pAcquireThreadRecord(kForeignComponentThreadSlot, &key);
    record = static_cast<CLanguageThread*>(own);
    const bool took = vm->Threads().bTakeProgramLock();
    if (took) vm->Threads().ReleaseProgramLock();
    taken = took ? 1 : 0;
    vm->bReleaseThreadRecord(own);
  });
  const bool shownWaiting = bSoon([&] {
    CLanguageThread* made = record.load();
    return made && made->nWaitingState.load() == kThreadStateWaiting;
  });
  vm->Threads().StopRegistered();
  const bool ended = bSoon([&] { return taken.load() != -1; });
  vm->Threads().ReleaseProgramLock();
  component.join();
  EXPECT_TRUE(shownWaiting);
  EXPECT_TRUE(ended) << "the stop ends its wait";
  EXPECT_EQ(taken.load(), 0) << "nothing taken";
}

// The interpreter's locks are on from the start of a second thread to the
// end of the last one.
TEST_F(LanguageThreadsTest, TheLocksAreOnWhileASecondThreadRuns) {
  ASSERT_TRUE(gbSingleThread.load());
  EXPECT_FALSE(bMultiThreadMode());
  ASSERT_TRUE(bStart(u"Spinner", u"Spin", kStartWaitsForThread));
  EXPECT_TRUE(bMultiThreadMode()) << "on before the thread runs";
  bool ended = false;
  ASSERT_TRUE(vm->Threads().bStop(u"Spinner", kThreadWaitForever, &ended, &error));
  EXPECT_TRUE(ended);
  EXPECT_TRUE(bSoon([&] { return !bMultiThreadMode(); })) << "off with the last thread";
  EXPECT_TRUE(gbSingleThread.load());
}

// A wait gives the program lock back for its length, all its takes, and
// takes them back after it: another thread takes the lock meanwhile.
TEST_F(LanguageThreadsTest, AWaitLeavesTheProgramLockAndTakesItBackAfterIt) {
  const CDeadlockWatch watch(20s);
  ASSERT_TRUE(vm->Threads().bTakeProgramLock());
  ASSERT_TRUE(vm->Threads().bTakeProgramLock()) << "a second take nests";
  const platform::ObjectHandle done = platform::CreateEvent(true, false);
  std::atomic<uint32_t> ownerSeen{0};
  std::thread other([&] {
    if (vm->Threads().bTakeProgramLock()) {
      ownerSeen = vm->Threads().ProgramLock().nOwner();
      vm->Threads().ReleaseProgramLock();
    }
    platform::SetEvent(done);
  });
  const bool signalled = bWaitLoop(done, 500);
  other.join();
  platform::CloseObject(done);
  EXPECT_TRUE(signalled) << "the other thread got the lock during the wait";
  EXPECT_NE(ownerSeen.load(), 0u);
  EXPECT_NE(ownerSeen.load(), platform::CurrentThreadId());
  EXPECT_EQ(vm->Threads().ProgramLock().nOwner(), platform::CurrentThreadId()) << "taken back";
  EXPECT_EQ(vm->Threads().ProgramLock().nNesting(), 1) << "with both takes";
  vm->Threads().ReleaseProgramLock();
  vm->Threads().ReleaseProgramLock();
  EXPECT_EQ(vm->Threads().ProgramLock().nOwner(), 0u);
}

// A thread stopped while it waits does not take the program lock back: the
// lock stays with its new owner, and the stopped thread's release after the
// wait takes nothing from it.
TEST_F(LanguageThreadsTest, AThreadStoppedDuringAWaitDoesNotTakeTheProgramLockBack) {
  const CDeadlockWatch watch(20s);
  int key = 0;
  std::atomic<uint32_t> componentId{0};
  std::atomic<uint32_t> ownerAfterWait{0};
  std::atomic<uint32_t> ownerAfterRelease{0};
  std::thread component([&] {
    SThreadRecord* own = vm->pAcquireThreadRecord(kForeignComponentThreadSlot, &key);
    if (vm->Threads().bTakeProgramLock()) {
      componentId = platform::CurrentThreadId();
      bWaitLoop(platform::kNoObject, 1000);  // ended by the stop
      ownerAfterWait = vm->Threads().ProgramLock().nOwner();
      vm->Threads().ReleaseProgramLock();
      ownerAfterRelease = vm->Threads().ProgramLock().nOwner();
    }
    vm->bReleaseThreadRecord(own);
  });
  ASSERT_TRUE(bSoon([&] { return componentId.load() != 0; }));
  ASSERT_TRUE(vm->Threads().bTakeProgramLock()) << "left by the waiting thread";
  vm->Threads().StopRegistered();
  component.join();
  vm->Threads().ClearRegisteredStops();
  EXPECT_EQ(ownerAfterWait.load(), platform::CurrentThreadId()) << "not taken back";
  EXPECT_EQ(ownerAfterRelease.load(), platform::CurrentThreadId()) << "its release took nothing";
  EXPECT_EQ(vm->Threads().ProgramLock().nNesting(), 0);
  vm->Threads().ReleaseProgramLock();
  EXPECT_EQ(vm->Threads().ProgramLock().nOwner(), 0u);
}

// A registered thread that gives its registration back while it holds
// the program lock leaves the lock free for the others.
TEST_F(LanguageThreadsTest, ARegistrationGivenBackWhileHoldingTheProgramLockFreesIt) {
  int key = 0;
  std::thread component([&] {
    SThreadRecord* own = vm->pAcquireThreadRecord(kForeignComponentThreadSlot, &key);
    ASSERT_TRUE(vm->Threads().bTakeProgramLock());
    ASSERT_TRUE(vm->Threads().bTakeProgramLock()) << "a second take nests";
    vm->bReleaseThreadRecord(own);
  });
  component.join();
  EXPECT_EQ(vm->Threads().ProgramLock().nOwner(), 0u) << "the lock stayed with the ended record";
  EXPECT_EQ(vm->Threads().ProgramLock().nNesting(), 0);
  ASSERT_TRUE(vm->Threads().bTakeProgramLock());
  vm->Threads().ReleaseProgramLock();
}

// Registrations given back on another thread while their thread holds the
// program lock nested free it at once, counts cleared: one registration
// with two takes, and two registrations of one thread with a take each
// (the first's release frees the lock under the second, which then holds
// it no more).
TEST_F(LanguageThreadsTest, RegistrationsGivenBackElsewhereWhileHoldingTheProgramLockFreeIt) {
  const struct {
    const char* label;
    int registrations;
  } cases[] = {{"one registration, two takes", 1}, {"two registrations, a take each", 2}};
  for (const auto& c : cases) {
    int keys[2] = {};
    SThreadRecord* records[2] = {};
    CLockedValue<int> step{0};
    std::thread component([&] {
      for (int i = 0; i < c.registrations; ++i)
        records[i] = vm->pAcquireThreadRecord(kForeignComponentThreadSlot, &keys[i]);
      vm->Threads().bTakeProgramLock();
      if (c.registrations == 1)
        vm->Threads().bTakeProgramLock();
      else
        vm->Threads().ProgramLock().bTake(static_cast<CLanguageThread*>(records[1])->LockWaiter());
      step = 1;
      while (step.load() != 2) std::this_thread::sleep_for(1ms);
    });
    ASSERT_TRUE(bSoon([&] { return step.load() == 1; })) << c.label;
    EXPECT_EQ(vm->Threads().ProgramLock().nNesting(), 1) << c.label;
    {
      const CDeadlockWatch watch(std::chrono::seconds(20));
      for (int i = 0; i < c.registrations; ++i) EXPECT_TRUE(vm->bReleaseThreadRecord(records[i])) << c.label;
    }
    step = 2;
    component.join();
    EXPECT_EQ(vm->Threads().ProgramLock().nOwner(), 0u) << c.label;
    EXPECT_EQ(vm->Threads().ProgramLock().nNesting(), 0) << c.label;
    EXPECT_EQ(vm->Threads().nCount(), 0) << c.label << ": the records went";
    ASSERT_TRUE(vm->Threads().bTakeProgramLock()) << c.label;
    vm->Threads().ReleaseProgramLock();
  }
}

// A component's thread still registered when its machine ends registers
// anew with the next machine: it is listed there until it gives that
// registration back.
TEST_F(LanguageThreadsTest, AThreadRegisteredAtAMachinesEndRegistersAnewWithTheNext) {
  CLockedValue<int> step{0};
  auto waitFor = [&](int wanted) {
    while (step.load() != wanted) std::this_thread::sleep_for(1ms);
  };
  uint32_t answers[3] = {};
  std::thread component([&] {
    answers[0] = vm->nThreadNotice(kThreadNoticeForeign);
    step = 1;
    waitFor(2);
    answers[1] = vm->nThreadNotice(kThreadNoticeForeign);
    step = 3;
    waitFor(4);
    answers[2] = vm->nThreadNotice(kThreadNoticeForeignEnd);
  });
  ASSERT_TRUE(bSoon([&] { return step.load() == 1; }));
  vm.reset();
  vm = std::make_unique<CVM>(nullptr);
  step = 2;
  const bool registered = bSoon([&] { return step.load() == 3; });
  const int32_t countWhileRegistered = vm->Threads().nCount();
  step = 4;
  component.join();
  ASSERT_TRUE(registered);
  EXPECT_EQ(answers[0], 1u);
  EXPECT_EQ(answers[1], 1u);
  EXPECT_EQ(countWhileRegistered, 1) << "the next machine lists it";
  EXPECT_EQ(answers[2], 1u) << "it gives its registration back";
  EXPECT_EQ(vm->Threads().nCount(), 0);
}

TEST_F(LanguageThreadsTest, ASuspendedThreadStopsAtASafePointUntilResumed) {
  ASSERT_TRUE(bStart(u"Spinner", u"Spin", kStartWaitsForThread));
  EXPECT_EQ(vm->Threads().nStatus(u"Spinner"), 0);
  ASSERT_TRUE(vm->Threads().bSuspend(u"Spinner", &error));
  EXPECT_TRUE(bSoon([&] { return vm->Threads().nStatus(u"Spinner") == 1; }));
  ASSERT_TRUE(vm->Threads().bSuspend(u"Spinner", &error)) << "a suspended thread stays so";
  ASSERT_TRUE(vm->Threads().bResume(u"Spinner", &error));
  EXPECT_TRUE(bSoon([&] { return vm->Threads().nStatus(u"Spinner") == 0; }));
  // Suspended again, it still stops.
  ASSERT_TRUE(vm->Threads().bSuspend(u"Spinner", &error));
  EXPECT_TRUE(bSoon([&] { return vm->Threads().nStatus(u"Spinner") == 1; }));
  bool ended = false;
  ASSERT_TRUE(vm->Threads().bStop(u"Spinner", kThreadWaitForever, &ended, &error));
  EXPECT_TRUE(ended);
}

// The safe point raises the run flag again only while the context runs: a
// stop or an end of the context asked just before it keeps the flag down,
// and the thread's own stop stops the context as a request.
TEST_F(LanguageThreadsTest, TheSafePointKeepsAStopAskedOfTheContext) {
  const struct SCase {
    const char* why;
    int32_t nState;
    bool bThreadStop;
    bool bGoesOn;
    int32_t nStateAfter;
  } cases[] = {
      {"running", kStateRunning, false, true, kStateRunning},
      {"a stop of the context", kStateStopped, false, true, kStateStopped},
      {"a restart of the context", kStateRestart, false, true, kStateRestart},
      {"a stop of the thread", kStateRunning, true, false, kStateStopped},
  };
  ASSERT_NE(InterpreterHooks().bThreadSafePoint, nullptr);
  for (const SCase& row : cases) {
    CLanguageThread record(u"Point", u"point", nullptr);
    record.bStopRequested = row.bThreadStop;
    h.context.ResetState();
    h.context.RaiseState(row.nState);
    const uint32_t nMark = h.context.nStateRequestMark();
    SetCurrentLanguageThreadRecord(&record);
    EXPECT_EQ(InterpreterHooks().bThreadSafePoint(&h.context), row.bGoesOn) << row.why;
    SetCurrentLanguageThreadRecord(nullptr);
    // The thread's stop is a request from outside the run: a nested run
    // or code that absorbs errors does not drop it.
    EXPECT_EQ(h.context.bStopAskedSince(nMark), row.bThreadStop) << row.why;
    EXPECT_EQ(h.context.m_nState.load(), row.nStateAfter) << row.why;
    EXPECT_EQ(h.context.m_bRun.load(), row.nStateAfter == kStateRunning) << row.why;
  }
  h.context.ResetState();
}

// A stop of the thread found at the entry of code that absorbs its errors
// is no error of that code: the code ends there without running.
TEST_F(LanguageThreadsTest, CodeThatAbsorbsErrorsKeepsAThreadStopFoundAtItsEntry) {
  CInterpreterHarness run;
  run.AddLocal(kTypeInt32);
  run.Load(R"(
        OP_PUSH_INT32 7
        OP_STORE_LOCAL 0
        OP_RETURN)",
           600);
  run.code->m_bAbsorbErrors = true;
  run.code->m_pContext = &run.context;
  run.context.m_pCodeInstance = run.code.get();
  CLanguageThread record(u"Point", u"point", nullptr);
  record.bStopRequested = true;
  SetCurrentLanguageThreadRecord(&record);
  run.context.Execute(nullptr, nullptr, nullptr);
  SetCurrentLanguageThreadRecord(nullptr);
  EXPECT_EQ(run.nLocalInt32(0), 0) << "the code did not run";
  EXPECT_EQ(run.context.m_nState.load(), kStateStopped);
  EXPECT_FALSE(run.context.m_bRun.load());
  run.context.m_pCodeInstance = nullptr;
}

// A thread that waits for a call it posted to the main thread reaches no
// safe point: the main thread serves the call while it waits for the
// suspension, instead of waiting for ever.
TEST_F(LanguageThreadsTest, ASuspensionServesTheCallTheThreadWaitsFor) {
  CCodeEntry* quick = project.pEntry(3, kCollectionCode);
  quick->anSettings[kSettingProcedureKind] = kProcedureOnMainThread;
  InstallMainThreadRequests();
  OpenMainThreadRequests();
  ASSERT_TRUE(bStart(u"Poster", u"Quick"));
  ASSERT_TRUE(bSoon([] { return nQueuedMainThreadRequests() == 1; }));
  // Should the suspension not serve it, the end of the queue lets it go.
  std::atomic<bool> bSuspended{false};
  std::atomic<bool> bRescued{false};
  std::thread watchdog([&] {
    if (bSoon([&] { return bSuspended.load(); })) return;
    bRescued.store(true);
    CloseMainThreadRequests();
  });
  const bool bSuspendedPoster = vm->Threads().bSuspend(u"Poster", &error);
  bSuspended.store(true);
  watchdog.join();
  ASSERT_TRUE(bSuspendedPoster);
  EXPECT_FALSE(bRescued.load()) << "the call was served, not refused at the end";
  bool ended = false;
  ASSERT_TRUE(vm->Threads().bWait(u"Poster", kThreadWaitForever, &ended, &error));
  EXPECT_TRUE(ended);
  EXPECT_EQ(nQueuedMainThreadRequests(), 0u);
  CloseMainThreadRequests();
  quick->anSettings[kSettingProcedureKind] = 0;
}

TEST_F(LanguageThreadsTest, TheMainThreadAndTheCallerItselfAreRefusedByName) {
  using Threads = CLanguageThreads;
  struct SCase {
    const char* why;
    bool (*call)(Threads&, const char16_t*, CXError*);
    const char16_t* name;
    uint32_t error;  // 0: accepted
  } cases[] = {
      {"wait for the main thread", [](Threads& t, const char16_t* n, CXError* e) { bool o; return t.bWait(n, 0, &o, e); },
       u".", kErrMainThreadWaitedFor},
      {"wait for itself", [](Threads& t, const char16_t* n, CXError* e) { bool o; return t.bWait(n, 0, &o, e); }, u"",
       kErrThreadWaitsForItself},
      {"wait for an unknown thread", [](Threads& t, const char16_t* n, CXError* e) {
         bool o = false;
         return t.bWait(n, kThreadWaitForever, &o, e) && o;
       }, u"Nobody", 0},
      {"signal itself", [](Threads& t, const char16_t* n, CXError* e) { return t.bSignal(n, e); }, u"",
       kErrThreadSignalsItself},
      {"signal the main thread", [](Threads& t, const char16_t* n, CXError* e) { return t.bSignal(n, e); }, u".", 0},
      {"suspend the main thread", [](Threads& t, const char16_t* n, CXError* e) { return t.bSuspend(n, e); }, u".",
       kErrMainThreadSuspended},
      {"suspend itself", [](Threads& t, const char16_t* n, CXError* e) { return t.bSuspend(n, e); }, u"",
       kErrThreadSuspendsItself},
      {"suspend an unknown thread", [](Threads& t, const char16_t* n, CXError* e) { return t.bSuspend(n, e); },
       u"Nobody", 0},
      {"resume the main thread", [](Threads& t, const char16_t* n, CXError* e) { return t.bResume(n, e); }, u".",
       kErrMainThreadResumed},
      {"resume itself", [](Threads& t, const char16_t* n, CXError* e) { return t.bResume(n, e); }, u"",
       kErrThreadResumesItself},
      {"stop an unknown thread", [](Threads& t, const char16_t* n, CXError* e) {
         bool o = false;
         return t.bStop(n, 0, &o, e) && o;
       }, u"Nobody", 0},
  };
  for (const SCase& row : cases) {
    CXError rowError(VmModuleInfo());
    EXPECT_EQ(row.call(vm->Threads(), row.name, &rowError), row.error == 0) << row.why;
    EXPECT_EQ(rowError.nCode, row.error) << row.why;
  }
  EXPECT_EQ(vm->Threads().nStatus(u"Nobody"), -1);
  EXPECT_EQ(vm->Threads().nPriority(u"Nobody", kPriorityHigh, &error), -1);
  // The main thread waits for the signal it was given.
  bool signalled = false;
  ASSERT_TRUE(vm->Threads().bWaitForSignal(0, &signalled));
  EXPECT_TRUE(signalled);
  ASSERT_TRUE(vm->Threads().bWaitForSignal(0, &signalled));
  EXPECT_FALSE(signalled) << "the signal resets itself";
}

TEST_F(LanguageThreadsTest, StoppingTheMainThreadEndsTheProgram) {
  for (const char16_t* name : {u".", u""}) {
    vm.reset();
    vm = std::make_unique<CVM>(nullptr);
    bool ended = false;
    ASSERT_TRUE(vm->Threads().bStop(name, 0, &ended, &error));
    EXPECT_TRUE(vm->bEnding);
  }
}

TEST_F(LanguageThreadsTest, PrioritiesAreKeptAndMapToSystemPriorities) {
  struct SCase {
    int32_t priority;
    int32_t system;
  } cases[] = {{kPriorityLow, 5}, {kPriorityNormal, 3}, {kPriorityHigh, 1}, {7, 3}, {-2, 3}};
  for (const SCase& row : cases) EXPECT_EQ(nSystemPriority(row.priority), row.system) << row.priority;
  // The system thread takes each priority as a nice value beside the main
  // thread's: the spinner is the only thread that leaves it.
  const int base = nMainThreadNice();
  if (base < -10 || base > 9 || geteuid() != 0) GTEST_SKIP() << "the table lowers nice values from 10 steps away";
  ASSERT_TRUE(bStart(u"Spinner", u"Spin"));
  struct SApplied {
    int32_t priority;
    int32_t previous;
    int nice;  // beside the main thread's
  } applied[] = {
      {kPriorityOnlyRead, kPriorityNormal, 0}, {kPriorityHigh, kPriorityNormal, -10}, {kPriorityLow, kPriorityHigh, 10},
      {7, kPriorityLow, 0},  // any other value is normal
      {kPriorityNormal, kPriorityNormal, 0}, {kPriorityOnlyRead, kPriorityNormal, 0},
  };
  for (const SApplied& row : applied) {
    EXPECT_EQ(vm->Threads().nPriority(u"Spinner", row.priority, &error), row.previous) << row.priority;
    EXPECT_EQ(error.nCode, 0) << row.priority;
    const std::vector<int> nice = ProcessNiceValues();
    const auto moved = std::count_if(nice.begin(), nice.end(), [&](int value) { return value != base; });
    EXPECT_EQ(moved, row.nice == 0 ? 0 : 1) << row.priority;
    EXPECT_EQ(std::count(nice.begin(), nice.end(), base + row.nice), row.nice == 0 ? long(nice.size()) : 1L)
        << row.priority;
  }
  bool ended = false;
  ASSERT_TRUE(vm->Threads().bStop(u"Spinner", kThreadWaitForever, &ended, &error));
}

TEST_F(LanguageThreadsTest, APriorityTheSystemRefusesIsNotKept) {
  if (!bNiceLimitRefusesLowering()) GTEST_SKIP() << "a nice limit lets unprivileged threads lower nice values";
  ASSERT_TRUE(bStart(u"Spinner", u"Spin"));
  ASSERT_EQ(vm->Threads().nPriority(u"Spinner", kPriorityLow, &error), kPriorityNormal);
  int32_t previous = -1;
  CXError refused(VmModuleInfo());
  // Without the right to lower nice values the thread cannot come back.
  std::thread unprivileged([&] {
    if (bDropNiceRight()) previous = vm->Threads().nPriority(u"Spinner", kPriorityHigh, &refused);
  });
  unprivileged.join();
  EXPECT_EQ(previous, kPriorityLow);
  EXPECT_EQ(refused.nCode, int32_t(kErrThreadSystemCall));
  EXPECT_EQ(refused.nSystemError, int32_t(platform::kErrorAccessDenied));
  EXPECT_EQ(vm->Threads().nPriority(u"Spinner", kPriorityOnlyRead, &error), kPriorityLow) << "the stored one stays";
  bool ended = false;
  ASSERT_TRUE(vm->Threads().bStop(u"Spinner", kThreadWaitForever, &ended, &error));
}

TEST_F(LanguageThreadsTest, TheThreadModeAnswersItsPreviousFlags) {
  struct SCase {
    int32_t option;
    int32_t previous;
  } cases[] = {{-1, 5}, {2, 5}, {-1, 6}, {2, 6}, {1, 6}, {-1, 5}, {1, 5}, {-1, 5}};
  for (const SCase& row : cases) EXPECT_EQ(vm->Threads().nThreadMode(row.option), row.previous) << row.option;
}

TEST_F(LanguageThreadsTest, AutomaticNamesSkipTheNamesInUse) {
  ASSERT_TRUE(bStart(u"Automatique - 001", u"Spin"));
  vm->Threads().nThreadMode(2);
  ASSERT_TRUE(vm->Threads().bStartAutomatic(&h.context, u"Spin", 0, 0, &error));
  EXPECT_EQ(vm->Threads().nStatus(u"Automatique - 002"), 0);
  bool ended = false;
  for (const char16_t* name : {u"Automatique - 001", u"Automatique - 002"})
    ASSERT_TRUE(vm->Threads().bStop(name, kThreadWaitForever, &ended, &error));
}

// A call of a thread procedure starts a thread on it under an automatic
// name; in that thread the procedure's own call runs it, so no second
// thread is asked for. Stopping the procedure stops its thread.
TEST_F(LanguageThreadsTest, ACallOfAThreadProcedureRunsItInANewThread) {
  CVM::Publish(vm.get());
  struct SCase {
    const char16_t* procedure;
    uint32_t number;
    int32_t argument;  // -1: none
  } const cases[] = {{u"Spin", 1, -1}, {u"Count", 2, 20000}};
  for (const SCase& row : cases) {
    SCOPED_TRACE(std::string(row.procedure, row.procedure + 5));
    CCodeEntry* entry = project.store.pFindEntry(row.number, 0, kCollectionCode);
    ASSERT_NE(entry, nullptr);
    entry->anSettings[kSettingProcedureKind] = kProcedureInThread;
    entry->anSettings[kSettingThreadFlags] = kStartWaitsForThread;
    const uint32_t n = row.argument < 0 ? 0 : 1;
    ASSERT_TRUE(h.context.bPushEmpty(nullptr));
    if (n) ASSERT_TRUE(h.context.bPushInt32(row.argument, nullptr));
    ASSERT_TRUE(h.context.bPushInt32(int32_t(n), nullptr));
    EXPECT_EQ(h.context.CallProcedure(nullptr, entry, n, false, 0), kCallDone) << h.context.m_clError.nCode;
    EXPECT_EQ(h.context.nStackDepth(), 0u);
    if (n == 0) {
      std::this_thread::sleep_for(20ms);
      EXPECT_EQ(vm->Threads().nCount(), 1) << "the thread runs its procedure, no other";
      // Stopping the procedure stops the thread that runs it.
      EXPECT_TRUE(h.context.bStopProcedure(u"Spin", &error));
    } else {
      bool ended = false;
      ASSERT_TRUE(vm->Threads().bWait(u"Automatique - 002", kThreadWaitForever, &ended, &error));
      EXPECT_TRUE(ended);
    }
    EXPECT_TRUE(bSoon([&] { return vm->Threads().nCount() == 0; }));
    entry->anSettings[kSettingProcedureKind] = 0;
  }
  ASSERT_TRUE(bSoon([&] { return gbSingleThread.load(); }));
  CVM::Publish(nullptr);
}

// A thread that ends while a child it started still runs releases its
// waiters at its end, not at its child's.
TEST_F(LanguageThreadsTest, AWaitForAParentEndsWhenTheParentEndsBeforeItsChild) {
  CVM::Publish(vm.get());
  CCodeEntry* spin = project.store.pFindEntry(1, 0, kCollectionCode);
  ASSERT_NE(spin, nullptr);
  spin->anSettings[kSettingProcedureKind] = kProcedureInThread;
  spin->anSettings[kSettingThreadFlags] = kStartWaitsForThread;
  ASSERT_TRUE(h.context.bPushInt32(200000, nullptr));
  ASSERT_TRUE(bStart(u"Parent", u"Parent", kStartWaitsForThread, 1)) << error.nCode;
  h.context.Pop();
  // The wait begins while the parent still counts; a minute is ample for
  // the count, even under a thread checker.
  bool ended = false;
  ASSERT_TRUE(vm->Threads().bWait(u"Parent", 6000, &ended, &error));
  EXPECT_TRUE(ended) << "the parent's end releases the wait";
  EXPECT_EQ(vm->Threads().nCount(), 1) << "the child still spins";
  EXPECT_TRUE(h.context.bStopProcedure(u"Spin", &error));
  EXPECT_TRUE(bSoon([&] { return vm->Threads().nCount() == 0; }));
  spin->anSettings[kSettingProcedureKind] = 0;
  ASSERT_TRUE(bSoon([&] { return gbSingleThread.load(); }));
  CVM::Publish(nullptr);
}

// A thread procedure that is also queued: the queued call starts its thread,
// and the thread runs the procedure rather than queueing it once more.
TEST_F(LanguageThreadsTest, AQueuedThreadProcedureRunsInItsThread) {
  CVM::Publish(vm.get());
  CCodeEntry* entry = project.store.pFindEntry(1, 0, kCollectionCode);
  ASSERT_NE(entry, nullptr);
  entry->anSettings[kSettingProcedureKind] = kProcedureInThread | kProcedureDeferred;
  entry->anSettings[kSettingThreadFlags] = kStartWaitsForThread;
  ASSERT_TRUE(h.context.bPushEmpty(nullptr));
  ASSERT_TRUE(h.context.bPushInt32(0, nullptr));
  EXPECT_EQ(h.context.CallProcedure(nullptr, entry, 0, false, 0), kCallDone) << h.context.m_clError.nCode;
  EXPECT_EQ(vm->Threads().nCount(), 0) << "queued, not started yet";
  EXPECT_TRUE(h.context.bRunDeferredCalls(0)) << h.context.m_clError.nCode;
  std::this_thread::sleep_for(20ms);
  EXPECT_EQ(vm->Threads().nCount(), 1) << "the thread runs Spin";
  EXPECT_TRUE(h.context.bStopProcedure(u"Spin", &error));
  EXPECT_TRUE(bSoon([&] { return vm->Threads().nCount() == 0; }));
  entry->anSettings[kSettingProcedureKind] = 0;
  ASSERT_TRUE(bSoon([&] { return gbSingleThread.load(); }));
  CVM::Publish(nullptr);
}

TEST_F(LanguageThreadsTest, TheAuditRecordsTheStartAndTheEndOfAThread) {
  const std::filesystem::path root =
      std::filesystem::temp_directory_path() / ("kp-thread-audit-" + std::to_string(::getpid()));
  std::filesystem::create_directories(root);
  platform::SetDeviceRoot(root.string());
  CRecorder& recorder = vm->Run().recorder;
  recorder.SetCipher([](uint8_t*, size_t) {});
  ASSERT_EQ(recorder.nStartAudit(u"\\run.kaudit", 0, &error), kOutputStarted);
  CVM::Publish(vm.get());
  ASSERT_TRUE(bStart(u"Short", u"Quick"));
  bool ended = false;
  ASSERT_TRUE(vm->Threads().bWait(u"Short", kThreadWaitForever, &ended, &error));
  ASSERT_TRUE(bSoon([&] { return gbSingleThread.load(); }));
  CVM::Publish(nullptr);
  recorder.Close();
  std::ifstream in(root / "run.kaudit", std::ios::binary);
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // Records: a 16-bit size, then the record.
  std::vector<std::vector<uint8_t>> heads;
  for (size_t at = 0; at + 2 <= bytes.size();) {
    const size_t size = bytes[at] | bytes[at + 1] << 8;
    if (size < 4 || at + 2 + size > bytes.size()) break;
    // The clear head: kind, mark, then the numbers.
    heads.emplace_back(bytes.begin() + long(at) + 2, bytes.begin() + long(at + 2 + std::min<size_t>(size, 6)));
    at += 2 + size;
  }
  ASSERT_EQ(heads.size(), 3u) << "the start, the end and the recorder's own end";
  ASSERT_EQ(heads[0].size(), 6u);
  EXPECT_EQ(heads[2][0], kRecordEnd);
  EXPECT_EQ(heads[0][0], 4);
  EXPECT_EQ(heads[0][1], 2);
  EXPECT_EQ(heads[0][2] | heads[0][3] << 8, 1) << "the main thread started it";
  EXPECT_GE(heads[0][4] | heads[0][5] << 8, 2) << "language threads come after the main thread's number 1";
  EXPECT_EQ(heads[1], (std::vector<uint8_t>{5, 2, heads[0][4], heads[0][5]}));
  platform::SetDeviceRoot("");
  std::filesystem::remove_all(root);
}

// An output started while a thread runs gets that thread's record, from
// the thread-list walk of the log's start; the other output gets none.
TEST_F(LanguageThreadsTest, AnOutputStartedWhileAThreadRunsRecordsIt) {
  const std::filesystem::path root =
      std::filesystem::temp_directory_path() / ("kp-thread-records-" + std::to_string(::getpid()));
  std::filesystem::create_directories(root);
  platform::SetDeviceRoot(root.string());
  ASSERT_TRUE(bStart(u"Spinner", u"Spin", kStartWaitsForThread));
  CRecorder& recorder = vm->Run().recorder;
  recorder.SetCipher([](uint8_t*, size_t) {});
  ASSERT_EQ(recorder.nStartAudit(u"\\run.kaudit", 0, &error), kOutputStarted);
  ASSERT_EQ(recorder.nStartLog(u"\\run.klog", 0, &error), kOutputStarted);
  for (const SRecordedThread& thread : vm->Threads().RecordedThreads())
    recorder.WriteRecordTo(kOutputAudit, ThreadRecord(recorder, thread), kThreadRecordClearBytes);
  bool ended = false;
  ASSERT_TRUE(vm->Threads().bStop(u"Spinner", kThreadWaitForever, &ended, &error));
  ASSERT_TRUE(bSoon([&] { return gbSingleThread.load(); }));
  recorder.Close();
  const auto audit = RecordsOfFile(root / "run.kaudit");
  ASSERT_EQ(audit.size(), 2u) << "the thread's record and the recorder's end";
  const std::vector<uint8_t>& thread = audit[0];
  ASSERT_EQ(thread.size(), kThreadRecordClearBytes + 2 + (2 + 7) + 2 * 2 + 8) << "number, name, two texts, time";
  EXPECT_EQ(std::vector<uint8_t>(thread.begin(), thread.begin() + 4), (std::vector<uint8_t>{4, 2, 1, 0}))
      << "started by the main thread";
  EXPECT_GE(thread[4] | thread[5] << 8, 2) << "its own number";
  EXPECT_EQ(std::string(thread.begin() + 8, thread.begin() + 15), "Spinner");
  const auto log = RecordsOfFile(root / "run.klog");
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.size(), 1u) << "the log was not asked: its end alone";
  platform::SetDeviceRoot("");
  std::filesystem::remove_all(root);
}

// Hears of the threads that end.
class CEndsHeard final : public CDebuggerLink {
 public:
  bool bStop(SThreadRecord*, int32_t, int32_t, int32_t) noexcept override { return true; }
  bool bFindBreakpoint(const CRunningCode&, int32_t*) noexcept override { return false; }
  void NotifyError(bool, CXError*, CExecContext*) noexcept override {}
  void ThreadEnded(const SThreadRecord* thread) noexcept override { names.push_back(thread->m_name); }
  std::vector<std::u16string> names;
};

TEST_F(LanguageThreadsTest, TheDebuggerLinkHearsOfAThreadsEnd) {
  CEndsHeard debugger;
  SetRunDebuggerLink(&debugger);
  ASSERT_TRUE(bStart(u"Short", u"Quick"));
  bool ended = false;
  ASSERT_TRUE(vm->Threads().bWait(u"Short", kThreadWaitForever, &ended, &error));
  ASSERT_TRUE(bSoon([&] { return gbSingleThread.load(); }));
  SetRunDebuggerLink(nullptr);
  EXPECT_EQ(debugger.names, std::vector<std::u16string>{u"Short"});
}

// Hears which context a thread's context was made from, by a mark its
// parent gave it; the hand-over is a lock, so that the thread's work before
// its end is ordered before the test's next change of the procedure.
class CParentsHeard final : public CDebuggerLink {
 public:
  bool bStop(SThreadRecord*, int32_t, int32_t, int32_t) noexcept override { return true; }
  bool bFindBreakpoint(const CRunningCode&, int32_t*) noexcept override { return false; }
  void NotifyError(bool, CXError*, CExecContext*) noexcept override {}
  void ThreadEnded(const SThreadRecord* thread) noexcept override {
    const std::lock_guard<std::mutex> hold(lock);
    markOfParent = static_cast<const CLanguageThread*>(thread)->pContext->m_bReportWarnings ? 1 : 0;
    heard.notify_all();
  }
  // The mark of the next thread to end (-1 when none ended in time).
  int nNextMark() {
    std::unique_lock<std::mutex> hold(lock);
    heard.wait_for(hold, 30s, [&] { return markOfParent >= 0; });
    return std::exchange(markOfParent, -1);
  }
  std::mutex lock;
  std::condition_variable heard;
  int markOfParent = -1;
};

// A thread on a procedure of the project (found under any owner) or on a
// class's procedure asked so runs from the main context; other procedures
// from the caller's.
TEST_F(LanguageThreadsTest, AThreadsContextIsMadeFromTheMainContextForTheProjectsProcedures) {
  CExecContext main;
  project.Attach(main);
  main.m_bReportWarnings = true;  // the mark: the caller's is false
  h.context.m_bReportWarnings = false;
  SetMainExecContext(&main);
  CParentsHeard debugger;
  SetRunDebuggerLink(&debugger);
  CCodeEntry* entry = project.pEntry(3, kCollectionCode);
  ASSERT_NE(entry, nullptr);
  const struct {
    const char* why;
    const char16_t* owner;
    uint32_t entryFlags;
    uint32_t sourceKind;
    uint32_t startFlags;
    int fromMain;
  } rows[] = {
      {"a procedure of the project", u"", 0, 0, 0, 1},
      {"an element's procedure", u"FEN_Main", 0, 0, 0, 0},
      {"an element's procedure found under any owner", u"FEN_Main", kEntryNoOwnerMatch, 0, 0, 1},
      {"a collection's procedure", u"COL_Tools", 0, 7, 0, 1},
      {"a class's procedure", u"CLS_Order", 0, 4, 0, 0},
      {"a class's procedure asked to run from the main context", u"CLS_Order", 0, 4, kStartFromMainContext, 1},
  };
  const std::u16string ownerBefore = entry->secondName;
  const uint32_t flagsBefore = entry->nFlags;
  const uint32_t kindBefore = entry->source->nKind;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.why);
    entry->secondName = row.owner;
    entry->nFlags = flagsBefore | row.entryFlags;
    entry->source->nKind = row.sourceKind;
    ASSERT_TRUE(vm->Threads().bStartProcedure(&h.context, entry, row.startFlags, 0, &error)) << error.nCode;
    EXPECT_EQ(debugger.nNextMark(), row.fromMain);
    ASSERT_TRUE(bSoon([&] { return gbSingleThread.load(); }));
  }
  entry->secondName = ownerBefore;
  entry->nFlags = flagsBefore;
  entry->source->nKind = kindBefore;
  SetRunDebuggerLink(nullptr);
  SetMainExecContext(nullptr);
}

TEST_F(LanguageThreadsTest, TheComponentVariablesTakeTheProgramLockWhileTheMachineLives) {
  CProgramLock& lock = vm->Threads().ProgramLock();
  ASSERT_TRUE(bLockComponentVariables(&h.context));
  ASSERT_TRUE(bLockComponentVariables(&h.context)) << "its owner takes it again";
  EXPECT_EQ(lock.nOwner(), platform::CurrentThreadId());
  std::atomic<bool> taken{false};
  std::thread other([&] {
    taken = bLockComponentVariables(nullptr);
    UnlockComponentVariables(nullptr);
  });
  ASSERT_TRUE(bSoon([&] { return lock.nQueued() == 1; }));
  UnlockComponentVariables(&h.context);
  EXPECT_FALSE(taken.load()) << "one release of two takes keeps it";
  UnlockComponentVariables(&h.context);
  other.join();
  EXPECT_TRUE(taken.load());
  EXPECT_EQ(lock.nOwner(), 0u);
  vm.reset();
  // Without the machine the process-wide lock serves again.
  ASSERT_TRUE(bLockComponentVariables(&h.context));
  UnlockComponentVariables(&h.context);
}

TEST(WaitLoopTest, TimeOutsAreHundredthsAndZeroTestsOnce) {
  const platform::ObjectHandle event = platform::CreateEvent(true, false);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(bWaitLoop(event, 0));
  EXPECT_FALSE(bWaitLoop(event, 3));
  EXPECT_GE(std::chrono::steady_clock::now() - start, 30ms);
  platform::SetEvent(event);
  EXPECT_TRUE(bWaitLoop(event, kThreadWaitForever));
  EXPECT_TRUE(bWaitLoop(event, 0));
  platform::CloseObject(event);
  EXPECT_TRUE(bWaitLoop(event, 0)) << "a failed wait counts as signalled";
}

// One waiter per thread: its own run signal.
struct SLockUser {
  explicit SLockUser(uint32_t id) {
    waiter.nThreadId = id;
    waiter.hRunSignal = platform::CreateEvent(false, false);
  }
  ~SLockUser() { platform::CloseObject(waiter.hRunSignal); }
  SProgramLockWaiter waiter;
};

TEST(ProgramLockTest, WaitersTakeTheLockInTheirOrderOfArrival) {
  CProgramLock lock;
  SLockUser first(1), second(2), third(3);
  ASSERT_TRUE(lock.bTake(first.waiter));
  ASSERT_TRUE(lock.bTake(first.waiter)) << "its owner takes it again";
  EXPECT_EQ(lock.nNesting(), 1);
  std::vector<uint32_t> order;
  std::mutex orderLock;
  auto take = [&](SLockUser& user) {
    ASSERT_TRUE(lock.bTake(user.waiter));
    {
      std::lock_guard<std::mutex> held(orderLock);
      order.push_back(user.waiter.nThreadId);
    }
    lock.Release(user.waiter);
  };
  std::thread a(take, std::ref(second));
  ASSERT_TRUE(bSoon([&] { return lock.nQueued() == 1; }));
  std::thread b(take, std::ref(third));
  ASSERT_TRUE(bSoon([&] { return lock.nQueued() == 2; }));
  lock.Release(first.waiter);
  EXPECT_EQ(lock.nOwner(), 1u) << "one release of two takes keeps it";
  lock.Release(first.waiter);
  a.join();
  b.join();
  EXPECT_EQ(order, (std::vector<uint32_t>{2, 3}));
  EXPECT_EQ(lock.nOwner(), 0u);
  EXPECT_EQ(lock.nQueued(), 0u);
}

TEST(ProgramLockTest, AStopAskedOfAQueuedThreadFailsItsTake) {
  CProgramLock lock;
  SLockUser owner(1), stopped(2);
  std::atomic<bool> stop{false};
  stopped.waiter.pStopRequested = &stop;
  ASSERT_TRUE(lock.bTake(owner.waiter));
  std::atomic<int> result{-1};
  std::thread t([&] { result = lock.bTake(stopped.waiter) ? 1 : 0; });
  ASSERT_TRUE(bSoon([&] { return lock.nQueued() == 1; }));
  stop = true;
  lock.Remove(stopped.waiter);
  platform::SetEvent(stopped.waiter.hRunSignal);
  t.join();
  EXPECT_EQ(result.load(), 0);
  EXPECT_EQ(lock.nOwner(), 1u);
  lock.Release(owner.waiter);
  EXPECT_EQ(lock.nOwner(), 0u);
}

}  // namespace
