#include "vm/code/memberstores/MemberTexts.h"

#include <cstdio>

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

void PutDigits(char* pOut, uint32_t nValue, int32_t nDigits) {
  for (int32_t i = nDigits - 1; i >= 0; --i) {
    pOut[i] = char('0' + nValue % 10);
    nValue /= 10;
  }
}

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
  PutDigits(pOut, uint32_t(nYear), 4);
  PutDigits(pOut + 4, uint32_t(nMonth), 2);
  PutDigits(pOut + 6, uint32_t(nDay), 2);
  pOut[8] = 0;
  return kMemberStored;
}

int nTimeToText(char* pOut, int32_t nHundredths) noexcept {
  if (nHundredths < 0) return kMemberNegativeTime;
  PutDigits(pOut, uint32_t(nHundredths / kHundredthsPerHour % 24), 2);
  PutDigits(pOut + 2, uint32_t(nHundredths % kHundredthsPerHour / kHundredthsPerMinute), 2);
  PutDigits(pOut + 4, uint32_t(nHundredths % kHundredthsPerMinute / kHundredthsPerSecond), 2);
  PutDigits(pOut + 6, uint32_t(nHundredths % kHundredthsPerSecond * 10), 3);
  pOut[9] = 0;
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
