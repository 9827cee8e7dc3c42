/*
 * Moves pictures between GDI bitmaps, image objects and a plain pixel buffer, and turns or resizes
 * them in that buffer. PixelsOfImage draws into a temporary bitmap and reads it with
 * PixelsOfBitmap; pImageOfPixels goes the other way through hBitmapOfPixels and bWritePixels.
 * Bitmap rows are stored bottom-up and buffer rows top-down, so both copy loops flip them. Bitmaps
 * and device contexts made on the way are released here, except the bitmap hBitmapOfPixels
 * returns.
 */
#include "controls/standard/image/FieldPixels.h"

#include <cmath>
#include <cstring>
#include <numbers>

#include "common/component/ImageInterfaces.h"
#include "controls/appearance/images/DibSection.h"
#include "controls/objectmodel/application/Application.h"
#include "controls/standard/image/ImageObjects.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/RasterOps.h"
#include "platform/gdi/Records.h"

namespace gdi = platform::gdi;

namespace {

constexpr uint16_t kBits = 32;
constexpr uint32_t kOpaque = 0xFF000000, kWhite = 0xFFFFFFFF;
constexpr uint32_t kDrawnAtItsSize = 1;

// The bitmap's 32-bit rows, or null.
uint8_t* pRowsOf(gdi::Hgdi bitmap, gdi::BitmapRecord& record) noexcept {
  if (!bitmap || !gdi::ObjectInfo(bitmap, int32_t(sizeof record), &record)) return nullptr;
  // Bits are present only for a DIB section; an ordinary device bitmap has none and is refused.
  if (!record.bits || record.bitsPixel != kBits || record.width < 1 || record.height < 1) return nullptr;
  // A row shorter than its pixels would make the copies run past its end.
  if (record.widthBytes < record.width * 4) return nullptr;
  return reinterpret_cast<uint8_t*>(uintptr_t(record.bits));
}

// The source pixel nearest to where `to` of `toSize` falls in `fromSize`.
int32_t nNearest(int32_t to, int32_t toSize, int32_t fromSize) noexcept {
  // Scales the middle of the target pixel, (to + 0.5) * fromSize / toSize, in whole numbers. From
  // 4 pixels to 2, targets 0 and 1 take sources 1 and 3; from 2 to 4, the sources are 0, 0, 1, 1.
  const int64_t at = (int64_t(to) * 2 + 1) * fromSize / (int64_t(toSize) * 2);
  return int32_t(at < fromSize ? at : fromSize - 1);
}

}  // namespace

bool bPictureSizeTaken(int32_t width, int32_t height) noexcept {
  // Both limits count: 16384 by 2048 is exactly the largest area, while 16384 by 16384 passes the
  // side test but is refused.
  return width >= 1 && height >= 1 && width <= kLargestPictureSide && height <= kLargestPictureSide &&
         int64_t(width) * height <= kLargestPicturePixels;
}

std::optional<FieldPixels> BlankPixels(int32_t width, int32_t height, uint32_t bgra) noexcept {
  if (!bPictureSizeTaken(width, height)) return std::nullopt;
  // The buffer can reach 128 MB; a failed allocation must be caught here, since an exception
  // leaving a noexcept function ends the program.
  try {
    return FieldPixels{width, height, std::vector<uint32_t>(size_t(width) * size_t(height), bgra)};
  } catch (...) {
    return std::nullopt;
  }
}

std::optional<FieldPixels> PixelsOfBitmap(gdi::Hgdi bitmap) noexcept {
  gdi::BitmapRecord record{};
  const uint8_t* rows = pRowsOf(bitmap, record);
  // BlankPixels also applies the size limits, so a bitmap that is too large gives no pixels.
  std::optional<FieldPixels> pixels = rows ? BlankPixels(record.width, record.height, 0) : std::nullopt;
  if (!pixels) return std::nullopt;
  // Of three rows, buffer row 0 is bitmap row 2. Rows are copied one by one because widthBytes may
  // exceed the width times 4.
  for (int32_t y = 0; y < pixels->height; ++y)
    std::memcpy(&pixels->At(0, y), rows + size_t(record.widthBytes) * size_t(record.height - 1 - y),
                size_t(pixels->width) * 4);
  return pixels;
}

bool bWritePixels(gdi::Hgdi bitmap, const FieldPixels& pixels) noexcept {
  gdi::BitmapRecord record{};
  uint8_t* rows = pRowsOf(bitmap, record);
  // A bitmap of another size is left untouched.
  if (!rows || record.width != pixels.width || record.height != pixels.height) return false;
  for (int32_t y = 0; y < pixels.height; ++y)
    std::memcpy(rows + size_t(record.widthBytes) * size_t(record.height - 1 - y), &pixels.At(0, y),
                size_t(pixels.width) * 4);
  return true;
}

