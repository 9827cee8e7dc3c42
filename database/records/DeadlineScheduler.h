#pragma once
// One process-wide thread that runs the housekeeping of long-lived engine
// objects at the whole-second deadlines they choose. A CScheduledTask
// keeps its deadlines (latest first, so the earliest is last) under its
// own lock; the scheduler sleeps until the earliest deadline of all its
// tasks and calls that task's timer operation. The scheduler exists while
// tasks are registered. Lock order: the scheduler's, then a task's.
#include <cstdint>
#include <mutex>
#include <vector>

class CDeadlineScheduler;

class CScheduledTask {
 public:
  virtual ~CScheduledTask() = default;
  // Called on the scheduler's thread when a deadline passes.
  virtual void OnTimer() noexcept = 0;

  // Adds the deadline now + seconds and wakes the scheduler.
  void ScheduleIn(uint32_t seconds);
  uint32_t nDeadlineCount() const;

 private:
  friend class CDeadlineScheduler;
  // The earliest deadline, or UINT64_MAX.
  uint64_t nEarliest() const;
  bool bTakeDue(uint64_t now);

  mutable std::mutex m_lock;
  std::vector<uint32_t> m_deadlines;  // latest first
};

class CDeadlineScheduler {
 public:
  // Makes the scheduler (and its thread) on first use; one reference each.
  static void Register(CScheduledTask* task);
  // Takes the task out and gives back its reference; the last one ends the
  // scheduler and its thread.
  static void Remove(CScheduledTask* task) noexcept;
  // Every task's timer operation once (at the engine's end).
  static void FireAll() noexcept;
  // Seconds since the scheduler was made (0 without one).
  static uint64_t nNow() noexcept;
  static bool bRunning() noexcept;
  // Wakes the thread to look at the deadlines again.
  static void Wake() noexcept;

  // The thread's loop (the scheduler's state as its argument).
  static void Run(void* state);
};
