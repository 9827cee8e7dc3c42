/*
 * Runs a work function on a pthread and tracks its life in flag bits under a recursive lock.
 * bStart sets kStarting, Entry turns it into kRunning and at the end into kEnded, and callers
 * learn of these steps by polling. Stopping is cooperative: Stop sets kEnded, posts the work
 * semaphore and waits, so the work has to notice the request and return. The thread is joined by
 * Stop or by the next bStart.
 */
#include "common/worker/WorkerThread.h"

#include <chrono>
#include <thread>

#include "platform/LastError.h"

namespace {

constexpr size_t kStackSize = 64 * 1024;
constexpr int kCreateRetries = 10;

bool CreateWithPthreads(pthread_t* thread, void* (*entry)(void*), void* argument) {
  pthread_attr_t attributes;
  if (pthread_attr_init(&attributes) != 0) return false;
  pthread_attr_setstacksize(&attributes, kStackSize);
  bool created = pthread_create(thread, &attributes, entry, argument) == 0;
  pthread_attr_destroy(&attributes);
  return created;
}

CWorkerThread::ThreadCreator gCreateThread = CreateWithPthreads;

void SleepMs(uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

}  // namespace

CWorkerThread::CWorkerThread() noexcept
    : wake_(platform::CreateSemaphore(0, 1)), work_(platform::CreateSemaphore(0, 0x7fffffff)) {}

CWorkerThread::~CWorkerThread() {
  // The work may be waiting on either semaphore, so its thread must be gone before they are
  // closed.
  Stop();
  platform::CloseObject(wake_);
  platform::CloseObject(work_);
}

uint32_t nReleaseSemaphore(platform::ObjectHandle semaphore) noexcept {
  constexpr uint32_t kTooManyPosts = 298;
  bool released = platform::ReleaseSemaphore(semaphore, 1);
  // Fetched at once, before another call can replace the error.
  uint32_t failure = released ? 0 : platform::GetLastError();
  std::this_thread::yield();
  return released ? 0 : failure == kTooManyPosts ? 5 : 2;
}

void CWorkerThread::SetThreadCreator(ThreadCreator creator) noexcept {
  gCreateThread = creator ? creator : CreateWithPthreads;
}

// Called, and left, with the lock held. The caller must hold it only once: the mutex is recursive,
// and a second level would keep Entry from changing the flags during the sleep.
template <class Done>
void CWorkerThread::PollUntil(std::unique_lock<std::recursive_mutex>& lock, Done done) noexcept {
  // 1 ms for the first 101 polls, then 1 ms more per poll up to 100 ms.
  uint32_t polls = 0, sleep = 1;
  while (!done()) {
    lock.unlock();
    SleepMs(sleep);
    lock.lock();
    if (++polls > 101 && sleep < 100) ++sleep;
  }
}

uint32_t CWorkerThread::flags() noexcept {
  std::lock_guard guard(lock_);
  return flags_;
}

void* CWorkerThread::Entry(void* self) noexcept {
  auto* worker = static_cast<CWorkerThread*>(self);
  {
    std::lock_guard guard(worker->lock_);
    worker->flags_ = (worker->flags_ & ~(kStarting | kRunning)) | kRunning;
  }
  try {
    // An exception from the work stops here, and the thread ends as if the work had returned.
    worker->workFn_(worker, worker->ownerData_);
  } catch (...) {
  }
  std::lock_guard guard(worker->lock_);
  worker->flags_ = (worker->flags_ & ~kRunning) | kEnded;
  return nullptr;
}

bool CWorkerThread::CreateThreadWithRetries() noexcept {
  // One try and ten retries 40 ms apart, so up to 400 ms of sleep, with bStart holding the lock
  // throughout.
  for (int attempt = 0; attempt <= kCreateRetries; ++attempt) {
    if (attempt > 0) SleepMs(40);
    if (gCreateThread(&thread_, Entry, this)) return true;
  }
  return false;
}

void CWorkerThread::JoinThread() noexcept {
  if (hasThread_) pthread_join(thread_, nullptr);
  hasThread_ = false;
}

uint32_t CWorkerThread::bStart(WorkFn work, void* ownerData) noexcept {
  std::unique_lock lock(lock_);
  if (flags_ & (kRunning | kStarting)) {
    if ((flags_ & kRunning) && !(flags_ & (kStarting | kEnded))) return 1;
    // A worker asked to end is waited for, and a new thread can then be started.
    if (flags_ & kRunning) PollUntil(lock, [this] { return !((flags_ & kEnded) && (flags_ & kRunning)); });
    // Covers a start already under way, perhaps by a caller that took the lock during the poll:
    // its thread is awaited and no second one is made.
    if (flags_ & (kStarting | kRunning)) {
      lock.unlock();
      return nWaitRunning() ? 1 : 2;
    }
  }
  flags_ = (flags_ & ~(kEnded | kStarting)) | kStarting;
  ownerData_ = ownerData;
  workFn_ = work;
  // Creation overwrites thread_, and a thread left unjoined would keep its resources.
  JoinThread();  // a thread that ended earlier
  if (!CreateThreadWithRetries()) {
    flags_ = kEnded;
    return 0;
  }
  hasThread_ = true;
  // Entry takes this lock before it sets kRunning, so it must be free before the wait.
  lock.unlock();
  std::this_thread::yield();
  return nWaitRunning() ? 1 : 2;
}

uint32_t CWorkerThread::nWaitRunning() noexcept {
  std::unique_lock lock(lock_);
  PollUntil(lock, [this] { return (flags_ & (kRunning | kEnded)) != 0; });
  return (flags_ & kRunning) ? 1 : 0;
}

void CWorkerThread::WakeIdle() noexcept {
  std::lock_guard guard(lock_);
  // Clearing both flags keeps a repeated call from posting again.
  if ((flags_ & kIdle) && (flags_ & kStarting)) {
    platform::ReleaseSemaphore(wake_, 1);
    flags_ &= ~(kStarting | kIdle);
  }
  flags_ &= ~kIdle;
}

// Must not be called from the work itself, which would wait for its own kRunning to go.
void CWorkerThread::Stop() noexcept {
  {
    std::unique_lock lock(lock_);
    if (!hasThread_) return;
    PollUntil(lock, [this] { return (flags_ & (kRunning | kEnded)) != 0; });
    flags_ |= kEnded;
  }
  WakeIdle();
  nReleaseSemaphore(work_);
  std::unique_lock lock(lock_);
  PollUntil(lock, [this] {
    // Set anew at each poll, so the request stands even if the flag was cleared while the lock was
    // free.
    flags_ |= kEnded;
    return !(flags_ & kRunning);
  });
  lock.unlock();
  JoinThread();
}
