#include "sql/tree/literals/SqlLiteralNode.h"

#include <new>

#include "common/component/ValueOperationBinding.h"
#include "sql/library/ValueOperations.h"
#include "sql/tree/literals/LiteralSqlText.h"

namespace sql {

CSqlLiteralNode::CSqlLiteralNode(const CTypedValue& value) : CSqlQueryNode(kOpLiteral, nullptr, nullptr) {
  SetCachedValue(value);
}

// Same type code and equal through the machine's equality.
bool CSqlLiteralNode::IsSame(CSqlQueryNode& other) {
  const CTypedValue* mine = GetValue();
  const CTypedValue* theirs = other.GetValue();
  if (other.nOperator() != kOpLiteral || !mine || !theirs || mine->nLowType() != theirs->nLowType()) return false;
  BinaryTestFn equal = BoundBinaryTest(kCalcEqual);
  int32_t answer = 0;
  return equal && equal(mine->pData(), mine->nType(), theirs->pData(), theirs->nType(), &answer, 0, nullptr) < 100 &&
         answer != 0;
}

CSqlQueryNode* CSqlLiteralNode::Clone(uintptr_t, uintptr_t) {
  auto* copy = GetValue() ? new CSqlLiteralNode(*GetValue()) : new CSqlLiteralNode;
  CopyStateTo(*copy);
  return copy;
}

CSqlQueryNode* CSqlLiteralNode::Duplicate(CSqlCopyMap& map) const {
  return DuplicateInto(new (std::nothrow) CSqlLiteralNode, map);
}

void CSqlLiteralNode::Evaluate(CTypedValue& out, int32_t) {
  if (const CTypedValue* value = GetValue()) out = *value;
}

}  // namespace sql

namespace sql {

int32_t CSqlLiteralNode::GetValueType() {
  const CTypedValue* value = GetValue();
  return value ? value->nLowType() : 0;
}

int32_t CSqlLiteralNode::GetItemType() {
  if (m_itemType == 0) m_itemType = static_cast<int32_t>(nItemTypeOfValueType(static_cast<uint32_t>(GetValueType())));
  return m_itemType;
}

bool CSqlLiteralNode::IsUntyped() {
  const CTypedValue* value = GetValue();
  return !value || value->bIsNull();
}

bool CSqlLiteralNode::WriteSql(std::u16string& out, int32_t) {
  const CTypedValue* value = GetValue();
  if (!value || value->bIsNull())
    out += u" NULL ";
  else
    WriteLiteralSql(pContext(), *value, out, false);
  return true;
}

}  // namespace sql
