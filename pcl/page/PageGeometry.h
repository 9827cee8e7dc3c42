#pragma once
// From the caller's page to the printer's: micrometres to dots at 300 per
// inch inside the printable area, and colours to the gray levels of PCL
// fills.
#include <cstdint>

class CPrintContext;

// A length in dots, without offset.
int32_t nLengthToDots(int32_t micrometres) noexcept;
// A position in dots from the printable area's top left; never negative,
// an X at or beyond the row width becomes the last dot of the row.
int32_t nXToDots(const CPrintContext& context, int32_t micrometres) noexcept;
int32_t nYToDots(const CPrintContext& context, int32_t micrometres) noexcept;
// 0 white to 100 black.
uint32_t nGrayLevel(uint32_t colour) noexcept;
