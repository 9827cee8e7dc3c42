// The builders of aggregates, and the check that an aggregate used as an
// operand stands in a HAVING condition.
#include "sql/parser/SqlStatement.h"
#include "sql/tree/functions/SqlAggregateNode.h"

using sql::CSqlQueryNode;

// The aggregate builders all end in pAggregate, which makes the node, hands it to pKeptNew and
// only then releases the operands from the pending ones. Either operand may be null there, so the
// callers decide whether a missing argument stops the build.
CSqlQueryNode* CSqlStatement::pAggregate(int32_t kind, CSqlQueryNode* first, CSqlQueryNode* second, int32_t bAll) {
  CSqlQueryNode* node = pKeptNew(new sql::CSqlAggregateNode(kind, first, second, bAll != 0));
  if (first) ReleasePending(first);
  if (second) ReleasePending(second);
  return node;
}

CSqlQueryNode* CSqlStatement::pCountNode(int32_t bAll, CSqlQueryNode* argument) {
  // A null argument still builds a node here, whereas AVG, SUM, MIN and MAX return null for it.
  return pAggregate(sql::kOpCount, argument, nullptr, bAll);
}

CSqlQueryNode* CSqlStatement::pAvgNode(int32_t bAll, CSqlQueryNode* argument) {
  return argument ? pAggregate(sql::kOpAvg, argument, nullptr, bAll) : nullptr;
}

CSqlQueryNode* CSqlStatement::pSumNode(int32_t bAll, CSqlQueryNode* argument) {
  return argument ? pAggregate(sql::kOpSum, argument, nullptr, bAll) : nullptr;
}

CSqlQueryNode* CSqlStatement::pMinNode(int32_t bAll, CSqlQueryNode* argument) {
  return argument ? pAggregate(sql::kOpMin, argument, nullptr, bAll) : nullptr;
}

CSqlQueryNode* CSqlStatement::pMaxNode(int32_t bAll, CSqlQueryNode* argument) {
  return argument ? pAggregate(sql::kOpMax, argument, nullptr, bAll) : nullptr;
}

CSqlQueryNode* CSqlStatement::pAggregateFunction(int32_t kind, CSqlQueryNode* first, CSqlQueryNode* second) {
  return first ? pAggregate(kind, first, second, 1) : nullptr;
}

CSqlQueryNode* CSqlStatement::pAggregateInExpr(CSqlQueryNode* aggregate, const SqlLocation& span) {
  // The message is recorded only outside HAVING and only when there is a status to take it. The
  // statement is marked failed only if nRecord returns zero, and the aggregate goes back unchanged
  // in every case.
  if (!bInHaving() && m_status &&
      !m_status->nRecord(sql::kMsgAggregateOutsideHaving, span.first_column, span.first_line, span.last_column,
                         span.last_line, u""))
    m_bFailed = true;
  return aggregate;
}
