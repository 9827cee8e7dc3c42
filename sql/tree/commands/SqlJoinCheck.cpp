// The check pass over a FROM join tree: its ON conditions are checked, its
// operands that stand for sub-queries of FROM take their source's index,
// and each NATURAL join gets the equalities of the columns its two sides
// share as its condition.
#include <algorithm>
#include <memory>
#include <utility>

#include "sql/library/SqlStatus.h"
#include "sql/tree/commands/SqlJoin.h"
#include "sql/tree/commands/SqlQueryCommand.h"
#include "sql/tree/functions/SqlFunctionNode.h"
#include "sql/tree/names/SqlColumnRefNode.h"
#include "sql/tree/names/SqlNameResolver.h"
#include "sql/tree/nodes/SqlOperators.h"
#include "sql/tree/nodes/SqlQueryNode.h"

namespace sql {
namespace {

bool bHasName(const std::vector<SqlJoinColumn>& columns, const std::u16string& name) {
  return std::any_of(columns.begin(), columns.end(),
                     [&name](const SqlJoinColumn& column) { return bSameSqlName(column.Name, name); });
}

// The operand designates the derived query at position (low 31 bits).
bool bIsDerivedIndex(int32_t index) noexcept { return index != -2 && (static_cast<uint32_t>(index) & kDerivedSourceBit); }

// Goes from the position in FromSubqueries to the source that holds the same sub-query: 0x80000001
// is position 1, and if Sources[3] points to that sub-query the result is 3. A position past the
// list, or a sub-query no source holds, gives -2.
int32_t nSourceOfDerived(const CSqlQueryCommand& command, int32_t index) noexcept {
  const uint32_t position = static_cast<uint32_t>(index) & ~kDerivedSourceBit;
  if (position >= command.FromSubqueries.size()) return -2;
  const CSqlQueryCommand* subquery = command.FromSubqueries[position];
  for (size_t i = 0; i < command.Sources.size(); ++i)
    if (command.Sources[i].pSubquery == subquery) return static_cast<int32_t>(i);
  return -2;
}

// Of the common names, one entry each: of two entries of one name the one
// whose source contributes fewer columns goes, the later one on a tie.
std::vector<SqlJoinColumn> UniqueNames(const std::vector<SqlJoinColumn>& columns) {
  // Counts over the full input, not over the shrinking result, so that entries already dropped
  // still count for their source.
  auto contributed = [&columns](const std::u16string& source) {
    return std::count_if(columns.begin(), columns.end(),
                         [&source](const SqlJoinColumn& column) { return column.SourceName == source; });
  };
  std::vector<SqlJoinColumn> unique = columns;
  for (size_t i = 0; i < unique.size(); ++i) {
    for (size_t j = i + 1; j < unique.size();) {
      if (!bSameSqlName(unique[i].Name, unique[j].Name)) {
        ++j;
      } else if (contributed(unique[i].SourceName) < contributed(unique[j].SourceName)) {
        unique.erase(unique.begin() + static_cast<std::ptrdiff_t>(i));
        // The next entry has moved into slot i and has not been compared as the left one yet, so
        // its scan starts over. With B.ID, A.ID, A.X, source B has one column and A two: B.ID goes
        // and A.ID takes slot 0.
        j = i + 1;
      } else {
        unique.erase(unique.begin() + static_cast<std::ptrdiff_t>(j));
      }
    }
  }
  return unique;
}

// One side's expression for a name: the column the first entry of that
// name makes, or COALESCE over it and those of the further entries that
// both sides of a full join supply.
template <class MakeColumn>
CSqlQueryNode* pSideOf(const std::vector<SqlJoinColumn>& columns, const std::u16string& name, MakeColumn make) {
  // Without merged entries only the first match counts. After a full join of A and B over ID both
  // entries are merged, and the result is COALESCE(A.ID, B.ID), since either side may be null in a
  // row. No match gives null.
  std::vector<CSqlQueryNode*> nodes;
  for (const SqlJoinColumn& column : columns)
    if (bSameSqlName(column.Name, name) && (nodes.empty() || column.bMerged)) nodes.push_back(make(column));
  if (nodes.size() < 2) return nodes.empty() ? nullptr : nodes.front();
  return new CSqlFunctionNode(kOpCoalesce, nodes);
}

// The first column of that name (COALESCE as above), qualified by its source.
CSqlQueryNode* pColumnOf(const std::vector<SqlJoinColumn>& columns, const std::u16string& name) {
  return pSideOf(columns, name, [&name](const SqlJoinColumn& column) -> CSqlQueryNode* {
    return new CSqlColumnRefNode(
        std::make_unique<CSqlColumnName>(column.SourceName, name, -1, SqlLocation{}, SqlLocation{}));
  });
}

// Compares the column name alone; the source that qualifies it plays no part.
bool bMentionsColumn(CSqlQueryNode* condition, const std::u16string& name) {
  std::vector<CSqlColumnRefNode*> columns;
  CollectColumnNodes(condition, columns);
  return std::any_of(columns.begin(), columns.end(),
                     [&name](CSqlColumnRefNode* column) { return bSameSqlName(column->Name().Name(), name); });
}

}  // namespace

bool CSqlJoin::bContainsSource(const CSqlQueryCommand& command, const std::u16string& sourceName) const {
  // The name is turned into an index of command's sources, and the leaves are compared by that
  // index; a name that is not found is in no tree.
  const int32_t index = command.nFindFromSource(sourceName);
  if (index < 0) return false;
  for (const Operand* operand : {&m_left, &m_right}) {
    if (operand->pJoin ? operand->pJoin->bContainsSource(command, sourceName) : operand->nSource == index)
      return true;
  }
  return false;
}

bool CSqlJoin::bIsJoinColumn(const CSqlQueryCommand& command, const std::u16string& sourceName,
                             const std::u16string& columnName, bool* isOuter) const {
  // Prunes every subtree without the source, so a same-named column elsewhere in the tree does not
  // count. The topmost join that matches answers; isOuter is left untouched when the result is
  // false.
  if (!bContainsSource(command, sourceName)) return false;
  const bool bUsing = std::any_of(m_using.begin(), m_using.end(), [&columnName](CSqlQueryNode* column) {
    return bSameSqlName(static_cast<CSqlColumnRefNode*>(column)->Name().Name(), columnName);
  });
  // A NATURAL join matches only once bExpandNatural has given it a condition.
  if (bUsing || (m_bNatural && m_condition && bMentionsColumn(m_condition, columnName))) {
    if (isOuter) *isOuter = m_kind != kJoinInner;
    return true;
  }
  for (const CSqlJoin* join : {m_left.pJoin, m_right.pJoin})
    if (join && join->bIsJoinColumn(command, sourceName, columnName, isOuter)) return true;
  return false;
}

// Leaves on sources 0 and 2 give 5. Sources from 64 on have no bit and are left out, as are
// negative indexes.
uint64_t CSqlJoin::nSourceSet() const noexcept {
  uint64_t sources = 0;
  for (const Operand* operand : {&m_left, &m_right}) {
    if (operand->pJoin) sources |= operand->pJoin->nSourceSet();
    else if (operand->nSource >= 0 && operand->nSource < 64) sources |= uint64_t{1} << operand->nSource;
  }
  return sources;
}

CSqlQueryNode* CSqlJoin::pCollectConditions(CSqlCommand& command) {
  CSqlQueryNode* combined = m_condition;
  // An inner join's condition goes into the conjunction itself. The other kinds give a clone, so
  // that the marks set later by MarkOuterColumns do not reach the ON condition the join keeps.
  if (m_condition && m_kind != kJoinInner) {
    m_condition->SetContext(&command);
    combined = m_outerCondition = m_condition->Clone(0, 0);
  }
  for (CSqlJoin* join : {m_left.pJoin, m_right.pJoin}) {
    CSqlQueryNode* below = join ? join->pCollectConditions(command) : nullptr;
    if (below) combined = combined ? new CSqlQueryNode(kOpAnd, combined, below) : below;
  }
  return combined;
}

// Runs after pCollectConditions, while the remembered copy is still alive in the WHERE condition:
// the join holds no reference to it. A join without such a copy only passes the call down to its
// operand joins.
void CSqlJoin::MarkOuterColumns(CSqlCommand& command) {
  if (m_outerCondition) {
    const bool bRight = m_kind == kJoinLeft || m_kind == kJoinFull;
    const bool bLeft = m_kind == kJoinRight || m_kind == kJoinFull;
    for (const auto& [operand, bMarked] : {std::pair{&m_left, bLeft}, std::pair{&m_right, bRight}}) {
      if (!bMarked) continue;
      if (operand->pJoin) m_outerCondition->MarkOuterJoinColumns(&command, operand->pJoin->nSourceSet());
      else m_outerCondition->MarkOuterJoinColumnsOf(&command, operand->nSource);
    }
  }
  m_outerCondition = nullptr;  // the WHERE condition may change from now on
  for (CSqlJoin* join : {m_left.pJoin, m_right.pJoin})
    if (join) join->MarkOuterColumns(command);
}

bool CSqlJoin::bCheckConditions(CSqlQueryCommand& command, ISqlNameResolver& resolver) {
  if (m_left.pJoin && !m_left.pJoin->bCheckConditions(command, resolver)) return false;
  if (m_right.pJoin && !m_right.pJoin->bCheckConditions(command, resolver)) return false;
  if (!m_condition) return true;
  // The condition is told the command before Check, which works on names of that command.
  m_condition->SetContext(&command);
  return m_condition->Check(resolver, 0);
}

void CSqlJoin::ResolveDerivedIndexes(const CSqlQueryCommand& command) noexcept {
  for (Operand* operand : {&m_left, &m_right}) {
    // The value -2 also has bit 31 set, so bIsDerivedIndex excludes it by name; leaves that
    // already hold a source index stay as they are.
    if (operand->pJoin) operand->pJoin->ResolveDerivedIndexes(command);
    else if (bIsDerivedIndex(operand->nSource)) operand->nSource = nSourceOfDerived(command, operand->nSource);
  }
}

bool CSqlJoin::bExpandJoinConditions(CSqlQueryCommand& command, ISqlNameResolver& resolver) {
  // The joins below must be expanded first: the columns they expose depend on their shared names,
  // and for NATURAL those are filled in only by bExpandNatural.
  if (m_left.pJoin && !m_left.pJoin->bExpandJoinConditions(command, resolver)) return false;
  if (m_right.pJoin && !m_right.pJoin->bExpandJoinConditions(command, resolver)) return false;
  return bExpandNatural(command, resolver) && bExpandUsing(command, resolver);
}

bool CSqlJoin::bIsSharedName(const std::u16string& name) const {
  auto same = [&name](const std::u16string& other) { return bSameSqlName(other, name); };
  if (std::any_of(m_naturalNames.begin(), m_naturalNames.end(), same)) return true;
  return std::any_of(m_using.begin(), m_using.end(), [&same](CSqlQueryNode* column) {
    return same(static_cast<CSqlColumnRefNode*>(column)->Name().Name());
  });
}

// A join operand gives what it exposes, a sub-query the output names of its select list, a table
// the columns the resolver reports. An index outside Sources, or a table that does not open, adds
// nothing, and the name then counts as missing on that side.
void CSqlJoin::CollectSideColumns(CSqlQueryCommand& command, ISqlNameResolver& resolver,
                                  std::vector<SqlJoinColumn>& columns, bool bLeft) {
  const Operand& operand = bLeft ? m_left : m_right;
  if (operand.pJoin) {
    operand.pJoin->CollectVisibleColumns(command, resolver, columns);
    return;
  }
  if (operand.nSource < 0 || static_cast<size_t>(operand.nSource) >= command.Sources.size()) return;
  const SqlTableSource& source = command.Sources[operand.nSource];
  if (source.pSubquery) {
    for (const SqlSelectItem& item : source.pSubquery->SelectItems)
      columns.push_back({source.EffectiveName(), item.OutputName()});
    return;
  }
  if (!resolver.bOpenTable(source.Name, &command)) return;
  const int32_t count = resolver.nGetColumnCount();
  for (int32_t i = 0; i < count; ++i) columns.push_back({source.EffectiveName(), resolver.GetColumnName(i)});
}

// The vector is expected empty on entry, because the erasing and the merged marks below run over
// all of it, not only over what this join added.
void CSqlJoin::CollectVisibleColumns(CSqlQueryCommand& command, ISqlNameResolver& resolver,
                                     std::vector<SqlJoinColumn>& columns) {
  std::vector<SqlJoinColumn> right;
  CollectSideColumns(command, resolver, columns, true);
  CollectSideColumns(command, resolver, right, false);
  auto bCommon = [this](const SqlJoinColumn& column) { return bIsSharedName(column.Name); };
  // A shared column stays on the side that always supplies its value. For A(ID, X) and B(ID, Y)
  // joined over ID, a left join exposes A.ID, A.X, B.Y; a right join A.X, B.ID, B.Y; a full join
  // keeps all four and marks both ID entries as merged.
  if (m_kind == kJoinInner || m_kind == kJoinLeft || m_kind == kJoinCross) std::erase_if(right, bCommon);
  if (m_kind == kJoinRight) std::erase_if(columns, bCommon);
  columns.insert(columns.end(), right.begin(), right.end());
  if (m_kind != kJoinFull) return;
  for (SqlJoinColumn& column : columns)
    if (bCommon(column)) column.bMerged = true;
}

bool CSqlJoin::bExpandUsing(CSqlQueryCommand& command, ISqlNameResolver& resolver) {
  // An existing condition means the list was expanded before, so a second pass does not build it
  // again.
  if (m_using.empty() || m_condition) return true;
  std::vector<SqlJoinColumn> left, right;
  CollectSideColumns(command, resolver, left, true);
  CollectSideColumns(command, resolver, right, false);
  CSqlQueryNode* condition = nullptr;  // one reference while it is built
  auto side = [](const std::vector<SqlJoinColumn>& columns, CSqlColumnRefNode& item) {
    return pSideOf(columns, item.Name().Name(), [&item](const SqlJoinColumn& column) -> CSqlQueryNode* {
      // A clone of the USING item carries over what the reference was written with; only its
      // qualifier and source name are set to the side it stands for.
      auto* copy = static_cast<CSqlColumnRefNode*>(item.Clone(0, 0));
      copy->Name().SetQualifier(column.SourceName);
      copy->Name().SetSourceName(column.SourceName);
      return copy;
    });
  };
  for (CSqlQueryNode* node : m_using) {
    auto& item = *static_cast<CSqlColumnRefNode*>(node);
    item.SetContext(&command);
    // Each name must exist on both sides. Otherwise the half-built condition is released, the
    // column is reported at its place in the USING list, and the join stays without condition.
    if (!bHasName(left, item.Name().Name()) || !bHasName(right, item.Name().Name())) {
      if (condition) condition->Release();
      if (resolver.pStatus) resolver.pStatus->SetMissingNames(u"", item.Name().Name());
      resolver.nRecord(kMsgUsingColumnMissing, PositionOf(item.Name().NameLocation()), item.Name().Name());
      return false;
    }
    CSqlQueryNode* equality = new CSqlQueryNode(kOpEqual, side(left, item), side(right, item));
    // USING (A, B) grows into left.A = right.A AND left.B = right.B. The new top takes the
    // building reference before the former one gives it up.
    CSqlQueryNode* next = condition ? new CSqlQueryNode(kOpAnd, condition, equality) : equality;
    next->AddRef();
    if (condition) condition->Release();
    condition = next;
  }
  SetCondition(condition, &command);
  // The join now has its own reference, so the one used while building goes.
  condition->Release();
  return m_condition->Check(resolver, 0);
}

bool CSqlJoin::bExpandNatural(CSqlQueryCommand& command, ISqlNameResolver& resolver) {
  // Besides saving work, this keeps the names from being added to m_naturalNames twice.
  if (!m_bNatural || m_condition) return true;
  std::vector<SqlJoinColumn> left, right;
  CollectSideColumns(command, resolver, left, true);
  CollectSideColumns(command, resolver, right, false);
  // Afterwards both lists hold only names the two sides share. Entries with the same name stay,
  // since pColumnOf needs the merged ones for COALESCE.
  std::erase_if(left, [&right](const SqlJoinColumn& column) { return !bHasName(right, column.Name); });
  std::erase_if(right, [&left](const SqlJoinColumn& column) { return !bHasName(left, column.Name); });
  CSqlQueryNode* condition = nullptr;
  // UniqueNames serves only to give each shared name one equality; the operands come from the full
  // lists.
  for (const SqlJoinColumn& common : UniqueNames(left)) {
    m_naturalNames.push_back(common.Name);
    CSqlQueryNode* equality = new CSqlQueryNode(kOpEqual, pColumnOf(left, common.Name), pColumnOf(right, common.Name));
    condition = condition ? new CSqlQueryNode(kOpAnd, condition, equality) : equality;
  }
  // Without a shared name the join keeps no condition, and this is not an error.
  if (!condition) return true;
  SetCondition(condition, &command);
  return m_condition->Check(resolver, 0);
}

}  // namespace sql
