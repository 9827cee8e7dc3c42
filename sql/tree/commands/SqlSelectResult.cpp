/*
 * Turns a query command into a result the engine can read. Rows come from a row source,
 * BuildQueryResult runs the command over them and adds grouping, DISTINCT, limits and HAVING, and
 * pFinishUnion then combines UNION members and sorts if asked. The command keeps its own
 * references to the intermediate and final results, while pBuildResult and pBuildResultFromFilter
 * add one more for their caller to release. References are counted by hand, so each step that can
 * throw needs a matching release.
 */
#include "sql/tree/commands/SqlSelectResult.h"

#include <algorithm>

#include "sql/library/SqlLibraryEngine.h"
#include "sql/tree/commands/SqlQueryCommand.h"
#include "sql/tree/commands/SqlSelectCommand.h"
#include "sql/tree/names/SqlColumnRefNode.h"
#include "sql/tree/nodes/SqlQueryNode.h"
#include "sql/tree/subqueries/SqlSubQueryNodes.h"

namespace sql {
namespace {

// Gives up a reference when the scope is left by an exception.
template <class T>
class ReleaseOnThrow {
 public:
  explicit ReleaseOnThrow(T*& held) : m_held(held) {}
  ~ReleaseOnThrow() {
    if (!m_done && m_held) m_held->Release(), m_held = nullptr;
  }
  void Keep() noexcept { m_done = true; }

