/*
 * Walks the packed thumbnail entries once, checking each against the end of the data, and copies
 * out the image bytes of the best fit.
 */
#include "database/localfile/ThumbnailChoice.h"

#include <algorithm>

namespace {

constexpr uint8_t kThumbnailsMade = 1;
// Kind, source width and height, definition count.
constexpr size_t kEntriesFrom = 1 + 4 + 4 + 1;

uint32_t nNumber(const uint8_t* bytes, uint32_t width) {
  uint32_t value = 0;
  // The lowest byte comes first: bytes 0x34 0x12 give 0x1234.
  for (uint32_t i = width; i-- > 0;) value = value << 8 | bytes[i];
  return value;
}

bool bBothSidesCount(uint32_t mode) { return mode == 3 || mode == 7 || mode == 8; }

}  // namespace

std::vector<uint8_t> BestThumbnail(const std::vector<uint8_t>& data, int32_t width, int32_t height, uint32_t mode) {
  if (data.size() < kEntriesFrom || data[0] != kThumbnailsMade) return {};
  const uint32_t count = data[kEntriesFrom - 1];
  // One bit per definition, rounded up to whole bytes: 9 definitions take 2.
  const size_t bitmap = count ? (count - 1) / 8 + 1 : 0;
  size_t at = kEntriesFrom + bitmap;
  const uint8_t* best = nullptr;
  uint32_t bestLength = 0;
  int64_t bestDistance = 0;
  // The test of at comes before the subtraction, which would wrap if the bitmap ran past the data.
  for (uint32_t i = 0; i < count && at <= data.size() && data.size() - at >= 4; ++i) {
    const uint32_t length = nNumber(data.data() + at, 4);
    at += 4;
    // The highest bit of each bitmap byte belongs to its first entry.
    const bool present = (data[kEntriesFrom + i / 8] >> (7 - i % 8)) & 1;
    // The stored length leaves out the width and height, or the zero byte after a reason text.
    const size_t size = present ? 4 + size_t(length) : size_t(length) + 1;
    if (data.size() - at < size) break;
    if (present) {
      const int64_t w = nNumber(data.data() + at, 2), h = nNumber(data.data() + at + 2, 2);
      const bool fits = bBothSidesCount(mode) ? (w >= width && h >= height) : (w >= width || h >= height);
      // For a request of 100 x 100, an entry of 120 x 90 has distance 20.
      const int64_t distance = std::max<int64_t>({w - width, h - height, 0});
      if (fits && (!best || distance < bestDistance)) {
        best = data.data() + at + 4;
        bestLength = length;
        bestDistance = distance;
        if (distance == 0) break;
      }
    }
    at += size;
  }
  return best ? std::vector<uint8_t>(best, best + bestLength) : std::vector<uint8_t>();
}
