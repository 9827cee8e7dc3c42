#include "common/datetime/DaylightSaving.h"

#include "common/datetime/DateTime.h"
#include "platform/LastError.h"

namespace {

constexpr uint64_t kFileTicksPerMinute = 60 * 1000 * platform::kFileTicksPerMillisecond;

int32_t nSign(int64_t n) { return n < 0 ? -1 : (n > 0 ? 1 : 0); }

// The day of the month on which a rule falls in the month of the time.
int32_t nRuleDay(const platform::SystemTime& time, const platform::SystemTime& rule) {
  if (rule.dayOfWeek > 6) return rule.day;
  const int32_t nFirst = (rule.dayOfWeek + time.day - time.dayOfWeek + 6) % 7 + 1;
  const int32_t nDay = rule.day * 7 + nFirst - 7;
  return nDay > nDaysInMonth(time.month, time.year) ? nDay - 7 : nDay;
}

bool bValidWeek(const platform::SystemTime& rule) { return rule.day >= 1 && rule.day <= 5; }

// The UTC time moved back by a bias of minutes (local = UTC - bias).
bool bLocalTime(uint64_t nUtc, int64_t nBiasMinutes, platform::SystemTime* pTime) {
  const int64_t nShift = nBiasMinutes * int64_t(kFileTicksPerMinute);
  if (nShift > 0 && uint64_t(nShift) > nUtc) return false;
  return platform::FileTimeToSystemTime(nUtc - uint64_t(nShift), pTime);
}

}  // namespace

int32_t nCompareWithTransitionRule(const platform::SystemTime& time, const platform::SystemTime& rule) noexcept {
  if (time.month != rule.month) return time.month < rule.month ? -1 : 1;
  const int64_t nTime = int64_t(time.day) * 86400 + time.hour * 3600 + time.minute * 60 + time.second;
  const int64_t nRule = int64_t(nRuleDay(time, rule)) * 86400 + rule.hour * 3600 + rule.minute * 60;
  return nSign(nTime - nRule);
}

int32_t nDaylightState(const platform::TimeZoneInformation& zone, uint64_t nFileTime, bool bLocal) noexcept {
  const platform::SystemTime& standard = zone.standardDate;
  const platform::SystemTime& daylight = zone.daylightDate;
  if (daylight.month == 0) return 0;
  platform::SystemTime given;
  if (standard.month == 0 || !bValidWeek(standard) || !bValidWeek(daylight) ||
      !platform::FileTimeToSystemTime(nFileTime, &given)) {
    platform::SetLastError(platform::kErrorInvalidParameter);
    return -1;
  }
  // A UTC time is compared in the local time of each rule; around the turn
  // of the year the UTC time itself is, so that the local times never fall
  // into another year than the rules.
  platform::SystemTime daylightLocal = given, standardLocal = given;
  const bool bYearEdge = (given.month == 12 && given.day == 31) || (given.month == 1 && given.day == 1);
  if (!bLocal && !bYearEdge &&
      (!bLocalTime(nFileTime, int64_t(zone.bias) + zone.daylightBias, &daylightLocal) ||
       !bLocalTime(nFileTime, int64_t(zone.bias) + zone.standardBias, &standardLocal))) {
    platform::SetLastError(platform::kErrorInvalidParameter);
    return -1;
  }
  const bool bBeforeStandard = nCompareWithTransitionRule(daylightLocal, standard) < 0;
  const bool bBeforeDaylight = nCompareWithTransitionRule(standardLocal, daylight) < 0;
  if (daylight.month < standard.month) {
    if (!bBeforeStandard) return 1;
    return bBeforeDaylight ? 1 : 2;
  }
  // The daylight period spans the turn of the year.
  if (bBeforeStandard) return 2;
  return bBeforeDaylight ? 1 : 2;
}
