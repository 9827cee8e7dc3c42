// The language's critical sections: found by folded name, entered again by
// their holder, left only by a holder, and exclusive between threads.
#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "common/errors/CXError.h"
#include "common/errors/ModuleMessages.h"
#include "vm/startup/library/VirtualMachine.h"

namespace {

using namespace std::chrono_literals;

// Entering under one spelling and leaving under the other works only if both fold to the same
// section, here across case and the accent at once.
TEST(CriticalSectionTest, NamesCompareIgnoringCaseAndAccents) {
  CVM vm(nullptr);
  CXError error(VmModuleInfo());
  ASSERT_TRUE(vm.bEnterCriticalSection(u"Séction", &error));
  EXPECT_TRUE(vm.bLeaveCriticalSection(u"SECTION", &error));
  EXPECT_FALSE(error.bIsError());
}

// Two refusals are told apart: a name this machine has not seen is unknown, while a section that
// exists but is no longer held is not entered.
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
    // A new machine for each row, so that the section "S" of an earlier row cannot turn an unknown
    // name into a known one.
    CVM vm(nullptr);
    CXError error(VmModuleInfo());
    for (int i = 0; i < row.entries; ++i) ASSERT_TRUE(vm.bEnterCriticalSection(u"S", &error)) << row.why;
    bool left = true;
    // Only the last answer is kept. For one entry and two leaves it goes true, then false, and the
    // error code checked below is that of the second leave.
    for (int i = 0; i < row.leaves; ++i) left = vm.bLeaveCriticalSection(u"S", &error);
    EXPECT_EQ(left, row.lastError == 0) << row.why;
    EXPECT_EQ(error.nCode, row.lastError) << row.why;
  }
}

// A null name selects the automatic section. The refused leave in between must not release it,
// which the last leave shows by succeeding.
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
  std::atomic<int> strangerLeft{-1};  // -1 until the other thread has tried
  std::thread other([&] {
    // Each thread has its own error object, so the refusal expected here does not mix with the
    // errors of the holder.
    CXError own(VmModuleInfo());
    // Storing the answer also tells the main thread that the attempt is over; the main thread
    // leaves the section only after that.
    strangerLeft = vm.bLeaveCriticalSection(u"Shared", &own) ? 1 : 0;  // not the holder
    vm.bEnterCriticalSection(u"Shared", &own);
    entered = true;
    vm.bLeaveCriticalSection(u"Shared", &own);
  });
  while (strangerLeft == -1) std::this_thread::sleep_for(1ms);
  // Gives the other thread time to reach its blocking enter. If it is slower than that, the check
  // on entered still passes, so a busy system cannot make the test fail here.
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(strangerLeft, 0) << "only a holder leaves";
  EXPECT_FALSE(entered) << "held by this thread";
  // Has to come before the join: the other thread cannot finish while this one holds the section.
  EXPECT_TRUE(vm.bLeaveCriticalSection(u"Shared", &error));
  other.join();
  EXPECT_TRUE(entered);
}

// The four threads cover the combinations: 0 and 1 enter once, 2 and 3 twice, and the odd ones use
// the capitals. With exclusion intact the counter ends at 4 * 2000 = 8000.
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
        // Read, yield and write are kept apart on purpose: if two threads were inside together,
        // both could read 5 and both write 6, and a pass would be lost.
        const int seen = counter;
        std::this_thread::yield();
        counter = seen + 1;
        // The inner leave must not give the section up, or the outer one that follows would be
        // refused and leave an error in own.
        if (t >= 2) vm.bLeaveCriticalSection(name, &own);
        vm.bLeaveCriticalSection(name, &own);
      }
      // The answers inside the loop are not looked at one by one; a failed call shows here through
      // the thread's error object.
      EXPECT_FALSE(own.bIsError());
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(counter, kThreads * kPasses);
}

