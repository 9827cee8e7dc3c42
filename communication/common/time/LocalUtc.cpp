#include "communication/common/time/LocalUtc.h"

#include "common/datetime/DaylightSaving.h"

namespace {

constexpr int64_t kUnitsPerMinute = 600000000;

bool bConvert(const platform::TimeZoneInformation* given, const platform::SystemTime& in, platform::SystemTime* out,
              bool fromLocal) noexcept {
  platform::TimeZoneInformation zone{};
  if (given)
    zone = *given;
  else
    platform::GetTimeZone(&zone);
  uint64_t fileTime = 0;
  if (!platform::SystemTimeToFileTime(in, &fileTime)) return false;
  int64_t bias = zone.bias;
  switch (nDaylightState(zone, fileTime, fromLocal)) {
    case -1: return false;
    case 1: bias += zone.standardBias; break;
    case 2: bias += zone.daylightBias; break;
    default: break;
  }
  const int64_t shift = bias * kUnitsPerMinute;
  const int64_t converted = int64_t(fileTime) + (fromLocal ? shift : -shift);
  if (converted < 0) return false;
  platform::SystemTime result{};
  if (!platform::FileTimeToSystemTime(uint64_t(converted), &result)) return false;
  *out = result;
  return true;
}

}  // namespace

bool bLocalToUtcTz(const platform::TimeZoneInformation* zone, const platform::SystemTime& local,
                   platform::SystemTime* utc) noexcept {
  return bConvert(zone, local, utc, true);
}

bool bUtcToLocalTz(const platform::TimeZoneInformation* zone, const platform::SystemTime& utc,
                   platform::SystemTime* local) noexcept {
  return bConvert(zone, utc, local, false);
}

bool bLocalToUtc(const platform::SystemTime& local, platform::SystemTime* utc) noexcept {
  return bLocalToUtcTz(nullptr, local, utc);
}

bool bUtcToLocal(const platform::SystemTime& utc, platform::SystemTime* local) noexcept {
  return bUtcToLocalTz(nullptr, utc, local);
}
