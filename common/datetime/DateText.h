#pragma once
#include <cstdint>

#include "common/charsets/MessageSource.h"
#include "common/datetime/DateTime.h"

class CRefString;

// Fixed digit texts of dates (YYYYMMDD), times (HHMMSSmmm), date-times
// (YYYYMMDDHHMMSSmmm) and durations. Readers do not validate: digits are
// read as they stand and what they give is stored.

constexpr uint32_t kDateTextLength = 8;
constexpr uint32_t kTimeTextLength = 9;
constexpr uint32_t kDateTimeTextLength = 17;
// Longest duration text: sign, 10 digits of days, 9 more digits, terminator.
constexpr uint32_t kDurationTextSize = 24;
// Flag of the string conversions: the string holds wide text.
constexpr uint32_t kDateFlagWide = 0x10;

// Writes the first n (0-8) digits of YYYYMMDD and a terminator after them.
void FormatDateDigits(char16_t* pBuffer, int32_t nYear, int32_t nMonth, int32_t nDay, uint32_t n) noexcept;
void FormatDateDigitsA(char* pBuffer, int32_t nYear, int32_t nMonth, int32_t nDay, uint32_t n) noexcept;
void FormatDateYYYYMMDD(char16_t* pBuffer, SPackedDate date) noexcept;  // 9 characters
void FormatDateTextA(char* pBuffer, SPackedDate date) noexcept;         // 9 bytes
// HHMMSSmmm and a terminator (10 characters).
void FormatTimeTextW(char16_t* pBuffer, int32_t nHours, int32_t nMinutes, int32_t nSeconds, int32_t nMs) noexcept;
void FormatTimeText(char* pBuffer, int32_t nHours, int32_t nMinutes, int32_t nSeconds, int32_t nMs) noexcept;
void FormatTimeOfDay(char* pBuffer, uint32_t nTimeMs) noexcept;
// YYYYMMDDHHMMSSmmm and a terminator (18 characters).
void FormatDateTimeDigits(const SDateTime& value, char16_t* pBuffer) noexcept;
// The 17-digit text as a string: wide with kDateFlagWide, else 8-bit.
int nDateTimeToRefString(const SDateTime& value, CRefString* pString, uint32_t nFlags) noexcept;

// Readers of zero-terminated texts.
void TextToDate(SPackedDate* pDate, const char* pText) noexcept;
void TextToDate(SPackedDate* pDate, const char16_t* pText) noexcept;
// Reads HHMMSS and up to 3 digits of milliseconds (a shorter tail is scaled).
void TextToTime(SDateTime* pValue, const char* pText) noexcept;
void TextToTime(SDateTime* pValue, const char16_t* pText) noexcept;
// Clears the time, reads the date from the first 8 characters and the time
// from the rest when the text is longer.
void TextToDateTime(SDateTime* pValue, const char16_t* pText) noexcept;
int nRefStringToDateTime(SDateTime* pValue, const CRefString& string, uint32_t nFlags) noexcept;

// Duration texts: optional "-", days, HHMMSS and milliseconds; the form
// kDurationFormHundredths ends with hundredths instead.
enum EDurationForm { kDurationFormMs, kDurationFormHundredths };
void FormatDurationText(int64_t nDuration, char16_t* pBuffer, EDurationForm form, uint32_t nBufferSize) noexcept;
int nDurationToRefString(int64_t nDuration, CRefString* pString, uint32_t nFlags) noexcept;
// 112 when fewer than 10 characters follow the sign, else 0.
int ParseDurationText(int64_t* pDuration, const char16_t* pText) noexcept;
int nRefStringToDuration(int64_t* pDuration, const CRefString& string, uint32_t nFlags) noexcept;
// Reads a duration laid out by the mask "JHHMMSSLLL", mask and text read
// from their ends. The mask letters are matched against the language's
// letters for days, hours, minutes, seconds and milliseconds (messages
// 28577-28581 through pLoad; "J", "H", "M", "S", "L" when missing).
void ParseDurationByMask(int64_t* pDuration, const char16_t* pText, PFN_nLoadMessageText pLoad = nullptr) noexcept;
// Reads a duration laid out by a pattern, both read from their ends.
// letters gives the letters of days (every digit before), hours, minutes,
// seconds (two digits each) and milliseconds ("LLL" 3 digits, "LL" tens,
// "L" hundreds). A "+" over a "-" makes the duration negative; any other
// character skips one character of both.
void ParseDurationByPattern(int64_t* pDuration, const char16_t* pText, const char16_t* pPattern,
                            const char16_t letters[5]) noexcept;

// Integer value of n characters from start; 0 for a null or empty text.
// When the text ends early: 0, unless bAllowShort and start is inside the
// text (missing digits count as zeros).
int32_t nSubstringToInt(const char16_t* pText, int32_t nStart, int32_t n, bool bAllowShort) noexcept;
int32_t nSubstringToIntAnsi(const char* pText, int32_t nStart, int32_t n, bool bAllowShort) noexcept;
// Writes value as n zero-padded digits at a position of a 9-digit time text.
void SetTimeTextField(char* pText, int32_t nPosition, int32_t n, int32_t nValue) noexcept;
void SetTimeTextFieldW(char16_t* pText, int32_t nPosition, int32_t n, int32_t nValue) noexcept;
// True only for exactly 8 digits forming a valid date outside the calendar
// reform gap (1582-11-05 to 1582-11-14).
bool bParseDateText(const char16_t* pText, int32_t* pYear, int32_t* pMonth, int32_t* pDay) noexcept;

// Date texts compare equal when one is a prefix of the other.
int nCompareDateText(const char16_t* a, const char16_t* b) noexcept;
int nCompareDateTextA(const char* a, const char* b) noexcept;
int nCompareDateTimeWithText(const SDateTime& value, const char16_t* pText) noexcept;
