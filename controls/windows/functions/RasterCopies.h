#pragma once
// Copies between device contexts with a raster operation chosen by the
// language's operation code.
#include <cstdint>

#include "platform/ui/Types.h"

// The raster operation of a language code: 0 BLACKNESS, 1 DSTINVERT, 2
// MERGECOPY, 3 MERGEPAINT, 4 NOTSRCCOPY, 5 NOTSRCERASE, 6 PATCOPY, 7
// PATINVERT, 8 PATPAINT, 9 SRCAND, 10 SRCCOPY, 11 SRCERASE, 12 SRCINVERT, 13
// SRCPAINT, 14 WHITENESS; any other code SRCCOPY.
uint32_t nRasterOperationOf(int32_t code) noexcept;

// A rectangle of a copy: its corner and size.
struct BlitArea {
  int32_t x, y, width, height;
};

// Copies the source area onto the target area with the operation, stretched
// when the sizes differ. When the context refuses the copy, it goes through
// two 24-bit bitmaps of the source's and the target's size: the stretch with
// the operation happens between them. Whether the copy was made.
bool bBlitWithRop(platform::ui::Hdc target, const BlitArea& to, platform::ui::Hdc source, const BlitArea& from,
                  uint32_t operation) noexcept;
