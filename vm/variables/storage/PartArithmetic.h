#pragma once
// Arithmetic on the parts of dates (24 wide text, 128 8-bit text), times (25,
// 129), date-times (26) and durations (27) held in storage.
#include <cstdint>

// Part numbers: 0 year, 1 month, 2 day, 3 hour, 4 minute, 5 second, 6
// millisecond; 28-32 a duration's days, hours, minutes, seconds and
// milliseconds.
enum : int32_t {
  kPartYear = 0,
  kPartMonth = 1,
  kPartDay = 2,
  kPartHour = 3,
  kPartMillisecond = 6,
};

// Adds nAmount units of a part to the value. Answers 0 on success, 105 when
// the value has no such part, 110 when the result leaves the calendar (or the
// text is not a valid date or time).
int nAddToPart(void* pStorage, uint16_t nCode, int32_t nPart, int64_t nAmount) noexcept;
// Adds a signed number of milliseconds to the whole value; 105 for codes
// that have no whole-value arithmetic.
int nAddMsToValue(void* pStorage, uint16_t nCode, int64_t nMs) noexcept;
