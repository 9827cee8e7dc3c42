#include "vm/startup/run/ProcessorExceptionGuard.h"

#include <setjmp.h>
#include <signal.h>
#include <ucontext.h>

#include <array>
#include <mutex>

namespace {

constexpr std::array<int, 4> kGuardedSignals = {SIGSEGV, SIGBUS, SIGFPE, SIGILL};

// One guard of a thread: where its fault returns to and what it caught;
// the guard it stands inside (a guarded step that guards a step of its
// own) comes back when it ends.
struct SGuard {
  sigjmp_buf returnPoint;
  SExceptionRecord caught{};
};
thread_local SGuard* tpGuard = nullptr;

// The process's handlers are installed while any thread holds a guard;
// those in place before are kept for the faults of threads without one.
std::mutex gInstallLock;
int gnGuards = 0;
std::array<struct sigaction, kGuardedSignals.size()> gPrevious{};

uintptr_t FaultAddress(const siginfo_t* info, void* machineContext) noexcept {
  const auto* context = static_cast<const ucontext_t*>(machineContext);
#if defined(__i386__)
  if (context) return uintptr_t(context->uc_mcontext.gregs[REG_EIP]);
#elif defined(__x86_64__)
  if (context) return uintptr_t(context->uc_mcontext.gregs[REG_RIP]);
#endif
  return uintptr_t(info->si_addr);
}

// A fault of a thread that holds no guard goes where it went before.
void PassOn(int signal, siginfo_t* info, void* machineContext) noexcept {
  for (size_t i = 0; i < kGuardedSignals.size(); ++i) {
    if (kGuardedSignals[i] != signal) continue;
    const struct sigaction& previous = gPrevious[i];
    if (previous.sa_flags & SA_SIGINFO) return previous.sa_sigaction(signal, info, machineContext);
    if (previous.sa_handler == SIG_IGN) return;
    if (previous.sa_handler != SIG_DFL) return previous.sa_handler(signal);
  }
  // The default action: the fault ends the process as it would have.
  ::signal(signal, SIG_DFL);
  raise(signal);
}

void OnProcessorException(int signal, siginfo_t* info, void* machineContext) {
  SGuard* pGuard = tpGuard;
  if (!pGuard) return PassOn(signal, info, machineContext);
  pGuard->caught.code = ExceptionCodeFromSignal(signal, info->si_code, false);
  pGuard->caught.address = FaultAddress(info, machineContext);
  siglongjmp(pGuard->returnPoint, 1);
}

void Install() noexcept {
  const std::lock_guard<std::mutex> lock(gInstallLock);
  if (gnGuards++ != 0) return;
  struct sigaction handler = {};
  handler.sa_sigaction = OnProcessorException;
  handler.sa_flags = SA_SIGINFO | SA_NODEFER;
  sigemptyset(&handler.sa_mask);
  for (size_t i = 0; i < kGuardedSignals.size(); ++i) sigaction(kGuardedSignals[i], &handler, &gPrevious[i]);
}

void Uninstall() noexcept {
  const std::lock_guard<std::mutex> lock(gInstallLock);
  if (--gnGuards != 0) return;
  for (size_t i = 0; i < kGuardedSignals.size(); ++i) sigaction(kGuardedSignals[i], &gPrevious[i], nullptr);
}

}  // namespace

bool bRunUnderProcessorGuard(void (*body)(void* context), void* context, SExceptionRecord* record) noexcept {
  SGuard guard;
  SGuard* const pOuter = tpGuard;
  Install();
  bool returned = true;
  if (sigsetjmp(guard.returnPoint, 1) == 0) {
    tpGuard = &guard;
    body(context);
  } else {
    returned = false;
    if (record) *record = guard.caught;
  }
  tpGuard = pOuter;
  Uninstall();
  return returned;
}
