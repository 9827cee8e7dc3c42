#pragma once
#include <pthread.h>

#include <cstdint>
#include <mutex>

#include "platform/Synchronization.h"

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

  // Both semaphores start with count 0.
  CWorkerThread() noexcept;
  CWorkerThread(const CWorkerThread&) = delete;
  CWorkerThread& operator=(const CWorkerThread&) = delete;
  ~CWorkerThread();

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
  platform::ObjectHandle wakeSemaphore() const noexcept { return wake_; }
  platform::ObjectHandle workSemaphore() const noexcept { return work_; }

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
  platform::ObjectHandle wake_;  // maximum count 1
  platform::ObjectHandle work_;  // maximum count 0x7fffffff
  WorkFn workFn_ = nullptr;
  pthread_t thread_{};
  bool hasThread_ = false;
};

// Releases a semaphore by 1 and yields: 0 done, 5 when the count is already
// at its maximum, 2 on any other failure.
uint32_t nReleaseSemaphore(platform::ObjectHandle semaphore) noexcept;
