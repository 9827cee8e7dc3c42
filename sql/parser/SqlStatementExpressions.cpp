// The builders of expression nodes the grammar's actions ask for: operators
// and comparisons, IS NULL, BETWEEN (rewritten into plain comparisons an
// index serves when the statement asks for it), IN lists, quantified
// comparisons over a list and full-text MATCH; and the WHERE condition
// handed to the current command.
#include <utility>
#include <vector>

#include "sql/tree/pieces/SqlBuilderObjects.h"
#include "sql/parser/SqlStatement.h"
#include "sql/tree/commands/SqlFilteredCommand.h"
#include "sql/tree/literals/SqlLiteralNode.h"
#include "sql/tree/predicates/SqlBetweenNode.h"
#include "sql/tree/predicates/SqlInListNode.h"
#include "sql/tree/predicates/SqlIsNullNode.h"
#include "sql/tree/predicates/SqlMatchNode.h"

using sql::CSqlQueryNode;

namespace {

// The builders here turn pending operands into a new node, keep that node through pKeptNew and
// then release the operands. A missing operand makes them return null, which the next builder up
// treats as its own missing operand. pOperatorNode is the central one: the quantified comparisons
// use it for each comparison and for each join between them. Literal and column lists are taken
// out with Unlink.
bool bIsUnary(int32_t code) noexcept { return code == sql::kOpUnaryPlus || code == sql::kOpUnaryMinus || code == sql::kOpNot; }

}  // namespace

CSqlQueryNode* CSqlStatement::pNewCompareNode(int32_t code, CSqlQueryNode* left, CSqlQueryNode* right,
                                              const SqlLocation& span, int32_t bRewrite) {
  // With rewriting on, NOT makes no node: the operand is negated in place and returned, and
  // pOperatorNode recognises this by comparing the result with left.
  if (bRewrite && code == sql::kOpNot) {
    left->Negate(0, 0);
    return left;
  }
  auto* node = new CSqlQueryNode(code, left, right);
  node->SetLocation(span);
  return node;
}

CSqlQueryNode* CSqlStatement::pOperatorNode(int32_t code, CSqlQueryNode* left, CSqlQueryNode* right,
                                            const SqlLocation& span, const SqlLocation& endSpan) {
  if (!left || (!right && !bIsUnary(code))) return nullptr;
  // The flag has two effects: it lets NOT be negated in place, and it keeps kOpAlmostEqual and
  // kOpLooseEqual as plain comparison nodes instead of sending them to pStartsWithNode.
  const bool bRewrite = m_options.bRewritePredicates;
  // The engine's text comparisons become LIKE predicates, built with those.
  if (code == 15 || code == 16 || (!bRewrite && (code == sql::kOpAlmostEqual || code == sql::kOpLooseEqual)))
    return pLocated(pStartsWithNode(code, left, right, endSpan), span, endSpan);
  if (code == 17 || code == 18 || code == 20) return pLocated(pContainsNode(code, left, right, endSpan), span, endSpan);
  CSqlQueryNode* result = pNewCompareNode(code, left, right, span, bRewrite);
  if (result == left) return left;  // negated in place, still pending
  pKeptNew(result);
  result->SetEndLocation(endSpan);
  ReleasePending(left);
  if (right) ReleasePending(right);
  return result;
}

CSqlQueryNode* CSqlStatement::pIsNullNode(CSqlQueryNode* operand, int32_t bNegated) {
  if (!operand) return nullptr;
  CSqlQueryNode* node = pKeptNew(new sql::CSqlIsNullNode(operand, bNegated != 0));
  ReleasePending(operand);
  return node;
}

CSqlQueryNode* CSqlStatement::pBetween(CSqlQueryNode* operand, CSqlQueryNode* low, CSqlQueryNode* high, bool bNot) {
  if (!operand || !low || !high) return nullptr;
  CSqlQueryNode* node = nullptr;
  if (m_options.bRewritePredicates) {
    // Both comparisons need the operand, so the lower one gets a clone and the upper one the
    // original. For example, x BETWEEN 1 AND 5 becomes x >= 1 AND x <= 5, and its negation becomes
    // x < 1 OR x > 5.
    CSqlQueryNode* clone = operand->Clone(0, 0);
    auto* lower = new CSqlQueryNode(bNot ? sql::kOpLess : sql::kOpGreaterOrEqual, clone, low);
    auto* upper = new CSqlQueryNode(bNot ? sql::kOpGreater : sql::kOpLessOrEqual, operand, high);
    node = new CSqlQueryNode(bNot ? sql::kOpOr : sql::kOpAnd, lower, upper);
  } else {
    node = new sql::CSqlBetweenNode(operand, low, high, bNot);
  }
  // Only the top node is kept; the two comparisons under it are reached through it.
  pKeptNew(node);
  ReleasePending(operand);
  ReleasePending(low);
  ReleasePending(high);
  return node;
}

CSqlQueryNode* CSqlStatement::pBetweenNode(CSqlQueryNode* operand, CSqlQueryNode* low, CSqlQueryNode* high) {
  return pBetween(operand, low, high, false);
}

CSqlQueryNode* CSqlStatement::pNotBetweenNode(CSqlQueryNode* operand, CSqlQueryNode* low, CSqlQueryNode* high) {
  return pBetween(operand, low, high, true);
}

