/*
 * Keeps a call's argument list and holds one reference on each argument until the destructor
 * releases it. Clone fills a new list through the constructor, which adds the references. CopyFrom
 * appends operands copied with the map and stores them without a further AddRef.
 */
#include "sql/tree/functions/SqlFunctionNode.h"

#include <new>

#include "sql/tree/nodes/SqlCopyMap.h"

namespace sql {

CSqlFunctionNode::CSqlFunctionNode(int32_t kind, const std::vector<CSqlQueryNode*>& arguments)
    : CSqlQueryNode(kind, nullptr, nullptr) {
  m_arguments.reserve(arguments.size());
  for (CSqlQueryNode* argument : arguments) {
    // Skipping closes the gap: {a, null, c} is stored as a at 0 and c at 1.
    if (!argument) continue;
    argument->AddRef();
    m_arguments.push_back(argument);
  }
}

CSqlFunctionNode::~CSqlFunctionNode() {
  for (CSqlQueryNode* argument : m_arguments) argument->Release();
}

CSqlQueryNode** CSqlFunctionNode::NextChildSlot(int32_t& iterator) noexcept {
  // With two arguments, an iterator starting at 0 yields both slots, then null while staying at 2.
  if (iterator < 0 || static_cast<size_t>(iterator) >= m_arguments.size()) return nullptr;
  return &m_arguments[static_cast<size_t>(iterator++)];
}

void CSqlFunctionNode::Evaluate(CTypedValue& out, int32_t) { out.SetMarkerBits(kTypeNullBit); }

CSqlQueryNode* CSqlFunctionNode::Clone(uintptr_t a, uintptr_t b) {
  std::vector<CSqlQueryNode*> clones;
  for (CSqlQueryNode* argument : m_arguments) clones.push_back(argument->Clone(a, b));
  auto* copy = new CSqlFunctionNode(m_op, clones);
  CopyStateTo(*copy);
  return copy;
}

void CSqlFunctionNode::CopyFrom(const CSqlQueryNode& source, CSqlCopyMap& map) {
  CSqlQueryNode::CopyFrom(source, map);
  const auto* function = dynamic_cast<const CSqlFunctionNode*>(&source);
  if (!function) return;
  try {
    m_arguments.reserve(function->m_arguments.size());
    for (CSqlQueryNode* argument : function->m_arguments) {
      CSqlQueryNode* copy = nullptr;
      CopyOperand(copy, argument, map);
      // Stopping, not skipping, keeps the copied arguments at their source positions.
      if (!copy) return;
      m_arguments.push_back(copy);
    }
  } catch (...) {
    // what was copied stays
  }
}

CSqlQueryNode* CSqlFunctionNode::Duplicate(CSqlCopyMap& map) const {
  return DuplicateInto(new (std::nothrow) CSqlFunctionNode(m_op, {}), map);
}

}  // namespace sql
