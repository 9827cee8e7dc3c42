#include "images/readers/PngReader.h"

#include <png.h>

#include <algorithm>
#include <cstring>
#include <optional>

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

// A stored background sample as 8 bits: 16-bit samples keep their high
// byte, samples under 8 bits are stretched to the full range.
uint8_t EightBitSample(const uint8_t* sample, uint8_t depth) noexcept {
  if (depth == 16) return sample[0];
  const uint32_t value = uint32_t(sample[0]) << 8 | sample[1];
  if (depth >= 8) return uint8_t(value);
  const uint32_t top = (1u << depth) - 1;
  return uint8_t(std::min(value, top) * 255 / top);
}

struct Header {
  uint8_t depth = 0;
  uint8_t colourType = 0;
};

// The colour of a background chunk in the terms of its header and palette.
std::optional<png_color> BackgroundColour(const uint8_t* chunk, uint32_t length, const Header& header,
                                          const uint8_t* palette, uint32_t paletteBytes) noexcept {
  constexpr uint8_t kGrey = 0, kGreyAlpha = 4, kPaletted = 3;
  if (header.colourType == kPaletted) {
    if (length < 1 || size_t(chunk[0]) * 3 + 3 > paletteBytes) return std::nullopt;
    const uint8_t* entry = palette + size_t(chunk[0]) * 3;
    return png_color{entry[0], entry[1], entry[2]};
  }
  if (header.colourType == kGrey || header.colourType == kGreyAlpha) {
    if (length < 2) return std::nullopt;
    const uint8_t grey = EightBitSample(chunk, header.depth);
    return png_color{grey, grey, grey};
  }
  if (length < 6) return std::nullopt;
  return png_color{EightBitSample(chunk, header.depth), EightBitSample(chunk + 2, header.depth),
                   EightBitSample(chunk + 4, header.depth)};
}

// The file's background colour (its bKGD chunk, met before the image
// data), if it declares one that its header and palette make sense of.
std::optional<png_color> FileBackground(const uint8_t* data, size_t size) noexcept {
  constexpr size_t kChunkFrame = 12;  // length, type, checksum
  Header header;
  const uint8_t* palette = nullptr;
  uint32_t paletteBytes = 0;
  for (size_t at = kSignatureBytes; size - at >= kChunkFrame;) {
    const uint32_t length = png_get_uint_32(data + at);
    if (length > size - at - kChunkFrame) return std::nullopt;
    const uint8_t* type = data + at + 4;
    const uint8_t* chunk = type + 4;
    if (std::memcmp(type, "IDAT", 4) == 0 || std::memcmp(type, "IEND", 4) == 0) return std::nullopt;
    if (std::memcmp(type, "IHDR", 4) == 0 && length >= 10) header = {chunk[8], chunk[9]};
    if (std::memcmp(type, "PLTE", 4) == 0) palette = chunk, paletteBytes = length;
    if (std::memcmp(type, "bKGD", 4) == 0) return BackgroundColour(chunk, length, header, palette, paletteBytes);
    at += kChunkFrame + length;
  }
  return std::nullopt;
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
  // Pictures with transparency are read as 32 bits, the others as 24;
  // transparency over a declared background is composed onto it.
  const bool transparent = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
  const std::optional<png_color> background = transparent ? FileBackground(data, size) : std::nullopt;
  *hasAlpha = transparent && !background;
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
  if (!png_image_finish_read(&image, background ? &*background : nullptr, rows.data(), stride, nullptr)) {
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
