/*
 * Sleeps on one thread until the nearest deadline of the registered tasks, then calls OnTimer for
 * each deadline that has passed. A registered task holds a reference on the shared state, and
 * Remove and FireAll take one more while they use it; giving back the last one stops the thread
 * and deletes the state. Deadlines are whole seconds counted from the scheduler's start. The
 * scheduler's lock comes before the global lock, and that before the wake lock, because OnTimer
 * runs under the first and may call ScheduleIn, which takes the others.
 */
#include "database/records/DeadlineScheduler.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <thread>

#include "platform/Clock.h"

namespace {

constexpr uint64_t kFileTicksPerSecond = 10000000;
constexpr uint64_t kNoDeadline = UINT64_MAX;

// The scheduler's state: its tasks, its wake signal (a binary semaphore),
// its thread and the time it started.
struct SScheduler {
  std::recursive_mutex lock;
  std::vector<CScheduledTask*> tasks;
  std::mutex wakeLock;
  std::condition_variable woken;
  bool signalled = false;
  bool stop = false;
  uint64_t start = 0;
  uint32_t references = 0;
  std::thread thread;
};

// Guards the global and the references.
std::mutex gGlobalLock;
SScheduler* gScheduler = nullptr;
// A copy of the start time that ScheduleIn can read without the global lock.
std::atomic<uint64_t> gStart{0};

uint64_t NowOf(const SScheduler& scheduler) noexcept {
  const uint64_t ticks = platform::CurrentUtcFileTime();
  // 25,000,000 ticks after the start give 2. A clock set back before the start gives 0 instead of
  // a wrapped difference.
  return ticks > scheduler.start ? (ticks - scheduler.start) / kFileTicksPerSecond : 0;
}

void Signal(SScheduler& scheduler) noexcept {
  {
    std::lock_guard<std::mutex> guard(scheduler.wakeLock);
    // The flag outlasts the notify, so a signal sent before the thread waits is not lost. Several
    // signals merge into one, which is enough because Run reads all deadlines anew.
    scheduler.signalled = true;
  }
  scheduler.woken.notify_one();
}

// Waits for the signal at most `milliseconds` (kNoDeadline: without limit);
// false when the thread is asked to stop.
bool bWaitFor(SScheduler& scheduler, uint64_t milliseconds) {
  std::unique_lock<std::mutex> lock(scheduler.wakeLock);
  const auto ready = [&] { return scheduler.signalled || scheduler.stop; };
  if (milliseconds == kNoDeadline)
    scheduler.woken.wait(lock, ready);
  else
    scheduler.woken.wait_for(lock, std::chrono::milliseconds(milliseconds), ready);
  scheduler.signalled = false;
  return !scheduler.stop;
}

// One more reference on the scheduler, made (with its thread) when asked
// and missing; null when there is none. The global lock is never held
// while a task's or the scheduler's lock is taken.
SScheduler* pAcquire(bool create) {
  std::lock_guard<std::mutex> guard(gGlobalLock);
  if (!gScheduler && create) {
    auto* scheduler = new SScheduler;
    scheduler->start = platform::CurrentUtcFileTime();
    gStart.store(scheduler->start);
    scheduler->thread = std::thread(&CDeadlineScheduler::Run, scheduler);
    gScheduler = scheduler;
  }
  if (gScheduler) ++gScheduler->references;
  return gScheduler;
}

// Gives back a reference; the last one ends the thread and the scheduler.
void GiveBack(SScheduler* scheduler) noexcept {
  {
    std::lock_guard<std::mutex> guard(gGlobalLock);
    if (--scheduler->references != 0) return;
    // Cleared under the same lock that counted down to 0, so a later pAcquire makes a new
    // scheduler instead of taking this one.
    if (gScheduler == scheduler) gScheduler = nullptr;
    gStart.store(0);
  }
  {
    std::lock_guard<std::mutex> guard(scheduler->wakeLock);
    scheduler->stop = true;
  }
  scheduler->woken.notify_one();
  // Run may need the scheduler's lock before it sees the stop, so Remove and FireAll release that
  // lock before they give back a reference.
  if (scheduler->thread.joinable()) scheduler->thread.join();
  delete scheduler;
}

}  // namespace

