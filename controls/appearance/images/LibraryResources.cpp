/*
 * Builds bitmap files in memory from the header pictures and keeps each one by its id. A lookup
 * encodes the picture on first request and then returns a view of the stored bytes; one lock
 * covers both the search and the insertion.
 */
#include "controls/appearance/images/LibraryResources.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <new>
#include <vector>

#include "controls/appearance/captions/HeaderImages.h"

namespace {

void Put(std::vector<uint8_t>& out, size_t at, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out[at + size_t(i)] = uint8_t(value >> (8 * i));
}

// An 8-bit bitmap file of the picture: its colours form the palette.
std::vector<uint8_t> EncodeBitmap(const CHeaderImage& image) {
  // Colours enter the palette in order of first appearance; the pixel loop below searches it again
  // for each index.
  std::vector<uint32_t> palette;
  for (uint32_t colour : image.pixels)
    if (std::find(palette.begin(), palette.end(), colour) == palette.end()) palette.push_back(colour);
  // Rows are padded to four bytes: 17 pixels take 20 bytes, so 16 such rows take 320.
  const uint32_t row = (uint32_t(image.width) + 3) / 4 * 4, imageSize = row * uint32_t(image.height);
  // The 54 bytes are the 14-byte file header and the 40-byte information header; with 16 colours
  // the pixels start at 118.
  const uint32_t bits = 54 + 4 * uint32_t(palette.size());
  std::vector<uint8_t> file(bits + imageSize, 0);
  file[0] = 'B', file[1] = 'M';
  Put(file, 2, uint32_t(file.size()), 4), Put(file, 10, bits, 4), Put(file, 14, 40, 4);
  Put(file, 18, uint32_t(image.width), 4), Put(file, 22, uint32_t(image.height), 4);
  Put(file, 26, 1, 2), Put(file, 28, 8, 2), Put(file, 34, imageSize, 4), Put(file, 46, uint32_t(palette.size()), 4);
  for (size_t i = 0; i < palette.size(); ++i) {  // blue, green, red, reserved
    const uint32_t c = palette[i];
    file[54 + 4 * i] = uint8_t(c >> 16), file[55 + 4 * i] = uint8_t(c >> 8), file[56 + 4 * i] = uint8_t(c);
  }
  for (int32_t y = 0; y < image.height; ++y)
    for (int32_t x = 0; x < image.width; ++x) {
      const uint32_t colour = image.pixels[size_t(y * image.width + x)];
      const auto index = std::find(palette.begin(), palette.end(), colour) - palette.begin();
      // The picture's top row goes last in the file, as a positive height means bottom-up rows.
      file[bits + size_t(image.height - 1 - y) * row + size_t(x)] = uint8_t(index);
    }
  return file;
}

}  // namespace

std::span<const uint8_t> FindLibraryResource(std::u16string_view type, int32_t id) noexcept {
  if (type != kBitmapResourceType) return {};
  static std::mutex lock;
  static std::map<int32_t, std::vector<uint8_t>> bitmaps;
  const std::lock_guard<std::mutex> guard(lock);
  auto found = bitmaps.find(id);
  if (found != bitmaps.end()) return found->second;
  const CHeaderImage image = MakeHeaderBitmap(id);
  // A failure is not stored, so the next call for this id tries again.
  if (!image.bLoaded()) return {};
  try {
    // Map nodes do not move when other ids are added, so the returned view stays valid after the
    // lock is released.
    return bitmaps.emplace(id, EncodeBitmap(image)).first->second;
  } catch (const std::bad_alloc&) {
    return {};
  }
}
