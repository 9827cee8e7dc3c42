/*
 * Runs SQL comparisons, arithmetic and negation through functions bound from the virtual machine,
 * and maps types and rounds currencies by itself. Comparisons pass through nMachineTest, which
 * settles null operands and unbound entries; its integer answer then becomes either a boolean
 * value or a plain bool. Arithmetic and negation do call the machine for null operands and mark
 * the result null afterwards. Currency rounding works on a 96-bit copy of the 80-bit value.
 */
#include "sql/library/ValueOperations.h"

#include <array>
#include <cstring>

#include "common/errors/ModuleMessages.h"
#include "common/values/CTypedValue.h"
#include "database/descriptions/ItemTypes.h"
#include "sql/library/SqlModule.h"

namespace sql {
namespace {

// Asks the machine's test entry for its answer.
int32_t nMachineTest(CalcEntry entry, const CTypedValue& a, const CTypedValue& b, int32_t* answer) noexcept {
  *answer = 0;
  // The null test comes before the lookup, so a null operand answers kNullOperand even when the
  // entry is not bound.
  if (a.bIsNull() || b.bIsNull()) return kNullOperand;
  BinaryTestFn test = BoundBinaryTest(entry);
  if (!test) return kResultNotSupported;
  return test(a.pData(), a.nType(), b.pData(), b.nType(), answer, 0, nullptr);
}

// The machine's answer, negated on request, as a boolean into result.
int32_t nCompareToBoolean(CalcEntry entry, bool negate, const CTypedValue& a, const CTypedValue& b,
                          CTypedValue& result) noexcept {
  int32_t answer = 0;
  const int32_t code = nMachineTest(entry, a, b, &answer);
  // With these two codes no comparison took place and result keeps its old value. Other codes go
  // back to the caller along with a boolean written into result.
  if (code == kNullOperand || code == kResultNotSupported) return code;
  result.SetBoolean(negate ? !answer : answer != 0);
  return code;
}

// The answer starts at 0, so a null operand or an unbound entry gives false; the code tells this
// from a real false.
int32_t nMachineTruth(CalcEntry entry, const CTypedValue& a, const CTypedValue& b, bool* result) noexcept {
  int32_t answer = 0;
  const int32_t code = nMachineTest(entry, a, b, &answer);
  *result = answer != 0;
  return code;
}

}  // namespace

int32_t nSqlEqual(const CTypedValue& a, const CTypedValue& b, bool* result) noexcept {
  return nMachineTruth(kCalcEqual, a, b, result);
}
int32_t nSqlLess(const CTypedValue& a, const CTypedValue& b, bool* result) noexcept {
  return nMachineTruth(kCalcLess, a, b, result);
}
int32_t nSqlGreater(const CTypedValue& a, const CTypedValue& b, bool* result) noexcept {
  return nMachineTruth(kCalcGreater, a, b, result);
}
int32_t nSqlTest(CalcEntry entry, const CTypedValue& a, const CTypedValue& b, bool* result) noexcept {
  return nMachineTruth(entry, a, b, result);
}

int32_t nSqlEqualValue(const CTypedValue& a, const CTypedValue& b, CTypedValue& result) noexcept {
  return nCompareToBoolean(kCalcEqual, false, a, b, result);
}
int32_t nSqlNotEqualValue(const CTypedValue& a, const CTypedValue& b, CTypedValue& result) noexcept {
  return nCompareToBoolean(kCalcEqual, true, a, b, result);
}
int32_t nSqlGreaterValue(const CTypedValue& a, const CTypedValue& b, CTypedValue& result) noexcept {
  return nCompareToBoolean(kCalcGreater, false, a, b, result);
}
// Greater-or-equal is computed as not less: for 5 and 5 the less test answers 0, which is negated
// to true.
int32_t nSqlGreaterOrEqualValue(const CTypedValue& a, const CTypedValue& b, CTypedValue& result) noexcept {
  return nCompareToBoolean(kCalcLess, true, a, b, result);
}
int32_t nSqlLessValue(const CTypedValue& a, const CTypedValue& b, CTypedValue& result) noexcept {
  return nCompareToBoolean(kCalcLess, false, a, b, result);
}
// Less-or-equal is computed as not greater: for 5 and 7 the greater test answers 0, which is
// negated to true.
int32_t nSqlLessOrEqualValue(const CTypedValue& a, const CTypedValue& b, CTypedValue& result) noexcept {
  return nCompareToBoolean(kCalcGreater, true, a, b, result);
}

int32_t nSqlAlmostEqualValue(const CTypedValue& a, const CTypedValue& b, CTypedValue& result) noexcept {
  return nCompareToBoolean(kCalcAlmostEqual, false, a, b, result);
}
int32_t nSqlLooseEqualValue(const CTypedValue& a, const CTypedValue& b, CTypedValue& result) noexcept {
  return nCompareToBoolean(kCalcLooseEqual, false, a, b, result);
}

int32_t nSqlNotValue(const CTypedValue& a, CTypedValue& result) noexcept {
  if (a.bIsNull()) return kNullOperand;
  UnaryTestFn negate = BoundNot();
  if (!negate) return kResultNotSupported;
  int32_t answer = 0;
  const int32_t code = negate(a.pData(), a.nType(), &answer, 0, nullptr);
  result.SetBoolean(answer);
  return code;
}

int32_t nSqlArithmeticValue(CalcEntry entry, const CTypedValue& a, const CTypedValue& b, CTypedValue& result) noexcept {
  ArithmeticFn compute = BoundArithmetic(entry);
  if (!compute) return kResultNotSupported;
  // The machine writes into this local buffer, so a failure can return before result is touched.
  alignas(8) uint8_t answer[kTypedValueDataSize] = {};
  uint16_t answeredType = 0;
  const int32_t code = compute(a.pData(), a.nLowType(), b.pData(), b.nLowType(), answer, &answeredType, 0, nullptr);
  if (code >= kResultFirstFailure) return code;
  result.SetType(answeredType);
  if (answeredType == kTypeNumeric) {
    // The machine made the numeric object: the value takes its own copy.
    void* storage = nullptr;
    // For a numeric, the buffer holds a pointer to the object instead of the digits; memcpy reads
    // it out without breaking the aliasing rules.
    std::memcpy(&storage, answer, sizeof storage);
    result.nSetRaw(storage);
    // Must follow nSetRaw, which still reads the machine's object.
    if (EndConversionFn release = BoundConversion().end) release(answer, answeredType);
  } else {
    result.nSetRaw(answer);
  }
  // Markers are cleared first, so that the null bit afterwards depends on these two operands
  // alone.
  result.ClearMarkerBits();
  if (a.bIsNull() || b.bIsNull()) result.SetMarkerBits(kTypeNullBit);
  return code;
}

int32_t nSqlNegateValue(const CTypedValue& a, CTypedValue& result) noexcept {
  // The result is emptied before a is read, so the two must be different objects.
  result.SetType(kTypeEmpty);  // drops the old data even when the type stays
  result.SetType(a.nLowType());
  NegationFn negate = BoundNegate();
  if (!negate) return kResultNotSupported;
  uint16_t answered = 0;
  // The machine writes directly into the data of result, which therefore needs its type
  // beforehand; nSqlArithmeticValue uses a separate buffer instead.
  const int32_t code = negate(a.pData(), a.nLowType(), result.pData(), &answered, 0, nullptr);
  if (code >= kResultFirstFailure) return code;
  result.SetType(answered, true);
  if (a.bIsNull()) result.SetMarkerBits(kTypeNullBit);
  return code;
}

// Copies the row out; for an unknown type the caller's row is left untouched.
bool bGetItemTypeRow(uint32_t itemType, SItemTypeRow* row) noexcept {
  const SItemTypeRow* found = CItemTypeCatalogue::pFind(itemType);
  if (!found) return false;
  *row = *found;
  return true;
}

void GetItemTypeName(std::u16string& name, uint32_t itemType) {
  name.clear();
  SItemTypeRow row;
  // A failed message lookup may have left text in name, hence the second clear.
  if (bGetItemTypeRow(itemType, &row) && !bGetModuleMessage(SqlModuleInfo(), row.nameMessage, name)) name.clear();
}

// Several value types share an item type, so the map cannot be inverted: 18 and 19 both give 2.
// Gaps in the numbering, such as 8, 14, 15 and 20, fall to 5.
uint32_t nItemTypeOfValueType(uint32_t valueType) noexcept {
  switch (valueType) {
    case 0: return 0;
    case 1: return 37;
    case 2: return 36;
    case 3: return 9;
    case 4: return 26;
    case 5: return 27;
    case 6: return 4;
    case 7: return 3;
    case 9: return 25;
    case 10: return 17;
    case 11: return 6;
    case 12: return 7;
    case 13: return 41;
    case 16: case 75: case 76: case 77: case 78: case 79: case 110: return 39;
    case 17: return 12;
    case 18: case 19: case 21: case 22: case 23: return 2;
    case 24: case 128: return 14;
    case 25: case 129: return 11;
    case 26: return 34;
    case 27: return 35;
    case 28: return 28;
    case 29: return 30;
    default: return 5;
  }
}

// Chained after nItemTypeOfValueType, value type 3 gives item type 9 and 5 characters, while value
// type 18 gives item type 2 and -1. Test for -1 before using the answer as a size.
int32_t nTextLengthOfItemType(uint32_t itemType) noexcept {
  switch (itemType) {
    case 3: case 10: return 6;
    case 4: return 4;
    case 5: return 11;
    case 6: return 40;
    case 7: case 13: return 50;
    case 8: case 9: return 5;
    case 11: return 9;
    case 12: case 37: return 1;
    case 14: return 8;
    case 17: return 26;
    case 24: case 25: case 27: case 35: return 20;
    case 26: case 33: case 38: return 10;
    case 34: return 17;
    case 36: return 3;
    case 41: return 18;
    default: return -1;
  }
}

namespace {

// An 80-bit currency magnitude as three 32-bit words, low word first.
using Wide80 = std::array<uint32_t, 3>;

// Widens the two's complement value to 96 bits, which leaves room for the magnitude of the most
// negative 80-bit value, 2 to the power 79. Ten bytes of ff load as three words of ffffffff, that
// is -1. Copying bytes straight into words relies on a little-endian machine.
Wide80 Load80(const uint8_t bytes[10]) noexcept {
  uint8_t padded[12] = {};
  std::memcpy(padded, bytes, 10);
  if (bytes[9] & 0x80) padded[10] = padded[11] = 0xff;  // sign extension
  Wide80 value;
  std::memcpy(value.data(), padded, sizeof padded);
  return value;
}

// Writes the low ten bytes; the two bytes of sign extension are dropped.
void Store80(const Wide80& value, uint8_t bytes[10]) noexcept { std::memcpy(bytes, value.data(), 10); }

// Inverts the words and adds one, carrying upward: 1 becomes ffffffff in each word, and zero stays
// zero because the last carry is dropped.
void Negate80(Wide80& value) noexcept {
  uint64_t carry = 1;
  for (uint32_t& word : value) {
    carry += static_cast<uint32_t>(~word);
    word = static_cast<uint32_t>(carry);
    carry >>= 32;
  }
}

// Divides in place and answers the remainder.
uint32_t DivMod80(Wide80& value, uint32_t divisor) noexcept {
  // Long division from the highest word down. The remainder stays below the divisor, so each
  // partial quotient fits in 32 bits; the divisor must not be zero.
  uint64_t remainder = 0;
  for (int i = 2; i >= 0; --i) {
    const uint64_t part = (remainder << 32) | value[i];
    value[i] = static_cast<uint32_t>(part / divisor);
    remainder = part % divisor;
  }
  return static_cast<uint32_t>(remainder);
}

// value = value * factor + addend.
void MulAdd80(Wide80& value, uint32_t factor, uint32_t addend) noexcept {
  // A full 32-bit product plus a 32-bit carry still fits in 64 bits, so no step loses a carry.
  uint64_t carry = addend;
  for (uint32_t& word : value) {
    carry += static_cast<uint64_t>(word) * factor;
    word = static_cast<uint32_t>(carry);
    carry >>= 32;
  }
}

}  // namespace

void RoundCurrencyToward(uint8_t currency[10], uint32_t decimals, bool towardFloor) noexcept {
  if (decimals >= 6) return;
  Wide80 magnitude = Load80(currency);
  const bool negative = (magnitude[2] & 0x80000000u) != 0;
  if (negative) Negate80(magnitude);
  uint32_t unit = 1;
  // The unit is one step of the last kept decimal in millionths: 10000 for 2 decimals, and at most
  // 1000000 for none.
  for (uint32_t i = decimals; i < 6; ++i) unit *= 10;
  const bool cutNonZero = DivMod80(magnitude, unit) != 0;
  // The work is done on the magnitude, so the direction flips with the sign: toward the floor, a
  // negative value grows in magnitude and a positive one is cut.
  const bool awayFromZero = negative ? towardFloor : !towardFloor;
  // With 2 decimals, 1.234567 is 1234567 millionths, or 123 units and a remainder of 4567. Upward
  // it becomes 1240000, toward the floor 1230000; -1.234567 toward the floor becomes -1240000. A
  // zero remainder adds nothing, so a value already round stays as it is.
  MulAdd80(magnitude, unit, cutNonZero && awayFromZero ? unit : 0);
  if (negative) Negate80(magnitude);
  Store80(magnitude, currency);
}

}  // namespace sql