void CScheduledTask::ScheduleIn(uint32_t seconds) {
  const uint64_t start = gStart.load();
  const uint64_t ticks = platform::CurrentUtcFileTime();
  const uint64_t now = start && ticks > start ? (ticks - start) / kFileTicksPerSecond : 0;
  // Capped at the 32-bit limit instead of wrapping round to an early deadline.
  const uint32_t due = uint32_t(std::min<uint64_t>(now + seconds, UINT32_MAX));
  {
    std::lock_guard<std::mutex> own(m_lock);
    // Latest first: insert before the first deadline earlier than this one.
    const auto at = std::upper_bound(m_deadlines.begin(), m_deadlines.end(), due, std::greater<uint32_t>());
    // A due of 30 goes into 50, 30, 10 behind the equal 30; both stay, and each leads to its own
    // call.
    m_deadlines.insert(at, due);
  }
  CDeadlineScheduler::Wake();
}

uint32_t CScheduledTask::nDeadlineCount() const {
  std::lock_guard<std::mutex> own(m_lock);
  return uint32_t(m_deadlines.size());
}

uint64_t CScheduledTask::nEarliest() const {
  std::lock_guard<std::mutex> own(m_lock);
  return m_deadlines.empty() ? kNoDeadline : m_deadlines.back();
}

// Takes one deadline and releases the lock before Run calls OnTimer, which can then add deadlines
// to the same task.
bool CScheduledTask::bTakeDue(uint64_t now) {
  std::lock_guard<std::mutex> own(m_lock);
  if (m_deadlines.empty() || m_deadlines.back() > now) return false;
  m_deadlines.pop_back();
  return true;
}

void CDeadlineScheduler::Register(CScheduledTask* task) {
  SScheduler* scheduler = pAcquire(true);
  std::lock_guard<std::recursive_mutex> lock(scheduler->lock);
  scheduler->tasks.push_back(task);
  if (scheduler->tasks.size() == 1) Signal(*scheduler);
}

void CDeadlineScheduler::Remove(CScheduledTask* task) noexcept {
  // With one task registered the count goes from 1 to 2 here, then to 1 and 0 below, which ends
  // the scheduler.
  SScheduler* scheduler = pAcquire(false);
  if (!scheduler) return;
  bool found = false;
  {
    std::lock_guard<std::recursive_mutex> lock(scheduler->lock);
    auto& tasks = scheduler->tasks;
    const auto at = std::find(tasks.begin(), tasks.end(), task);
    if (at != tasks.end()) {
      *at = tasks.back();
      tasks.pop_back();
      found = true;
    }
  }
  GiveBack(scheduler);                // this call's reference
  if (found) GiveBack(scheduler);     // the task's
}

void CDeadlineScheduler::FireAll() noexcept {
  SScheduler* scheduler = pAcquire(false);
  if (!scheduler) return;
  {
    std::lock_guard<std::recursive_mutex> lock(scheduler->lock);
    for (CScheduledTask* task : scheduler->tasks) task->OnTimer();
  }
  GiveBack(scheduler);
}

uint64_t CDeadlineScheduler::nNow() noexcept {
  std::lock_guard<std::mutex> guard(gGlobalLock);
  return gScheduler ? NowOf(*gScheduler) : 0;
}

bool CDeadlineScheduler::bRunning() noexcept {
  std::lock_guard<std::mutex> guard(gGlobalLock);
  return gScheduler != nullptr;
}

void CDeadlineScheduler::Wake() noexcept {
  std::lock_guard<std::mutex> guard(gGlobalLock);
  if (gScheduler) Signal(*gScheduler);
}

void CDeadlineScheduler::Run(void* state) {
  auto& scheduler = *static_cast<SScheduler*>(state);
  for (;;) {
    uint64_t earliest = kNoDeadline;
    uint64_t now = 0;
    {
      std::lock_guard<std::recursive_mutex> lock(scheduler.lock);
      now = NowOf(scheduler);
      for (const CScheduledTask* task : scheduler.tasks) earliest = std::min(earliest, task->nEarliest());
    }
    // A deadline at 12 with now at 9 waits 3000 ms; one already reached gives 0 and skips the
    // wait.
    const uint64_t wait = earliest == kNoDeadline ? kNoDeadline : earliest > now ? (earliest - now) * 1000 : 0;
    if (wait != 0 && !bWaitFor(scheduler, wait)) return;
    {
      // Needed after a wait of 0, where bWaitFor did not look at stop.
      std::lock_guard<std::mutex> guard(scheduler.wakeLock);
      if (scheduler.stop) return;
    }
    std::lock_guard<std::recursive_mutex> lock(scheduler.lock);
    now = NowOf(scheduler);
    // After an early wake nothing may be due, and the outer loop computes a new wait. The index
    // and the size are read again each round because OnTimer may register a task, which the
    // recursive lock allows and which can move the vector's storage.
    for (size_t i = 0; i < scheduler.tasks.size(); ++i)
      while (scheduler.tasks[i]->bTakeDue(now)) scheduler.tasks[i]->OnTimer();
  }
}
