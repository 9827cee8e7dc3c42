// The orientation fix of image-like fields: the image part's pixels turned
// upright and read back as a new image through the image component.
#include <cstring>
#include <new>
#include <vector>

#include "common/component/ImageInterfaces.h"
#include "controls/objectmodel/application/Application.h"
#include "controls/standard/image/ImageLikeField.h"
#include "controls/standard/image/PictureOrientation.h"

namespace {

constexpr uint32_t kFileHeaderBytes = 14, kInfoHeaderBytes = 40;
// Pictures of more pixels than this are left as they are.
constexpr int64_t kMaxTurnedPixels = int64_t(4096) * 4096;

uint32_t nRowBytes(int32_t width, int32_t bytesPerPixel) { return (uint32_t(width) * uint32_t(bytesPerPixel) + 3) / 4 * 4; }

// The pixels of a bitmap description (rows bottom-up) as a grid; false when
// the description does not hold pixels of 3 or 4 bytes that fit its rows.
bool bGridOf(const ImageBitmapDescription& d, PixelGrid& grid) {
  if (!d.bits || (d.bitsPerPixel != 24 && d.bitsPerPixel != 32)) return false;
  if (d.width <= 0 || d.height <= 0 || d.width > kMaxTurnedSide || d.height > kMaxTurnedSide) return false;
  if (int64_t(d.width) * d.height > kMaxTurnedPixels) return false;
  const int32_t pixel = d.bitsPerPixel / 8;
  const size_t line = size_t(d.width) * size_t(pixel);
  // Rows are padded to 4 bytes at most.
  if (d.rowSize < 0 || size_t(d.rowSize) < line || size_t(d.rowSize) > line + 3) return false;
  grid = {d.width, d.height, pixel, std::vector<uint8_t>(line * size_t(d.height))};
  const auto* bits = static_cast<const uint8_t*>(d.bits);
  for (int32_t y = 0; y < d.height; ++y)
    std::memcpy(&grid.bytes[size_t(y) * line], bits + size_t(d.height - 1 - y) * size_t(d.rowSize), line);
  return true;
}

void PutWord(std::vector<uint8_t>& out, size_t at, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out[at + size_t(i)] = uint8_t(value >> (8 * i));
}

// The grid as a 24-bit bitmap file in memory.
std::vector<uint8_t> BitmapFile(const PixelGrid& grid) {
  const uint32_t row = nRowBytes(grid.width, 3);
  std::vector<uint8_t> out(kFileHeaderBytes + kInfoHeaderBytes + size_t(row) * size_t(grid.height), 0);
  out[0] = 'B', out[1] = 'M';
  PutWord(out, 2, uint32_t(out.size()), 4);
  PutWord(out, 10, kFileHeaderBytes + kInfoHeaderBytes, 4);
  PutWord(out, 14, kInfoHeaderBytes, 4);
  PutWord(out, 18, uint32_t(grid.width), 4);
  PutWord(out, 22, uint32_t(grid.height), 4);
  PutWord(out, 26, 1, 2);
  PutWord(out, 28, 24, 2);
  const size_t pixel = size_t(grid.bytesPerPixel);
  for (int32_t y = 0; y < grid.height; ++y) {
    uint8_t* target = &out[kFileHeaderBytes + kInfoHeaderBytes + size_t(grid.height - 1 - y) * row];
    const uint8_t* source = &grid.bytes[size_t(y) * size_t(grid.width) * pixel];
    for (int32_t x = 0; x < grid.width; ++x) std::memcpy(target + size_t(x) * 3, source + size_t(x) * pixel, 3);
  }
  return out;
}

}  // namespace

bool CImageLikeField::ApplyOrientation(int32_t orientation) noexcept {
  if (orientation <= 1 || orientation > 8) return false;
  CImageInterface* image = pGetImagePart();
  ImageBitmapDescription description;
  if (!image || !image->bBitmapDescription(&description)) return false;
  std::vector<uint8_t> file;
  try {
    PixelGrid grid;
    if (!bGridOf(description, grid) || !bApplyOrientation(grid, orientation)) return false;
    file = BitmapFile(grid);
  } catch (const std::bad_alloc&) {
    return false;
  }
  CApplication* application = pTheApplication();
  CImageInterface* turned = nullptr;
  ImageSize size;
  if (!application ||
      !application->bLoadImageBlockThroughModule(file.data(), uint32_t(file.size()), &turned, &size, nullptr))
    return false;
  TakeTurnedImage(turned);
  UpdateNaturalSize();
  RelayoutForNaturalSize();
  return true;
}
