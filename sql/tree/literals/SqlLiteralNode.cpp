/*
 * Implements the literal node, which can hold up to three forms of one value. The cached value is
 * the literal as written, m_maxValue is that text extended by the highest character, and
 * m_compareValue is the form prepared for a comparison. GetCompareValue builds its form from
 * GetMaxValue, which in turn starts from the cached value. The flag kNodeConvertedValue decides
 * whether GetValue answers with the prepared form or the cached one, and the type, size and
 * precision methods follow that choice, while WriteSql stays with the cached value.
 */
#include "sql/tree/literals/SqlLiteralNode.h"

#include <cmath>
#include <cstring>
#include <new>

#include "common/component/ValueOperationBinding.h"
#include "sql/library/ValueOperations.h"
#include "sql/tree/literals/LiteralSqlText.h"
#include "sql/tree/nodes/SqlCollationCompare.h"

namespace sql {

CSqlLiteralNode::CSqlLiteralNode(const CTypedValue& value, bool bWithMaxValue)
    : CSqlQueryNode(kOpLiteral, nullptr, nullptr), m_bWithMaxValue(bWithMaxValue) {
  SetCachedValue(value);
  // A null m_compareValue means that no comparison value has been prepared yet; GetCompareValue
  // tests for this.
  m_compareValue.SetMarkerBits(kTypeNullBit);
}

// Makes the shell that Clone uses for a literal without a value and that Duplicate passes on to be
// filled.
CSqlLiteralNode::CSqlLiteralNode() noexcept { m_compareValue.SetMarkerBits(kTypeNullBit); }

const CTypedValue* CSqlLiteralNode::GetValue() const noexcept {
  return (m_flagsA & kNodeConvertedValue) ? &m_compareValue : CSqlQueryNode::GetValue();
}

// Same type code and equal through the machine's equality.
bool CSqlLiteralNode::IsSame(CSqlQueryNode& other) {
  // The prepared forms are compared only when both nodes carry the flag. Otherwise both sides fall
  // back to their cached values, so a converted literal can still match an unconverted one.
  const bool bBothConverted = (m_flagsA & other.FlagsA() & kNodeConvertedValue) != 0;
  const CTypedValue* mine = bBothConverted ? GetValue() : CSqlQueryNode::GetValue();
  const CTypedValue* theirs = other.GetValue();
  if (auto* literal = dynamic_cast<CSqlLiteralNode*>(&other); literal && !bBothConverted)
    theirs = literal->CSqlQueryNode::GetValue();
  // A difference in type code settles the matter before the equality test, so equal numbers of
  // different types are not the same literal.
  if (other.nOperator() != kOpLiteral || !mine || !theirs || mine->nLowType() != theirs->nLowType()) return false;
  BinaryTestFn equal = BoundBinaryTest(kCalcEqual);
  int32_t answer = 0;
  // Without a bound equality function the nodes count as different. A result of 100 or more counts
  // as a failure, and answer is then ignored.
  return equal && equal(mine->pData(), mine->nType(), theirs->pData(), theirs->nType(), &answer, 0, nullptr) < 100 &&
         answer != 0;
}

CSqlQueryNode* CSqlLiteralNode::Clone(uintptr_t, uintptr_t) {
  // The cached value is read past the flag, so that the copy gets the literal as written; the
  // prepared form is copied separately below. m_maxValue is not copied, since GetMaxValue can
  // build it again.
  const CTypedValue* value = CSqlQueryNode::GetValue();
  auto* copy = value ? new CSqlLiteralNode(*value, m_bWithMaxValue) : new CSqlLiteralNode;
  CopyStateTo(*copy);
  copy->m_compareValue = m_compareValue;
  return copy;
}

void CSqlLiteralNode::CopyFrom(const CSqlQueryNode& source, CSqlCopyMap& map) {
  CSqlQueryNode::CopyFrom(source, map);
  if (auto* literal = dynamic_cast<const CSqlLiteralNode*>(&source)) CopyLiteralState(*literal);
}

void CSqlLiteralNode::CopyLiteralState(const CSqlLiteralNode& source) {
  m_bWithMaxValue = source.m_bWithMaxValue;
  m_compareValue = source.m_compareValue;
  m_bPreparedLeft = source.m_bPreparedLeft;
  // The node owns its extended value alone, so the source's is copied and not shared. If the
  // source has none, the present one stays.
  if (source.m_maxValue) m_maxValue = std::make_unique<CTypedValue>(*source.m_maxValue);
}

CSqlQueryNode* CSqlLiteralNode::Duplicate(CSqlCopyMap& map) const {
  return DuplicateInto(new (std::nothrow) CSqlLiteralNode, map);
}

void CSqlLiteralNode::Evaluate(CTypedValue& out, int32_t) {
  // Without a value, out is left unchanged.
  if (const CTypedValue* value = GetValue()) out = *value;
}

namespace {

// The value's text followed by the highest character: wide for a wide
// item type, else 8-bit and converted back to the value's own type; a
// copy of the value when it has no 8-bit text.
CTypedValue MaxValueOf(const CTypedValue& value, bool bWide) {
  CTypedValue text(value);
  CTypedValue built;
  if (bWide) {
    const char16_t* wide = nullptr;
    if (text.nLowType() != kTypeString && text.nConvert(kTypeString, 0, nullptr) >= kResultFirstFailure) return value;
    if (text.nGetTextW(&wide) != 0) return value;
    // "abc" becomes "abc" followed by U+FFFF, which in code unit order is not below any text that
    // continues "abc" with one more character.
    built.SetString((std::u16string(wide ? wide : u"") + u'\xFFFF').c_str());
  } else {
    const char* narrow = nullptr;
    if (text.nLowType() != kTypeAnsiString && text.nConvert(kTypeAnsiString, 0, nullptr) >= kResultFirstFailure)
      return value;
    if (text.nGetTextA(&narrow) != 0) return value;
    const std::string extended = std::string(narrow ? narrow : "") + '\xFF';
    built.SetType(kTypeAnsiString);
    built.nSetTextA(extended.c_str(), static_cast<uint32_t>(extended.size()));
    const uint8_t own = value.nLowType();
    // A kTypeChar value is left as an 8-bit string, because one character cannot hold the added
    // one as well. For other types a failed conversion back also leaves the 8-bit string.
    if (own != kTypeAnsiString && own != kTypeChar) {
      CTypedValue back(built);
      if (back.nConvert(own, 0, nullptr) < kResultFirstFailure) built = back;
    }
  }
  built.ClearMarkerBits();
  return built;
}

}  // namespace

const CTypedValue* CSqlLiteralNode::GetMaxValue() {
  const CTypedValue* value = CSqlQueryNode::GetValue();
  if (!m_bWithMaxValue || !value) return value;
  // Built on the first request and then kept, so the returned pointer belongs to this node.
  // Literals without the marker return their cached value and never get here.
  if (!m_maxValue) m_maxValue = std::make_unique<CTypedValue>(MaxValueOf(*value, bIsCollatedItemType(GetItemType())));
  return m_maxValue.get();
}

const CTypedValue& CSqlLiteralNode::GetCompareValue(bool bLeft, int32_t valueType) {
  // Once a non-null value is prepared, later calls return it whatever bLeft and valueType they
  // pass. A null result is not remembered as done, so the next call prepares again.
  if (!m_compareValue.bIsNull()) return m_compareValue;
  m_bPreparedLeft = bLeft;
  const CTypedValue* source = GetMaxValue();
  if (!source) return m_compareValue;
  CTypedValue prepared(*source);
  ConvertForComparison(prepared, valueType);
  int32_t number = 0;
  const uint8_t type = prepared.nLowType();
  // For a boolean comparison a number other than 0 and 1 is brought to 1, so 5 compares as true.
  // The type test limits this to values read here as four bytes.
  if (valueType == kTypeBoolean && (type == kTypeBoolean || type == kTypeUInt32 || type == kTypeInt32)) {
    std::memcpy(&number, prepared.pData(), sizeof number);
    if (number != 0 && number != 1) prepared.SetBoolean(1);
  }
  // kNodeConvertedValue is not set here, so preparing alone does not change what GetValue returns.
  m_compareValue = prepared;
  return m_compareValue;
}

}  // namespace sql

