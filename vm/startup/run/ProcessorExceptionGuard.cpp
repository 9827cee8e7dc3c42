#include "vm/startup/run/ProcessorExceptionGuard.h"

#include <setjmp.h>
#include <signal.h>
#include <ucontext.h>

#include <array>

namespace {

constexpr std::array<int, 4> kGuardedSignals = {SIGSEGV, SIGBUS, SIGFPE, SIGILL};

sigjmp_buf gReturnPoint;
SExceptionRecord gCaught{};

uintptr_t FaultAddress(const siginfo_t* info, void* machineContext) noexcept {
  const auto* context = static_cast<const ucontext_t*>(machineContext);
#if defined(__i386__)
  if (context) return uintptr_t(context->uc_mcontext.gregs[REG_EIP]);
#elif defined(__x86_64__)
  if (context) return uintptr_t(context->uc_mcontext.gregs[REG_RIP]);
#endif
  return uintptr_t(info->si_addr);
}

void OnProcessorException(int signal, siginfo_t* info, void* machineContext) {
  gCaught.code = ExceptionCodeFromSignal(signal, info->si_code, false);
  gCaught.address = FaultAddress(info, machineContext);
  siglongjmp(gReturnPoint, 1);
}

}  // namespace

bool bRunUnderProcessorGuard(void (*body)(void* context), void* context, SExceptionRecord* record) noexcept {
  struct sigaction handler = {};
  handler.sa_sigaction = OnProcessorException;
  handler.sa_flags = SA_SIGINFO | SA_NODEFER;
  sigemptyset(&handler.sa_mask);
  std::array<struct sigaction, kGuardedSignals.size()> previous{};
  for (size_t i = 0; i < kGuardedSignals.size(); ++i) sigaction(kGuardedSignals[i], &handler, &previous[i]);
  bool returned = true;
  if (sigsetjmp(gReturnPoint, 1) == 0) {
    body(context);
  } else {
    returned = false;
    if (record) *record = gCaught;
  }
  for (size_t i = 0; i < kGuardedSignals.size(); ++i) sigaction(kGuardedSignals[i], &previous[i], nullptr);
  return returned;
}
