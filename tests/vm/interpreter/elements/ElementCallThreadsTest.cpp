// Element calls of several threads into one library: each thread keeps its
// own current call in the library while the calls overlap (a wait inside a
// call lets other threads in), a call's error is taken while the call
// still holds the lock, and a thread that lost the lock during its call
// (stopped while it waited) reads nothing shared after it.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <semaphore>
#include <string>
#include <thread>
#include <vector>

#include "tests/vm/interpreter/support/ElementCallFixture.h"
#include "tests/vm/interpreter/support/RaisedErrors.h"
#include "vm/interpreter/errors/InterpreterHooks.h"
#include "vm/interpreter/project/ProgramLockHook.h"
#include "platform/Threads.h"

namespace {

using namespace elementcalls;

constexpr int32_t kOwnError = 1085;

std::string CallCode(uint32_t nElement) {
  return "OP_PUSH_EMPTY\nOP_PUSH_INT32 0\nOP_CALL_FUNCTION 9 " + std::to_string(nElement) +
         " 0 1 0\nOP_RETURN_VALUE";
}

void ReportOwnError(CComponentBase* pInterface) {
  pInterface->pGetError()->nLevel = kLevelFatal;
  pInterface->pGetError()->nCode = kOwnError;
}

class ElementCallThreads : public CRaisedErrorsTest {
 protected:
  void TearDown() override {
    SetMultiThreadMode(false);
    CRaisedErrorsTest::TearDown();
  }
  // Runs element n on a context of its own on the calling thread.
  bool bCallOnOwnContext(uint32_t nElement) {
    CInterpreterHarness run;
    run.context.m_pElementTable = &e.table;
    run.Load(CallCode(nElement), 600);
    const bool bDone = run.bRun();
    run.context.m_pElementTable = nullptr;
    return bDone;
  }
  CComponentBase& Library() { return e.component.library; }

