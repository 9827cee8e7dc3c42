#include "sql/tree/commands/SqlFilteredCommand.h"

#include "sql/library/SqlLibraryEngine.h"
#include "sql/tree/nodes/SqlCopyMap.h"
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

bool CSqlFilteredCommand::bBindParameters(const CSqlParameterSet& parameters, CSqlStatus* status) {
  if (!m_where) return true;
  return CSqlQueryNode::BindParametersOfOperand(m_where, parameters, status, false);
}

void CSqlFilteredCommand::CopyFrom(const CSqlCommand& source, CSqlCopyMap& map) {
  CSqlCommand::CopyFrom(source, map);
  const auto* filtered = dynamic_cast<const CSqlFilteredCommand*>(&source);
  if (!filtered) return;
  m_bRewritePredicates = filtered->m_bRewritePredicates;
  if (const CSqlQueryNode* where = filtered->m_where) {
    auto* copy = static_cast<CSqlQueryNode*>(map.pFind(where));
    SetWhere(copy ? copy : where->Duplicate(map));
  }
}

bool CSqlFilteredCommand::bWriteWhere(std::u16string& text) {
  if (!m_where) return true;
  text += u"\r\nWHERE ";
  CSqlQueryNode* condition = nMode() < 2 && bHasJoinTrees() ? m_written : m_where;
  return !condition || condition->WriteSql(text, 0);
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