CSqlQueryNode* CSqlStatement::pInListNode(int32_t code, CSqlQueryNode* operand, sql::CSqlLiteralList* list, int32_t,
                                          const SqlLocation& endSpan) {
  if (!operand || !list) return nullptr;
  // The list leaves the pending objects but lives until this function returns, as the loop below
  // reads its entries by reference.
  const std::unique_ptr<sql::CSqlPendingObject> taken = Unlink(list);
  auto* node = static_cast<sql::CSqlInListNode*>(
      pKeptNew(new sql::CSqlInListNode(operand->Clone(0, 0), code == sql::kOpNotEqual)));
  node->SetEndLocation(endSpan);
  for (const sql::CSqlLiteralList::Entry& entry : list->Entries) {
    CSqlQueryNode* value = entry.parameter ? entry.parameter->Clone(0, 0) : new sql::CSqlLiteralNode(entry.value);
    if (!entry.parameter) value->SetLocation(entry.span);
    // The value was not passed to pKeptNew, so if AddValue throws, nothing else would free it.
    try {
      node->AddValue(value);
    } catch (...) {
      delete value;
      throw;
    }
  }
  ReleasePending(operand);
  return node;
}

CSqlQueryNode* CSqlStatement::pQuantifiedListNode(int32_t code, bool bAll, CSqlQueryNode* operand,
                                                  sql::CSqlLiteralList* list, const SqlLocation& endSpan) {
  // x = ANY (1, 2) is the same as x IN (1, 2), and x <> ALL (1, 2) the same as x NOT IN (1, 2).
  // The other pairs have no such form: x <> ANY (1, 2) means x <> 1 OR x <> 2.
  if ((code == sql::kOpEqual && !bAll) || (code == sql::kOpNotEqual && bAll))
    return pInListNode(code, operand, list, 0, endSpan);
  if (!operand || !list) return nullptr;
  const std::unique_ptr<sql::CSqlPendingObject> taken = Unlink(list);
  const int32_t join = bAll ? sql::kOpAnd : sql::kOpOr;
  // The comparisons are joined as they come, like the carries of a binary
  // counter, so that a long list makes a tree of logarithmic depth.
  std::vector<std::pair<CSqlQueryNode*, int>> joined;
  for (const sql::CSqlLiteralList::Entry& entry : list->Entries) {
    CSqlQueryNode* value =
        pKeptNew(entry.parameter ? entry.parameter->Clone(0, 0) : new sql::CSqlLiteralNode(entry.value));
    if (!entry.parameter) value->SetLocation(entry.span);
    // Each comparison gets its own clone of the operand. Clone and value are kept first because
    // pOperatorNode releases its operands from the pending ones.
    CSqlQueryNode* term = pOperatorNode(code, pKeptNew(operand->Clone(0, 0)), value, endSpan, endSpan);
    int height = 0;
    // Two trees of equal height merge into one that is a level higher, so the heights in joined
    // always fall from front to back. With five entries they run 0, then 1, then 1 0, then 2, then
    // 2 0.
    for (; !joined.empty() && joined.back().second == height; ++height) {
      term = pOperatorNode(join, joined.back().first, term, endSpan, endSpan);
      joined.pop_back();
    }
    joined.push_back({term, height});
  }
  // The leftovers are joined from the back, with the earlier tree on the left, which keeps the
  // order of the list. An empty list leaves the result null.
  CSqlQueryNode* result = nullptr;
  for (; !joined.empty(); joined.pop_back())
    result = result ? pOperatorNode(join, joined.back().first, result, endSpan, endSpan) : joined.back().first;
  ReleasePending(operand);
  return result;
}

CSqlQueryNode* CSqlStatement::pLocated(CSqlQueryNode* node, const SqlLocation& first, const SqlLocation& end) noexcept {
  // Null passes through, so pOperatorNode can wrap another builder's result without checking it.
  if (!node) return nullptr;
  node->SetLocation(first);
  node->SetEndLocation(end);
  return node;
}

void CSqlStatement::SetWhere(CSqlQueryNode* condition, const SqlLocation&) {
  auto* command = dynamic_cast<sql::CSqlFilteredCommand*>(pCurrentCommand());
  // When the current command takes no filter, the condition is not released and stays pending.
  if (!command) return;
  command->SetWhere(condition);
  if (condition) ReleasePending(condition);
}

CSqlQueryNode* CSqlStatement::pMatchNode(sql::CSqlColumnList* columns, CSqlQueryNode* searchText, int32_t bAll,
                                         const SqlLocation& endSpan) {
  // An incomplete column list is refused before Unlink, so it stays among the pending objects.
  if (!columns || !searchText || columns->bIncomplete()) return nullptr;
  std::unique_ptr<sql::CSqlPendingObject> taken = Unlink(columns);
  if (!taken) return nullptr;
  // Unlink returns the base type while the node takes a column list, so ownership moves to a
  // pointer of the derived type.
  std::unique_ptr<sql::CSqlColumnList> owned(static_cast<sql::CSqlColumnList*>(taken.release()));
  CSqlQueryNode* node = pKeptNew(new sql::CSqlMatchNode(std::move(owned), searchText, bAll));
  node->SetEndLocation(endSpan);
  ReleasePending(searchText);
  return node;
}
