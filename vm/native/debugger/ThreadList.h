#pragma once
// The language threads the debugger link holds: the stopped thread, whose
// stop the debugger serves, and the threads that stopped meanwhile and wait
// parked until the debugger selects one of them or lets every thread run.
// The list keeps its order while a stop is served, so that the debugger's
// thread indexes stay valid.
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "vm/native/debugger/DebugInspection.h"

class CExecContext;
struct SThreadRecord;

namespace debuglink {

struct SThreadEntry {
  CExecContext* context = nullptr;
  const SThreadRecord* thread = nullptr;  // the language thread it runs on
  SDebugCodeLocation here;  // where the thread stopped
  int32_t stopCode = 0;
  std::u16string name;
  std::vector<SFrame> frames;
};

// Answers of nHold and nSwitchTo.
enum : int32_t {
  kHoldServe = 0,     // the thread is the stopped one: it reports its stop
  kHoldTakeOver = 1,  // selected while parked: it serves the stop
  kHoldRun = 2,       // let go: the thread runs on
};

class CThreadList {
 public:
  // The calling thread (its context) joins the list; while another thread
  // is stopped it parks until it is selected or every thread runs.
  int32_t nHold(const SThreadEntry& entry) noexcept;
  // The stopped thread hands the stop to the entry at the index and parks.
  int32_t nSwitchTo(CExecContext* self, size_t index) noexcept;
  // The stopped thread runs on (a step); it stays the stopped one, and the
  // parked threads wait for its next stop.
  void Leave(CExecContext* self) noexcept;
  // Every thread runs on and leaves the list.
  void ResumeAll() noexcept;
  // A language thread ended: when it was the stopped one (gone on by a
  // step and never stopped again), every parked thread runs on.
  void ThreadEnded(const SThreadRecord* thread) noexcept;
  // The link ends: no thread parks any more; answers once every parked
  // thread has left the list.
  void End() noexcept;
  // Reads the frames of every entry; the index of the calling thread.
  size_t nRefresh(CExecContext* self) noexcept;
  size_t nCount() noexcept;
  std::optional<SThreadEntry> Entry(size_t index) noexcept;
  // Whether the entry at the index waits parked.
  bool bParked(size_t index) noexcept;

 private:
  int32_t nPark(std::unique_lock<std::mutex>& hold, CExecContext* self) noexcept;
  void EraseLocked(CExecContext* self) noexcept;
  void ResumeAllLocked() noexcept;

  std::mutex m_lock;
  std::condition_variable m_changed;
  std::vector<SThreadEntry> m_entries;
  CExecContext* m_stopped = nullptr;
  const SThreadRecord* m_stoppedThread = nullptr;  // the record of m_stopped
  uint64_t m_resumes = 0;  // counts the runs of every thread
  size_t m_parked = 0;     // threads waiting in nPark
  bool m_ended = false;
};

}  // namespace debuglink
