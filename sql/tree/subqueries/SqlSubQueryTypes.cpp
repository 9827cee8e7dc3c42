// What a sub-query used as a value is: the type, display size and
// precision of the one item it selects, checked to be exactly one.
#include "sql/library/SqlStatus.h"
#include "sql/tree/commands/SqlQueryCommand.h"
#include "sql/tree/names/SqlNameResolver.h"
#include "sql/tree/subqueries/SqlSubQueryNodes.h"

namespace sql {

// The item's expression is asked first, then its column. A nested sub-query used as a value
// answers from its own first item, so the type passes up through the levels.
int32_t CSqlScalarSubQueryNode::GetItemType() {
  const SqlSelectItem* item = pFirstItem();
  if (!item) return 0;
  if (item->pNode) return item->pNode->GetItemType();
  return item->Column ? item->Column->nGetItemType(m_subStatement) : 0;
}

// The caller's sign argument is ignored: an expression item is always measured with room for the
// sign.
int32_t CSqlScalarSubQueryNode::GetDisplaySize(bool) {
  constexpr int32_t kNoItemSize = 4;
  const SqlSelectItem* item = pFirstItem();
  if (!item) return kNoItemSize;
  if (item->pNode) return item->pNode->GetDisplaySize(true);
  return item->Column ? item->Column->nGetDisplaySize(m_subStatement) : kNoItemSize;
}

void CSqlScalarSubQueryNode::ComputePrecision() {
  const SqlSelectItem* item = pFirstItem();
  if (item && item->pNode) {
    // The item must compute its precision before it is read, as the two values are copied from it.
    item->pNode->ComputePrecision();
    m_precision = item->pNode->nPrecision();
    m_scale = item->pNode->nScale();
  } else if (item && item->Column) {
    item->Column->GetPrecision(m_subStatement, m_precision, m_scale);
  } else {
    CSqlQueryNode::ComputePrecision();
  }
}

// Only the number of columns is checked here; the number of rows is known when Fetch reads them.
// SELECT a, b has two items, so the message is recorded at the sub-query's location and the check
// fails. A sub-statement that is not a query command passes without a count.
bool CSqlScalarSubQueryNode::Check(ISqlNameResolver& resolver, int32_t mode) {
  if (!CSqlSubQueryNode::Check(resolver, mode)) return false;
  const auto* subquery = dynamic_cast<const CSqlQueryCommand*>(m_subStatement);
  if (!subquery || subquery->SelectItems.size() == 1) return true;
  resolver.nRecord(kMsgSubqueryColumns, PositionOf(m_location), u"");
  return false;
}

}  // namespace sql
