#include "vm/code/memberstores/MemberTexts.h"

#include <cstdio>

#include "common/datetime/DateText.h"
#include "common/datetime/DateTime.h"
#include "common/numbertext/NumberConversion.h"
#include "common/text/CodePages.h"
#include "vm/types/numeric/Decimal.h"
#include "vm/types/numeric/DecimalText.h"

namespace {

constexpr int32_t kHundredthsPerHour = 360000;
constexpr int32_t kHundredthsPerMinute = 6000;
constexpr int32_t kHundredthsPerSecond = 100;
constexpr int32_t kRealDigits = 14;

// Wide text to the system code page, at most 99 bytes and a terminator.
void ToSystemCodePage(char* pOut, const char16_t* pText) {
  const int32_t n = nWideToMultiByte(kCodePageSystem, pText, -1, pOut, kNarrowTextSize);
  if (n <= 0) pOut[0] = 0;
  pOut[kNarrowTextSize - 1] = 0;
}

}  // namespace

int nDateToText8(char* pOut, int32_t nDayNumber) noexcept {
  int32_t nDay = 0, nMonth = 0, nYear = 0;
  if (!bDayNumberToDate(nDayNumber, &nDay, &nMonth, &nYear)) return kMemberInvalidDayNumber;
  FormatDateDigitsA(pOut, nYear, nMonth, nDay, kDateTextLength);
  return kMemberStored;
}

int nTimeToText(char* pOut, int32_t nHundredths) noexcept {
  if (nHundredths < 0) return kMemberNegativeTime;
  FormatTimeText(pOut, nHundredths / kHundredthsPerHour % 24, nHundredths % kHundredthsPerHour / kHundredthsPerMinute,
                 nHundredths % kHundredthsPerMinute / kHundredthsPerSecond, nHundredths % kHundredthsPerSecond * 10);
  return kMemberStored;
}

int ToNarrowText(char* pOut, const CDecimal& value) noexcept {
  char16_t text[kDecimalFixedTextSize];
  const bool bWritten = bDecimalToFixedText(value, text);
  ToSystemCodePage(pOut, text);
  return bWritten ? 1 : 0;
}

int ToNarrowText(char* pOut, const SDecimal& value) noexcept {
  char16_t text[kDecimalTextSize];
  FormatDecimalText(text, value);
  ToSystemCodePage(pOut, text);
  return 1;
}

int ToNarrowText(char* pOut, double value) noexcept {
  char16_t text[52];
  FormatDoubleG(value, kRealDigits, text);
  ToSystemCodePage(pOut, text);
  return 1;
}

int ToNarrowText(char* pOut, float value) noexcept {
  char16_t text[52];
  FormatReal4(value, text);
  ToSystemCodePage(pOut, text);
  return 1;
}
