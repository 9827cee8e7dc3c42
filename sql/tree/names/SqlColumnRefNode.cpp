#include "sql/tree/names/SqlColumnRefNode.h"

#include <new>

namespace sql {

CSqlColumnRefNode::CSqlColumnRefNode(std::unique_ptr<CSqlColumnName> name) noexcept
    : CSqlQueryNode(kOpColumn, nullptr, nullptr), m_name(std::move(name)) {
  if (!m_name) return;
  const SqlLocation& qualifier = m_name->QualifierLocation();
  const bool bQualifierWritten = qualifier.first_column || qualifier.last_column || qualifier.first_line ||
                                 qualifier.last_line || qualifier.timestamp;
  SqlLocation location = m_name->NameLocation();
  if (m_name->bQualified() && bQualifierWritten) {
    location.first_column = qualifier.first_column;
    location.first_line = qualifier.first_line;
  }
  SetLocation(location);
}

bool CSqlColumnRefNode::IsSame(CSqlQueryNode& other) {
  auto* column = dynamic_cast<CSqlColumnRefNode*>(&other);
  return column && column->m_name->Qualifier() == m_name->Qualifier() && column->m_name->Name() == m_name->Name() &&
         column->m_name->nSubscript() == m_name->nSubscript();
}

CSqlQueryNode* CSqlColumnRefNode::Clone(uintptr_t, uintptr_t) {
  auto* copy = new CSqlColumnRefNode(std::make_unique<CSqlColumnName>(*m_name));
  CopyStateTo(*copy);
  return copy;
}

CSqlQueryNode* CSqlColumnRefNode::Duplicate(CSqlCopyMap& map) const {
  std::unique_ptr<CSqlColumnName> name(new (std::nothrow) CSqlColumnName(*m_name));
  if (!name) return nullptr;
  auto* copy = new (std::nothrow) CSqlColumnRefNode(nullptr);
  if (copy) copy->m_name = std::move(name);
  return DuplicateInto(copy, map);
}

bool CSqlColumnRefNode::WriteSql(std::u16string& out, int32_t) {
  m_name->WriteSql(out);
  out += u" ";
  return true;
}

void CSqlColumnRefNode::WriteText(std::u16string& out) {
  out += u" ";
  m_name->WriteSql(out);
}

}  // namespace sql
