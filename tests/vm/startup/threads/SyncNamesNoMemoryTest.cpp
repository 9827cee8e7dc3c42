// The names of threads and synchronisation objects are folded before every
// look-up: without memory for the folded name the call answers the
// no-memory error and leaves nothing half-made, instead of ending the
// process.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "common/errors/CXError.h"
#include "common/errors/ModuleMessages.h"
#include "tests/support/ThrowingAllocator.h"
#include "vm/startup/library/VirtualMachine.h"
#include "vm/startup/threads/LangSignals.h"
#include "vm/types/values/OperatorErrors.h"

namespace {

using throwingallocator::gnFailingSize;

// Long enough that both the folding buffer and the folded copy are
// allocated: 404 and 402 bytes.
constexpr size_t kNameLength = 200;
const std::u16string kName(kNameLength, u'n');
constexpr size_t kFailingSizes[] = {(kNameLength + 2) * sizeof(char16_t), (kNameLength + 1) * sizeof(char16_t)};

TEST(SyncNamesNoMemoryTest, ANameWithoutMemoryToFoldIsTheNoMemoryError) {
  if (!throwingallocator::bFailingAllocationsHonoured()) GTEST_SKIP() << "the allocator is not replaced";
  using Call = std::function<bool(CVM&, CXError*)>;
  const char16_t* name = kName.c_str();
  const struct SCase {
    const char* why;
    Call call;
    bool succeedsAfter = true;  // once memory is back
  } cases[] = {
      {"create a semaphore", [&](CVM& vm, CXError* e) { return vm.Signals().bCreateSemaphore(name, 2, 0, 1, e); }},
      {"take a semaphore", [&](CVM& vm, CXError* e) { return vm.Signals().bTakeSemaphore(name, 0, nullptr, e); }},
      {"give a semaphore back",
       [&](CVM& vm, CXError* e) { return vm.Signals().bGiveBackSemaphore(name, 1, nullptr, e); },
       false},  // the semaphore it makes has no count taken
      {"create a signal", [&](CVM& vm, CXError* e) { return vm.Signals().bCreateEvent(name, 0, 0, 1, e); }},
      {"wait for a signal", [&](CVM& vm, CXError* e) { return vm.Signals().bWaitEvent(name, 0, nullptr, e); }},
      {"set a signal", [&](CVM& vm, CXError* e) { return vm.Signals().bChangeEvent(name, kEventSet, e); }},
      {"stop a thread", [&](CVM& vm, CXError* e) { return vm.Threads().bStop(name, 0, nullptr, e); }},
      {"wait for a thread", [&](CVM& vm, CXError* e) { return vm.Threads().bWait(name, 0, nullptr, e); }},
      {"signal a thread", [&](CVM& vm, CXError* e) { return vm.Threads().bSignal(name, e); }},
      {"suspend a thread", [&](CVM& vm, CXError* e) { return vm.Threads().bSuspend(name, e); }},
      {"resume a thread", [&](CVM& vm, CXError* e) { return vm.Threads().bResume(name, e); }},
  };
  for (size_t failing : kFailingSizes) {
    for (const SCase& row : cases) {
      CVM vm(nullptr);
      CXError error(VmModuleInfo());
      gnFailingSize = failing;
      const bool done = row.call(vm, &error);
      gnFailingSize = 0;
      EXPECT_FALSE(done) << row.why << ", " << failing << " bytes";
      EXPECT_EQ(error.nCode, int32_t(kErrNoMemory)) << row.why << ", " << failing << " bytes";
      // Nothing was left half-made: the call runs once memory is back.
      CXError again(VmModuleInfo());
      EXPECT_EQ(row.call(vm, &again), row.succeedsAfter) << row.why << ", " << failing << " bytes";
      EXPECT_EQ(again.nCode, row.succeedsAfter ? 0 : int32_t(kErrSemaphoreTooManyReleases))
          << row.why << ", " << failing << " bytes";
    }
  }
}

// Calls without an error to fill answer as for an unknown name.
TEST(SyncNamesNoMemoryTest, CallsWithoutAnErrorAnswerAsForAnUnknownName) {
  if (!throwingallocator::bFailingAllocationsHonoured()) GTEST_SKIP() << "the allocator is not replaced";
  CVM vm(nullptr);
  CXError error(VmModuleInfo());
  ASSERT_TRUE(vm.Signals().bCreateEvent(kName.c_str(), 0, 0, 1, &error));
  for (size_t failing : kFailingSizes) {
    gnFailingSize = failing;
    const int32_t priority = vm.Threads().nPriority(kName.c_str(), kPriorityOnlyRead, nullptr);
    const int32_t status = vm.Threads().nStatus(kName.c_str());
    vm.Signals().DestroyEvent(kName.c_str());
    gnFailingSize = 0;
    EXPECT_EQ(priority, -1) << failing << " bytes";
    EXPECT_EQ(status, -1) << failing << " bytes";
  }
  EXPECT_FALSE(vm.Signals().bCreateEvent(kName.c_str(), 0, 0, 1, &error)) << "the destroy found no memory";
  EXPECT_EQ(error.nCode, int32_t(kErrEventNameUsed));
}

}  // namespace
