#pragma once
// Time values of the engine (seconds since 1970 from the platform's
// clock) and the 16-byte identities of new files.
#include <cstdint>

// The current UTC time in seconds since 1 January 1970, as 32 bits.
uint32_t nGetUnixTime() noexcept;
// Seconds since 1970 as a file time (100-ns units since 1601), and back.
uint64_t nUnixTimeToFileTime(uint32_t seconds) noexcept;
uint64_t nFileTimeToUnixTime(uint64_t fileTime) noexcept;

// Broken-down UTC time of seconds since 1970.
struct SUnixTm {
  int32_t year;    // since 1900
  int32_t month;   // 0-11
  int32_t day;     // 1-31
  int32_t hour;
  int32_t minute;
  int32_t second;
};
void UnixTimeToTm(SUnixTm* out, int64_t seconds) noexcept;
// Broken-down local time of seconds since 1970: the time-zone bias and the
// standard or daylight bias the system reports for that moment applied.
void UnixTimeToLocalTm(int64_t seconds, SUnixTm* out) noexcept;

// A new identity: the time in seconds and milliseconds (8 bytes) followed
// by 8 random bytes.
void MakeFileIdentity(uint8_t out[16]) noexcept;
// A GUID of the same form (the time, then random clock and node bytes).
inline void GenerateGuid(uint8_t out[16]) noexcept { MakeFileIdentity(out); }
