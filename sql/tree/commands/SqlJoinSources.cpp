// The join tree kept in step when its query's FROM sources change: a
// sub-query of FROM merged into the query gives its place to its own
// source, whose condition the join above it takes over.
#include "sql/tree/commands/SqlJoin.h"
#include "sql/tree/commands/SqlQueryCommand.h"
#include "sql/tree/nodes/SqlQueryNode.h"

namespace sql {

bool CSqlJoin::bUsesSource(int32_t index) const noexcept {
  for (const Operand* operand : {&m_left, &m_right})
    if (operand->pJoin ? operand->pJoin->bUsesSource(index) : operand->nSource == index) return true;
  return false;
}

// The old condition becomes the left operand of the AND, so it survives when SetCondition drops
// the join's own reference. A null condition changes nothing.
void CSqlJoin::AddCondition(CSqlCommand& command, CSqlQueryNode* condition) {
  if (!condition) return;
  CSqlQueryNode* combined = m_condition ? new CSqlQueryNode(kOpAnd, m_condition, condition) : condition;
  SetCondition(combined, &command);
}

void CSqlJoin::RebindCondition(CSqlQueryCommand& command, CSqlQueryCommand& old) {
  if (!m_condition) return;
  // Rebind either hands back a replacement with a reference, released here once the join has its
  // own, or null when the node itself stays. Then the command is set directly, as SetCondition
  // ignores an unchanged pointer.
  if (CSqlQueryNode* replacement = m_condition->Rebind(command, old)) {
    SetCondition(replacement, &command);
    replacement->Release();
    return;
  }
  m_command = &command;
  m_condition->SetContext(&command);
}

void CSqlJoin::ShiftSources(int32_t offset) noexcept {
  for (Operand* operand : {&m_left, &m_right}) {
    if (operand->pJoin) operand->pJoin->ShiftSources(offset);
    else if (operand->nSource >= 0) operand->nSource += offset;
  }
}

void CSqlJoin::OnSourceReplaced(int32_t index, int32_t subquery) noexcept {
  for (Operand* operand : {&m_left, &m_right}) {
    // With index 1 and subquery 0, leaf 1 becomes 0x80000000, leaf 2 becomes 1 and leaf 0 stays.
    // Leaves already marked are negative as int32_t, so they are not moved down.
    if (operand->pJoin) operand->pJoin->OnSourceReplaced(index, subquery);
    else if (operand->nSource == index) operand->nSource = static_cast<int32_t>(static_cast<uint32_t>(subquery) | kDerivedSourceBit);
    else if (operand->nSource > index) --operand->nSource;
  }
}

void CSqlJoin::ShiftAndRebind(int32_t offset, CSqlQueryCommand& command, CSqlQueryCommand& old) {
  for (Operand* operand : {&m_left, &m_right}) {
    if (operand->pJoin) operand->pJoin->ShiftAndRebind(offset, command, old);
    else if (operand->nSource >= 0) operand->nSource += offset;
  }
  RebindCondition(command, old);
}

void CSqlJoin::ReplaceSourceByJoin(int32_t index, CSqlJoin* join, CSqlQueryNode* extra, CSqlQueryCommand& command,
                                   CSqlQueryCommand& old) {
  // Offset 0 moves no leaf and only rebinds the conditions. ReplaceLeaf does not walk into the
  // tree it inserts, so this must happen here.
  join->ShiftAndRebind(0, command, old);
  ReplaceLeaf(index, {-2, join}, extra, command, old);
}

void CSqlJoin::ReplaceSource(int32_t index, int32_t newIndex, CSqlQueryNode* extra, CSqlQueryCommand& command,
                             CSqlQueryCommand& old) {
  ReplaceLeaf(index, {newIndex, nullptr}, extra, command, old);
}

void CSqlJoin::ReplaceLeaf(int32_t index, const Operand& replacement, CSqlQueryNode* extra,
                           CSqlQueryCommand& command, CSqlQueryCommand& old) {
  bool bReplaced = false;
  for (Operand* operand : {&m_left, &m_right}) {
    if (operand->pJoin) {
      operand->pJoin->ReplaceLeaf(index, replacement, extra, command, old);
    } else if (operand->nSource == index) {
      *operand = replacement;
      if (operand->pJoin) operand->pJoin->AddRef();
      bReplaced = true;
    } else if (operand->nSource > index) {
      --operand->nSource;
    }
  }
  // Rebinding comes first, so that extra is not rebound along with this node's own condition. Only
  // the node directly above the leaf takes it.
  RebindCondition(command, old);
  if (bReplaced) AddCondition(command, extra);
}

}  // namespace sql
