#include "compiler/codegen/StackRoom.h"

#include <sys/mman.h>
#include <ucontext.h>

#include <cstdint>

#include "platform/Threads.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitizedAddresses = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitizedAddresses = true;
#else
constexpr bool kSanitizedAddresses = false;
#endif
#else
constexpr bool kSanitizedAddresses = false;
#endif

// Enough for 100,000 nested operations of the generator with room to spare.
constexpr size_t kCompileStackSize = size_t(512) << 20;
// What one walk step may still need below the point where it checks.
constexpr uintptr_t kRoomPerStep = uintptr_t(256) << 10;

// The lowest usable address of the stack the thread runs on (0: not
// looked up yet).
thread_local uintptr_t tStackLow = 0;

// Where the thread's stack is not known, it is taken to reach this far
// below the first check.
constexpr uintptr_t kAssumedStack = uintptr_t(1) << 20;

uintptr_t nThreadStackLow(uintptr_t at) noexcept {
  platform::StackBounds bounds;
  if (platform::GetThreadStackBounds(&bounds) && bounds.low < at && at < bounds.high) return bounds.low;
  return at > kAssumedStack ? at - kAssumedStack : 0;
}

// A compilation runs on the compile stack of this thread. The stack is
// reserved (not committed) for each compilation and given back after it:
// a region kept per thread would need a thread-exit hook in this library,
// which then could not be unloaded while the thread lives.
thread_local bool tOnCompileStack = false;

struct SStackWork {
  void (*work)(void*);
  void* argument;
  ucontext_t caller;
};

thread_local SStackWork* gStarting = nullptr;

void StackEntry() noexcept {
  SStackWork* work = gStarting;
  work->work(work->argument);
}

}  // namespace

void RunOnCompileStack(void (*work)(void*), void* argument) noexcept {
  // The address sanitizer does not follow a change of stacks: there the
  // room check alone keeps the walks inside the thread's stack. A
  // compilation started from one already on the compile stack stays there.
  void* stack = nullptr;
  if (!kSanitizedAddresses && !tOnCompileStack) {
    void* made = mmap(nullptr, kCompileStackSize, PROT_READ | PROT_WRITE,
                      MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_STACK, -1, 0);
    stack = made == MAP_FAILED ? nullptr : made;
  }
  ucontext_t context;
  if (!stack || getcontext(&context) != 0) {
    if (stack) munmap(stack, kCompileStackSize);
    work(argument);
    return;
  }
  SStackWork run{work, argument, {}};
  context.uc_stack.ss_sp = stack;
  context.uc_stack.ss_size = kCompileStackSize;
  context.uc_link = &run.caller;
  makecontext(&context, StackEntry, 0);
  const uintptr_t savedLow = tStackLow;
  tStackLow = reinterpret_cast<uintptr_t>(stack);
  gStarting = &run;
  tOnCompileStack = true;
  swapcontext(&run.caller, &context);
  tOnCompileStack = false;
  tStackLow = savedLow;
  munmap(stack, kCompileStackSize);
}

bool bStackRoomLeft() noexcept {
  // The frame's own address: a sanitizer may keep locals elsewhere.
  const uintptr_t at = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
  if (!tStackLow) tStackLow = nThreadStackLow(at);
  return at > tStackLow && at - tStackLow > kRoomPerStep;
}
