/*
 * Starts detached native threads and represents each by a waitable object. StartThread shares the
 * Thread object with the new thread, which publishes its system id, runs the work, runs the slot
 * destructors and only then ends the object with the exit code. Exit code and priority calls find
 * that object again by handle. The rest answers for the calling thread: its id, its stack bounds
 * and its sleep.
 */
#include "platform/Threads.h"

#include "platform/Clock.h"

#include <pthread.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <thread>

#include "platform/KernelObjects.h"
#include "platform/LastError.h"
#include "platform/ThreadLocal.h"

namespace platform {

namespace {

// Ids come from one counter, so they are never reused in a run; a thread
// that this layer did not start takes its id at its first call.
std::atomic<uint32_t> gNextThreadId{1};
// 0 means that no id has been given yet, which is why the counter starts at 1.
thread_local uint32_t tThreadId = 0;

class Thread : public EndingObject {
 public:
  Thread(ThreadStart start, void* argument)
      : EndingObject(ObjectKind::kThread), start_(start), argument_(argument), id_(gNextThreadId++) {}
  uint32_t Id() const { return id_; }
  // The system's id of the thread, once it runs.
  pid_t SystemId() const {
    // Blocks until Run has stored the id, as StartThread may return before the new thread runs.
    systemId_.wait(0);
    return systemId_.load();
  }

  // Ends after the thread-local destructors, so a wait on the thread sees
  // their work done.
  void Run() {
    // Set before the work starts, so CurrentThreadId inside it answers the id that StartThread
    // reports.
    tThreadId = id_;
    systemId_.store(pid_t(syscall(SYS_gettid)));
    systemId_.notify_all();
    uint32_t exitCode = start_(argument_);
    RunThreadSlotDestructors();
    End(exitCode);
  }

