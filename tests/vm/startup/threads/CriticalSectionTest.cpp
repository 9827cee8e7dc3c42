// The language's critical sections: found by folded name, entered again by
// their holder, left only by a holder, and exclusive between threads.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "common/errors/CXError.h"
#include "common/errors/ModuleMessages.h"
#include "vm/startup/library/VirtualMachine.h"

namespace {

using namespace std::chrono_literals;

TEST(CriticalSectionTest, NamesCompareIgnoringCaseAndAccents) {
  CVM vm(nullptr);
  CXError error(VmModuleInfo());
  ASSERT_TRUE(vm.bEnterCriticalSection(u"Séction", &error));
  EXPECT_TRUE(vm.bLeaveCriticalSection(u"SECTION", &error));
  EXPECT_FALSE(error.bIsError());
}

TEST(CriticalSectionTest, LeavingWhatWasNotEnteredIsAnError) {
  struct SCase {
    const char* why;
    int entries;
    int leaves;
    int32_t lastError;  // of the last leave; 0: it succeeds
  } cases[] = {
      {"unknown section", 0, 1, kErrSectionUnknown},
      {"entered once, left once", 1, 1, 0},
      {"entered once, left twice", 1, 2, kErrSectionNotEntered},
      {"entered twice by its holder, left twice", 2, 2, 0},
      {"entered twice, left three times", 2, 3, kErrSectionNotEntered},
  };
  for (const SCase& row : cases) {
    CVM vm(nullptr);
    CXError error(VmModuleInfo());
    for (int i = 0; i < row.entries; ++i) ASSERT_TRUE(vm.bEnterCriticalSection(u"S", &error)) << row.why;
    bool left = true;
    for (int i = 0; i < row.leaves; ++i) left = vm.bLeaveCriticalSection(u"S", &error);
    EXPECT_EQ(left, row.lastError == 0) << row.why;
    EXPECT_EQ(error.nCode, row.lastError) << row.why;
  }
}

TEST(CriticalSectionTest, TheAutomaticSectionHasNoName) {
  CVM vm(nullptr);
  CXError error(VmModuleInfo());
  ASSERT_TRUE(vm.bEnterCriticalSection(nullptr, &error));
  EXPECT_FALSE(vm.bLeaveCriticalSection(u"", &error)) << "an empty name is not the automatic section";
  EXPECT_EQ(error.nCode, int32_t(kErrSectionUnknown));
  EXPECT_TRUE(vm.bLeaveCriticalSection(nullptr, &error));
}

TEST(CriticalSectionTest, ASecondThreadWaitsUntilTheHolderLeaves) {
  CVM vm(nullptr);
  CXError error(VmModuleInfo());
  ASSERT_TRUE(vm.bEnterCriticalSection(u"Shared", &error));
  std::atomic<bool> entered{false};
  std::atomic<bool> strangerLeft{true};
  std::thread other([&] {
    CXError own(VmModuleInfo());
    strangerLeft = vm.bLeaveCriticalSection(u"Shared", &own);  // not the holder
    vm.bEnterCriticalSection(u"Shared", &own);
    entered = true;
    vm.bLeaveCriticalSection(u"Shared", &own);
  });
  std::this_thread::sleep_for(50ms);
  EXPECT_FALSE(strangerLeft) << "only a holder leaves";
  EXPECT_FALSE(entered) << "held by this thread";
  EXPECT_TRUE(vm.bLeaveCriticalSection(u"Shared", &error));
  other.join();
  EXPECT_TRUE(entered);
}

TEST(CriticalSectionTest, ThreadsThatContendCountEveryPassOnce) {
  CVM vm(nullptr);
  constexpr int kThreads = 4;
  constexpr int kPasses = 2000;
  int counter = 0;  // guarded by the section alone
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      CXError own(VmModuleInfo());
      // Half the threads name it in another spelling, half enter it twice.
      const char16_t* name = t % 2 ? u"COMPTEUR" : u"Compteur";
      for (int i = 0; i < kPasses; ++i) {
        vm.bEnterCriticalSection(name, &own);
        if (t >= 2) vm.bEnterCriticalSection(name, &own);
        const int seen = counter;
        std::this_thread::yield();
        counter = seen + 1;
        if (t >= 2) vm.bLeaveCriticalSection(name, &own);
        vm.bLeaveCriticalSection(name, &own);
      }
      EXPECT_FALSE(own.bIsError());
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(counter, kThreads * kPasses);
}

}  // namespace
