#pragma once
// A join of the FROM clause: each operand is a FROM source of the query (by
// index; bit 31 set for a sub-query of FROM) or another join, which it holds
// with a reference; its kind, NATURAL, and its ON condition (one reference).
#include <atomic>
#include <cstdint>

namespace sql {

class CSqlCommand;
class CSqlQueryNode;

// Kinds of join.
enum SqlJoinKind : int32_t { kJoinInner = 0, kJoinFull = 1, kJoinRight = 2, kJoinLeft = 3, kJoinCross = 4 };

class CSqlJoin {
 public:
  // An operand: a FROM source index, or a join (taking a reference) when join is not null.
  struct Operand {
    int32_t nSource = -2;
    CSqlJoin* pJoin = nullptr;
  };
  CSqlJoin(const Operand& left, const Operand& right, int32_t kind, bool bNatural) noexcept;
  CSqlJoin(const CSqlJoin&) = delete;
  CSqlJoin& operator=(const CSqlJoin&) = delete;

  void AddRef() noexcept { m_refs.fetch_add(1, std::memory_order_relaxed); }
  int32_t Release() noexcept;
  int32_t nReferences() const noexcept { return m_refs.load(std::memory_order_relaxed); }

  // The ON condition takes a reference and is told its command; the previous one is released.
  void SetCondition(CSqlQueryNode* condition, CSqlCommand* command) noexcept;

  const Operand& Left() const noexcept { return m_left; }
  const Operand& Right() const noexcept { return m_right; }
  int32_t nKind() const noexcept { return m_kind; }
  bool bNatural() const noexcept { return m_bNatural; }
  CSqlQueryNode* pCondition() const noexcept { return m_condition; }

 private:
  ~CSqlJoin();

  std::atomic<int32_t> m_refs{0};
  Operand m_left;
  Operand m_right;
  int32_t m_kind;
  bool m_bNatural;
  CSqlQueryNode* m_condition = nullptr;
  CSqlCommand* m_command = nullptr;  // the command the condition was told
};

}  // namespace sql