std::optional<FieldPixels> PixelsOfImage(CImageInterface* image) noexcept {
  const ImageSize size = SizeOfImage(image);
  if (!image || !bPictureSizeTaken(size.width, size.height)) return std::nullopt;
  const gdi::Hdc dc = gdi::CreateMemoryDc(0);
  const gdi::Hgdi bitmap = dc ? hCreateDibSection(dc, size.width, size.height, kBits) : 0;
  std::optional<FieldPixels> pixels;
  if (bitmap) {
    const gdi::Hgdi held = gdi::SelectObject(dc, bitmap);
    // White goes down first so that transparent parts of the image show white, not the bitmap's
    // initial contents.
    gdi::PatternBlit(dc, 0, 0, size.width, size.height, gdi::WHITENESS);
    const gdi::Rect whole{0, 0, size.width, size.height};
    DrawImageObject(image, dc, whole, whole, whole, kDrawnAtItsSize, 0);
    // The bitmap must leave the device context before it is deleted, as GDI does not delete a
    // selected one.
    gdi::SelectObject(dc, held);
    pixels = PixelsOfBitmap(bitmap);
    gdi::DeleteObject(bitmap);
  }
  if (dc) gdi::DeleteDc(dc);
  // GDI drawing does not keep the alpha byte meaningful, so every pixel is made opaque.
  if (pixels)
    for (uint32_t& pixel : pixels->bgra) pixel |= kOpaque;
  return pixels;
}

gdi::Hgdi hBitmapOfPixels(const FieldPixels& pixels) noexcept {
  const gdi::Hdc dc = gdi::CreateMemoryDc(0);
  const gdi::Hgdi bitmap = dc ? hCreateDibSection(dc, pixels.width, pixels.height, kBits) : 0;
  // The context is needed only to create the bitmap, which outlives it.
  if (dc) gdi::DeleteDc(dc);
  if (bitmap && !bWritePixels(bitmap, pixels)) {
    gdi::DeleteObject(bitmap);
    return 0;
  }
  return bitmap;
}

CImageInterface* pImageOfPixels(const FieldPixels& pixels) noexcept {
  CApplication* application = pTheApplication();
  CImageFactory* factory = application ? application->pImageFactory() : nullptr;
  const gdi::Hgdi bitmap = factory ? hBitmapOfPixels(pixels) : 0;
  if (!bitmap) return nullptr;
  CImageInterface* image = factory->CreateImageFromBitmapI(bitmap, nullptr);
  // The bitmap was only lent to the factory and is deleted whether or not an image came back.
  gdi::DeleteObject(bitmap);
  return image;
}

FieldPixels Turned(const FieldPixels& pixels, double degrees, int32_t centreX, int32_t centreY,
                   uint32_t fill) noexcept {
  // The result keeps the source's size, so corners turned beyond the edges are cut off.
  FieldPixels turned = pixels;
  const double radians = degrees * std::numbers::pi / 180.0;
  // Exact quarter turns keep every pixel.
  const double c = std::round(std::cos(radians) * 1e12) / 1e12, s = std::round(std::sin(radians) * 1e12) / 1e12;
  // Swaps red and blue into the buffer's order: fill 0x000000FF, red, becomes 0xFFFF0000.
  const uint32_t background = (fill >> 16 & 0xFF) | (fill & 0xFF00) | (fill & 0xFF) << 16 | kOpaque;
  for (int32_t y = 0; y < pixels.height; ++y)
    for (int32_t x = 0; x < pixels.width; ++x) {
      // The source of (x, y): the pixel turned back by the angle.
      const double dx = double(x) - centreX, dy = double(y) - centreY;
      // Going from target to source leaves no holes. At 90 degrees around (2, 2), target (2, 3)
      // reads source (3, 2): what was right of the centre ends up below it.
      const double sx = std::floor(centreX + dx * c + dy * s + 0.5), sy = std::floor(centreY - dx * s + dy * c + 0.5);
      const bool inside = sx >= 0 && sy >= 0 && sx < pixels.width && sy < pixels.height;
      turned.At(x, y) = inside ? pixels.At(int32_t(sx), int32_t(sy)) : background;
    }
  return turned;
}

std::optional<FieldPixels> Resized(const FieldPixels& pixels, int32_t width, int32_t height) noexcept {
  std::optional<FieldPixels> resized = BlankPixels(width, height, kWhite);
  // An empty source is refused because nNearest would return index -1 for it.
  if (!resized || pixels.width < 1 || pixels.height < 1) return std::nullopt;
  for (int32_t y = 0; y < height; ++y) {
    const int32_t from = nNearest(y, height, pixels.height);
    for (int32_t x = 0; x < width; ++x) resized->At(x, y) = pixels.At(nNearest(x, width, pixels.width), from);
  }
  return resized;
}
