// The depth of the trees a statement builds. Every walk over a tree
// (checks, rewrites, copies, the SQL written back, destruction) recurses,
// and a left-deep chain such as a = 1 OR a = 1 OR ..., a chain of joins or
// of union members never fills the parser's stacks; so each new node's
// depth is measured where it is built, each command keeps the deepest
// tree it holds, and a tree past the bound stops the parse.
#include <algorithm>

#include "sql/parser/SqlStatement.h"
#include "sql/library/SqlStatus.h"
#include "sql/tree/nodes/SqlQueryNode.h"

using sql::CSqlQueryNode;

namespace {

// A node's depth: the one measured when it was built, else (a copy made by
// a builder) measured now over its operands (a call's arguments among
// them) and kept.
int32_t nTreeDepth(CSqlQueryNode* node) {
  if (!node) return 0;
  if (node->nDepth() > 0) return node->nDepth();
  int32_t deepest = 0;
  int32_t iterator = 0;
  while (CSqlQueryNode* child = node->NextChild(iterator)) deepest = std::max(deepest, nTreeDepth(child));
  node->SetDepth(deepest + 1);
  return deepest + 1;
}

}  // namespace

void CSqlStatement::MeasureDepth(CSqlQueryNode* node, int32_t innerDepth) {
  node->SetDepth(0);
  const int32_t depth = std::max(nTreeDepth(node), innerDepth);
  CheckDepth(depth);
  node->SetDepth(depth);
  RaiseCommandDepth(depth);
}

void CSqlStatement::CheckDepth(int32_t depth) {
  if (depth <= kMaxExpressionDepth) return;
  ReportError(sql::kMsgSyntaxError);
  throw sql::SqlParseStopped{};
}

void CSqlStatement::RaiseCommandDepth(int32_t depth) noexcept {
  if (!m_commandDepths.empty()) m_commandDepths.back() = std::max(m_commandDepths.back(), depth);
}

void CSqlStatement::DeepenCommand(int32_t levels) {
  if (m_commandDepths.empty()) return;
  CheckDepth(m_commandDepths.back() + levels);
  m_commandDepths.back() += levels;
}
