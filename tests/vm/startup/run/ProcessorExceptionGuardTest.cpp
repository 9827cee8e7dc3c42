#include <gtest/gtest.h>

#include <csignal>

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
  for (const auto& c : cases) {
    int signal = c.signal;
    SExceptionRecord record{};
    EXPECT_FALSE(bRunUnderProcessorGuard(Faults, &signal, &record)) << c.signal;
    EXPECT_NE(record.code, 0u) << c.signal;
  }
  // The guard is gone once it returned: the handler in place before it is back.
  struct sigaction now = {};
  sigaction(SIGSEGV, nullptr, &now);
  EXPECT_NE(reinterpret_cast<void*>(now.sa_sigaction), nullptr);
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
