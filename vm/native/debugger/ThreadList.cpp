#include "vm/native/debugger/ThreadList.h"

#include <algorithm>

namespace debuglink {

int32_t CThreadList::nHold(const SThreadEntry& entry) noexcept {
  std::unique_lock<std::mutex> hold(m_lock);
  if (m_ended) return kHoldRun;
  const auto known = std::find_if(m_entries.begin(), m_entries.end(),
                                  [&](const SThreadEntry& e) { return e.context == entry.context; });
  try {
    if (known == m_entries.end())
      m_entries.push_back(entry);
    else
      *known = entry;
  } catch (...) {
    return kHoldRun;
  }
  if (!m_stopped) {
    m_stopped = entry.context;
    m_stoppedThread = entry.thread;
  }
  if (m_stopped == entry.context) return kHoldServe;
  return nPark(hold, entry.context);
}

int32_t CThreadList::nPark(std::unique_lock<std::mutex>& hold, CExecContext* self) noexcept {
  const uint64_t resumes = m_resumes;
  ++m_parked;
  m_changed.wait(hold, [&] { return m_stopped == self || m_resumes != resumes || m_ended; });
  --m_parked;
  if (m_stopped == self && !m_ended) return kHoldTakeOver;
  EraseLocked(self);
  if (m_ended && m_parked == 0) m_changed.notify_all();
  return kHoldRun;
}

int32_t CThreadList::nSwitchTo(CExecContext* self, size_t index) noexcept {
  std::unique_lock<std::mutex> hold(m_lock);
  if (index >= m_entries.size() || m_ended) return kHoldRun;
  m_stopped = m_entries[index].context;
  m_stoppedThread = m_entries[index].thread;
  m_changed.notify_all();
  return m_stopped == self ? kHoldTakeOver : nPark(hold, self);
}

void CThreadList::Leave(CExecContext* self) noexcept {
  std::lock_guard<std::mutex> hold(m_lock);
  EraseLocked(self);
}

void CThreadList::EraseLocked(CExecContext* self) noexcept {
  m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(),
                                 [&](const SThreadEntry& e) { return e.context == self; }),
                  m_entries.end());
}

void CThreadList::ResumeAll() noexcept {
  {
    std::lock_guard<std::mutex> hold(m_lock);
    ResumeAllLocked();
  }
  m_changed.notify_all();
}

// Every thread leaves the list at once: one that stops before the parked
// threads wake must not list them, as they run on.
void CThreadList::ResumeAllLocked() noexcept {
  m_entries.clear();
  m_stopped = nullptr;
  m_stoppedThread = nullptr;
  ++m_resumes;
}

void CThreadList::ThreadEnded(const SThreadRecord* thread) noexcept {
  {
    std::lock_guard<std::mutex> hold(m_lock);
    if (!m_stopped || m_stoppedThread != thread) return;
    ResumeAllLocked();
  }
  m_changed.notify_all();
}

void CThreadList::End() noexcept {
  std::unique_lock<std::mutex> hold(m_lock);
  m_ended = true;
  m_stopped = nullptr;
  m_changed.notify_all();
  // The link may go right after: no parked thread is left inside the list.
  m_changed.wait(hold, [this] { return m_parked == 0; });
}

size_t CThreadList::nRefresh(CExecContext* self) noexcept {
  std::lock_guard<std::mutex> hold(m_lock);
  size_t index = 0;
  for (size_t i = 0; i < m_entries.size(); ++i) {
    m_entries[i].frames = FramesOf(m_entries[i].context);
    if (m_entries[i].context == self) index = i;
  }
  return index;
}

size_t CThreadList::nCount() noexcept {
  std::lock_guard<std::mutex> hold(m_lock);
  return m_entries.size();
}

std::optional<SThreadEntry> CThreadList::Entry(size_t index) noexcept {
  std::lock_guard<std::mutex> hold(m_lock);
  if (index >= m_entries.size()) return std::nullopt;
  try {
    return m_entries[index];
  } catch (...) {
    return std::nullopt;
  }
}

bool CThreadList::bParked(size_t index) noexcept {
  std::lock_guard<std::mutex> hold(m_lock);
  return index < m_entries.size() && m_entries[index].context != m_stopped;
}

}  // namespace debuglink