namespace sql {

int32_t CSqlLiteralNode::GetValueType() {
  const CTypedValue* value = GetValue();
  return value ? value->nLowType() : 0;
}

int32_t CSqlLiteralNode::GetItemType() {
  // Worked out once from the value type current at the first call; setting the flag afterwards
  // does not change a type already stored.
  if (m_itemType == 0) m_itemType = static_cast<int32_t>(nItemTypeOfValueType(static_cast<uint32_t>(GetValueType())));
  return m_itemType;
}

bool CSqlLiteralNode::IsUntyped() {
  const CTypedValue* value = GetValue();
  return !value || value->bIsNull();
}

int32_t CSqlLiteralNode::GetDisplaySize(bool withSign) {
  const CTypedValue* value = GetValue();
  if (!value) return 0;
  const uint8_t type = value->nLowType();
  if (type == kTypeBuffer) {
    uint32_t bytes = 0;
    // Binary values count their bytes plus 2 whether or not withSign is set, and just 2 when the
    // size cannot be read.
    return (value->nGetContentSize(&bytes) == 0 ? static_cast<int32_t>(bytes) : 0) + 2;
  }
  CTypedValue text(*value);
  const char16_t* wide = nullptr;
  int32_t size = 0;
  if ((type == kTypeString || text.nConvert(kTypeString, 0, nullptr) < kResultFirstFailure) &&
      text.nGetTextW(&wide) == 0 && wide)
    size = static_cast<int32_t>(std::char_traits<char16_t>::length(wide));
  // The length is counted in UTF-16 units. For "abc" it is 3; with withSign a wide text gives 5
  // and a narrow one 4, while a number's size stays the same.
  if (!withSign) return size;
  if (type == kTypeString || type == kTypeOwnWideText) return size + 2;
  const bool bNarrowText = (type >= kTypeChar && type <= kTypeAnsiString) || (type >= 21 && type <= 23) ||
                           type == kTypeAnsiDateText || type == kTypeAnsiTimeText;
  return bNarrowText ? size + 1 : size;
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
  // Negating in unsigned arithmetic also covers the lowest 64-bit value, whose magnitude has no
  // signed form. An 8-bit -128 gives 128 and so 3 digits. Zero still counts as one digit, which
  // leaves 0 free to mean no integer.
  if (signedValue != 0) magnitude = signedValue < 0 ? 0 - static_cast<uint64_t>(signedValue) : signedValue;
  return nDecimalDigits64(magnitude);
}

}  // namespace

