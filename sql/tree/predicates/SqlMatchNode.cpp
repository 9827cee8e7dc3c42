/*
 * Represents MATCH (columns) AGAINST (text) in the tree, for binding, copying, comparing and
 * writing. The columns sit in an owned list and the search text in a counted reference, while the
 * left and right operands of the base are left null. NextChild walks both, but NextChildSlot
 * offers only the search text, so work done through slots does not reach the columns. Evaluate
 * gives a fixed relevance of 0.
 */
#include "sql/tree/predicates/SqlMatchNode.h"

#include <new>

#include "common/values/TypeCodes.h"
#include "sql/tree/nodes/SqlCopyMap.h"

namespace sql {

// A null column list is replaced by an empty one, so the other methods use m_columns without a
// test; Duplicate relies on this.
CSqlMatchNode::CSqlMatchNode(std::unique_ptr<CSqlColumnList> columns, CSqlQueryNode* searchText, int32_t mode)
    : CSqlQueryNode(kOpMatch, nullptr, nullptr),
      m_columns(columns ? std::move(columns) : std::make_unique<CSqlColumnList>()),
      m_searchText(searchText),
      m_mode(mode) {
  if (m_searchText) m_searchText->AddRef();
}

CSqlMatchNode::~CSqlMatchNode() {
  if (m_searchText) m_searchText->Release();
}

// With 2 columns, indexes 0 and 1 give the columns, 2 the search text, and 3 null.
CSqlQueryNode* CSqlMatchNode::NextChild(int32_t& iterator) noexcept {
  const auto& columns = m_columns->Nodes();
  if (iterator < 0) return nullptr;
  const auto index = static_cast<size_t>(iterator++);
  if (index < columns.size()) return columns[index];
  return index == columns.size() ? m_searchText : nullptr;
}

CSqlQueryNode** CSqlMatchNode::NextChildSlot(int32_t& iterator) noexcept {
  return iterator++ == 0 && m_searchText ? &m_searchText : nullptr;
}

bool CSqlMatchNode::IsSame(CSqlQueryNode& other) {
  auto* match = dynamic_cast<CSqlMatchNode*>(&other);
  if (!match || match->m_mode != m_mode || (m_searchText == nullptr) != (match->m_searchText == nullptr)) return false;
  if (m_searchText && !m_searchText->IsSame(*match->m_searchText)) return false;
  // Columns are compared by position, so (a, b) and (b, a) are not the same.
  const auto& mine = m_columns->Nodes();
  const auto& theirs = match->m_columns->Nodes();
  if (mine.size() != theirs.size()) return false;
  for (size_t i = 0; i < mine.size(); ++i)
    if (!mine[i]->IsSame(*theirs[i])) return false;
  return true;
}

CSqlQueryNode* CSqlMatchNode::Rebind(CSqlQueryCommand& command, CSqlQueryCommand& old) {
  CSqlQueryNode::Rebind(command, old);
  // A replacement handed back by a column is not put in the list; only its reference is given up.
  for (CSqlQueryNode* column : m_columns->Nodes())
    if (CSqlQueryNode* replacement = column->Rebind(command, old)) replacement->Release();
  return nullptr;
}

void CSqlMatchNode::Evaluate(CTypedValue& out, int32_t) {
  const double relevance = 0;  // no search is open
  // The type is set first because nSetRaw receives just a pointer, with neither type nor length.
  out.SetType(kTypeReal64);
  out.nSetRaw(&relevance);
}

bool CSqlMatchNode::FoldConstant(uintptr_t, uintptr_t) {
  CTypedValue value;
  Evaluate(value, 0);
  SetCachedValue(value);
  return true;
}

CSqlQueryNode* CSqlMatchNode::Clone(uintptr_t a, uintptr_t b) {
  auto columns = std::make_unique<CSqlColumnList>();
  for (CSqlQueryNode* column : m_columns->Nodes()) columns->Add(column->Clone(a, b));
  auto* copy = new CSqlMatchNode(std::move(columns), m_searchText ? m_searchText->Clone(a, b) : nullptr, m_mode);
  CopyStateTo(*copy);
  return copy;
}

void CSqlMatchNode::CopyFrom(const CSqlQueryNode& source, CSqlCopyMap& map) {
  CSqlQueryNode::CopyFrom(source, map);
  const auto* match = dynamic_cast<const CSqlMatchNode*>(&source);
  if (!match) return;
  try {
    m_mode = match->m_mode;
    CopyOperand(m_searchText, match->m_searchText, map);
    for (CSqlQueryNode* column : match->m_columns->Nodes()) {
      CSqlQueryNode* copy = nullptr;
      CopyOperand(copy, column, map);
      // A column that cannot be copied ends the copying, leaving the columns before it in the
      // list.
      if (!copy) return;
      m_columns->Add(copy);
      copy->Release();  // the list holds it
    }
  } catch (...) {
    // what was copied stays
  }
}

CSqlQueryNode* CSqlMatchNode::Duplicate(CSqlCopyMap& map) const {
  return DuplicateInto(new (std::nothrow) CSqlMatchNode(nullptr, nullptr, 0), map);
}

CSqlQueryNode* CSqlMatchNode::BindParameters(const CSqlParameterSet& parameters, CSqlStatus* status, bool bRequired) {
  if (!m_searchText) return this;
  // A search text that vanishes takes the whole predicate with it, while a node that never had one
  // stays.
  return BindParametersOfOperand(m_searchText, parameters, status, bRequired) && m_searchText ? this : nullptr;
}

bool CSqlMatchNode::bWriteHead(std::u16string& out, int32_t mode) {
  out += u"MATCH (";
  const auto& columns = m_columns->Nodes();
  for (size_t i = 0; i < columns.size(); ++i) {
    if (i) out += u", ";
    if (!WriteOperandSql(columns[i], out, mode)) return false;
  }
  // The member m_mode picks the wording; the argument mode only goes on to the operands' writers.
  out += m_mode == 0 ? u") AGAINST (" : u") AGAINST ALL (";
  return true;
}

bool CSqlMatchNode::WriteSql(std::u16string& out, int32_t mode) {
  // On failure, the part already written stays in out.
  if (!bWriteHead(out, mode) || !WriteOperandSql(m_searchText, out, mode)) return false;
  out += u" )";
  return true;
}

void CSqlMatchNode::WriteText(std::u16string& out) {
  // The plain text form shares this head, so its columns appear in their SQL form, and a failure
  // to write them is ignored.
  bWriteHead(out, 0);
  WriteOperandText(m_searchText, out);
  out += u" )";
}

}  // namespace sql
