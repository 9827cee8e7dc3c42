#include <gtest/gtest.h>

#include <pthread.h>

#include <atomic>
#include <csignal>
#include <thread>

#include "vm/startup/library/VirtualMachine.h"
#include "vm/startup/run/ProcessorExceptionGuard.h"
#include "vm/startup/run/RunRoad.h"

namespace {

void Returns(void* flag) { *static_cast<bool*>(flag) = true; }
void Faults(void* signal) { std::raise(*static_cast<int*>(signal)); }

TEST(ProcessorExceptionGuard, ABodyThatReturnsIsLeftAlone) {
  bool ran = false;
  SExceptionRecord record{1, 2};
  EXPECT_TRUE(bRunUnderProcessorGuard(Returns, &ran, &record));
  EXPECT_TRUE(ran);
  EXPECT_EQ(record.code, 1u);
}

TEST(ProcessorExceptionGuard, ProcessorExceptionsComeBackAsTheirRecord) {
  const struct {
    int signal;
    uint32_t code;
  } cases[] = {
      {SIGSEGV, kExceptionAccessViolation},
      {SIGILL, kExceptionIllegalInstruction},
  };
  struct sigaction before = {};
  sigaction(SIGSEGV, nullptr, &before);
  for (const auto& c : cases) {
    int signal = c.signal;
    SExceptionRecord record{};
    EXPECT_FALSE(bRunUnderProcessorGuard(Faults, &signal, &record)) << c.signal;
    EXPECT_NE(record.code, 0u) << c.signal;
  }
  // The guard is gone once it returned: the handler in place before it is back.
  struct sigaction now = {};
  sigaction(SIGSEGV, nullptr, &now);
  EXPECT_EQ(reinterpret_cast<void*>(now.sa_sigaction), reinterpret_cast<void*>(before.sa_sigaction));
  EXPECT_EQ(now.sa_flags & SA_SIGINFO, before.sa_flags & SA_SIGINFO);
}

// The thread whose fault the process's own handler saw.
std::atomic<pthread_t> gHandledOn{};
void RecordThread(int) { gHandledOn = pthread_self(); }

struct SOtherThreadFault {
  pthread_t faultedOn{};
};
// Under the guard of this thread, another thread faults and ends.
void OtherThreadFaults(void* pResult) {
  std::thread other([pResult] {
    static_cast<SOtherThreadFault*>(pResult)->faultedOn = pthread_self();
    std::raise(SIGSEGV);
  });
  other.join();
}

TEST(ProcessorExceptionGuard, TheGuardHoldsForItsOwnThreadOnly) {
  struct sigaction own = {}, before = {};
  own.sa_handler = RecordThread;
  sigemptyset(&own.sa_mask);
  sigaction(SIGSEGV, &own, &before);
  SOtherThreadFault fault;
  SExceptionRecord record{};
  EXPECT_TRUE(bRunUnderProcessorGuard(OtherThreadFaults, &fault, &record)) << "not this thread's fault";
  EXPECT_EQ(record.code, 0u);
  EXPECT_TRUE(pthread_equal(gHandledOn.load(), fault.faultedOn)) << "the fault went to the handler before";
  sigaction(SIGSEGV, &before, nullptr);
}

struct SNested {
  bool bInnerCaught = false;
};
void InnerGuardCatches(void* pNested) {
  int signal = SIGILL;
  SExceptionRecord inner{};
  static_cast<SNested*>(pNested)->bInnerCaught = !bRunUnderProcessorGuard(Faults, &signal, &inner) && inner.code != 0;
  std::raise(SIGSEGV);  // after the inner guard: the outer one's
}

TEST(ProcessorExceptionGuard, AGuardInsideAGuardCatchesWhatHappensInsideIt) {
  SNested nested;
  SExceptionRecord outer{};
  EXPECT_FALSE(bRunUnderProcessorGuard(InnerGuardCatches, &nested, &outer));
  EXPECT_TRUE(nested.bInnerCaught);
  EXPECT_EQ(outer.code, kExceptionAccessViolation);
}

TEST(ProcessorExceptionGuardDeathTest, TheRunEndsWithANonZeroCodeAndItsReport) {
  EXPECT_EXIT(
      {
        CVM vm(nullptr);
        int signal = SIGSEGV;
        SExceptionRecord record{};
        if (!bRunUnderProcessorGuard(Faults, &signal, &record)) vm.EndAfterProcessorException(record);
        std::exit(0);
      },
      ::testing::ExitedWithCode(kProcessorExceptionExitCode), "Error code: 1121");
}

}  // namespace
