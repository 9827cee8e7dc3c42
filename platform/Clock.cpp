/*
 * Reads the present time and converts between file times, broken-down dates and the host's local
 * time. Every reading goes through one atomically swapped clock pointer, so installing another
 * clock changes the date, the tick counts and the handling of sleeps together. Calendar arithmetic
 * runs on whole days from 1970, and file times are shifted by the 1601 epoch on the way in and
 * out. Zone offsets come from the C library, and GetTimeZone derives its yearly rules by sampling
 * them through the year.
 */
#include "platform/Clock.h"

#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <climits>

#include "platform/HostText.h"
#include "platform/LastError.h"

namespace platform {

namespace {

constexpr int64_t kTicksPerSecond = 10000000;
constexpr int64_t kMillisecondsPerDay = 86400000;
constexpr int64_t kSecondsPerDay = 86400;
// Days from 1601-01-01 to 1970-01-01.
constexpr int64_t kUnixEpochDays = 134774;
constexpr uint64_t kFileTimeLimit = 0x8000000000000000ull;

// Days since 1970-01-01 of a proleptic Gregorian date.
int64_t DaysFromCivil(int64_t year, int64_t month, int64_t day) {
  // Years are counted from March so that the leap day falls at the end; January and February
  // belong to the year before. 1970-01-01 becomes year 1969, day 306, and the result is 0.
  year -= month <= 2;
  // Subtracting 399 first makes the division round down for negative years, which keeps yearOfEra
  // within 0 to 399.
  int64_t era = (year >= 0 ? year : year - 399) / 400;
  int64_t yearOfEra = year - era * 400;
  int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

struct CivilDate {
  int64_t year;
  int month;
  int day;
};

// The inverse of DaysFromCivil: it finds the 400-year era of 146097 days, the year in it, then the
// month counted from March. The year goes up by one again for January and February.
CivilDate CivilFromDays(int64_t days) {
  days += 719468;
  int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  int64_t dayOfEra = days - era * 146097;
  int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  int64_t monthIndex = (5 * dayOfYear + 2) / 153;
  int day = static_cast<int>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
  int month = static_cast<int>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
  return {yearOfEra + era * 400 + (month <= 2), month, day};
}

bool IsLeapYear(int64_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int64_t year, int month) {
  static constexpr int kLengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kLengths[month - 1];
}

// Milliseconds since 1970 -> broken-down time with day of week (1970-01-01 was a
// Thursday).
SystemTime SystemTimeOfUnixMilliseconds(int64_t milliseconds) {
  // Rounds down before 1970 too, so the time of day is never negative: -1 ms is day -1 with
  // 86399999 ms, that is 23:59:59.999.
  int64_t days = milliseconds >= 0 ? milliseconds / kMillisecondsPerDay
                                   : -((-milliseconds + kMillisecondsPerDay - 1) / kMillisecondsPerDay);
  int64_t ofDay = milliseconds - days * kMillisecondsPerDay;
  CivilDate date = CivilFromDays(days);
  SystemTime time{};
  time.year = static_cast<uint16_t>(date.year);
  time.month = static_cast<uint16_t>(date.month);
  time.day = static_cast<uint16_t>(date.day);
  // Adding 11 (7 + 4) lifts a negative remainder above zero and makes day 0 a Thursday; day -1
  // gives 10 % 7 = 3, Wednesday.
  time.dayOfWeek = static_cast<uint16_t>(((days % 7) + 11) % 7);
  time.hour = static_cast<uint16_t>(ofDay / 3600000);
  time.minute = static_cast<uint16_t>(ofDay / 60000 % 60);
  time.second = static_cast<uint16_t>(ofDay / 1000 % 60);
  time.milliseconds = static_cast<uint16_t>(ofDay % 1000);
  return time;
}

int64_t UnixSecondsOfFileTime(uint64_t fileTime) {
  // Divides while the value is still unsigned and counted from 1601, so a part of a second is
  // dropped downwards for moments before 1970 as well.
  return static_cast<int64_t>(fileTime / kTicksPerSecond) - kUnixEpochDays * kSecondsPerDay;
}

// The 64-bit time of a host clock, also past 2038 where the kernel offers it.
int64_t HostClockTicks(clockid_t clock) {
#ifdef SYS_clock_gettime64
  struct {
    int64_t seconds;
    int64_t nanoseconds;
  } wide;
  // A failing call, as on a kernel without it, falls through to the ordinary clock below.
  if (syscall(SYS_clock_gettime64, clock, &wide) == 0) return wide.seconds * kTicksPerSecond + wide.nanoseconds / 100;
#endif
  timespec now{};
  clock_gettime(clock, &now);
  return static_cast<int64_t>(now.tv_sec) * kTicksPerSecond + now.tv_nsec / 100;
}

class RealClock : public Clock {
 public:
  uint64_t UtcFileTime() noexcept override {
    return static_cast<uint64_t>(HostClockTicks(CLOCK_REALTIME) + kUnixEpochDays * kSecondsPerDay * kTicksPerSecond);
  }
  uint64_t MonotonicTicks() noexcept override { return static_cast<uint64_t>(HostClockTicks(CLOCK_MONOTONIC)); }
};

RealClock gRealClock;
// Not owned and never null: InstallClock puts the real clock in place of a null pointer, so
// Installed can dereference it unchecked.
std::atomic<Clock*> gClock{&gRealClock};

Clock& Installed() { return *gClock.load(std::memory_order_acquire); }

// The host zone at one moment. Dates outside the host's 32-bit time range
// take the offset of the nearest moment it can represent.
struct ZoneAt {
  int32_t offsetSeconds;  // local = UTC + offset
  bool daylight;
  // Borrowed, from the C library's zone data or a literal; CopyZoneName takes the text over.
  const char* name;
};

ZoneAt HostZoneAt(int64_t unixSeconds) {
  if (unixSeconds < LONG_MIN) unixSeconds = LONG_MIN;
  if (unixSeconds > LONG_MAX) unixSeconds = LONG_MAX;
  time_t moment = static_cast<time_t>(unixSeconds);
  tm local{};
  if (!localtime_r(&moment, &local)) return {0, false, "UTC"};
  return {static_cast<int32_t>(local.tm_gmtoff), local.tm_isdst > 0, local.tm_zone ? local.tm_zone : ""};
}

void CopyZoneName(const char* name, char16_t (&target)[32]) {
  std::u16string text = FromHostText(name);
  // Cuts the name at 31 characters to leave room for the terminator, which copy does not write.
  size_t length = text.size() < 31 ? text.size() : 31;
  text.copy(target, length);
  target[length] = u'\0';
}

// The first second in (from, to] whose daylight state differs from that of
// `from`; the two moments must differ.
int64_t FindSwitch(int64_t from, int64_t to) {
  bool before = HostZoneAt(from).daylight;
  // Halves the span while `from` keeps the old state and `to` the new one; a day of 86400 seconds
  // takes about 17 steps.
  while (to - from > 1) {
    int64_t middle = from + (to - from) / 2;
    (HostZoneAt(middle).daylight == before ? from : to) = middle;
  }
  return to;
}

// The yearly rule of a switch: the local wall time just before it, as
// "the n-th (5 = last) weekday of the month".
SystemTime RuleOfSwitch(int64_t switchSeconds, int32_t offsetBefore) {
  // The offset in force before the switch gives the wall time at which it happens: 01:00 UTC at
  // +3600 seconds reads 02:00.
  SystemTime rule = SystemTimeOfUnixMilliseconds((switchSeconds + offsetBefore) * 1000);
  int week = (rule.day - 1) / 7 + 1;
  // A day with no same weekday left in its month counts as the last: the 25th of a 31-day month is
  // in week 4 by division but becomes 5. This must run before the day and year are overwritten.
  if (rule.day + 7 > DaysInMonth(rule.year, rule.month)) week = 5;
  rule.day = static_cast<uint16_t>(week);
  rule.year = 0;
  rule.second = 0;
  rule.milliseconds = 0;
  return rule;
}

}  // namespace

Clock::~Clock() = default;

TestClock::TestClock(uint64_t utcFileTime, uint64_t monotonicTicks) noexcept
    : utc_(utcFileTime), monotonic_(monotonicTicks) {}

uint64_t TestClock::UtcFileTime() noexcept { return utc_.load(); }
uint64_t TestClock::MonotonicTicks() noexcept { return monotonic_.load(); }
// Moves the date alone; the monotonic count stays, so elapsed-time measurements are not disturbed.
void TestClock::SetUtcFileTime(uint64_t utcFileTime) noexcept { utc_.store(utcFileTime); }

void TestClock::Advance(uint64_t ticks) noexcept {
  utc_.fetch_add(ticks);
  monotonic_.fetch_add(ticks);
}

bool TestClock::bTakeSleep(uint32_t milliseconds) noexcept {
  if (!advancesOnSleep_.load()) return false;
  Advance(uint64_t(milliseconds) * kFileTicksPerMillisecond);
  return true;
}

bool bInstalledClockTakesSleep(uint32_t milliseconds) noexcept { return Installed().bTakeSleep(milliseconds); }

// The exchange hands back the replaced pointer, which ScopedClock keeps to restore when it ends;
// nested scopes thus unwind in reverse order.
Clock* InstallClock(Clock* clock) noexcept { return gClock.exchange(clock ? clock : &gRealClock); }

uint64_t CurrentUtcFileTime() noexcept { return Installed().UtcFileTime(); }

SystemTime CurrentUtcTime() noexcept {
  SystemTime time{};
  // When the conversion refuses the file time, the result stays all zero and the last error is
  // set.
  FileTimeToSystemTime(CurrentUtcFileTime(), &time);
  return time;
}

SystemTime CurrentLocalTime() noexcept {
  SystemTime time{};
  FileTimeToSystemTime(UtcToLocalFileTime(CurrentUtcFileTime()), &time);
  return time;
}

uint64_t UtcToLocalFileTime(uint64_t utcFileTime) noexcept {
  tzset();  // takes up a changed TZ
  int64_t offset = int64_t{HostZoneAt(UnixSecondsOfFileTime(utcFileTime)).offsetSeconds} * kTicksPerSecond;
  // A zone west of UTC would take the earliest file times below zero, so these answer 0. Otherwise
  // adding the negative offset as unsigned wraps around to a subtraction.
  if (offset < 0 && static_cast<uint64_t>(-offset) > utcFileTime) return 0;
  return utcFileTime + static_cast<uint64_t>(offset);
}

TimeZoneState GetTimeZone(TimeZoneInformation* zone) noexcept {
  if (!zone) {
    SetLastError(kErrorInvalidParameter);
    return kTimeZoneUnknown;
  }
  // localtime_r need not reread TZ by itself, so a changed zone is taken up here before the first
  // lookup.
  tzset();
  *zone = TimeZoneInformation{};
  int64_t now = UnixSecondsOfFileTime(CurrentUtcFileTime());
  ZoneAt present = HostZoneAt(now);
  SystemTime today = SystemTimeOfUnixMilliseconds((now + present.offsetSeconds) * 1000);
  // Sample the year day by day (from the last day of the year before) for
  // the switches into and out of daylight time.
  int64_t start = (DaysFromCivil(today.year, 1, 1) - 1) * kSecondsPerDay;
  int64_t end = DaysFromCivil(today.year + 1, 1, 1) * kSecondsPerDay;
  // Stands in until a switch to standard time is found. If the present is daylight time and there
  // is no such switch, its offset serves as the standard one, with an empty name.
  ZoneAt standard = present.daylight ? ZoneAt{present.offsetSeconds, false, ""} : present;
  ZoneAt daylight{};
  int64_t toDaylight = 0, toStandard = 0;
  ZoneAt previous = HostZoneAt(start);
  for (int64_t day = start + kSecondsPerDay; day <= end; day += kSecondsPerDay) {
    ZoneAt next = HostZoneAt(day);
    if (next.daylight != previous.daylight) {
      // The state changed within the last day, which meets FindSwitch's condition that its two
      // moments differ. A later switch of the same kind replaces an earlier one.
      int64_t at = FindSwitch(day - kSecondsPerDay, day);
      (next.daylight ? toDaylight : toStandard) = at;
      (next.daylight ? daylight : standard) = HostZoneAt(at);
    }
    previous = next;
  }
  // The sign turns because UTC = local + bias: an offset of +3600 seconds gives -60. standardBias
  // stays 0, as this bias already describes standard time.
  zone->bias = -standard.offsetSeconds / 60;
  CopyZoneName(standard.name, zone->standardName);
  // Zero means no switch was found. Without both, the caller still gets the bias and standard
  // name, but the rules stay zero.
  if (toDaylight == 0 || toStandard == 0) return kTimeZoneUnknown;
  CopyZoneName(daylight.name, zone->daylightName);
  zone->daylightBias = -(daylight.offsetSeconds - standard.offsetSeconds) / 60;
  // Each rule takes the offset of the state being left. With +3600 and +7200 seconds and both
  // switches at 01:00 UTC, daylight time starts at 02:00 and standard time at 03:00.
  zone->daylightDate = RuleOfSwitch(toDaylight, standard.offsetSeconds);
  zone->standardDate = RuleOfSwitch(toStandard, daylight.offsetSeconds);
  return present.daylight ? kTimeZoneDaylight : kTimeZoneStandard;
}

bool FileTimeToSystemTime(uint64_t fileTime, SystemTime* time) noexcept {
  // Values below 2^63 fit the signed arithmetic that follows; on failure the target is left
  // untouched.
  if (fileTime >= kFileTimeLimit || !time) {
    SetLastError(kErrorInvalidParameter);
    return false;
  }
  int64_t milliseconds = static_cast<int64_t>(fileTime / kFileTicksPerMillisecond);
  *time = SystemTimeOfUnixMilliseconds(milliseconds - kUnixEpochDays * kMillisecondsPerDay);
  return true;
}

bool SystemTimeToFileTime(const SystemTime& time, uint64_t* fileTime) noexcept {
  // The month is tested before DaysInMonth uses it as an array index, so the order of these
  // conditions matters. The year limit keeps the result below 2^63, so FileTimeToSystemTime
  // accepts it back.
  bool valid = time.year >= 1601 && time.year <= 30827 && time.month >= 1 && time.month <= 12 && time.day >= 1 &&
               time.day <= DaysInMonth(time.year, time.month) && time.hour < 24 && time.minute < 60 &&
               time.second < 60 && time.milliseconds < 1000 && fileTime;
  if (!valid) {
    SetLastError(kErrorInvalidParameter);
    return false;
  }
  int64_t days = DaysFromCivil(time.year, time.month, time.day) + kUnixEpochDays;
  int64_t milliseconds = days * kMillisecondsPerDay + time.hour * 3600000LL + time.minute * 60000LL +
                         time.second * 1000LL + time.milliseconds;
  *fileTime = static_cast<uint64_t>(milliseconds) * kFileTicksPerMillisecond;
  return true;
}

uint32_t TickCount() noexcept {
  // Divides at full width and only then cuts to 32 bits, so the count wraps after about 49.7 days;
  // unsigned differences stay right across one wrap.
  return static_cast<uint32_t>(Installed().MonotonicTicks() / kFileTicksPerMillisecond);
}

uint64_t PerformanceCounter() noexcept { return Installed().MonotonicTicks(); }

// Must match the unit of MonotonicTicks, which PerformanceCounter passes on unscaled: a difference
// of 5000000 is half a second.
uint64_t PerformanceFrequency() noexcept { return kTicksPerSecond; }

}  // namespace platform
