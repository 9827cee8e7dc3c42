#pragma once
#include <atomic>
#include <cstdint>

#include "platform/Export.h"

namespace platform {

// A broken-down date and time (16 bytes, as the device stores it). Day of
// week: 0 Sunday to 6 Saturday.
struct SystemTime {
  uint16_t year;
  uint16_t month;
  uint16_t dayOfWeek;
  uint16_t day;
  uint16_t hour;
  uint16_t minute;
  uint16_t second;
  uint16_t milliseconds;
};
static_assert(sizeof(SystemTime) == 16);

// The local time zone (172 bytes). Biases are minutes with UTC = local +
// bias. The two dates are yearly rules in local time: month, day of week and
// wDay = week of the month (1-4, 5 the last) at hour:minute, year 0; a zone
// without daylight saving has both rules zero (month 0).
struct TimeZoneInformation {
  int32_t bias;
  char16_t standardName[32];
  SystemTime standardDate;
  int32_t standardBias;
  char16_t daylightName[32];
  SystemTime daylightDate;
  int32_t daylightBias;
};
static_assert(sizeof(TimeZoneInformation) == 172);

// What GetTimeZone answers about the present moment.
enum TimeZoneState : uint32_t { kTimeZoneUnknown = 0, kTimeZoneStandard = 1, kTimeZoneDaylight = 2 };

// File times: 100 ns ticks since 1601-01-01 00:00 UTC.
inline constexpr uint64_t kFileTicksPerMillisecond = 10000;

// The source of the present time. The real one is installed by default;
// tests install a TestClock to fix the date and the tick count.
class KP_PLATFORM_API Clock {
 public:
  virtual ~Clock();
  // The present as a UTC file time.
  virtual uint64_t UtcFileTime() noexcept = 0;
  // A monotonic count of 100 ns ticks from an arbitrary start.
  virtual uint64_t MonotonicTicks() noexcept = 0;
  // Whether the clock takes a sleep of that length itself (advancing by
  // it) instead of the thread sleeping.
  virtual bool bTakeSleep(uint32_t) noexcept { return false; }
};

// A clock that stands still until told to move; both of its times advance
// together.
class KP_PLATFORM_API TestClock : public Clock {
 public:
  explicit TestClock(uint64_t utcFileTime, uint64_t monotonicTicks = 0) noexcept;
  uint64_t UtcFileTime() noexcept override;
  uint64_t MonotonicTicks() noexcept override;
  void SetUtcFileTime(uint64_t utcFileTime) noexcept;
  void Advance(uint64_t ticks) noexcept;
  // From then on a sleep (on any thread) advances the clock instead,
  // so that waiting loops end without real time passing.
  void SetAdvancesOnSleep(bool on) noexcept { advancesOnSleep_.store(on); }
  bool bTakeSleep(uint32_t milliseconds) noexcept override;

 private:
  std::atomic<uint64_t> utc_;
  std::atomic<uint64_t> monotonic_;
  std::atomic<bool> advancesOnSleep_{false};
};

// Installs a clock (nullptr: the real one) and answers the one it replaces.
// The clock must outlive its installation.
KP_PLATFORM_API Clock* InstallClock(Clock* clock) noexcept;

// Installs a clock for the life of this object.
class ScopedClock {
 public:
  explicit ScopedClock(Clock& clock) noexcept : previous_(InstallClock(&clock)) {}
  ~ScopedClock() { InstallClock(previous_); }
  ScopedClock(const ScopedClock&) = delete;
  ScopedClock& operator=(const ScopedClock&) = delete;

 private:
  Clock* previous_;
};

// Whether the installed clock took a sleep of that length itself.
KP_PLATFORM_API bool bInstalledClockTakesSleep(uint32_t milliseconds) noexcept;
// The present from the installed clock.
KP_PLATFORM_API uint64_t CurrentUtcFileTime() noexcept;
KP_PLATFORM_API SystemTime CurrentUtcTime() noexcept;
// Local time follows the host's time zone (TZ) at that moment.
KP_PLATFORM_API SystemTime CurrentLocalTime() noexcept;

// The host's time zone with the rules of the present year.
KP_PLATFORM_API TimeZoneState GetTimeZone(TimeZoneInformation* zone) noexcept;

// UTC file time -> local file time, with the host zone's offset at that time.
KP_PLATFORM_API uint64_t UtcToLocalFileTime(uint64_t utcFileTime) noexcept;

// Conversions with the device's range: file times below 2^63, years
// 1601-30827. Errors 87: a file time out of range; a month, day (within the
// month), hour, minute, second or millisecond out of range. The day of week
// is computed, never read.
KP_PLATFORM_API bool FileTimeToSystemTime(uint64_t fileTime, SystemTime* time) noexcept;
KP_PLATFORM_API bool SystemTimeToFileTime(const SystemTime& time, uint64_t* fileTime) noexcept;

// Milliseconds of the monotonic clock, wrapping at 2^32.
KP_PLATFORM_API uint32_t TickCount() noexcept;
// The monotonic clock in counter units, PerformanceFrequency() per second.
KP_PLATFORM_API uint64_t PerformanceCounter() noexcept;
KP_PLATFORM_API uint64_t PerformanceFrequency() noexcept;

}  // namespace platform