 private:
  // Refers to the caller's pointer instead of copying it, so after Replace has swapped the result,
  // the new one is released and the caller's pointer becomes null.
  T*& m_held;
  bool m_done = false;
};

// The name of the select item an ORDER BY item designates.
std::u16string OrderItemName(const CSqlQueryCommand& select, const SqlOrderItem& item) {
  // A valid column number wins over the expression; 0 is the first select item.
  if (item.nColumn >= 0 && static_cast<size_t>(item.nColumn) < select.SelectItems.size())
    return select.SelectItems[item.nColumn].OutputName();
  if (item.pNode && item.pNode->nOperator() == kOpColumn) {
    const auto* column = static_cast<const CSqlColumnRefNode*>(item.pNode);
    if (column->bHasName()) return column->Name().Name();
  }
  // Other expressions have no name, and the empty answer keeps bFindOrderIndex from choosing an
  // index for a single such item.
  return {};
}

// An aggregate item groups even without GROUP BY, as in SELECT COUNT(*) FROM t.
bool bIsGrouped(const CSqlQueryCommand& select) {
  return !select.GroupBy.empty() || std::any_of(select.SelectItems.begin(), select.SelectItems.end(),
                                                [](const SqlSelectItem& item) { return item.nKind == kSelectAggregate; });
}

// The result of step takes the place of out, whose reference goes.
template <class Step>
void Replace(ISqlResult*& out, Step step) {
  // The old result is the input of step, so it may go only afterwards. If step throws, out still
  // holds it for the caller's guard to release.
  ISqlResult* next = step(out);
  out->Release();
  out = next;
}

// Limits, distinct mark and HAVING of a grouped or distinct result.
void ShapeResult(CSqlQueryCommand& select, ISqlLibraryEngine& engine, ISqlResult& out) {
  const SqlRowLimit& limit = select.RowLimit();
  out.Prepare();
  out.SetDistinct(select.bDistinct);
  out.SetLimitKind(limit.nForm);
  // The first argument is the end of the window: offset 20 with count 10 passes 30 and 10, and the
  // offset 20 follows on its own.
  out.SetRowWindow(limit.nOffset + limit.nCount, limit.nCount);
  out.SetOffset(limit.nOffset);
  out.SetPercent(limit.bPercent);
  if (ISqlResultFilter* having = pMakeHavingFilter(select, engine, &out)) {
    out.SetFilter(having);
    // Drops the reference pMakeHavingFilter handed over; the result has to hold its own from
    // SetFilter.
    having->Release();
  }
}

// The sub-queries read their owner's rows from result.
void ShareWithSubqueries(CSqlQueryCommand& select, ISqlResult* result) {
  for (CSqlSubQueryNode* node : select.SubqueryNodes) node->SetOwnerSource(result);
}

}  // namespace

// Two options are translated into execute bits, options A and B pass through with their values
// unchanged, and all others are dropped.
uint32_t nExecuteOptions(uint32_t options) noexcept {
  uint32_t word = kExecuteBase;
  if (options & kResultKeepOrder) word |= kExecuteKeepOrder;
  if (options & kResultNoServerRows) word |= kExecuteNoServerRows;
  return word | (options & (kResultOptionA | kResultOptionB));
}

void BuildQueryResult(CSqlQueryCommand& select, ISqlResult*& out, ISqlLibraryEngine& engine,
                      const std::u16string& name, const std::u16string& text, uint32_t options,
                      ISqlRowSource* source) {
  const bool bGrouped = bIsGrouped(select);
  out = engine.pRunCommand(&select, name, text, options, source, bGrouped);
  // A query that is neither grouped nor DISTINCT is complete here, without passing through
  // ShapeResult; a null result also goes back as it is.
  if (!out || (!bGrouped && !select.bDistinct)) return;
  ReleaseOnThrow<ISqlResult> guard(out);
  int32_t mode = 0;
  // The mode stays 0 for a query with UNION members, whatever the options say.
  if ((options & kResultGroupedWindow) && select.UnionMembers.empty()) mode = (options & kResultGroupedAll) ? 2 : 1;
  Replace(out, [&](ISqlResult* rows) {
    return bGrouped ? engine.pGroupedResult(name, rows, select.pGetQueryLists(), mode)
                    : engine.pProjectResult(name, rows, u"*", mode);
  });
  ShapeResult(select, engine, *out);
  // Runs after ShapeResult, so that the limits and the HAVING filter are in place when the result
  // executes.
  if (!select.UnionMembers.empty())
    out->Execute({}, nExecuteOptions(options) | (bIsPlainCount(select) ? kExecutePlainCount : 0));
  guard.Keep();
}

// Returns a borrowed pointer: without UNION members it is the given result, otherwise the final
// result the command holds. Callers add their own reference.
ISqlResult* pFinishUnion(CSqlQueryCommand& select, ISqlLibraryEngine& engine, bool bSort, const std::u16string& text,
                         uint32_t options, ISqlResult* result) {
  if (select.UnionMembers.empty()) return result;
  if (ISqlResult* earlier = select.pResult();
      earlier && earlier->bCheck(&engine, bSort, text) && !(select.Flags() & kCommandNoServer) &&
      !(options & kResultExplained))
    earlier->Position(0);
  const auto* asSelect = dynamic_cast<const CSqlSelectCommand*>(&select);
  ISqlResult* unionResult = engine.pUnionResult(&select, asSelect ? asSelect->pszUnionName : std::u16string());
  // Plain UNION removes duplicate rows and UNION ALL keeps them.
  unionResult->SetDistinct(!select.bUnionAll);
  select.SetFinalResult(unionResult);
  // The command's reference keeps the union alive from here on, including while the sort below
  // reads from it.
  unionResult->Release();
  if (bSort) {
    ISqlResult* sorted = nullptr;
    try {
      sorted = engine.pRunCommand(&select, select.QueryName, text, options, unionResult, false);
    } catch (...) {
      // A failed sort must not leave the unsorted union behind as the command's final result.
      select.SetFinalResult(nullptr);
      throw;
    }
    select.SetFinalResult(sorted);
    sorted->Release();
  }
  return select.pFinalResult();
}

ISqlResult* pBuildResult(CSqlQueryCommand& select, ISqlLibraryEngine& engine, const std::u16string& name,
                         const std::u16string& text, uint32_t flags, uint32_t options, int32_t* sortNeeded) {
  std::u16string index;
  *sortNeeded = 0;
  // An index can replace the sort only when there is at most one source. With ORDER BY name on a
  // single table where name is a key item, index becomes "name" and no sort is asked for; a join
  // starts with 1. pBuildRowSource receives the same flag and index.
  if (!select.OrderBy.empty())
    *sortNeeded = select.Sources.size() <= 1 && bFindOrderIndex(select, engine, index) ? 0 : 1;
  ISqlRowSource* rows = select.pBuildRowSource(engine, flags & 0xFF, index, kSortAscending, sortNeeded);
  if (!rows) return nullptr;
  ReleaseOnThrow<ISqlRowSource> rowsGuard(rows);
  ISqlResult* result = nullptr;
  BuildQueryResult(select, result, engine, name, text, options, rows);
  ShareWithSubqueries(select, result);
  select.SetResult(result);
  if (result) result->Release();
  ISqlResult* answer = pFinishUnion(select, engine, (flags & 0x2) != 0, text, options, select.pResult());
  // pFinishUnion only lends its answer, so this is the reference the caller releases.
  if (answer) answer->AddRef();
  rows->Release();
  rowsGuard.Keep();
  return answer;
}

ISqlResult* pBuildResultFromFilter(CSqlQueryCommand& select, ISqlLibraryEngine& engine, const std::u16string& name,
                                   const std::u16string& text, bool bSort, uint32_t options) {
  // A result the command already holds is used again, and no filter source is built or run.
  if (!select.pResult()) {
    int32_t sortNeeded = 0;
    ISqlRowSource* rows = engine.pBuildFilterSource(&select, (select.Flags() & kCommandNoServer) != 0, u"", &sortNeeded);
    if (!rows) return nullptr;
    ISqlResult* result = nullptr;
    try {
      BuildQueryResult(select, result, engine, name, text, options, rows);
    } catch (...) {
      rows->Release();
      throw;
    }
    rows->Release();
    select.SetResult(result);
    if (result) result->Release();
  }
  // Done for a reused result too, so that the sub-queries read from the one the command holds now.
  ShareWithSubqueries(select, select.pResult());
  ISqlResult* answer = pFinishUnion(select, engine, bSort, text, options, select.pResult());
  if (answer) answer->AddRef();
  return answer;
}

bool bFindOrderIndex(CSqlQueryCommand& select, ISqlLibraryEngine& engine, std::u16string& index) {
  // Only the first source is considered, and it must be a table, since a sub-query has no table
  // description to take keys from.
  if (select.Sources.empty() || select.Sources[0].pSubquery || select.OrderBy.empty()) return false;
  ISqlTableDescription* table = engine.pGetTableDescription(select.Sources[0].Name, 0);
  if (!table) return false;
  bool bFound = false;
  // A single item needs just a column flagged as a key, and the index is then known by the
  // column's name. Several items need a whole key, and the first usable match wins.
  if (select.OrderBy.size() == 1) {
    const std::u16string column = OrderItemName(select, select.OrderBy[0]);
    uint32_t flags = 0;
    if (!column.empty() && table->bFindItem(column, &flags) && (flags & kItemKeyFlags)) index = column, bFound = true;
  } else {
    for (int32_t i = 0; i < table->nGetKeyCount() && !bFound; ++i) {
      const SqlKeyDescription* key = table->pGetKey(i);
      if (key && key->bUsable && bKeyMatchesOrder(select, *key)) index = key->Name, bFound = true;
    }
  }
  table->Release();
  return bFound;
}

// Every compared component must agree with its ORDER BY item in name, and the directions must be
// all the same or all opposite. A key on a ascending, b descending matches ORDER BY a DESC, b ASC,
// where same is 0 twice, but not ORDER BY a, b, where it goes from 1 to 0.
bool bKeyMatchesOrder(const CSqlQueryCommand& select, const SqlKeyDescription& key) {
  const size_t count = std::min(key.Components.size(), select.OrderBy.size());
  // A key without components gives no order at all.
  if (count == 0) return false;
  // -1 means no direction has been compared yet, so the first component sets the sense.
  int32_t sense = -1;
  for (size_t i = 0; i < count; ++i) {
    const SqlOrderItem& item = select.OrderBy[i];
    const int32_t same = ((key.Components[i].nFlags & kItemDescending) != 0) == item.bDescending ? 1 : 0;
    if (sense >= 0 && same != sense) return false;
    sense = same;
    if (!bSameSqlName(key.Components[i].Name, OrderItemName(select, item))) return false;
  }
  return true;
}

void BuildSortKeys(const CSqlQueryCommand& select, std::vector<SqlSortKey>& keys) {
  keys.clear();
  keys.reserve(select.OrderBy.size());
  // The keys keep the order of the ORDER BY items, and an expression that is not a column yields a
  // key with an empty name.
  for (const SqlOrderItem& item : select.OrderBy)
    keys.push_back({OrderItemName(select, item), item.bDescending ? kSortDescending : kSortAscending});
}

// Null means either no HAVING condition or no filter from the engine. Otherwise the caller owns
// the returned reference; if Prepare throws, the filter is released here first.
ISqlResultFilter* pMakeHavingFilter(CSqlQueryCommand& select, ISqlLibraryEngine& engine, ISqlResult* result) {
  if (!select.pHaving()) return nullptr;
  ISqlResultFilter* filter = engine.pMakeResultFilter(result, select.pHaving());
  if (!filter) return nullptr;
  try {
    filter->Prepare();
  } catch (...) {
    filter->Release();
    throw;
  }
  return filter;
}

bool bIsPlainCount(const CSqlQueryCommand& select) {
  if (select.pWhere() || select.pHaving() || !select.GroupBy.empty() || select.Sources.size() > 1 ||
      select.SelectItems.size() != 1)
    return false;
  const SqlSelectItem& item = select.SelectItems[0];
  // A COUNT with an operand, such as COUNT(a), does not qualify.
  return item.nKind == kSelectAggregate && item.pNode && item.pNode->nOperator() == kOpCount && !item.pNode->pLeft();
}

}  // namespace sql
