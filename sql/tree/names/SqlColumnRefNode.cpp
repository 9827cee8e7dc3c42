/*
 * Puts a column reference into the expression tree as a leaf that owns its CSqlColumnName and
 * leaves naming and binding to it. Check has to run first: it resolves the name and settles the
 * item type, which the type, precision and size methods then build on. Optimize follows, recording
 * in a 64-bit mask which FROM sources the node uses, or giving way to a literal when the name is
 * an alias for one. Unqualified names are looked up in the select list of the context command, so
 * that context must be set before these calls.
 */
#include "sql/tree/names/SqlColumnRefNode.h"

#include <algorithm>
#include <new>

#include "sql/tree/commands/SqlQueryCommand.h"
#include "sql/tree/names/SqlNameResolver.h"

namespace sql {

CSqlColumnRefNode::CSqlColumnRefNode(std::unique_ptr<CSqlColumnName> name) noexcept
    : CSqlQueryNode(kOpColumn, nullptr, nullptr), m_name(std::move(name)) {
  // Duplicate passes null and fills in the name right after; the other methods use m_name
  // unchecked.
  if (!m_name) return;
  const SqlLocation& qualifier = m_name->QualifierLocation();
  // An all-zero location counts as not written. With a written one the node spans both parts: T at
  // column 5 and a name at columns 7 to 9 give 5 to 9.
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
  // The outer-join marker plays no part in the comparison.
  return column && bSameColumn(*column->m_name, *m_name);
}

CSqlQueryNode* CSqlColumnRefNode::Clone(uintptr_t, uintptr_t) {
  // The whole name is copied, including its column index and alias mark, so the clone stays bound;
  // Duplicate clears the alias mark.
  auto* copy = new CSqlColumnRefNode(std::make_unique<CSqlColumnName>(*m_name));
  CopyStateTo(*copy);
  copy->m_sourceColumn = m_sourceColumn;
  return copy;
}

CSqlQueryNode* CSqlColumnRefNode::Duplicate(CSqlCopyMap& map) const {
  // Held by a unique_ptr so that the name is freed if allocating the node fails; either failure
  // returns null.
  std::unique_ptr<CSqlColumnName> name(new (std::nothrow) CSqlColumnName(*m_name));
  if (!name) return nullptr;
  auto* copy = new (std::nothrow) CSqlColumnRefNode(nullptr);
  if (!copy) return nullptr;
  copy->m_name = std::move(name);
  copy->m_name->SetAliasBound(false);  // a copy is bound again
  copy->m_sourceColumn = m_sourceColumn;
  return DuplicateInto(copy, map);
}

bool CSqlColumnRefNode::WriteSql(std::u16string& out, int32_t) {
  m_name->WriteSql(out);
  return true;
}

void CSqlColumnRefNode::WriteText(std::u16string& out) {
  // Unlike WriteSql, the blank goes in front and the qualifier is written even if the reference
  // had none: " T.Price".
  out += u" ";
  m_name->WriteQualifiedName(out);
  if (m_name->bOuterMark()) out += u"(+) ";
}

bool CSqlColumnRefNode::Check(ISqlNameResolver& resolver, int32_t mode) {
  if (!m_name->bResolve(resolver, pContext(), mode)) return false;
  const auto* query = dynamic_cast<const CSqlQueryCommand*>(pContext());
  // A type already known is kept, which also makes a repeated check cheap.
  if (!query || m_itemType != 0) return true;
  if (query->Connection().bRunsOnServer() && !(resolver.nResolverFlags & kResolverBindListOnly)) return true;
  if (m_name->bQualified() && GetItemType() != 0) return true;
  // A select alias (or an item named other than its column): the type of the item it names.
  for (const SqlSelectItem& item : query->SelectItems) {
    const std::u16string name = item.OutputName();
    // An item without an alias that merely shows its column under the column's own name adds
    // nothing to the binding, so it is passed over.
    if (item.Alias.empty() && (!item.Column || bSameSqlName(item.Column->Name(), name))) continue;
    if (!bSameSqlName(name, m_name->Name())) continue;
    // A qualified reference can only mean a column item of the same source, matched by source name
    // or by qualifier.
    if (m_name->bQualified() && !(item.Column && (bSameSqlName(item.Column->SourceName(), m_name->Qualifier()) ||
                                                  bSameSqlName(item.Column->Qualifier(), m_name->Qualifier()))))
      continue;
    m_itemType = item.pNode ? item.pNode->GetItemType() : item.Column->nGetItemType(pContext());
    // Reported in the same form as Bind does for a described column; the first matching item
    // decides.
    resolver.nResults[0] = m_itemType;
    resolver.nResults[1] = resolver.nResults[2] = 0;
    break;
  }
  return true;
}

int32_t CSqlColumnRefNode::GetItemType() {
  // 0 means not known yet and is looked up again at the next call, so asking before binding does
  // no lasting harm.
  if (m_itemType == 0) m_itemType = m_name->nGetItemType(pContext());
  return m_itemType;
}

int32_t CSqlColumnRefNode::GetValueType() {
  const int32_t valueType = nValueTypeOfItemType(GetItemType());
  return valueType ? valueType : 50;
}

void CSqlColumnRefNode::ComputePrecision() {
  constexpr int32_t kItemLongDecimal = 41;
  if (GetItemType() == kItemLongDecimal)
    m_name->GetPrecision(pContext(), m_precision, m_scale);
  else
    CSqlQueryNode::ComputePrecision();
}

int32_t CSqlColumnRefNode::GetDisplaySize(bool withSign) {
  const int32_t size = m_name->nGetDisplaySize(pContext());
  // A size of 0 means unbound or not described; the base class then answers.
  return size > 0 ? size : CSqlQueryNode::GetDisplaySize(withSign);
}

bool CSqlColumnRefNode::IsUntyped() {
  if (m_name->bQualified()) return false;
  auto* query = dynamic_cast<CSqlQueryCommand*>(pContext());
  const int32_t index = query ? query->nFindSelectItemForColumn(*m_name) : -1;
  if (index < 0) return false;
  CSqlQueryNode* expression = query->SelectItems[static_cast<size_t>(index)].pNode;
  // The item's expression may be this very node; without the comparison the call would recurse
  // endlessly.
  return expression && expression != this && expression->IsUntyped();
}

// Null means no replacement, this means the name was changed in place, and any other node is a
// fresh clone the caller must put in this one's place.
CSqlQueryNode* CSqlColumnRefNode::pReplaceByAlias(bool bAllowExpr) {
  auto* query = dynamic_cast<CSqlQueryCommand*>(pContext());
  const int32_t index = query ? query->nFindSelectItemForColumn(*m_name) : -1;
  if (index < 0) return nullptr;
  const SqlSelectItem& item = query->SelectItems[index];
  if (item.Column) {
    m_name->SetName(item.Column->Name());
    m_name->SetSubscript(item.Column->nSubscript());
    return this;
  }
  // An aggregate is never copied, even when expressions are allowed.
  if (item.nKind == kSelectAggregate || !bAllowExpr || !item.pNode) return nullptr;
  CSqlQueryNode* copy = item.pNode->Clone(0, 0);
  constexpr uint8_t kLowFlags = 0x7F;
  // The clone takes its low seven flags from this node and keeps its own top bit: 0x83 with 0x05
  // here becomes 0x85.
  copy->SetFlagsA(kLowFlags, false);
  copy->SetFlagsA(FlagsA() & kLowFlags, true);
  return copy;
}

// Gives the operator to use when the operands change places: a < 5 becomes 5 > a. Symmetric
// operators return themselves; -1 means the operands cannot simply be exchanged.
int32_t nSwappedOperator(int32_t code) noexcept {
  switch (code) {
    case kOpLess: return kOpGreater;
    case kOpGreater: return kOpLess;
    case kOpLessOrEqual: return kOpGreaterOrEqual;
    case kOpGreaterOrEqual: return kOpLessOrEqual;
    case kOpAdd: case kOpMultiply: case kOpEqual: case kOpNotEqual: case kOpAlmostEqual: case kOpLooseEqual:
      return code;
    default: return -1;
  }
}

int32_t CSqlColumnRefNode::nSourceIndex(CSqlCommand* query) const noexcept {
  const auto* command = dynamic_cast<const CSqlQueryCommand*>(query);
  // Looked up by source name, not qualifier, so that the two sides of a self-join get different
  // indexes.
  const int32_t index = command ? command->nFindSource(m_name->SourceName()) : -1;
  return index < 0 ? -1 : index;
}

CSqlQueryNode* CSqlColumnRefNode::Optimize(uintptr_t a, uintptr_t b) {
  if (m_name->bQualified()) {
    const int32_t index = nSourceIndex(pContext());
    // Source 3 sets bit 3, value 8. Sources from 64 on get no bit, as a shift that wide is
    // undefined.
    if (index >= 0 && index < 64) m_sources |= uint64_t{1} << index;
    return this;
  }
  // Unqualified once resolved: an alias of the select list.
  auto* query = dynamic_cast<CSqlQueryCommand*>(pContext());
  const int32_t index = query ? query->nFindSelectItemForColumn(*m_name) : -1;
  if (index < 0) return this;
  SqlSelectItem& item = query->SelectItems[index];
  if (item.nKind == kSelectColumn || !item.pNode) return this;
  // Several references may name one item; the flag keeps it from being optimized again. The result
  // is stored back because Optimize can return a different node.
  if (!item.bOptimized) {
    item.pNode = item.pNode->Optimize(a, b);
    item.bOptimized = true;
  }
  if (item.pNode->nOperator() != kOpLiteral) {
    m_sources |= item.pNode->nSourceMask();
    return this;
  }
  CSqlQueryNode* literal = item.pNode;
  // The literal gets its own reference before this node gives up its one. Release may destroy this
  // node, so no member may be touched afterwards and the caller must go on with the returned
  // pointer.
  literal->AddRef();
  Release();
  return literal;
}

const std::u16string* CSqlColumnRefNode::GetFirstSourceName() {
  return m_name->SourceName().empty() ? nullptr : &m_name->SourceName();
}

void CSqlColumnRefNode::MarkOuterJoinColumns(CSqlCommand* query, uint64_t sources) {
  const int32_t index = nSourceIndex(query);
  // With sources 5 (binary 101), columns of sources 0 and 2 are marked.
  if (index >= 0 && index < 64 && (sources >> index & 1) != 0) m_name->SetOuterMark(true);
}

void CSqlColumnRefNode::MarkOuterJoinColumnsOf(CSqlCommand* query, int32_t source) {
  // nSourceIndex answers -1 for an unknown source, so a negative source must be ruled out or it
  // would match.
  if (source >= 0 && nSourceIndex(query) == source) m_name->SetOuterMark(true);
}

// True only if the name was already listed; a newly added name and a missing source both give
// false.
bool CSqlColumnRefNode::CollectSourceNames(std::vector<std::u16string>& names) {
  const std::u16string* name = GetFirstSourceName();
  if (!name) return false;
  auto same = [name](const std::u16string& known) { return bSameSqlName(known, *name); };
  if (std::any_of(names.begin(), names.end(), same)) return true;
  names.push_back(*name);
  return false;
}

bool CSqlColumnRefNode::UsesSeveralSources(std::u16string& first) {
  const std::u16string* name = GetFirstSourceName();
  if (!name) return false;
  // The caller starts with an empty string and passes the same one to node after node: A fills it,
  // a later B returns true.
  if (first.empty()) {
    first = *name;
    return false;
  }
  return !bSameSqlName(first, *name);
}

}  // namespace sql
