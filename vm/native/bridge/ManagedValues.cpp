/*
 * Converts values between the byte layouts the machine works with and the flat records the managed
 * host reads, and turns real numbers into text and back. No function keeps state, so they can be
 * called in any order. Dates and durations each have a matching pair: one splits a millisecond
 * count into parts by division and remainder, the other sums the parts again.
 */
#include "vm/native/bridge/ManagedValues.h"

#include <cmath>
#include <cstring>

#include "common/charsets/NumberText.h"
#include "common/numbertext/NumberConversion.h"

namespace {

constexpr int64_t kMsPerSecond = 1000;
constexpr int64_t kMsPerMinute = 60 * kMsPerSecond;
constexpr int64_t kMsPerHour = 60 * kMsPerMinute;
constexpr int64_t kMsPerDay = 24 * kMsPerHour;
constexpr int32_t kRealDigits = 14;
constexpr int32_t kRealDecimals = 13;
// The largest finite 4-byte real, held as a double so that the range is tested before any
// narrowing.
constexpr double kReal4Max = 3.4028234663852886e38;

int32_t nAtLeastOne(int32_t n) noexcept { return n ? n : 1; }

}  // namespace

CManagedFrame* pFrameOf(const void* pHandle) noexcept {
  return pHandle ? static_cast<const SManagedFrameHandle*>(pHandle)->pFrame : nullptr;
}

SManagedDateTime DateTimeRecord(const uint8_t* pValue) noexcept {
  uint16_t nYear = 0;
  uint32_t nMs = 0;
  std::memcpy(&nYear, pValue + 2, sizeof nYear);
  std::memcpy(&nMs, pValue + 4, sizeof nMs);
  // Each remainder strips the larger units before the next division: 45296789 ms gives 12 h, 34
  // min, 56 s and 789 ms.
  return {{nAtLeastOne(nYear), nAtLeastOne(pValue[1]), nAtLeastOne(pValue[0]), int32_t(nMs / kMsPerHour),
           int32_t(nMs % kMsPerHour / kMsPerMinute), int32_t(nMs % kMsPerMinute / kMsPerSecond),
           int32_t(nMs % kMsPerSecond)}};
}

void PackDateTime(const SManagedDateTime& record, uint8_t* pValue) noexcept {
  const int32_t* n = record.anParts;
  const auto nYear = uint16_t(n[0]);
  const auto nMs = uint32_t(n[6] + n[3] * kMsPerHour + n[4] * kMsPerMinute + n[5] * kMsPerSecond);
  pValue[0] = uint8_t(n[2]);
  pValue[1] = uint8_t(n[1]);
  std::memcpy(pValue + 2, &nYear, sizeof nYear);
  std::memcpy(pValue + 4, &nMs, sizeof nMs);
}

SManagedDuration DurationRecord(int64_t nMs) noexcept {
  // Division truncates toward zero, so every part of a negative duration is negative or zero:
  // -90061001 ms becomes -1 in all five parts, and summing them restores the value.
  return {{int32_t(nMs / kMsPerDay), int32_t(nMs % kMsPerDay / kMsPerHour), int32_t(nMs % kMsPerHour / kMsPerMinute),
           int32_t(nMs % kMsPerMinute / kMsPerSecond), int32_t(nMs % kMsPerSecond)}};
}

int64_t nDurationMilliseconds(const SManagedDuration& record) noexcept {
  const int32_t* n = record.anParts;
  return (int64_t(n[3]) + int64_t(n[2]) * 60 + int64_t(n[1]) * 3600 + int64_t(n[0]) * 86400) * kMsPerSecond + n[4];
}

int32_t FormatRealText(double dValue, char16_t* pText) noexcept {
  FormatDoubleG(dValue, kRealDigits, pText);
  RoundNumberText(pText, kRealDecimals);
  return 1;
}

bool bParseFloatText(const char16_t* pText, float* pOut) noexcept {
  const double dValue = dWideToDouble(pText ? pText : u"");
  // A NaN fails this comparison, so it answers false yet is stored as NaN; 1e39 answers false and
  // stores plus infinity.
  const bool bInRange = std::fabs(dValue) <= kReal4Max;
  // Beyond the range the 4-byte real is the infinity of the sign (a plain
  // conversion would be undefined).
  *pOut = bInRange || std::isnan(dValue) ? float(dValue) : std::copysign(INFINITY, float(dValue > 0 ? 1 : -1));
  return bInRange;
}