void CSqlLiteralNode::ComputePrecision() {
  const CTypedValue* value = GetValue();
  const uint8_t type = value ? value->nLowType() : static_cast<uint8_t>(kTypeEmpty);
  // -1 stays in both fields for types that none of the branches below handles, such as text.
  m_precision = m_scale = -1;
  // A missing value is given kTypeEmpty above and so ends in this branch, which makes it valid to
  // dereference value in the next one.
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
    // One is added before counting, so 123.45 counts the digits of 124 and gets precision 3 and
    // scale 35, while 9.5 counts those of 10 and gets 2 and 36.
    const double whole = std::fabs(real) + 1;
    // The limit keeps the cast within 64 unsigned bits. Larger numbers, and NaN, for which the
    // comparison is false, get precision 38 and scale 0.
    m_precision = whole < 1e19 ? nDecimalDigits64(static_cast<uint64_t>(whole)) : kMaxDecimalDigits;
    m_scale = kMaxDecimalDigits - m_precision;
  }
}

bool CSqlLiteralNode::WriteSql(std::u16string& out, int32_t) {
  // Reading the cached value writes the literal in its original form even after a conversion for
  // comparison.
  const CTypedValue* value = CSqlQueryNode::GetValue();
  if (!value || value->bIsNull())
    out += u" NULL ";
  else
    WriteLiteralSql(pContext(), *value, out, m_bWithMaxValue);
  return true;
}

}  // namespace sql
