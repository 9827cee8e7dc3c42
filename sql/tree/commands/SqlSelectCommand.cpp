/*
 * Serves a SELECT's lists to the engine one entry per call and copies the command. The walks hand
 * nNextCursor only a restart flag and a list size, so they share one position: finish one walk
 * before starting another, and begin each with bRestart set. The HAVING list is derived, not
 * parsed: a restart rebuilds it from the condition, and its entries point either into SelectItems
 * or at condition nodes. CopySelect therefore has to translate those pointers into the copy's own
 * items and nodes.
 */
#include "sql/tree/commands/SqlSelectCommand.h"

#include <algorithm>

#include "sql/tree/names/SqlColumnRefNode.h"
#include "sql/tree/nodes/SqlCopyMap.h"
#include "sql/tree/nodes/SqlQueryNode.h"
#include "sql/tree/views/SqlExprView.h"

namespace sql {
namespace {

bool bIsAggregateNode(const CSqlQueryNode* node) noexcept {
  const int32_t op = node->nOperator();
  return (op >= kOpAvg && op <= kOpCount) || (op >= 136 && op <= 142);
}

// Select items match by address and nodes through IsSame, so two separate node objects can count
// as one entry. An entry with an item never equals one that has only a node.
bool bSameEntry(const SqlListEntry& a, const SqlListEntry& b) {
  if (a.pItem || b.pItem) return a.pItem == b.pItem;
  return a.pNode && b.pNode && a.pNode->IsSame(*b.pNode);
}

}  // namespace

CSqlSelectCommand::CSqlSelectCommand(bool bFlag, const SqlCommandContext& context, int32_t nMode, bool bFlag2,
                                     bool bRewritePredicates) noexcept
    : CSqlQueryCommand(bFlag, context, nMode, bFlag2, bRewritePredicates) {
  nKind = kCommandSelect;
}

// Index 0 is this SELECT, so index 1 asks the query command for its member 0.
ISqlCommand* CSqlSelectCommand::pGetUnionMember(int32_t index) noexcept {
  if (index == 0) return this;
  return CSqlQueryCommand::pGetUnionMember(index - 1);
}

ISqlExprView* CSqlSelectCommand::pGetHavingView() { return pHaving() ? pHaving()->CreateView() : nullptr; }

const char16_t* CSqlSelectCommand::pszGetUnionName() const noexcept {
  return pszUnionName.empty() ? nullptr : pszUnionName.c_str();
}

// Descends only through nodes that are neither aggregates nor columns, so an aggregate's argument
// is not collected on its own. For HAVING SUM(a) > 5 AND b = 1, with b as the second select item,
// the list becomes the SUM node and &SelectItems[1].
void CSqlSelectCommand::CollectHavingItems(CSqlQueryNode* node) {
  if (!node) return;
  SqlListEntry entry;
  if (bIsAggregateNode(node)) {
    entry.pNode = node;
  } else if (node->nOperator() == kOpColumn) {
    const auto* column = dynamic_cast<const CSqlColumnRefNode*>(node);
    const int32_t item = column ? nFindSelectItemForColumn(column->Name()) : -1;
    if (item >= 0) entry.pItem = &SelectItems[item];
    else entry.pNode = node;
  } else {
    CollectHavingItems(node->pLeft());
    CollectHavingItems(node->pRight());
    return;
  }
  auto same = [&entry](const SqlListEntry& known) { return bSameEntry(known, entry); };
  if (std::none_of(HavingItems.begin(), HavingItems.end(), same)) HavingItems.push_back(entry);
}

void CSqlSelectCommand::RefillHavingItems() {
  HavingItems.clear();
  CollectHavingItems(pHaving());
}

// Reaching the end empties the list, so entries handed out earlier must not be used after the null
// answer.
const SqlListEntry* CSqlSelectCommand::pNextEntry(std::vector<SqlListEntry>& list, bool bRestart) {
  const int32_t index = nNextCursor(bRestart, list.size());
  if (index >= 0) return &list[index];
  list.clear();
  return nullptr;
}

const SqlListEntry* CSqlSelectCommand::pNextHavingItem(bool bRestart) {
  if (!pHaving()) return nullptr;
  if (bRestart) RefillHavingItems();
  return pNextEntry(HavingItems, bRestart);
}

// Null comes back at the end and also for a GROUP BY entry without an expression node.
ISqlExprView* CSqlSelectCommand::pNextGroupByView(bool bRestart) {
  const int32_t index = nNextCursor(bRestart, GroupBy.size());
  return index >= 0 && GroupBy[index].pNode ? GroupBy[index].pNode->CreateView() : nullptr;
}

const SqlListEntry* CSqlSelectCommand::pNextOutputItem(bool bRestart) {
  if (bRestart) m_outputPhase = 0;
  bool bStart = bRestart;
  while (m_outputPhase < 3) {
    if (m_outputPhase == 0) {
      int32_t index;
      // Select items with neither a column nor an expression are passed over within the same call.
      do {
        index = nNextCursor(bStart, SelectItems.size());
        bStart = false;
      } while (index >= 0 && !SelectItems[index].Column && !SelectItems[index].pNode);
      if (index >= 0) {
        // m_outputEntry is reused, so the caller's pointer shows new content after the next select
        // item or GROUP BY entry.
        m_outputEntry = {&SelectItems[index], nullptr};
        return &m_outputEntry;
      }
    } else if (m_outputPhase == 1) {
      const int32_t index = nNextCursor(bStart, GroupBy.size());
      bStart = false;
      if (index >= 0) {
        m_outputEntry = {nullptr, GroupBy[index].pNode};
        return &m_outputEntry;
      }
    } else if (pHaving()) {
      if (bStart) RefillHavingItems();
      if (const SqlListEntry* entry = pNextEntry(HavingItems, bStart)) return entry;
    }
    ++m_outputPhase;
    // Each phase walks another list, so the shared cursor has to start over; without this the
    // GROUP BY walk would go on from where the select items ended.
    bStart = true;
  }
  return nullptr;
}

const SqlSelectItem* CSqlSelectCommand::pNextOrderSelectItem(bool* descending, bool bRestart) {
  const SqlOrderItem* entry = pNextOrderByEntry(bRestart);
  if (!entry) return nullptr;
  // Set before the range check, so the direction is known even when the item is an expression and
  // the answer is null.
  if (descending) *descending = entry->bDescending;
  const bool bInList = entry->nColumn >= 0 && static_cast<size_t>(entry->nColumn) < SelectItems.size();
  return bInList ? &SelectItems[entry->nColumn] : nullptr;
}

const SqlOrderItem* CSqlSelectCommand::pNextOrderByEntry(bool bRestart) {
  const int32_t index = nNextCursor(bRestart, OrderBy.size());
  return index >= 0 ? &OrderBy[index] : nullptr;
}

const SqlOrderItem* CSqlSelectCommand::pNextGroupByItem(bool bRestart) {
  const int32_t index = nNextCursor(bRestart, GroupBy.size());
  return index >= 0 ? &GroupBy[index] : nullptr;
}

void CSqlSelectCommand::CopySelect(const CSqlCommand& source, CSqlCopyMap& map) {
  // Must come first: the loop below needs the copied SelectItems and the node pairs recorded in
  // the map.
  CopyQuery(source, map);
  const auto* select = dynamic_cast<const CSqlSelectCommand*>(&source);
  if (!select) return;
  pszUnionName = select->pszUnionName;
  // The HAVING entries point into the copied lists at the same places.
  for (const SqlListEntry& entry : select->HavingItems) {
    SqlListEntry copy;
    // The distance from the source's first item is the index in the copy: an entry for the third
    // item gives 2 and becomes &SelectItems[2].
    const auto item = static_cast<size_t>(entry.pItem - select->SelectItems.data());
    if (entry.pItem && item < SelectItems.size()) copy.pItem = &SelectItems[item];
    if (entry.pNode) copy.pNode = static_cast<CSqlQueryNode*>(map.pFind(entry.pNode));
    // An entry whose item or node has no counterpart in the copy is dropped.
    if (copy.pItem || copy.pNode) HavingItems.push_back(copy);
  }
}

}  // namespace sql
