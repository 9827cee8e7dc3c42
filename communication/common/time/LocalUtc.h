#pragma once
// Conversion of a date and time between local time and UTC, under a time
// zone description the caller gives or the device's current one, through
// 64-bit file times so that days, months and years carry over. The
// daylight decision is the common one (common/datetime/DaylightSaving.h).
#include "platform/Clock.h"

// False (the output untouched) for a time that is not valid, a description
// whose change dates are not valid, or no current description.
bool bLocalToUtcTz(const platform::TimeZoneInformation* zone, const platform::SystemTime& local,
                   platform::SystemTime* utc) noexcept;
bool bUtcToLocalTz(const platform::TimeZoneInformation* zone, const platform::SystemTime& utc,
                   platform::SystemTime* local) noexcept;
bool bLocalToUtc(const platform::SystemTime& local, platform::SystemTime* utc) noexcept;
bool bUtcToLocal(const platform::SystemTime& utc, platform::SystemTime* local) noexcept;
