/*
 * Turns luminance into a bit matrix in which pixels below a threshold are set as dark. The global
 * way samples a histogram, finds the valley between its two peaks and uses that one threshold
 * everywhere. The local way first computes a black point for each block, then thresholds each
 * block by the mean of the 5 × 5 black points around it; small images go the global way.
 */
#include "barcodes/qrcode/QrBinarizer.h"

#include <algorithm>
#include <array>
#include <vector>

#include "barcodes/qrcode/QrResult.h"

namespace {

constexpr int32_t kBlock = 8;
constexpr int32_t kMinLocalSize = 40;
constexpr int32_t kMinContrast = 24;

// The threshold bucket between the histogram's two peaks, -1 when they are
// less than 3 buckets apart.
int32_t ThresholdBucket(const std::array<int64_t, 32>& buckets) noexcept {
  int32_t first = 0;
  for (int32_t x = 1; x < 32; ++x)
    if (buckets[size_t(x)] > buckets[size_t(first)]) first = x;
  // A histogram of one bucket has no second peak: it is the first.
  int32_t second = first;
  int64_t secondScore = 0;
  for (int32_t x = 0; x < 32; ++x) {
    const int64_t distance = x - first;
    // The squared distance keeps a neighbour of the first peak from passing as the second: 90
    // samples 1 bucket away score 90, 10 samples 10 buckets away score 1000.
    const int64_t score = buckets[size_t(x)] * distance * distance;
    if (score > secondScore) {
      second = x;
      secondScore = score;
    }
  }
  const int32_t lo = std::min(first, second), hi = std::max(first, second);
  if (hi - lo < 3) return -1;
  const int64_t peak = buckets[size_t(first)];
  int32_t best = hi - 1;
  int64_t bestScore = -1;
  for (int32_t x = hi - 1; x > lo; --x) {
    const int64_t fromLo = x - lo;
    // Favours sparse buckets, and among equally sparse ones those nearer the upper peak. With
    // empty buckets between lo = 2 and hi = 20, x = 14 wins: 6 × 12² = 864 against 845 for x = 15
    // and 847 for x = 13.
    const int64_t score = (peak - buckets[size_t(x)]) * (hi - x) * fromLo * fromLo;
    if (score > bestScore) {
      best = x;
      bestScore = score;
    }
  }
  return best;
}

}  // namespace

int32_t BinarizeGlobal(const QrLuminance& image, CBitMatrix* bits) noexcept {
  std::array<int64_t, 32> buckets{};
  for (int32_t k = 1; k <= 4; ++k) {
    // Samples four rows, at 1/5 to 4/5 of the height, and the middle three fifths of each, so the
    // margins do not sway the histogram.
    const int32_t y = int32_t(int64_t(image.height) * k / 5);
    if (y >= image.height) continue;
    for (int32_t x = image.width / 5; x < int32_t(int64_t(image.width) * 4 / 5); ++x) ++buckets[image.At(x, y) >> 3];
  }
  const int32_t bucket = ThresholdBucket(buckets);
  if (bucket < 0) return kQrNoContrast;
  if (!bits->Resize(image.width, image.height)) return kQrNotFound;
  // Back from buckets of 8 levels to luminance: bucket 14 gives 112.
  const int32_t threshold = bucket * 8;
  for (int32_t y = 0; y < image.height; ++y)
    for (int32_t x = 0; x < image.width; ++x)
      if (image.At(x, y) < threshold) bits->Set(x, y);
  return kQrOk;
}

int32_t BinarizeLocal(const QrLuminance& image, CBitMatrix* bits) noexcept {
  if (image.width < kMinLocalSize || image.height < kMinLocalSize) return BinarizeGlobal(image, bits);
  const int32_t columns = (image.width + kBlock - 1) / kBlock, rows = (image.height + kBlock - 1) / kBlock;
  std::vector<int32_t> blackPoints;
  try {
    blackPoints.resize(size_t(columns) * size_t(rows));
  } catch (...) {
    return kQrNotFound;
  }
  if (!bits->Resize(image.width, image.height)) return kQrNotFound;
  // The last block is moved inward to stay whole: at width 45 the sixth starts at 37, not 40.
  // Pixels in the overlap are dark if either block finds them so.
  auto left = [&](int32_t column) { return std::min(column * kBlock, image.width - kBlock); };
  auto top = [&](int32_t row) { return std::min(row * kBlock, image.height - kBlock); };
  for (int32_t row = 0; row < rows; ++row)
    for (int32_t column = 0; column < columns; ++column) {
      int32_t sum = 0, minimum = 255, maximum = 0;
      for (int32_t y = top(row); y < top(row) + kBlock; ++y)
        for (int32_t x = left(column); x < left(column) + kBlock; ++x) {
          const int32_t l = image.At(x, y);
          sum += l;
          minimum = std::min(minimum, l);
          maximum = std::max(maximum, l);
        }
      // With enough contrast the black point is the mean of the 64 pixels. A flat block gets half
      // its minimum, so an even 200 gives 100 and reads as light; an all-black one gets 1, so that
      // 0 still falls below it.
      blackPoints[size_t(row) * size_t(columns) + size_t(column)] =
          maximum - minimum > kMinContrast ? sum >> 6 : maximum == 0 ? 1 : minimum >> 1;
    }
  for (int32_t row = 0; row < rows; ++row) {
    // Border blocks borrow the nearest full 5 × 5 window. The bounds do not cross because 40
    // pixels, the least size allowed here, already make 5 blocks.
    const int32_t centreRow = std::clamp(row, 2, rows - 3);
    for (int32_t column = 0; column < columns; ++column) {
      const int32_t centreColumn = std::clamp(column, 2, columns - 3);
      int32_t sum = 0;
      for (int32_t r = centreRow - 2; r <= centreRow + 2; ++r)
        for (int32_t c = centreColumn - 2; c <= centreColumn + 2; ++c) sum += blackPoints[size_t(r) * size_t(columns) + size_t(c)];
      const int32_t threshold = sum / 25;
      for (int32_t y = top(row); y < top(row) + kBlock; ++y)
        for (int32_t x = left(column); x < left(column) + kBlock; ++x)
          if (image.At(x, y) < threshold) bits->Set(x, y);
    }
  }
  return kQrOk;
}
