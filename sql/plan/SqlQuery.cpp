/*
 * Ties the columns a condition uses to column positions in a row source, and builds, copies and
 * releases the condition trees involved. BindColumns tries the target first and then the enclosing
 * query's result; columns whose enclosing result does not exist yet are put on a list that
 * ResolveDeferredColumns works off later. Both go through Bind, which keeps m_bound and
 * m_queryColumnOfBound parallel. pDuplicate copies through a CSqlCopyMap so that shared objects
 * stay shared, while pCreateCopy simply clones the conditions.
 */
#include "sql/plan/SqlQuery.h"

#include <algorithm>
#include <memory>

#include "sql/library/SqlLibraryEngine.h"
#include "sql/tree/commands/SqlQueryCommand.h"
#include "sql/tree/names/SqlColumnRefNode.h"
#include "sql/tree/nodes/SqlCopyMap.h"
#include "sql/tree/nodes/SqlQueryNode.h"

namespace sql {
namespace {

// The command's column list entries the condition uses, in increasing order.
std::vector<int32_t> UsedColumns(CSqlQueryNode* condition) {
  std::vector<CSqlColumnRefNode*> columns;
  CollectColumnNodes(condition, columns);
  std::vector<int32_t> used;
  for (CSqlColumnRefNode* column : columns)
    if (column->bHasName() && column->Name().nColumnIndex() >= 0) used.push_back(column->Name().nColumnIndex());
  // ResolveDeferredColumns runs a binary search on this list, so the order matters as much as the
  // removal of duplicates.
  std::sort(used.begin(), used.end());
  used.erase(std::unique(used.begin(), used.end()), used.end());
  return used;
}

// The name a column of the query has in its select list: the alias of
// the column item that selects it, else its own name.
std::u16string OutputName(const CSqlQueryCommand& query, int32_t column) {
  // The index is not checked here: BindColumns tests it against Columns before calling and defers
  // only columns that passed the test.
  const SqlColumnEntry& entry = query.Columns[column];
  for (const SqlSelectItem& item : query.SelectItems)
    if (item.nKind == kSelectColumn && item.Column && bSameSqlName(item.Column->SourceName(), entry.SourceName) &&
        bSameSqlName(item.Column->Name(), entry.Name))
      return item.OutputName();
  return entry.Name;
}

CSqlQueryNode* pCloneOf(CSqlQueryNode* node, uintptr_t a) { return node ? node->Clone(0, a) : nullptr; }

bool bIsColumnOf(const CSqlQueryNode* node, const std::u16string& sourceName) {
  if (!node || node->nOperator() != kOpColumn) return false;
  const auto* column = static_cast<const CSqlColumnRefNode*>(node);
  return column->bHasName() && bSameSqlName(column->Name().SourceName(), sourceName);
}

bool bContainsColumnOf(CSqlQueryNode* node, const std::u16string& sourceName) {
  std::vector<CSqlColumnRefNode*> columns;
  CollectColumnNodes(node, columns);
  return std::any_of(columns.begin(), columns.end(),
                     [&](const CSqlColumnRefNode* column) { return bIsColumnOf(column, sourceName); });
}

// The operand is the source's column, or an expression other than a comparison that holds one.
bool bHoldsSourceColumn(CSqlQueryNode* operand, const std::u16string& sourceName) {
  if (bIsColumnOf(operand, sourceName)) return true;
  const int32_t op = operand->nOperator();
  // Comparisons are left out so that one standing under an AND or OR is searched itself and not
  // taken for an operand whose opposite side is the answer.
  return op != kOpColumn && (op < kOpEqualFirst || op > kOpBetweenLast) && bContainsColumnOf(operand, sourceName);
}

CSqlQueryNode* pFirstFound(CSqlQueryNode* first, CSqlQueryNode* second, const std::u16string& sourceName) {
  CSqlQueryNode* found = pFindSourceColumn(first, sourceName);
  return found ? found : pFindSourceColumn(second, sourceName);
}

}  // namespace

// The answer is the column opposite the source's one: for source A, "A.x = B.y" gives B.y. When
// the opposite side is no column, both sides are searched deeper, the opposite one first. A node
// without operands gives null, even if it is a column of the source, so "A.x = 5" finds nothing.
CSqlQueryNode* pFindSourceColumn(CSqlQueryNode* node, const std::u16string& sourceName) {
  if (!node) return nullptr;
  CSqlQueryNode* left = node->pLeft();
  CSqlQueryNode* right = node->pRight();
  if (left && right) {
    if (bHoldsSourceColumn(left, sourceName))
      return right->nOperator() == kOpColumn ? right : pFirstFound(right, left, sourceName);
    if (bHoldsSourceColumn(right, sourceName))
      return left->nOperator() == kOpColumn ? left : pFirstFound(left, right, sourceName);
  }
  return pFirstFound(left, right, sourceName);
}

void CopyObjectArray(std::vector<CSqlQuery*>& target, const std::vector<CSqlQuery*>& source, CSqlCopyMap& map) {
  target.resize(source.size(), nullptr);
  for (size_t i = 0; i < source.size(); ++i) {
    if (target[i]) target[i]->Release();
    // pDuplicate returns a reference in either case, so a binding found in the map is counted once
    // for each slot that holds it.
    target[i] = source[i] ? source[i]->pDuplicate(map) : nullptr;
  }
}

CSqlQuery::~CSqlQuery() {
  ReleaseWaiting();
  SetCondition(nullptr);
  SetRunCondition(nullptr);
}

int32_t CSqlQuery::Release() noexcept {
  // The count starts at zero, so a new binding needs an AddRef before its first Release. The
  // acquire-release order lets the thread that deletes see the writes of the threads that released
  // earlier.
  const int32_t left = m_refs.fetch_sub(1, std::memory_order_acq_rel) - 1;
  if (left == 0) delete this;
  return left;
}

void CSqlQuery::SetCondition(CSqlQueryNode* condition) noexcept { CSqlQueryNode::ReplaceOperand(m_condition, condition); }

void CSqlQuery::SetRunCondition(CSqlQueryNode* condition) noexcept {
  CSqlQueryNode::ReplaceOperand(m_runCondition, condition);
}

void CSqlQuery::CreateResult(ISqlLibraryEngine& engine, int32_t mode, int32_t b) {
  // The local pointer owns the new result until Bind has returned. If none is created or Bind
  // throws, m_result keeps its previous object.
  std::unique_ptr<ISqlConditionResult> result(engine.pCreateConditionResult(m_condition, b, mode));
  if (!result) return;
  ISqlRowSource* rows = pGetBindTarget();
  result->Bind(rows ? rows : m_target);
  m_result = std::move(result);
}

CSqlQuery* CSqlQuery::pCreateCopy() const {
  CSqlQuery* copy = pNewEmpty();
  copy->AddRef();
  // Only the conditions and the target are carried over here; the bound columns and the result
  // object are not, so the copy has to be bound anew.
  CopyConditionsTo(*copy, 0);
  return copy;
}

void CSqlQuery::CopyConditionsTo(CSqlQuery& other, uintptr_t a) const {
  other.SetRunCondition(pCloneOf(m_runCondition, a));
  other.SetCondition(pCloneOf(m_condition, a));
  other.m_target = m_target;
}

void CSqlQuery::CopyFrom(const CSqlQuery& source, CSqlCopyMap& map) {
  // Registered before anything is copied, so that a path leading back to source during the copying
  // finds this object and does not start a second copy.
  map.Register(&source, this);
  if (source.m_result) {
    auto* result = static_cast<ISqlConditionResult*>(map.pFind(source.m_result.get()));
    // A result another copy already owns stays with it.
    if (!result) m_result.reset(source.m_result->pDuplicate(map));
  }
  const auto copyNode = [&map](const CSqlQueryNode* node) -> CSqlQueryNode* {
    if (!node) return nullptr;
    auto* copy = static_cast<CSqlQueryNode*>(map.pFind(node));
    return copy ? copy : node->Duplicate(map);
  };
  SetCondition(copyNode(source.m_condition));
  SetRunCondition(copyNode(source.m_runCondition));
  // A row source that was copied along is replaced by its copy; otherwise both bindings read the
  // same one.
  auto* target = static_cast<ISqlRowSource*>(map.pFind(source.m_target));
  m_target = target ? target : source.m_target;
  m_queryColumnOfBound = source.m_queryColumnOfBound;
  m_bound = source.m_bound;
  m_deferred.insert(m_deferred.end(), source.m_deferred.begin(), source.m_deferred.end());
}

CSqlQuery* CSqlQuery::pDuplicate(CSqlCopyMap& map) const {
  if (auto* found = static_cast<CSqlQuery*>(map.pFind(this))) {
    found->AddRef();
    return found;
  }
  CSqlQuery* copy = pNewEmpty();
  copy->AddRef();
  try {
    CopyInto(*copy, map);
  } catch (...) {
    // Drops the only reference, which deletes the partly filled copy; the caller learns of the
    // failure only from the null.
    copy->Release();
    return nullptr;
  }
  return copy;
}

CSqlQueryCommand* CSqlQuery::pQueryCommand() const noexcept {
  return m_condition ? dynamic_cast<CSqlQueryCommand*>(m_condition->pContext()) : nullptr;
}

void CSqlQuery::Bind(int32_t rowColumn, int32_t queryColumn) {
  // The next free slot is the current size of m_bound. With used columns 2, 5 and 7, where 5 is
  // not found, the slots become 2, 7, 0 and m_bound has two entries, so its size tells how many
  // slots count. If 5 was deferred, it takes the third slot later.
  if (m_bound.size() < m_queryColumnOfBound.size()) m_queryColumnOfBound[m_bound.size()] = queryColumn;
  m_bound.push_back(rowColumn);
}

void CSqlQuery::BindColumns() {
  CSqlQueryCommand* query = pQueryCommand();
  if (!query) return;
  const std::vector<int32_t> used = UsedColumns(m_condition);
  // One slot for each used column is enough for the deferred ones too, since they come from the
  // same list.
  m_queryColumnOfBound.assign(used.size(), 0);
  for (const int32_t column : used) {
    if (static_cast<size_t>(column) >= query->Columns.size()) continue;
    const std::u16string name = OutputName(*query, column);
    // A match in the target hides a column of the same name in the enclosing query.
    const int32_t found = m_target ? m_target->nFindColumn(name, 0) : -1;
    if (found >= 0) {
      Bind(found, column);
      continue;
    }
    if (!query->pParent) continue;
    query->bRepeated = true;  // its rows depend on the enclosing row
    if (ISqlResult* enclosing = query->pParent->pResult()) {
      // m_bound does not record whether a position belongs to the target or to the enclosing
      // result.
      const int32_t outer = enclosing->nFindColumn(name, 0);
      if (outer >= 0) Bind(outer, column);
    } else {
      m_deferred.push_back(column);
    }
  }
  // If a pair is already held, it stays; overwriting it would lose its two references.
  if (m_deferred.empty() || m_waitingQuery) return;
  // Both queries live until the enclosing one has its result.
  m_waitingQuery = query;
  m_waitingEnclosing = query->pParent;
  m_waitingQuery->AddRef();
  m_waitingEnclosing->AddRef();
}

void CSqlQuery::ResolveDeferredColumns() {
  if (m_deferred.empty()) return;
  CSqlQueryCommand* enclosing = m_waitingEnclosing;
  ISqlResult* rows = enclosing ? enclosing->pResult() : nullptr;
  // Computed again because the condition may have been replaced since the columns were deferred; a
  // column it no longer uses is dropped.
  const std::vector<int32_t> used = UsedColumns(m_condition);
  for (const int32_t column : m_deferred) {
    if (!rows || !std::binary_search(used.begin(), used.end(), column)) continue;
    const int32_t found = rows->nFindColumn(OutputName(*m_waitingQuery, column), ISqlRowSource::kFindOutputName);
    if (found >= 0) Bind(found, column);
  }
  // The list is emptied even when the enclosing query has no result, so a call made too early
  // loses the waiting columns for good.
  m_deferred.clear();
  ReleaseWaiting();
}

void CSqlQuery::ReleaseWaiting() noexcept {
  if (m_waitingQuery) m_waitingQuery->Release();
  if (m_waitingEnclosing) m_waitingEnclosing->Release();
  // Cleared so that the destructor can call this again after ResolveDeferredColumns without
  // releasing twice.
  m_waitingQuery = m_waitingEnclosing = nullptr;
}

void CSqlQuery::AndCondition(CSqlQueryNode* cond, bool bNormalize) {
  if (!cond) return;
  // Read before the condition is replaced: the new top node needs a context, because pQueryCommand
  // finds the query through it.
  CSqlCommand* context = m_condition ? m_condition->pContext() : cond->pContext();
  auto* combined = m_condition ? new CSqlQueryNode(kOpAnd, m_condition, cond->Clone(0, 0)) : cond->Clone(0, 0);
  combined->SetContext(context);
  SetCondition(combined);
  // The running copy gets a clone of its own and must be prepared again, as its top node is new.
  // Column bindings are not touched by any of this.
  if (m_runCondition) {
    auto* running = new CSqlQueryNode(kOpAnd, m_runCondition, cond->Clone(0, 0));
    SetRunCondition(running);
    running->PrepareRun();
  }
  if (!bNormalize) return;
  // The held reference goes into NormalizeCondition and the returned tree is stored directly;
  // SetCondition would count it once more. The running copy is not normalized.
  CSqlQueryNode* held = m_condition;
  m_condition = nullptr;
  m_condition = NormalizeCondition(held);
}

}  // namespace sql
