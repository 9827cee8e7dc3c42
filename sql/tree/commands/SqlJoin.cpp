/*
 * Holds a FROM join tree in memory and turns it back into SQL text. A join starts with no
 * references and its holders add theirs; it in turn keeps one on each operand join, on its ON
 * condition and on each USING column, and drops them when its own count falls to zero. The ON
 * condition is replaced through SetCondition, which parameter binding and copying also use, so
 * that the condition's context and the remembered command stay in step. Writing recurses through
 * the operands and hands over text only when the whole tree succeeded.
 */
#include "sql/tree/commands/SqlJoin.h"

#include <iterator>
#include <string>

#include "sql/tree/commands/SqlQueryCommand.h"
#include "sql/tree/names/SqlColumnRefNode.h"
#include "sql/tree/nodes/SqlCopyMap.h"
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
  // The same pointer again changes nothing, not even the remembered command.
  if (condition == m_condition) return;
  // Only a context this join gave is cleared; the condition may have been told another command
  // since. This comes before the new condition is told its command, because the old one may be an
  // operand of the new one, as in AddCondition.
  if (m_condition && m_condition->pContext() == m_command) m_condition->SetContext(nullptr);
  m_command = command;
  if (condition) condition->SetContext(command);
  CSqlQueryNode::ReplaceOperand(m_condition, condition);
}

bool CSqlJoin::bBindCondition(const CSqlParameterSet& parameters, CSqlStatus* status) {
  if (!m_condition) return true;
  CSqlQueryNode* condition = m_condition;
  condition->AddRef();  // while the bound condition replaces it
  const bool bBound = CSqlQueryNode::BindParametersOfOperand(condition, parameters, status, false);
  // The binding may have swapped or emptied the local pointer, so the result is stored even when
  // the binding failed; the local reference goes last.
  SetCondition(condition, m_command);
  if (condition) condition->Release();
  return bBound;
}

CSqlJoin* CSqlJoin::pDuplicate(CSqlCopyMap& map, CSqlCommand* command) const {
  auto copyOperand = [&map, command](const Operand& operand) {
    return Operand{operand.nSource, operand.pJoin ? operand.pJoin->pDuplicate(map, command) : nullptr};
  };
  // The copied operands come with count 0, and the constructor takes their first reference.
  auto* copy = new CSqlJoin(copyOperand(m_left), copyOperand(m_right), m_kind, m_bNatural);
  copy->m_naturalNames = m_naturalNames;
  if (m_condition) copy->SetCondition(pCopiedNode(m_condition, map), command);
  std::vector<CSqlQueryNode*> columns;
  for (const CSqlQueryNode* column : m_using)
    if (CSqlQueryNode* copied = pCopiedNode(column, map)) columns.push_back(copied);
  copy->SetUsingColumns(columns);
  return copy;
}

namespace {

// Indexed by SqlJoinKind, so the order must follow the enum: kind 3, kJoinLeft, gives LEFT OUTER
// JOIN.
constexpr const char16_t* kJoinTexts[] = {u"INNER JOIN ", u"FULL OUTER JOIN ", u"RIGHT OUTER JOIN ",
                                          u"LEFT OUTER JOIN ", u"CROSS JOIN "};

bool bWriteOperand(CSqlQueryCommand& command, const CSqlJoin::Operand& operand, std::u16string& out) {
  if (operand.pJoin) {
    out += u"(";
    if (!operand.pJoin->bWriteSql(command, out)) return false;
    out += u")";
    return true;
  }
  SqlTableSource scratch;
  const SqlTableSource* source = command.pSourceAt(operand.nSource, scratch);
  return source && CSqlQueryCommand::bWriteSource(*source, out);
}

}  // namespace

bool CSqlJoin::bWriteSql(CSqlQueryCommand& command, std::u16string& out) const {
  std::u16string text;
  if (!bWriteOperand(command, m_left, text)) return false;
  text += u" ";
  if (m_bNatural) text += u"NATURAL ";
  if (m_kind >= 0 && m_kind < static_cast<int32_t>(std::size(kJoinTexts))) text += kJoinTexts[m_kind];
  if (!bWriteOperand(command, m_right, text)) return false;
  // USING is tested before the condition because bExpandUsing turns the list into a condition,
  // after which both are set. A NATURAL join writes neither, although its expansion sets a
  // condition too.
  if (!m_bNatural && !m_using.empty()) {
    text += u"USING (";
    bool bFirst = true;
    for (CSqlQueryNode* column : m_using) {
      const CSqlColumnName& name = static_cast<CSqlColumnRefNode*>(column)->Name();
      if (name.Name().empty()) continue;
      if (!bFirst) text += u", ";
      bFirst = false;
      WriteIdentifier(name.Name(), text);
      if (name.nSubscript() > 0) {
        const std::string digits = std::to_string(name.nSubscript());
        text += u"[" + std::u16string(digits.begin(), digits.end()) + u"]";
      }
    }
    text += u")";
  } else if (!m_bNatural && m_condition) {
    text += u"ON ";
    if (!m_condition->WriteSql(text, 0)) return false;
  } else if (!m_bNatural && m_kind != kJoinCross) {
    // A condition that went whole with its parameters without value joins
    // every row; the text keeps the ON its join needs to be read again.
    text += u"ON 1 = 1";
  }
  out += text;
  return true;
}

}  // namespace sql