 private:
  ThreadStart start_;
  void* argument_;
  uint32_t id_;
  std::atomic<pid_t> systemId_{0};
};

constexpr int kNiceStep = 5;
constexpr int kNiceHighest = -20;
constexpr int kNiceLowest = 19;

// Takes over the heap-held pointer from StartThread and frees the holder. The local copy keeps the
// Thread alive until Run returns, even if its handle is closed meanwhile.
void* ThreadEntry(void* argument) {
  auto* holder = static_cast<std::shared_ptr<Thread>*>(argument);
  std::shared_ptr<Thread> thread = std::move(*holder);
  delete holder;
  thread->Run();
  return nullptr;
}

}  // namespace

ObjectHandle StartThread(ThreadStart start, void* argument, uint32_t* threadId) noexcept {
  if (!start) {
    SetLastError(kErrorInvalidParameter);
    return kNoObject;
  }
  try {
    auto thread = std::make_shared<Thread>(start, argument);
    auto* holder = new std::shared_ptr<Thread>(thread);
    // The process's defaults, with at least the stack language code needs.
    pthread_attr_t attributes;
    if (pthread_getattr_default_np(&attributes) != 0) pthread_attr_init(&attributes);
    // No thread joins this one; its end is learned through the object's handle instead.
    pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    size_t stack = 0;
    pthread_attr_getstacksize(&attributes, &stack);
    // Only ever raises the size: a default of 2 MiB becomes 8 MiB, while one of 16 MiB stays.
    if (stack < kThreadStackBytes) pthread_attr_setstacksize(&attributes, kThreadStackBytes);
    pthread_t native;
    int error = pthread_create(&native, &attributes, ThreadEntry, holder);
    pthread_attr_destroy(&attributes);
    if (error != 0) {
      // The thread never started, so the holder still belongs to this function.
      delete holder;
      SetLastError(kErrorNotEnoughMemory);
      return kNoObject;
    }
    // The new thread may already be running, so its work cannot count on *threadId being filled.
    if (threadId) *threadId = thread->Id();
    return AddObject(std::move(thread));
  } catch (...) {
    SetLastError(kErrorNotEnoughMemory);
    return kNoObject;
  }
}

bool GetThreadStackBounds(StackBounds* bounds) noexcept {
  pthread_attr_t attributes;
  if (!bounds || pthread_getattr_np(pthread_self(), &attributes) != 0) return false;
  void* start = nullptr;
  size_t size = 0;
  const bool known = pthread_attr_getstack(&attributes, &start, &size) == 0;
  pthread_attr_destroy(&attributes);
  const uintptr_t high = reinterpret_cast<uintptr_t>(start) + size;
  uintptr_t low = reinterpret_cast<uintptr_t>(start);
  // The main thread's stack grows up to its limit.
  rlimit limit{};
  // Only the main thread's system id equals the process id. With a limit of 8 MiB, low becomes 8
  // MiB below the top; a limit larger than the top address gives 0.
  if (getpid() == syscall(SYS_gettid) && getrlimit(RLIMIT_STACK, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
    low = limit.rlim_cur < high ? high - uintptr_t(limit.rlim_cur) : 0;
  // Bounds that do not contain this very frame cannot describe the current stack and are refused.
  const uintptr_t at = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
  if (!known || !size || at <= low || at >= high) return false;
  bounds->low = low;
  bounds->high = high;
  return true;
}

// Answers the whole stack's size, not what is left of it, and 0 when the bounds are unknown. The
// cap also makes the result fit 32 bits.
uint32_t nUsableStackBytes() noexcept {
  // The main thread without a stack size limit is given the threads' size.
  StackBounds bounds;
  rlimit limit{};
  if (getpid() == syscall(SYS_gettid) && getrlimit(RLIMIT_STACK, &limit) == 0 && limit.rlim_cur == RLIM_INFINITY)
    return kThreadStackBytes;
  if (!GetThreadStackBounds(&bounds)) return 0;
  return uint32_t(std::min<uintptr_t>(bounds.high - bounds.low, kThreadStackBytes));
}

bool GetThreadExitCode(ObjectHandle handle, uint32_t* exitCode) noexcept {
  auto thread = FindObjectAs<Thread>(handle, ObjectKind::kThread);
  if (!thread || !exitCode) {
    if (thread) SetLastError(kErrorInvalidParameter);
    return false;
  }
  std::lock_guard lock(KernelLock());
  *exitCode = thread->ExitCode();
  return true;
}

bool SetThreadPriority(ObjectHandle handle, int32_t priority) noexcept {
  auto thread = FindObjectAs<Thread>(handle, ObjectKind::kThread);
  if (!thread) return false;
  if (priority < kThreadPriorityHighest || priority > kThreadPriorityLowest) {
    SetLastError(kErrorInvalidParameter);
    return false;
  }
  // getpriority may rightly answer -1, so only a changed errno tells a failure.
  errno = 0;
  const int base = getpriority(PRIO_PROCESS, id_t(getpid()));
  if (base == -1 && errno != 0) {
    SetLastErrorFromErrno(errno);
    return false;
  }
  // With the main thread at nice 0, priority 1 gives (1 - 3) * 5 = -10 and priority 5 gives 10. At
  // nice 15, priority 5 would give 25 and is held to 19.
  const int nice = std::clamp(base + (priority - kThreadPriorityNormal) * kNiceStep, kNiceHighest, kNiceLowest);
  // Read before taking the kernel lock, since it may block until the thread has started.
  const pid_t systemId = thread->SystemId();
  // An ended thread's system id may already name another thread.
  std::lock_guard lock(KernelLock());
  if (thread->ExitCode() != kStillActive) {
    SetLastError(kErrorInvalidHandle);
    return false;
  }
  // On Linux this changes the single thread whose system id is given, not the whole process.
  if (setpriority(PRIO_PROCESS, id_t(systemId), nice) == 0) return true;
  SetLastError(errno == EPERM || errno == EACCES ? kErrorAccessDenied : ErrorFromErrno(errno));
  return false;
}

uint32_t CurrentThreadId() noexcept {
  if (tThreadId == 0) tThreadId = gNextThreadId++;
  return tThreadId;
}

uint32_t CurrentProcessId() noexcept { return uint32_t(getpid()); }

void Sleep(uint32_t milliseconds) noexcept {
  // An installed clock may take the sleep over, and then no real time is spent here. A sleep of 0
  // is never offered to it.
  if (milliseconds != 0 && bInstalledClockTakesSleep(milliseconds)) return;
  if (milliseconds == 0) {
    std::this_thread::yield();
  } else {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
  }
}

}  // namespace platform
