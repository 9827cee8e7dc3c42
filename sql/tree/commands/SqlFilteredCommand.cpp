#include "sql/tree/commands/SqlFilteredCommand.h"

#include "sql/library/SqlLibraryEngine.h"
#include "sql/tree/commands/SqlJoin.h"
#include "sql/tree/nodes/SqlCopyMap.h"
#include "sql/tree/nodes/SqlOperators.h"
#include "sql/tree/nodes/SqlQueryNode.h"

namespace sql {

CSqlFilteredCommand::CSqlFilteredCommand(bool bFlag, const SqlCommandContext& context, int32_t nMode, bool bFlag2,
                                         bool bRewritePredicates) noexcept
    : CSqlCommand(bFlag, context, nMode, bFlag2), m_bRewritePredicates(bRewritePredicates) {
  SetLevel(kLevelFiltered);
}

CSqlFilteredCommand::~CSqlFilteredCommand() {
  SetWhere(nullptr);
  SetWrittenCondition(nullptr);
  SetResult(nullptr);
  SetFinalResult(nullptr);
  ReleaseJoinList();
}

namespace {

void Replace(ISqlResult*& holder, ISqlResult* result) noexcept {
  if (result) result->AddRef();
  if (holder) holder->Release();
  holder = result;
}

}  // namespace

void CSqlFilteredCommand::SetResult(ISqlResult* result) noexcept { Replace(m_result, result); }

void CSqlFilteredCommand::SetFinalResult(ISqlResult* result) noexcept { Replace(m_finalResult, result); }

void CSqlFilteredCommand::SetWrittenCondition(CSqlQueryNode* condition) noexcept {
  CSqlQueryNode::ReplaceOperand(m_written, condition);
}

void CSqlFilteredCommand::SetWhere(CSqlQueryNode* condition) noexcept {
  if (condition == m_where) return;
  // A condition that outlives the command through another holder keeps no
  // pointer to it.
  if (m_where && m_where->pContext() == this) m_where->SetContext(nullptr);
  if (condition) condition->SetContext(this);
  CSqlQueryNode::ReplaceOperand(m_where, condition);
}

CSqlCommand* CSqlFilteredCommand::Clear(bool) {
  if (Flags() & kCommandClearing) return this;
  SetFlag(kCommandClearing, true);
  SetWhere(nullptr);
  SetWrittenCondition(nullptr);
  SetResult(nullptr);
  SetFinalResult(nullptr);
  ReleaseJoinList();
  SetFlag(kCommandClearing, false);
  return this;
}

namespace {

// The tree without the operand old of one of its ANDs (the AND gives way
// to its other operand); null when root is old.
CSqlQueryNode* pWithoutOperand(CSqlQueryNode* root, CSqlQueryNode* old) noexcept {
  if (root == old) return nullptr;
  if (!root || root->nOperator() != kOpAnd) return root;
  if (root->pLeft() == old) return root->pRight();
  if (root->pRight() == old) return root->pLeft();
  int32_t iterator = 0;
  while (CSqlQueryNode** slot = root->NextChildSlot(iterator)) {
    CSqlQueryNode* kept = pWithoutOperand(*slot, old);
    if (kept != *slot) {
      CSqlQueryNode::ReplaceOperand(*slot, kept);
      break;
    }
  }
  return root;
}

}  // namespace

bool CSqlFilteredCommand::bBindParameters(const CSqlParameterSet& parameters, CSqlStatus* status) {
  if (nMode() == 2) {
    // The join trees stay: their ON conditions are bound where they are.
    std::vector<CSqlJoin*> joins;
    CollectJoinNodes(joins);
    for (CSqlJoin* join : joins)
      if (!join->bBindCondition(parameters, status)) return false;
  }
  if (nMode() == 2 || !m_written || m_written == m_where) {
    const bool bFollows = m_written && m_written == m_where;
    const bool bBound = !m_where || CSqlQueryNode::BindParametersOfOperand(m_where, parameters, status, false);
    if (bFollows) SetWrittenCondition(m_where);
    return bBound;
  }
  // The condition as written stands inside the merged one: it is bound on
  // its own and takes its old place there, so that both stay one tree.
  CSqlQueryNode* old = m_written;
  old->AddRef();
  const bool bWritten = CSqlQueryNode::BindParametersOfOperand(m_written, parameters, status, false);
  if (m_where && m_written != old) {
    if (m_written)
      ReplaceOperandInTree(m_where, old, m_written);
    else
      SetWhere(pWithoutOperand(m_where, old));
  }
  old->Release();
  const bool bBound = !m_where || CSqlQueryNode::BindParametersOfOperand(m_where, parameters, status, false);
  return bWritten && bBound;
}

void CSqlFilteredCommand::CopyFiltered(const CSqlCommand& source, CSqlCopyMap& map) {
  CSqlCommand::CopyFrom(source, map);
  const auto* filtered = dynamic_cast<const CSqlFilteredCommand*>(&source);
  if (!filtered) return;
  m_bRewritePredicates = filtered->m_bRewritePredicates;
  if (const CSqlQueryNode* where = filtered->m_where) {
    auto* copy = static_cast<CSqlQueryNode*>(map.pFind(where));
    SetWhere(copy ? copy : where->Duplicate(map));
  }
}

ISqlRowSource* CSqlFilteredCommand::pBuildRowSource(ISqlLibraryEngine& engine, uint32_t flags,
                                                    const std::u16string& indexName, int32_t direction,
                                                    int32_t* sortNeeded) {
  if (m_result) {
    m_result->AddRef();
    return m_result;
  }
  if (nMode() == 2) return engine.pBuildJoinSource(this, flags, indexName, direction, sortNeeded);
  return engine.pBuildFilterSource(this, (Flags() & kCommandNoServer) != 0, indexName, sortNeeded);
}

ISqlExprView* CSqlFilteredCommand::pGetWhereView() { return m_where ? m_where->CreateView() : nullptr; }

}  // namespace sql
