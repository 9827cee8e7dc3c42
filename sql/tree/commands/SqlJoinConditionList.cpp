// The walk over the ON conditions of a command's join trees, which other
// parts of the engine read through views.
#include "sql/tree/commands/SqlFilteredCommand.h"
#include "sql/tree/commands/SqlJoin.h"
#include "sql/tree/commands/SqlQueryCommand.h"
#include "sql/tree/nodes/SqlQueryNode.h"

namespace sql {

void CSqlQueryCommand::CollectJoinNodes(std::vector<CSqlJoin*>& joins) const {
  for (CSqlJoin* root : JoinTrees) {
    // An explicit stack in place of recursion. The right join is pushed first, so the left one is
    // popped first: each node comes before its left subtree, and that before its right one.
    std::vector<CSqlJoin*> pending{root};
    while (!pending.empty()) {
      CSqlJoin* join = pending.back();
      pending.pop_back();
      joins.push_back(join);
      if (join->Right().pJoin) pending.push_back(join->Right().pJoin);
      if (join->Left().pJoin) pending.push_back(join->Left().pJoin);
    }
  }
}

void CSqlFilteredCommand::ReleaseJoinList() noexcept {
  for (CSqlJoin* join : JoinList) join->Release();
  JoinList.clear();
  m_nextJoin = 0;
}

ISqlExprView* CSqlFilteredCommand::pNextJoinCondition(bool bRestart) {
  if (bRestart) {
    ReleaseJoinList();
    CollectJoinNodes(JoinList);
    // The references keep the joins alive between calls, even if the trees change; ReleaseJoinList
    // drops them.
    for (CSqlJoin* join : JoinList) join->AddRef();
  }
  if (m_nextJoin >= JoinList.size()) return nullptr;
  // A join without a condition still uses up its turn.
  CSqlQueryNode* condition = JoinList[m_nextJoin++]->pCondition();
  return condition ? condition->CreateView() : nullptr;
}

}  // namespace sql
