#pragma once
// The procedure-run records of one context: a stack that grows with the
// depth of nested calls and is reused by the later calls at each depth, so
// that a call allocates nothing for its running code. Calls end in the
// reverse order of their start, and a context runs on one thread, so the
// records need no lock.
#include <cstdint>
#include <vector>

struct SProcedureRun;

class CRunRecords {
 public:
  CRunRecords() = default;
  ~CRunRecords();
  CRunRecords(const CRunRecords&) = delete;
  CRunRecords& operator=(const CRunRecords&) = delete;

  // The record of the next depth; null when out of memory.
  SProcedureRun* pTake() noexcept { return m_nInUse < m_records.size() ? m_records[m_nInUse++] : pTakeNew(); }
  // The record the next take gives, when the context has it already.
  SProcedureRun* pNextKept() const noexcept { return m_nInUse < m_records.size() ? m_records[m_nInUse] : nullptr; }
  // The record at depth i of those kept.
  SProcedureRun* pKeptAt(uint32_t i) const noexcept { return m_records[i]; }
  // Gives back the record taken last.
  void GiveBack() noexcept { --m_nInUse; }
  uint32_t nInUse() const noexcept { return m_nInUse; }
  // How many records the context keeps (the deepest nesting so far).
  uint32_t nKept() const noexcept { return uint32_t(m_records.size()); }

 private:
  // pTake when every record kept is in use: one more is made.
  SProcedureRun* pTakeNew() noexcept;

  std::vector<SProcedureRun*> m_records;
  uint32_t m_nInUse = 0;
};
