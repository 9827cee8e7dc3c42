#pragma once
#include <cstdint>

#include "platform/Clock.h"

// Daylight saving from a time-zone record (platform::GetTimeZone). Biases
// are minutes, UTC = local + bias; the two dates are yearly rules.

// Three-way comparison (-1, 0, 1) of a local time with a transition rule of
// the same year: months first, then the moment in the month. A rule whose
// day of week is above 6 names the day of the month in wDay; otherwise wDay
// is the week (1-4, 5 the last) of that weekday in the time's month.
int32_t nCompareWithTransitionRule(const platform::SystemTime& time, const platform::SystemTime& rule) noexcept;

// The state of the zone at a file time, UTC or (bLocal) local: 0 the zone
// has no daylight saving, 1 standard time, 2 daylight time; -1 with last
// error 87 when the rules are malformed or the file time is out of range.
int32_t nDaylightState(const platform::TimeZoneInformation& zone, uint64_t nFileTime, bool bLocal) noexcept;
