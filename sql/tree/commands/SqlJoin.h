#pragma once
// A join of the FROM clause: each operand is a FROM source of the query (by
// index; bit 31 set for a sub-query of FROM) or another join, which it holds
// with a reference; its kind, NATURAL, and its ON condition (one reference).
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace sql {

class CSqlCommand;
class CSqlCopyMap;
class CSqlParameterSet;
class CSqlQueryCommand;
class CSqlQueryNode;
class CSqlStatus;
class ISqlNameResolver;

// A column a side of a join exposes: the name of its FROM source and its own.
struct SqlJoinColumn {
  std::u16string SourceName;
  std::u16string Name;
  bool bMerged = false;  // a column both sides of a full join supply
};

// An operand's source index with this bit designates the sub-query of FROM
// at the position of the low bits, until the check makes it a source index.
inline constexpr uint32_t kDerivedSourceBit = 0x80000000u;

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
  // The column references of USING (...), one reference each.
  const std::vector<CSqlQueryNode*>& UsingColumns() const noexcept { return m_using; }
  // The join takes a reference to each column of its USING list.
  void SetUsingColumns(const std::vector<CSqlQueryNode*>& columns);
  // The common column names the expansion of a NATURAL join found.
  const std::vector<std::u16string>& NaturalNames() const noexcept { return m_naturalNames; }

  // This node's ON condition with its parameters bound (it goes when none
  // of it is left); false when the binding fails.
  bool bBindCondition(const CSqlParameterSet& parameters, CSqlStatus* status);
  // A copy of the tree for command's copy: joins below and conditions
  // taken from the map or duplicated (count 0).
  CSqlJoin* pDuplicate(CSqlCopyMap& map, CSqlCommand* command) const;
  // Appends the tree as FROM-clause text; nothing when a part cannot be written.
  bool bWriteSql(CSqlQueryCommand& command, std::u16string& out) const;

  // ---- the check pass of the query command, for each tree in turn ----
  // Checks the ON conditions, left join first, then right join, then this node.
  bool bCheckConditions(CSqlQueryCommand& command, ISqlNameResolver& resolver);
  // Operands that designate a sub-query of FROM by its position in the
  // command's list take the index of its FROM source.
  void ResolveDerivedIndexes(const CSqlQueryCommand& command) noexcept;
  // Joins below first: a NATURAL join without condition gets the equality
  // of each column name both sides have, a USING join that of each column
  // it names, and the condition is checked.
  bool bExpandJoinConditions(CSqlQueryCommand& command, ISqlNameResolver& resolver);
  // A leaf of the tree is the source the name designates in command.
  bool bContainsSource(const CSqlQueryCommand& command, const std::u16string& sourceName) const;
  // The tree holds the source, under a NATURAL join whose condition uses a
  // column of that name or a join that names it in USING; *isOuter (when given) tells whether that join is outer.
  bool bIsJoinColumn(const CSqlQueryCommand& command, const std::u16string& sourceName,
                     const std::u16string& columnName, bool* isOuter) const;
  // After the check: the conjunction of the tree's conditions (this node's,
  // its left join's, its right join's), null when there is none. An outer
  // join gives a copy of its condition, which it remembers.
  CSqlQueryNode* pCollectConditions(CSqlCommand& command);
  // In the copies of outer joins' conditions, the columns of the side
  // that supplies nulls (the right one of LEFT, the left one of RIGHT, both
  // of FULL) take the outer-join marker.
  void MarkOuterColumns(CSqlCommand& command);
  // The FROM sources under the node (bit n: source n).
  uint64_t nSourceSet() const noexcept;
  // ---- when a sub-query of FROM is merged into command ----
  // A leaf of the tree is the source of that index.
  bool bUsesSource(int32_t index) const noexcept;
  // The condition is bound to command and AND-ed to this node's ON condition.
  void AddCondition(CSqlCommand& command, CSqlQueryNode* condition);
  // The ON condition rebound to command once old was merged into it (Rebind).
  void RebindCondition(CSqlQueryCommand& command, CSqlQueryCommand& old);
  // Every leaf index moves by offset (the sources of a merged sub-query
  // come after the query's own), and every condition is rebound.
  void ShiftAndRebind(int32_t offset, CSqlQueryCommand& command, CSqlQueryCommand& old);
  // Every leaf index moves by offset.
  void ShiftSources(int32_t offset) noexcept;
  // FROM source index left the list for the sub-query of FROM at position
  // subquery: its leaves designate that sub-query, later sources move down
  // by one; leaves that designate a sub-query already stay.
  void OnSourceReplaced(int32_t index, int32_t subquery) noexcept;
  // As ReplaceSource, the leaf of source index becoming the tree join
  // (taking a reference), whose conditions are rebound first.
  void ReplaceSourceByJoin(int32_t index, CSqlJoin* join, CSqlQueryNode* extra, CSqlQueryCommand& command,
                           CSqlQueryCommand& old);
  // The leaf of source index takes newIndex and the node above it the
  // extra condition (when given); later leaves move down by one (source
  // index leaves the list); every condition of the tree is rebound.
  void ReplaceSource(int32_t index, int32_t newIndex, CSqlQueryNode* extra, CSqlQueryCommand& command,
                     CSqlQueryCommand& old);
  // The columns the join exposes, the common ones of NATURAL once.
  void CollectVisibleColumns(CSqlQueryCommand& command, ISqlNameResolver& resolver,
                             std::vector<SqlJoinColumn>& columns);

 private:
  ~CSqlJoin();
  void CollectSideColumns(CSqlQueryCommand& command, ISqlNameResolver& resolver, std::vector<SqlJoinColumn>& columns,
                          bool bLeft);
  bool bExpandNatural(CSqlQueryCommand& command, ISqlNameResolver& resolver);
  bool bExpandUsing(CSqlQueryCommand& command, ISqlNameResolver& resolver);
  // The name is one of the USING list or a common name of NATURAL.
  bool bIsSharedName(const std::u16string& name) const;
  // ReplaceSource's walk: the leaf of source index becomes replacement.
  void ReplaceLeaf(int32_t index, const Operand& replacement, CSqlQueryNode* extra, CSqlQueryCommand& command,
                   CSqlQueryCommand& old);

  std::atomic<int32_t> m_refs{0};
  Operand m_left;
  Operand m_right;
  int32_t m_kind;
  bool m_bNatural;
  CSqlQueryNode* m_condition = nullptr;
  CSqlCommand* m_command = nullptr;  // the command the condition was told
  CSqlQueryNode* m_outerCondition = nullptr;  // until marked: the copy the WHERE condition holds (not held)
  std::vector<std::u16string> m_naturalNames;
  std::vector<CSqlQueryNode*> m_using;
};

}  // namespace sql
