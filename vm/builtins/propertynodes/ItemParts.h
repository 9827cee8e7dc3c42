#pragma once
// The date and time parts of an item's value as item nodes read and change
// them by property number: year 73 ... millisecond 79 (32-bit integers),
// the date part 80 and the time part 81 of a date-time. The value is a
// stack entry in the form of the item's storage: a date (24), a time (25),
// a date-time (26) or a duration (27). A part the code lacks fails with
// error 1102 naming the part and the type.
#include <cstdint>

class CExecContext;
class CTypedValue;
class CXError;
struct CStackEntry;

enum : int32_t {
  kItemPartYear = 73,
  kItemPartMillisecond = 79,
  kItemPartDate = 80,
  kItemPartTime = 81,
};

inline bool bIsItemPart(int32_t nProperty) noexcept {
  return nProperty >= kItemPartYear && nProperty <= kItemPartTime;
}
// The item's value turned into the form of its storage kind (the face's
// kItemStorage numbers): a date's digits into a date (24) and so on; any
// other kind leaves it as it is. False with the conversion's error.
bool bToPartForm(CStackEntry& value, uint32_t nStorageKind, CExecContext* pContext, CXError* pError) noexcept;
// The code of a part's values: 8, or 24 and 25 for the date and time parts.
uint16_t nItemPartCode(int32_t nProperty) noexcept;

bool bReadItemPart(int32_t nProperty, const CStackEntry& value, CStackEntry* pOut, CXError* pError) noexcept;
// The part set from the source (converted to the part's code); 1095 for a
// value outside the part's range (the day limited to the month's length).
bool bAssignItemPart(int32_t nProperty, CStackEntry& value, const CStackEntry& source, CXError* pError) noexcept;
// The part moved by the amount times the factor (without an amount, by the
// factor): years, months and days in calendar steps, the time parts by
// that many milliseconds. Answers the date arithmetic's result code (100
// and above a failure, the value then unchanged); false with 1102 set when
// the code lacks the part.
bool bMoveItemPart(int32_t nProperty, CStackEntry& value, const CTypedValue* pAmount, int64_t nFactor, int* pnCode,
                   CXError* pError) noexcept;

// The number of an item property by its name in the language (case and
// accents ignored); -1 for a name that is none.
int32_t nItemPropertyOfName(const char16_t* pszName) noexcept;
