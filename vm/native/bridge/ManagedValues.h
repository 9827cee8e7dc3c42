#pragma once
// What the managed host exchanges with the machine while it serves a call
// of the managed bridge: the frame handle it is given, the records of dates
// and durations, and the text forms of real numbers.
#include <cstdint>

class CManagedFrame;
struct CStackEntry;

// The host's block: its first word is the frame, its second (for the
// delegate calls) the argument count.
struct SManagedFrameHandle {
  CManagedFrame* pFrame;
  int32_t nArguments;
};
// The frame of a handle; null for a null handle.
CManagedFrame* pFrameOf(const void* pHandle) noexcept;

// Year, month, day, hour, minute, second, millisecond.
struct SManagedDateTime {
  int32_t anParts[7];
};
// Days, hours, minutes, seconds, milliseconds.
struct SManagedDuration {
  int32_t anParts[5];
};

// The language's 8-byte date-time (day, month, 16-bit year, milliseconds
// since midnight) as the host's record (a year, month or day of 0 reads as
// 1), and back.
SManagedDateTime DateTimeRecord(const uint8_t* pValue) noexcept;
void PackDateTime(const SManagedDateTime& record, uint8_t* pValue) noexcept;
// The language's duration (signed milliseconds) as the host's record, and
// back.
SManagedDuration DurationRecord(int64_t nMilliseconds) noexcept;
int64_t nDurationMilliseconds(const SManagedDuration& record) noexcept;

// A real as text of 14 significant digits with at most 13 decimals; the
// buffer holds 52 characters. Answers 1.
int32_t FormatRealText(double dValue, char16_t* pText) noexcept;
// Parses a decimal text into a 4-byte real; true when the value lies
// within the range of a 4-byte real (the rounded value is stored anyway).
bool bParseFloatText(const char16_t* pText, float* pOut) noexcept;
