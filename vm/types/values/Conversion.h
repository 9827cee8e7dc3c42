#pragma once
#include <cstdint>

// The one conversion between type codes. Type codes are taken whole (a code
// carrying the Null or marker bit is not recognised); results are those of
// TypeCodes.h: 0, 1 out of range or imprecise, 5 odd byte count, 100+ errors.

// Flags of the conversion.
constexpr uint32_t kConvConsumeBuffer = 0x1;   // an unshared byte buffer source moves
constexpr uint32_t kConvKeepDateTime = 0x4;    // a date or time keeps the rest of the date-time
constexpr uint32_t kConvWideBuffer = 0x10;     // date-times and durations as wide text in buffers
constexpr uint32_t kConvBufferAsAnsi = 0x40;   // a buffer becomes wide text through the code page

// The destination must hold the target type (at most 20 bytes, or a
// handle); a date-time destination must hold a date-time. A null code page
// pointer takes the text service's current code page.
int nConvertBetweenTypes(const void* pSource, uint32_t nSourceType, void* pDestination,
                         uint32_t nDestinationType, uint32_t nFlags, const uint32_t* pCodePage) noexcept;
// Releases what a conversion left in a destination of that type.
void ReleaseConverted(void* pDestination, uint32_t nDestinationType) noexcept;

// The value in decimal with a leading "-" when negative; pBuffer holds 21.
void FormatInt64SignedWide(int64_t nValue, char16_t* pBuffer) noexcept;
// Empty, or 4, 6, 7, 8 or 9 digits forming a valid time of day.
int32_t bIsValidTimeText(const char16_t* pText) noexcept;
