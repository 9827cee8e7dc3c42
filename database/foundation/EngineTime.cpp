#include "database/foundation/EngineTime.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <random>

#include "platform/Clock.h"
#include "platform/Files.h"

namespace {

constexpr uint64_t kFileTimeUnitsPerSecond = 10000000;

}  // namespace

uint32_t nGetUnixTime() noexcept { return uint32_t(nFileTimeToUnixTime(platform::CurrentUtcFileTime())); }

uint64_t nUnixTimeToFileTime(uint32_t seconds) noexcept {
  return platform::kFileTimeUnixEpoch + uint64_t(seconds) * kFileTimeUnitsPerSecond;
}

uint64_t nFileTimeToUnixTime(uint64_t fileTime) noexcept {
  return (fileTime - platform::kFileTimeUnixEpoch) / kFileTimeUnitsPerSecond;
}

void UnixTimeToTm(SUnixTm* out, int64_t seconds) noexcept {
  using namespace std::chrono;
  const sys_days days{floor<std::chrono::days>(sys_seconds{std::chrono::seconds{seconds}}).time_since_epoch()};
  const year_month_day date{days};
  const int64_t inDay = seconds - int64_t(days.time_since_epoch().count()) * 86400;
  out->year = int32_t(date.year()) - 1900;
  out->month = int32_t(unsigned(date.month())) - 1;
  out->day = int32_t(unsigned(date.day()));
  out->hour = int32_t(inDay / 3600);
  out->minute = int32_t(inDay / 60 % 60);
  out->second = int32_t(inDay % 60);
}

void UnixTimeToLocalTm(int64_t seconds, SUnixTm* out) noexcept {
  const int64_t epoch = int64_t(platform::kFileTimeUnixEpoch);
  const int64_t units = int64_t(kFileTimeUnitsPerSecond);
  const uint64_t utc = uint64_t(epoch + std::max(seconds, -epoch / units) * units);
  UnixTimeToTm(out, (int64_t(platform::UtcToLocalFileTime(utc)) - epoch) / units);
}

void MakeFileIdentity(uint8_t out[16]) noexcept {
  const uint64_t units = platform::CurrentUtcFileTime() - platform::kFileTimeUnixEpoch;
  const uint32_t seconds = uint32_t(units / kFileTimeUnitsPerSecond);
  const uint32_t milliseconds = uint32_t(units / 10000 % 1000);
  std::memcpy(out, &seconds, 4);
  std::memcpy(out + 4, &milliseconds, 4);
  static thread_local std::mt19937_64 random{std::random_device{}() ^ units};
  const uint64_t noise = random();
  std::memcpy(out + 8, &noise, 8);
}