TEST(CriticalSectionTest, OnlyTheSameNameFindsTheSectionEnteredLast) {
  // Names around the lengths the comparison reads at once (8 characters),
  // left under the name entered, one character short and one more.
  for (size_t length : {1u, 7u, 8u, 9u, 15u, 16u, 17u, 40u}) {
    CVM vm(nullptr);
    CXError error(VmModuleInfo());
    std::u16string name(length, u'a');
    // The differing last character makes a comparison that stops early visible: length 9 is eight
    // 'a' and a 'z', so its first eight characters equal the whole shorter name.
    name.back() = u'z';
    ASSERT_TRUE(vm.bEnterCriticalSection(name.c_str(), &error)) << length;
    const std::u16string shorter = name.substr(0, length - 1);
    const std::u16string longer = name + u'z';
    EXPECT_FALSE(vm.bLeaveCriticalSection(longer.c_str(), &error)) << length;
    EXPECT_EQ(error.nCode, int32_t(kErrSectionUnknown)) << length;
    // For length 1 the shorter name would be empty, so that row skips it.
    if (length > 1) {
      error.Reset();
      EXPECT_FALSE(vm.bLeaveCriticalSection(shorter.c_str(), &error)) << length;
      EXPECT_EQ(error.nCode, int32_t(kErrSectionUnknown)) << length;
    }
    // Clears the refusals above, so that the final check sees only the error of the leave under
    // the right name.
    error.Reset();
    EXPECT_TRUE(vm.bLeaveCriticalSection(name.c_str(), &error)) << length;
    EXPECT_FALSE(error.bIsError()) << length;
  }
}

// The buffer keeps its address while its text changes, so a lookup that trusted the pointer would
// wrongly leave "Premier".
TEST(CriticalSectionTest, ANameRewrittenInPlaceIsLookedUpAgain) {
  CVM vm(nullptr);
  CXError error(VmModuleInfo());
  char16_t name[] = u"Premier";
  ASSERT_TRUE(vm.bEnterCriticalSection(name, &error));
  // Copies 14 bytes, six characters and the zero, into the 16 bytes that "Premier" takes.
  std::memcpy(name, u"Second", sizeof(u"Second"));
  EXPECT_FALSE(vm.bLeaveCriticalSection(name, &error)) << "never entered";
  EXPECT_EQ(error.nCode, int32_t(kErrSectionUnknown));
  error.Reset();
  // The section is still held under the name it was entered with, whatever the buffer says now.
  EXPECT_TRUE(vm.bLeaveCriticalSection(u"Premier", &error));
}

// The same name in a second machine is unknown there, and the refused leave does not disturb the
// first machine's hold.
TEST(CriticalSectionTest, EachMachineKeepsItsOwnSections) {
  CVM first(nullptr);
  CVM second(nullptr);
  CXError error(VmModuleInfo());
  ASSERT_TRUE(first.bEnterCriticalSection(u"Commune", &error));
  EXPECT_FALSE(second.bLeaveCriticalSection(u"Commune", &error));
  EXPECT_EQ(error.nCode, int32_t(kErrSectionUnknown));
  error.Reset();
  EXPECT_TRUE(first.bLeaveCriticalSection(u"Commune", &error));
}

TEST(CriticalSectionTest, ANameEndingAtTheEndOfItsMemoryIsReadNoFurther) {
  // The name's zero is the last character before a page that cannot be
  // read: comparing it must not touch that page.
  const size_t page = size_t(sysconf(_SC_PAGESIZE));
  void* pages = mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(pages, MAP_FAILED);
  // From here on a read in the second page faults and ends the test process, so an overrun cannot
  // go unnoticed.
  ASSERT_EQ(mprotect(static_cast<char*>(pages) + page, page, PROT_NONE), 0);
  for (const char16_t* text : {u"Bord", u"Limite12", u"Frontiere"}) {
    const size_t bytes = (std::char_traits<char16_t>::length(text) + 1) * sizeof(char16_t);
    // Places the text so that its zero fills the last two bytes of the readable page: "Bord" takes
    // (4 + 1) * 2 = 10 bytes and starts 10 before the boundary. The three names have 4, 8 and 9
    // characters, below, at and above a block of eight.
    auto* name = reinterpret_cast<char16_t*>(static_cast<char*>(pages) + page - bytes);
    std::memcpy(name, text, bytes);
    CVM vm(nullptr);
    CXError error(VmModuleInfo());
    ASSERT_TRUE(vm.bEnterCriticalSection(name, &error));
    EXPECT_TRUE(vm.bLeaveCriticalSection(name, &error));
    // The name is looked up once more after the section was given up, so the refusal path is held
    // to the same limit.
    EXPECT_FALSE(vm.bLeaveCriticalSection(name, &error)) << "left already";
    EXPECT_EQ(error.nCode, int32_t(kErrSectionNotEntered));
  }
  munmap(pages, 2 * page);
}

}  // namespace