  SElementCallHarness e;
};

// Thread A is inside a call when thread B enters the library, and leaves
// it while B is still inside: neither sees or restores the other's record.
TEST_F(ElementCallThreads, OverlappingCallsOfTwoThreadsEachKeepTheirOwnRecord) {
  std::binary_semaphore aInside{0}, bInside{0};
  const void* pSeenByABefore = nullptr;
  const void* pSeenByAAfter = nullptr;
  const void* pRecordOfA = nullptr;
  const uint32_t nWaiting = e.component.Add({{{0}, 0}}, [&](CElementCallRecord* pCall, CComponentBase* pLibrary,
                                                              void**) {
    pRecordOfA = pCall;
    pSeenByABefore = pLibrary->context();
    aInside.release();
    bInside.acquire();
    pSeenByAAfter = pLibrary->context();
    ResultSlot(pCall).SetInt32(1);
  });
  std::thread a;
  const void* pSeenByBBefore = nullptr;
  const void* pSeenByBAfter = nullptr;
  const void* pRecordOfB = nullptr;
  const uint32_t nOverlapping = e.component.Add({{{0}, 0}}, [&](CElementCallRecord* pCall, CComponentBase* pLibrary,
                                                                  void**) {
    pRecordOfB = pCall;
    pSeenByBBefore = pLibrary->context();
    bInside.release();
    a.join();  // A's call ends while B's goes on
    pSeenByBAfter = pLibrary->context();
    ResultSlot(pCall).SetInt32(2);
  });
  bool bADone = false;
  a = std::thread([&] { bADone = bCallOnOwnContext(nWaiting); });
  aInside.acquire();
  e.h.Load(CallCode(nOverlapping), 600);
  const bool bBDone = e.h.bRun();
  if (a.joinable()) {  // B's call never ran
    bInside.release();
    a.join();
  }
  ASSERT_TRUE(bBDone) << gRaised.nCode;
  EXPECT_TRUE(bADone);
  EXPECT_EQ(pSeenByABefore, pRecordOfA);
  EXPECT_EQ(pSeenByAAfter, pRecordOfA) << "B's entry did not replace A's record";
  EXPECT_EQ(pSeenByBBefore, pRecordOfB);
  EXPECT_EQ(pSeenByBAfter, pRecordOfB) << "A's leaving did not restore its previous record over B's";
  EXPECT_EQ(Library().context(), nullptr);
}

// The context operation answers the calling thread's previous context,
// whatever other threads set meanwhile.
TEST_F(ElementCallThreads, SettingTheContextAnswersTheCallingThreadsPrevious) {
  int first = 0, second = 0, other = 0;
  EXPECT_EQ(Library().pSetContext(&first), nullptr);
  std::thread([&] {
    EXPECT_EQ(Library().context(), nullptr) << "another thread has no current call yet";
    EXPECT_EQ(Library().pSetContext(&other), nullptr);
    EXPECT_EQ(Library().lastThread(), platform::CurrentThreadId());
  }).join();
  EXPECT_EQ(Library().pSetContext(&second), &first);
  EXPECT_EQ(Library().context(), &second);
  EXPECT_EQ(Library().pSetContext(&first), &second);
  EXPECT_EQ(Library().pSetContext(nullptr), &first);
  EXPECT_EQ(Library().context(), nullptr);
}

// A thread keeps its current calls in a table of fixed size, so entering a
// library never needs memory: one library more than it holds keeps no
// record, and those already entered keep theirs, also when one in the
// middle leaves.
TEST_F(ElementCallThreads, AThreadKeepsItsCurrentCallsOfAtMost32LibrariesAtOnce) {
  constexpr size_t kHeld = 32;
  std::vector<std::unique_ptr<CTestLibrary>> libraries;
  std::vector<int> contexts(kHeld + 1);
  for (size_t i = 0; i <= kHeld; ++i) libraries.push_back(std::make_unique<CTestLibrary>());
  for (size_t i = 0; i <= kHeld; ++i) EXPECT_EQ(libraries[i]->pSetContext(&contexts[i]), nullptr) << i;
  EXPECT_EQ(libraries[kHeld]->context(), nullptr) << "the library beyond the table keeps no record";
  EXPECT_EQ(libraries[kHeld]->pSetContext(nullptr), nullptr);
  EXPECT_EQ(libraries[kHeld / 2]->pSetContext(nullptr), &contexts[kHeld / 2]);
  for (size_t i = 0; i < kHeld; ++i) EXPECT_EQ(libraries[i]->context(), i == kHeld / 2 ? nullptr : &contexts[i]) << i;
  EXPECT_EQ(libraries[kHeld]->pSetContext(&contexts[kHeld]), nullptr) << "the freed place is taken";
  EXPECT_EQ(libraries[kHeld]->context(), &contexts[kHeld]);
  for (size_t i = 0; i <= kHeld; ++i) libraries[i]->pSetContext(nullptr);
  for (size_t i = 0; i <= kHeld; ++i) EXPECT_EQ(libraries[i]->context(), nullptr) << i;
}

// An element call into a library beyond those the thread can keep its
// current calls for is refused, not run as if outside a call; once the
// thread has left one library, the call runs.
TEST_F(ElementCallThreads, AnElementCallIntoALibraryBeyondTheTableIsRefusedAsOutOfMemory) {
  int nRuns = 0;
  const uint32_t nCounted = e.component.Add({{{0}, 0}}, [&nRuns](CElementCallRecord* pCall, CComponentBase*, void**) {
    ++nRuns;
    ResultSlot(pCall).SetInt32(1);
  });
  std::vector<std::unique_ptr<CTestLibrary>> entered;
  int context = 0;
  for (int i = 0; i < 32; ++i) {
    entered.push_back(std::make_unique<CTestLibrary>());
    entered.back()->pSetContext(&context);
  }
  e.h.Load(CallCode(nCounted), 600);
  EXPECT_FALSE(e.h.bRun());
  EXPECT_EQ(gRaised.nCode, 1063);
  EXPECT_EQ(nRuns, 0);
  entered.back()->pSetContext(nullptr);
  EXPECT_TRUE(bCallOnOwnContext(nCounted)) << gRaised.nCode;
  EXPECT_EQ(nRuns, 1);
  for (auto& library : entered) library->pSetContext(nullptr);
  EXPECT_EQ(Library().context(), nullptr);
}

// Thread A's call reports an error; thread B's call is made in the library
// the moment A gives the lock back. B must not take A's error as its own,
// and A must still have it.
TEST_F(ElementCallThreads, AnErrorIsTakenBeforeTheLockIsGivenBackSoNoOtherThreadTakesIt) {
  const uint32_t nFailing = e.component.Add({{{0}, 0}}, [](CElementCallRecord*, CComponentBase* pLibrary, void**) {
    ReportOwnError(pLibrary);
  });
  const uint32_t nQuiet = e.component.Add({{{0}, 0}}, [](CElementCallRecord* pCall, CComponentBase*, void**) {
    ResultSlot(pCall).SetInt32(7);
  });
  static std::function<void()> onUnlock;
  bool bBDone = false;
  int nUnlocks = 0;
  onUnlock = [&] {
    if (nUnlocks++ == 0) std::thread([&] { bBDone = bCallOnOwnContext(nQuiet); }).join();
  };
  CExecContext& context = e.h.context;
  context.m_pfnLockComponentVariables = [](CExecContext*) noexcept { return true; };
  context.m_pfnUnlockComponentVariables = [](CExecContext*) noexcept { onUnlock(); };
  SetMultiThreadMode(true);
  e.h.Load(CallCode(nFailing), 600);
  EXPECT_FALSE(e.h.bRun());
  SetMultiThreadMode(false);
  onUnlock = nullptr;
  EXPECT_EQ(nUnlocks, 1);
  EXPECT_TRUE(bBDone) << "B's call reported no error";
  EXPECT_EQ(gRaised.nCount, 1);
  EXPECT_EQ(gRaised.nCode, kOwnError) << "A's error stayed A's";
  EXPECT_EQ(Library().pGetError()->nLevel, kLevelNone);
}

// The machine's program lock as the test drives it: taken at once, and
// lost when the test says so (a stop asked during a wait inside the call
// hands it on to another thread).
struct SLosableLock {
  static inline int nTakes = 0, nReleases = 0;
  static inline bool bLost = false, bRefused = false;
  static bool bTake(CExecContext*) noexcept { return ++nTakes, !bRefused; }
  static void Release(CExecContext*) noexcept { ++nReleases; }
  static bool bHeld() noexcept { return !bLost; }
};
constexpr SProgramLockHook kLosableLock{SLosableLock::bTake, SLosableLock::Release, SLosableLock::bHeld};

TEST_F(ElementCallThreads, ACallThatLostTheLockLeavesTheLibrarysErrorUnreadAndStops) {
  const uint32_t nStopped = e.component.Add({{{0}, 0}}, [](CElementCallRecord*, CComponentBase* pLibrary, void**) {
    SLosableLock::bLost = true;
    ReportOwnError(pLibrary);  // written after the wait: the lock is another thread's now
  });
  SLosableLock::nTakes = SLosableLock::nReleases = 0;
  SLosableLock::bLost = SLosableLock::bRefused = false;
  const SProgramLockHook* pSaved = gpProgramLockHook.exchange(&kLosableLock);
  SetMultiThreadMode(true);
  e.h.Load(CallCode(nStopped), 600);
  e.h.bRun();
  SetMultiThreadMode(false);
  gpProgramLockHook.store(pSaved);
  EXPECT_EQ(gRaised.nCount, 0) << "the shared error is not read without the lock";
  EXPECT_EQ(Library().context(), nullptr) << "the thread's own record is restored";
  EXPECT_EQ(e.h.context.m_pCurrentElementCall, nullptr);
  EXPECT_EQ(SLosableLock::nTakes, 1);
  EXPECT_EQ(SLosableLock::nReleases, 1) << "the release the take asks for (it finds nothing held)";
  Library().pGetError()->Reset();
}

// A call begun alone that starts a thread steps out of the library under
// the lock; when a stop refuses it that lock, the call stops the same way.
TEST_F(ElementCallThreads, ACallBegunAloneThatCannotTakeTheLockAfterItStops) {
  const uint32_t nStarting = e.component.Add({{{0}, 0}}, [](CElementCallRecord*, CComponentBase* pLibrary, void**) {
    SetMultiThreadMode(true);  // the call started a thread
    SLosableLock::bRefused = true;
    ReportOwnError(pLibrary);
  });
  SLosableLock::nTakes = SLosableLock::nReleases = 0;
  SLosableLock::bLost = SLosableLock::bRefused = false;
  const SProgramLockHook* pSaved = gpProgramLockHook.exchange(&kLosableLock);
  e.h.Load(CallCode(nStarting), 600);
  e.h.bRun();
  SetMultiThreadMode(false);
  gpProgramLockHook.store(pSaved);
  EXPECT_EQ(gRaised.nCount, 0) << "the shared error is not read without the lock";
  EXPECT_EQ(Library().context(), nullptr) << "the thread's own record is restored";
  EXPECT_EQ(SLosableLock::nTakes, 1) << "only the take after the call";
  EXPECT_EQ(SLosableLock::nReleases, 0) << "nothing was taken";
  Library().pGetError()->Reset();
}

}  // namespace
