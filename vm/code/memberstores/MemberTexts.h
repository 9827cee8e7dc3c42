#pragma once
// The small texts that stores into fixed-size members write: dates as
// YYYYMMDD, times as HHMMSSmmm, and numbers as 8-bit text in the system
// code page.
#include <cstdint>

#include "common/decimal/Decimal.h"

class CDecimal;

// Result codes of the stores into members (below 100 warnings, from 100
// errors).
enum : int {
  kMemberStored = 0,
  kMemberTextCut = 2,
  kMemberInvalidDate = 3,
  kMemberInvalidTime = 4,
  kMemberEvenBuffer = 5,
  kMemberTypeRefused = 104,
  kMemberEmptyBoolean = 105,
  kMemberInvalidDayNumber = 110,
  kMemberNegativeTime = 111,
  kMemberElementRefused = 115,
};

// Out buffers of the narrow number texts.
constexpr int32_t kNarrowTextSize = 100;

// The 8 digits YYYYMMDD and a terminator (9 characters); 110 when the day
// number gives no valid date.
int nDateToText8(char* pOut, int32_t nDayNumber) noexcept;
// HHMMSSmmm and a terminator (10 characters) of a time in hundredths of a
// second; 111 when negative.
int nTimeToText(char* pOut, int32_t nHundredths) noexcept;

// Numbers as 8-bit text of at most 99 characters and a terminator. The
// decimal number is written in fixed notation and answers 1 when written;
// the others always answer 1.
int ToNarrowText(char* pOut, const CDecimal& value) noexcept;
int ToNarrowText(char* pOut, const SDecimal& value) noexcept;
int ToNarrowText(char* pOut, double value) noexcept;
int ToNarrowText(char* pOut, float value) noexcept;
