#pragma once
// Bitmaps: device-dependent ones, compatible ones and DIB sections whose bits
// the caller writes by index in the DIB layout (bottom-up for positive
// heights, rows padded to 4 bytes, BGR). BITMAPINFO headers from outside
// are checked before use.
//
//   CreateBitmap / CreateCompatibleBitmap   CreateBitmap, CreateCompatibleBitmap
//   CreateDIBSection                        CreateDibSection
//   GetDIBColorTable / SetDIBColorTable     DibColourTable, SetDibColourTable
#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/Export.h"
#include "platform/gdi/Records.h"

namespace platform::gdi {

// What a checked BITMAPINFO describes.
struct DibLayout {
  int32_t width = 0;
  int32_t height = 0;  // always > 0
  bool bottomUp = true;
  uint16_t bitsPerPixel = 0;
  uint32_t compression = BI_RGB;
  int32_t rowBytes = 0;
  size_t imageBytes = 0;
  size_t headerBytes = 0;  // header plus colour table or masks
  std::vector<uint32_t> palette;  // 0x00RRGGBB (1, 4, 8 bits)
};

// Checks a BITMAPINFO of `size` bytes (header size >= 40, one plane, 1, 4, 8,
// 16, 24 or 32 bits, BI_RGB or BI_BITFIELDS for 16 and 32 bits, a colour
// table within the bytes, an image of at most 256 MB); DIB_PAL_COLORS tables
// take the default palette. false (error 87) when anything is off.
KP_PLATFORM_API bool ReadDibLayout(const void* info, size_t size, uint32_t usage, DibLayout* layout) noexcept;

// Answers the bitmap; *bits points at its pixels (null on failure).
KP_PLATFORM_API Hgdi CreateDibSection(Hdc dc, const BitmapInfo* info, uint32_t usage, void** bits) noexcept;
// A bitmap of that depth (1 plane), optionally filled from `bits` (rows of
// the device's even byte count, top row first).
KP_PLATFORM_API Hgdi CreateBitmap(int32_t width, int32_t height, uint32_t planes, uint32_t bitsPerPixel,
                                  const void* bits) noexcept;
// A bitmap of the DC's depth (the screen's for window DCs).
KP_PLATFORM_API Hgdi CreateCompatibleBitmap(Hdc dc, int32_t width, int32_t height) noexcept;

// The colour table of the DIB selected into a memory DC (RgbQuads); answers
// the entries copied or set.
KP_PLATFORM_API uint32_t DibColourTable(Hdc dc, uint32_t start, uint32_t count, RgbQuad* colours) noexcept;
KP_PLATFORM_API uint32_t SetDibColourTable(Hdc dc, uint32_t start, uint32_t count, const RgbQuad* colours) noexcept;

class Surface;
// A surface holding a copy of DIB bits in the layout given.
KP_PLATFORM_API std::shared_ptr<Surface> SurfaceOfDib(const DibLayout& layout, const void* bits) noexcept;

}  // namespace platform::gdi
