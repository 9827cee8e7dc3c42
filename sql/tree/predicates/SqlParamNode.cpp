/*
 * Carries a statement's parameter from its check to the value of a run. The check may give it the
 * item type expected at its place; binding then looks the value up by position or by bare name,
 * converts it to that type and hands back a literal that carries the parameter's locations. A
 * parameter without a value hands back null instead.
 */
#include "sql/tree/predicates/SqlParamNode.h"

#include <algorithm>
#include <new>

#include "database/descriptions/ItemTypes.h"
#include "sql/library/ValueOperations.h"
#include "sql/library/SqlStatus.h"
#include "sql/tree/names/SqlNameResolver.h"
#include "sql/tree/literals/SqlLiteralNode.h"
#include "sql/tree/predicates/SqlParameterSet.h"

namespace sql {
namespace {

// Booleans, numbers and texts keep their type when the parameter is untyped.
bool bKeepsItsType(uint8_t type) noexcept { return (type >= 1 && type <= 23) || type == 81 || type == 110 || type == 134; }

}  // namespace

CSqlParamNode::CSqlParamNode(int32_t position, std::u16string name, int32_t likeMode, const SqlLocation& location)
    : CSqlQueryNode(kOpParameter, nullptr, nullptr),
      m_likeMode(likeMode),
      m_name(std::move(name)),
      m_position(position),
      m_location(location) {}

// A parameter that is a whole expression (an assigned value, a select
// item) is compared with nothing, whatever the word holds.
bool CSqlParamNode::Check(ISqlNameResolver& resolver, int32_t) {
  // When the word holds 0 the earlier type stays, and a type of 0 makes Converted go by the value
  // itself.
  if (!(FlagsA() & kNodeRoot) && resolver.nResults[0] != 0) m_itemType = resolver.nResults[0];
  return true;
}

// {price} gives price, the form used in the lookup by name and in the message.
std::u16string CSqlParamNode::BareName() const {
  std::u16string bare = m_name;
  bare.erase(std::remove_if(bare.begin(), bare.end(), [](char16_t c) { return c == u'{' || c == u'}'; }), bare.end());
  return bare;
}

CSqlQueryNode* CSqlParamNode::Clone(uintptr_t, uintptr_t) {
  auto* copy = new CSqlParamNode(m_position, m_name, m_likeMode, m_location);
  // The constructor has no argument for the upper bound; without this line the copy would bind to
  // the plain value.
  copy->m_bUpperBound = m_bUpperBound;
  CopyStateTo(*copy);
  return copy;
}

CSqlQueryNode* CSqlParamNode::Duplicate(CSqlCopyMap& map) const {
  auto* copy = new (std::nothrow) CSqlParamNode(m_position, m_name, m_likeMode, m_location);
  if (copy) copy->m_bUpperBound = m_bUpperBound;
  return DuplicateInto(copy, map);
}

// The checked type wins if it has a row; otherwise the value keeps its own type where
// bKeepsItsType allows it, else it becomes text. Unchecked, a value of type 81 stays 81 and one of
// type 24 becomes text.
CTypedValue CSqlParamNode::Converted(const CTypedValue& value) const {
  uint16_t target = kTypeOwnAnsiText;
  SItemTypeRow row;
  if (m_itemType != 0 && bGetItemTypeRow(static_cast<uint32_t>(m_itemType), &row))
    target = static_cast<uint16_t>(row.valueType);
  else if (bKeepsItsType(value.nLowType()))
    target = value.nLowType();
  CTypedValue copy(value);
  if (copy.nLowType() == kTypeDateText) copy.nConvert(kTypeAnsiDateText, 0, nullptr);
  if (copy.nLowType() == kTypeTimeText) copy.nConvert(kTypeAnsiTimeText, 0, nullptr);
  // When the target is one of these two text types, a value of another type is left as it is.
  if (copy.nLowType() != target && target != kTypeAnsiDateText && target != kTypeAnsiTimeText)
    copy.nConvert(target, 0, nullptr);
  return copy;
}

const CTypedValue* CSqlParamNode::pFindValue(const CSqlParameterSet& parameters) const {
  return parameters.bByPosition() ? parameters.pAt(m_position) : parameters.pFind(BareName());
}

// An absent, an empty and a null value count alike as no value. Null is then returned even if
// bRequired is false, so the result alone does not tell an error.
CSqlQueryNode* CSqlParamNode::BindParameters(const CSqlParameterSet& parameters, CSqlStatus* status, bool bRequired) {
  const CTypedValue* value = pFindValue(parameters);
  if (value && !value->bIsEmpty() && !value->bIsNull()) {
    auto* literal = new CSqlLiteralNode(Converted(*value), m_bUpperBound);
    literal->SetLocation(Location());  // messages about the value point at the parameter
    literal->SetEndLocation(EndLocation());
    return literal;
  }
  if (bRequired && status)
    status->nRecord(kMsgMissingParameter, m_location.first_column, m_location.first_line, m_location.last_column,
                    m_location.last_line, BareName());
  return nullptr;
}

}  // namespace sql

namespace sql {

// With the name {p}, mode 2 gives "%{p}% ". The positional marker is written without the trailing
// space.
bool CSqlParamNode::WriteSql(std::u16string& out, int32_t) {
  switch (m_likeMode) {
    case kParamPositional: out += u"?"; return true;
    case kParamThenPercent: out += m_name + u"% "; return true;
    case kParamInPercents: out += u"%" + m_name + u"% "; return true;
    case kParamAfterPercent: out += u"%" + m_name + u" "; return true;
    default: out += m_name + u" "; return true;
  }
}

}  // namespace sql
