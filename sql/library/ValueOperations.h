#pragma once
// The thin layer over the virtual machine's value operations that the
// expression nodes and SQL functions call: comparisons whose answer becomes
// a boolean value, negation, the item-type rows the library keeps and the
// maps between the machine's value types and the engine's item types.
#include <cstdint>
#include <string>

#include "common/component/ValueOperationBinding.h"

class CTypedValue;
struct SItemTypeRow;

namespace sql {

// The answer of an operation with a null operand; the machine is not asked.
inline constexpr int32_t kNullOperand = 103;

// Comparisons answered as a boolean value in result (type 1, null and
// marker bits cleared). A null operand answers 103 and leaves result as it
// was; any other answer is the machine's code.
int32_t nSqlEqualValue(const CTypedValue& a, const CTypedValue& b, CTypedValue& result) noexcept;
int32_t nSqlNotEqualValue(const CTypedValue& a, const CTypedValue& b, CTypedValue& result) noexcept;
int32_t nSqlGreaterValue(const CTypedValue& a, const CTypedValue& b, CTypedValue& result) noexcept;
int32_t nSqlGreaterOrEqualValue(const CTypedValue& a, const CTypedValue& b, CTypedValue& result) noexcept;
int32_t nSqlLessValue(const CTypedValue& a, const CTypedValue& b, CTypedValue& result) noexcept;
int32_t nSqlLessOrEqualValue(const CTypedValue& a, const CTypedValue& b, CTypedValue& result) noexcept;

// The machine's comparisons answered as a truth in result (false with a
// null operand, which answers 103); the answer is the machine's code.
int32_t nSqlEqual(const CTypedValue& a, const CTypedValue& b, bool* result) noexcept;
int32_t nSqlLess(const CTypedValue& a, const CTypedValue& b, bool* result) noexcept;
int32_t nSqlGreater(const CTypedValue& a, const CTypedValue& b, bool* result) noexcept;
// Any of the machine's tests (equality, order, almost-equal, loose equality)
// the same way.
int32_t nSqlTest(CalcEntry entry, const CTypedValue& a, const CTypedValue& b, bool* result) noexcept;

// Addition, subtraction, multiplication or division (kCalcAdd to
// kCalcDivide) through the machine: computed for null operands too, whose
// result is then marked null; a failure leaves result unchanged.
int32_t nSqlArithmeticValue(CalcEntry entry, const CTypedValue& a, const CTypedValue& b, CTypedValue& result) noexcept;

// The machine's almost-equal and loose equality, answered as booleans like
// the comparisons above.
int32_t nSqlAlmostEqualValue(const CTypedValue& a, const CTypedValue& b, CTypedValue& result) noexcept;
int32_t nSqlLooseEqualValue(const CTypedValue& a, const CTypedValue& b, CTypedValue& result) noexcept;
// The machine's logical negation of a non-null value, as a boolean.
int32_t nSqlNotValue(const CTypedValue& a, CTypedValue& result) noexcept;

// Negation through the machine: computed for a null operand too, whose
// result is then marked null. A failure leaves result with a's type and
// cleared data.
int32_t nSqlNegateValue(const CTypedValue& a, CTypedValue& result) noexcept;

// The catalogue row of an item type: false when the type is unknown.
bool bGetItemTypeRow(uint32_t itemType, SItemTypeRow* row) noexcept;
// The text of the row's name message; empty for an unknown type.
void GetItemTypeName(std::u16string& name, uint32_t itemType);
// The item type that holds values of a value type (5 for any other).
uint32_t nItemTypeOfValueType(uint32_t valueType) noexcept;
// Characters needed for the text form of a value of the item type, or -1.
int32_t nTextLengthOfItemType(uint32_t itemType) noexcept;

// Rounds a currency value (10 bytes, millionths) in place to the number of
// decimals, toward minus infinity when towardFloor is set and toward plus
// infinity otherwise; 6 decimals or more leave it as it is.
void RoundCurrencyToward(uint8_t currency[10], uint32_t decimals, bool towardFloor) noexcept;

}  // namespace sql
