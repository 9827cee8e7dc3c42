#include "sql/tree/commands/SqlJoin.h"

#include "sql/tree/nodes/SqlQueryNode.h"

namespace sql {

CSqlJoin::CSqlJoin(const Operand& left, const Operand& right, int32_t kind, bool bNatural) noexcept
    : m_left(left), m_right(right), m_kind(kind), m_bNatural(bNatural) {
  if (m_left.pJoin) m_left.pJoin->AddRef();
  if (m_right.pJoin) m_right.pJoin->AddRef();
}

CSqlJoin::~CSqlJoin() {
  SetCondition(nullptr, nullptr);
  for (CSqlQueryNode* column : m_using) column->Release();
  if (m_left.pJoin) m_left.pJoin->Release();
  if (m_right.pJoin) m_right.pJoin->Release();
}

int32_t CSqlJoin::Release() noexcept {
  const int32_t left = m_refs.fetch_sub(1, std::memory_order_acq_rel) - 1;
  if (left == 0) delete this;
  return left;
}

void CSqlJoin::SetUsingColumns(const std::vector<CSqlQueryNode*>& columns) {
  m_using.reserve(m_using.size() + columns.size());
  for (CSqlQueryNode* column : columns) {
    column->AddRef();
    m_using.push_back(column);
  }
}

void CSqlJoin::SetCondition(CSqlQueryNode* condition, CSqlCommand* command) noexcept {
  if (condition == m_condition) return;
  if (m_condition && m_condition->pContext() == m_command) m_condition->SetContext(nullptr);
  m_command = command;
  if (condition) condition->SetContext(command);
  CSqlQueryNode::ReplaceOperand(m_condition, condition);
}

}  // namespace sql
