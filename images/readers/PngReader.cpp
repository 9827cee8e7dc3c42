#include "images/readers/PngReader.h"

#include <png.h>

#include <cstring>

#include "images/image/DibData.h"
#include "images/readers/PixelBuffer.h"

namespace images {
namespace {

constexpr size_t kSignatureBytes = 8;

// Rows of 32-bit pixels have no padding.
void Premultiply(std::vector<uint8_t>& rows) noexcept {
  for (size_t i = 0; i + 3 < rows.size(); i += 4) {
    const uint32_t alpha = rows[i + 3];
    for (size_t c = 0; c < 3; ++c) rows[i + c] = uint8_t(rows[i + c] * alpha / 255);
  }
}

}  // namespace

bool bLooksLikePng(const uint8_t* data, size_t size) noexcept {
  return size >= kSignatureBytes && png_sig_cmp(data, 0, kSignatureBytes) == 0;
}

bool bReadPng(const uint8_t* data, size_t size, CDibData& dib, bool* hasAlpha) noexcept {
  if (!bLooksLikePng(data, size)) return false;
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, data, size)) return false;
  *hasAlpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
  // Pictures with transparency are read as 32 bits, the others as 24.
  image.format = *hasAlpha ? PNG_FORMAT_BGRA : PNG_FORMAT_BGR;
  const uint32_t pixelBytes = *hasAlpha ? 4 : 3;
  const uint64_t rowBytes = (uint64_t(image.width) * pixelBytes + 3) / 4 * 4;
  const uint64_t imageBytes = rowBytes * image.height;
  std::vector<uint8_t> rows;
  if (image.width == 0 || image.height == 0 || rowBytes > INT32_MAX || imageBytes > kMaximumPixelBytes ||
      !bResize(rows, size_t(imageBytes))) {
    png_image_free(&image);
    return false;
  }
  // A negative stride stores the bottom row first.
  const png_int_32 stride = -png_int_32(rowBytes);
  if (!png_image_finish_read(&image, nullptr, rows.data(), stride, nullptr)) {
    png_image_free(&image);
    return false;
  }
  std::vector<uint8_t> info = DibHeader(image.width, image.height, uint16_t(pixelBytes * 8), rows.size());
  if (info.empty()) return false;
  if (*hasAlpha) Premultiply(rows);
  dib.Set(std::move(info), std::move(rows));
  return true;
}

}  // namespace images
