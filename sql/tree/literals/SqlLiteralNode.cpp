#include "sql/tree/literals/SqlLiteralNode.h"

#include <cmath>
#include <cstring>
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

namespace {

constexpr int32_t kMaxDecimalDigits = 38;

// The decimal digits of an integer value's magnitude; 0 for no integer.
int32_t nIntegerDigits(const CTypedValue& value) noexcept {
  uint64_t magnitude = 0;
  int64_t signedValue = 0;
  switch (value.nLowType()) {
    case kTypeUInt8: magnitude = value.pData()[0]; break;
    case kTypeUInt16: { uint16_t n; std::memcpy(&n, value.pData(), sizeof n); magnitude = n; break; }
    case kTypeUInt32: { uint32_t n; std::memcpy(&n, value.pData(), sizeof n); magnitude = n; break; }
    case kTypeUInt64: std::memcpy(&magnitude, value.pData(), sizeof magnitude); break;
    case kTypeInt8: signedValue = static_cast<int8_t>(value.pData()[0]); break;
    case kTypeInt16: { int16_t n; std::memcpy(&n, value.pData(), sizeof n); signedValue = n; break; }
    case kTypeInt32: { int32_t n; std::memcpy(&n, value.pData(), sizeof n); signedValue = n; break; }
    case kTypeInt64: std::memcpy(&signedValue, value.pData(), sizeof signedValue); break;
    default: return 0;
  }
  if (signedValue != 0) magnitude = signedValue < 0 ? 0 - static_cast<uint64_t>(signedValue) : signedValue;
  return nDecimalDigits64(magnitude);
}

}  // namespace

void CSqlLiteralNode::ComputePrecision() {
  const CTypedValue* value = GetValue();
  const uint8_t type = value ? value->nLowType() : static_cast<uint8_t>(kTypeEmpty);
  m_precision = m_scale = -1;
  if (type == kTypeEmpty && (!value || value->bIsNull())) {
    m_precision = m_scale = 0;
  } else if (const int32_t digits = nIntegerDigits(*value)) {
    m_precision = digits;
    m_scale = 0;
  } else if (type == kTypeCurrency) {
    m_precision = 23;
    m_scale = 6;
  } else if (type == kTypeReal32 || type == kTypeReal64) {
    double real = 0;
    if (type == kTypeReal32) {
      float f;
      std::memcpy(&f, value->pData(), sizeof f);
      real = f;
    } else {
      std::memcpy(&real, value->pData(), sizeof real);
    }
    const double whole = std::fabs(real) + 1;
    m_precision = whole < 1e19 ? nDecimalDigits64(static_cast<uint64_t>(whole)) : kMaxDecimalDigits;
    m_scale = kMaxDecimalDigits - m_precision;
  }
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
