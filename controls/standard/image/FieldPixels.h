#pragma once
// The pixels of an image field's picture as the image functions of the
// language change them: 32 bits a pixel (blue, green, red, alpha), rows
// top-down. Turning and resizing take the nearest source pixel.
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/gdi/Objects.h"
#include "platform/ui/Types.h"

class CImageInterface;

struct FieldPixels {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint32_t> bgra;

  const uint32_t& At(int32_t x, int32_t y) const noexcept { return bgra[size_t(y) * size_t(width) + size_t(x)]; }
  uint32_t& At(int32_t x, int32_t y) noexcept { return bgra[size_t(y) * size_t(width) + size_t(x)]; }
};

// The largest side and area a changed picture may have.
inline constexpr int32_t kLargestPictureSide = 16384;
inline constexpr int64_t kLargestPicturePixels = int64_t(1) << 25;

// Whether a picture of that size may be made: each side 1 .. the largest
// side, and no more pixels than the largest area.
bool bPictureSizeTaken(int32_t width, int32_t height) noexcept;
// A picture of that size, every pixel the colour; none for a size not taken.
std::optional<FieldPixels> BlankPixels(int32_t width, int32_t height, uint32_t bgra) noexcept;
// The pixels of a 32-bit bitmap (rows bottom-up, as the device-independent
// bitmaps of the field are).
std::optional<FieldPixels> PixelsOfBitmap(platform::gdi::Hgdi bitmap) noexcept;
// The image drawn at its own size over white.
std::optional<FieldPixels> PixelsOfImage(CImageInterface* image) noexcept;
// A new 32-bit bitmap holding the pixels (the caller deletes it); 0 when
// it cannot be made.
platform::gdi::Hgdi hBitmapOfPixels(const FieldPixels& pixels) noexcept;
// A new image of the image component (the application's factory) holding
// the pixels, with one reference; null when it cannot be made.
CImageInterface* pImageOfPixels(const FieldPixels& pixels) noexcept;
// The pixels written into the 32-bit bitmap of the same size.
bool bWritePixels(platform::gdi::Hgdi bitmap, const FieldPixels& pixels) noexcept;

// Turned clockwise on the screen by the angle in degrees around the
// centre; pixels that no source pixel covers take the fill colour
// (0x00BBGGRR, red in the low byte).
FieldPixels Turned(const FieldPixels& pixels, double degrees, int32_t centreX, int32_t centreY,
                   uint32_t fill) noexcept;
// At the new size; none for a size outside what BlankPixels takes.
std::optional<FieldPixels> Resized(const FieldPixels& pixels, int32_t width, int32_t height) noexcept;
