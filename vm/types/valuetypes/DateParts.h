#pragma once
// The parts of date, time, date-time and duration values (year ... millisecond,
// a duration in days, hours, minutes or seconds) and the name of a code-65
// record, read and changed directly on a variable's storage in its own form:
//   24 / 128  YYYYMMDD as wide / 8-bit digits and a 0
//   25 / 129  HHMMSSmmm as wide / 8-bit digits and a 0
//   26        day, month (8 bits each), year (16), milliseconds of the day (32)
//   27        signed 64-bit milliseconds
// The storage may be unaligned.
#include <cstdint>

class CDecimal;
class CValueType;
class CXError;
struct CStackEntry;

// Property numbers.
enum : int32_t {
  kPartYear = 0,
  kPartMonth = 1,
  kPartDay = 2,
  kPartHour = 3,
  kPartMinute = 4,
  kPartSecond = 5,
  kPartMillisecond = 6,
  kPartName = 9,
  kPartInDays = 28,
  kPartInHours = 29,
  kPartInMinutes = 30,
  kPartInSeconds = 31,
};

// The virtual machine's duration-part option (set by the language's
// compatibility function): when set, writing hour ... millisecond into a
// duration makes the part the total of the duration down to that unit.
void SetDurationPartOption(bool bSet) noexcept;
bool bDurationPartOption() noexcept;

// Reads part 0-6 into a 32-bit integer entry; false after error 1102 when the
// code has no such part.
bool bGetValuePart(int32_t nProperty, const CValueType& type, const uint8_t* pStorage, CStackEntry* pOut,
                   CXError* pError) noexcept;
// Writes part 0-6; false after error 1102, or 1095 when the value is outside
// the part's range (the storage is then unchanged).
bool bSetValuePart(int32_t nProperty, const CValueType& type, uint8_t* pStorage, int32_t nValue,
                   CXError* pError) noexcept;

// The date half (YYYYMMDD, code 24) or the time half (HHMMSSmmm, code 25)
// of a date-time's storage, as a wide digit entry.
void GetDateTimeHalf(bool bDate, const uint8_t* pStorage, CStackEntry* pOut) noexcept;
// That half replaced from a wide digit entry of the same code; false, the
// storage unchanged, when the digits are no valid date or time.
bool bSetDateTimeHalf(bool bDate, uint8_t* pStorage, const CStackEntry& value) noexcept;

// Duration (code 27) in the unit of property 28-31: a new numeric from the
// numeric factory, exact; null when no memory is left.
CDecimal* pDurationInUnits(const uint8_t* pStorage, int32_t nProperty) noexcept;
// Stores value x unit as the duration; false when the product does not fit.
bool SetDurationInUnits(uint8_t* pStorage, const CDecimal& value, int32_t nProperty) noexcept;

// The name of a code-65 record (its name of at most 32 wide characters) as
// an owned wide string entry; false after error 1102 for other codes.
bool bGetValueName(const CValueType& type, const uint8_t* pStorage, CStackEntry* pOut, CXError* pError) noexcept;
