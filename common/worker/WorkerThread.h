#pragma once
#include <pthread.h>

#include <cstdint>
#include <mutex>

#include "common/worker/Semaphore.h"

// Runs one work function on a thread of its own. Every state change happens
// under the object's lock; waits poll, never sleeping with the lock held.
class CWorkerThread {
 public:
  enum Flags : uint32_t {
    kEnded = 1,     // ended, or asked to end
    kStarting = 2,  // created, not yet running
    kRunning = 4,
    kIdle = 8,      // the work waits for the wake semaphore
  };
  using WorkFn = void (*)(CWorkerThread* worker, void* ownerData);
  // Creates a thread running entry(argument); false when it cannot.
  using ThreadCreator = bool (*)(pthread_t* thread, void* (*entry)(void*), void* argument);

  CWorkerThread() noexcept = default;
  CWorkerThread(const CWorkerThread&) = delete;
  CWorkerThread& operator=(const CWorkerThread&) = delete;
  ~CWorkerThread() { Stop(); }

  // 1 when the thread runs, 2 when it ended before running, 0 when it
  // cannot be created (flags then kEnded). A running worker answers 1
  // without a second thread.
  uint32_t bStart(WorkFn work, void* ownerData) noexcept;
  // Asks the work to end, wakes it and waits until its thread has ended.
  void Stop() noexcept;
  void WakeIdle() noexcept;
  // Waits until the work runs or has ended: 1 running, 0 ended.
  uint32_t nWaitRunning() noexcept;

  uint32_t flags() noexcept;
  bool EndRequested() noexcept { return (flags() & kEnded) != 0; }
  CSemaphore& wakeSemaphore() noexcept { return wake_; }
  CSemaphore& workSemaphore() noexcept { return work_; }

  // Replaces the thread creation (tests make it fail).
  static void SetThreadCreator(ThreadCreator creator) noexcept;

 private:
  static void* Entry(void* self) noexcept;
  // Leaves the lock, sleeps and takes it again until done() holds.
  template <class Done>
  void PollUntil(std::unique_lock<std::recursive_mutex>& lock, Done done) noexcept;
  bool CreateThreadWithRetries() noexcept;
  void JoinThread() noexcept;

  uint32_t flags_ = kEnded;
  std::recursive_mutex lock_;
  void* ownerData_ = nullptr;
  CSemaphore wake_{1};
  CSemaphore work_{0x7fffffff};
  WorkFn workFn_ = nullptr;
  pthread_t thread_{};
  bool hasThread_ = false;
};
