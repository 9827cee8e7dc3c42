/*
 * Builds, compares and copies the nodes for CAST and for calls by name. Each class adds only its
 * own fields; the arguments live in CSqlFunctionNode, whose constructor takes a reference on each
 * one it keeps. Clone clones the arguments first, hands them to the constructor and then lets
 * CopyStateTo carry over the shared state, while Duplicate passes a shell without arguments to
 * DuplicateInto together with the copy map.
 */
#include "sql/tree/functions/SqlCallNodes.h"

#include <new>

namespace sql {
namespace {

std::vector<CSqlQueryNode*> ClonesOf(const std::vector<CSqlQueryNode*>& arguments, uintptr_t a, uintptr_t b) {
  std::vector<CSqlQueryNode*> clones;
  for (CSqlQueryNode* argument : arguments) clones.push_back(argument->Clone(a, b));
  return clones;
}

}  // namespace

CSqlCastNode::CSqlCastNode(CSqlQueryNode* expression, int32_t type, int32_t size, int32_t scale)
    : CSqlFunctionNode(kOpCast, {expression}), m_type(type), m_size(size), m_scale(scale) {}

// The dynamic_cast comes first, so the fields are compared only when other is a cast too; what
// remains is left to CSqlQueryNode::IsSame.
bool CSqlCastNode::IsSame(CSqlQueryNode& other) {
  auto* cast = dynamic_cast<CSqlCastNode*>(&other);
  return cast && cast->m_type == m_type && cast->m_size == m_size && cast->m_scale == m_scale &&
         CSqlQueryNode::IsSame(other);
}

CSqlQueryNode* CSqlCastNode::Clone(uintptr_t a, uintptr_t b) {
  const std::vector<CSqlQueryNode*> clones = ClonesOf(Arguments(), a, b);
  // A cast that has no argument clones to another without one, because the base constructor skips
  // the null.
  auto* copy = new CSqlCastNode(clones.empty() ? nullptr : clones.front(), m_type, m_size, m_scale);
  CopyStateTo(*copy);
  return copy;
}

CSqlQueryNode* CSqlCastNode::Duplicate(CSqlCopyMap& map) const {
  // CSqlFunctionNode::CopyFrom appends arguments and knows nothing of type, size and scale, so the
  // shell starts empty and gets these three here.
  return DuplicateInto(new (std::nothrow) CSqlCastNode(nullptr, m_type, m_size, m_scale), map);
}

CSqlLanguageCallNode::CSqlLanguageCallNode(std::u16string name, const std::vector<CSqlQueryNode*>& arguments)
    : CSqlFunctionNode(kOpLanguageCall, arguments), m_name(std::move(name)) {}

bool CSqlLanguageCallNode::IsSame(CSqlQueryNode& other) {
  auto* call = dynamic_cast<CSqlLanguageCallNode*>(&other);
  return call && call->m_name == m_name && CSqlQueryNode::IsSame(other);
}

CSqlQueryNode* CSqlLanguageCallNode::Clone(uintptr_t a, uintptr_t b) {
  auto* copy = new CSqlLanguageCallNode(m_name, ClonesOf(Arguments(), a, b));
  CopyStateTo(*copy);
  return copy;
}

CSqlQueryNode* CSqlLanguageCallNode::Duplicate(CSqlCopyMap& map) const {
  return DuplicateInto(new (std::nothrow) CSqlLanguageCallNode(m_name, {}), map);
}

CSqlProcedureCallNode::CSqlProcedureCallNode(std::u16string base, std::u16string table, std::u16string name,
                                             const std::vector<CSqlQueryNode*>& arguments)
    : CSqlFunctionNode(kOpProcedureCall, arguments),
      m_base(std::move(base)),
      m_table(std::move(table)),
      m_name(std::move(name)) {}

bool CSqlProcedureCallNode::IsSame(CSqlQueryNode& other) {
  auto* call = dynamic_cast<CSqlProcedureCallNode*>(&other);
  return call && call->m_base == m_base && call->m_table == m_table && call->m_name == m_name &&
         CSqlQueryNode::IsSame(other);
}

CSqlQueryNode* CSqlProcedureCallNode::Clone(uintptr_t a, uintptr_t b) {
  auto* copy = new CSqlProcedureCallNode(m_base, m_table, m_name, ClonesOf(Arguments(), a, b));
  CopyStateTo(*copy);
  return copy;
}

CSqlQueryNode* CSqlProcedureCallNode::Duplicate(CSqlCopyMap& map) const {
  return DuplicateInto(new (std::nothrow) CSqlProcedureCallNode(m_base, m_table, m_name, {}), map);
}

}  // namespace sql
