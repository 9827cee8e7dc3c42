#include "drawing/pictures/PixelArrays.h"

#include <algorithm>


namespace {

constexpr int32_t kBlock = 8;
constexpr int32_t kWindow = 5;
constexpr int32_t kFlatSpread = 24;
constexpr int32_t kBins = 32;

int32_t Grey(uint32_t rgb) {
  const uint32_t r = rgb & 0xFF, g = rgb >> 8 & 0xFF, b = rgb >> 16 & 0xFF;
  return int32_t((306 * r + 601 * g + 117 * b + 512) >> 10);
}

std::vector<int32_t> Greys(const RgbPixels& pixels) {
  std::vector<int32_t> greys(pixels.rgb.size());
  std::transform(pixels.rgb.begin(), pixels.rgb.end(), greys.begin(), Grey);
  return greys;
}

struct OneBit {
  explicit OneBit(const RgbPixels& p) : perRow((p.width + 31) / 32), words(size_t(perRow) * size_t(p.height)) {}
  void Set(int32_t x, int32_t y) { words[size_t(y) * size_t(perRow) + size_t(x / 32)] |= 1u << (x % 32); }
  int32_t perRow;
  std::vector<uint32_t> words;
};

// The first of `count` places of size `size` that starts at `index` * size,
// moved back to end at `limit` (and never before 0).
int32_t Start(int32_t index, int32_t size, int32_t limit) { return std::max(0, std::min(index * size, limit - size)); }

// The level of the 8 x 8 block at (x0, y0).
int32_t BlockLevel(const std::vector<int32_t>& greys, int32_t width, int32_t height, int32_t x0, int32_t y0) {
  int32_t most = 0, least = 255, sum = 0, count = 0;
  for (int32_t y = y0; y < std::min(y0 + kBlock, height); ++y)
    for (int32_t x = x0; x < std::min(x0 + kBlock, width); ++x) {
      const int32_t g = greys[size_t(y) * size_t(width) + size_t(x)];
      most = std::max(most, g);
      least = std::min(least, g);
      sum += g;
      ++count;
    }
  // A picture smaller than a block: the average of the pixels it has.
  if (most - least > kFlatSpread) return sum / std::max(count, 1);
  return most != 0 ? least / 2 : 1;
}

}  // namespace

std::vector<uint32_t> ChannelValues(const RgbPixels& pixels, uint32_t options) {
  std::vector<uint32_t> values(pixels.rgb.size());
  for (size_t i = 0; i < values.size(); ++i) {
    uint32_t r = pixels.rgb[i] & 0xFF, g = pixels.rgb[i] >> 8 & 0xFF, b = pixels.rgb[i] >> 16 & 0xFF;
    if (options & kPixelGrey) r = g = b = uint32_t(0.3 * r + 0.59 * g + 0.11 * b);
    values[i] = (options & kPixelRed ? r : 0) | (options & kPixelGreen ? g << 8 : 0) | (options & kPixelBlue ? b << 16 : 0);
  }
  return values;
}

std::vector<uint32_t> OneBitLocal(const RgbPixels& pixels) {
  OneBit out(pixels);
  const int32_t w = pixels.width, h = pixels.height;
  if (w <= 0 || h <= 0) return out.words;
  const std::vector<int32_t> greys = Greys(pixels);
  const int32_t across = (w + kBlock - 1) / kBlock, down = (h + kBlock - 1) / kBlock;
  std::vector<int32_t> levels(size_t(across) * size_t(down));
  for (int32_t j = 0; j < down; ++j)
    for (int32_t i = 0; i < across; ++i)
      levels[size_t(j) * size_t(across) + size_t(i)] = BlockLevel(greys, w, h, Start(i, kBlock, w), Start(j, kBlock, h));
  for (int32_t j = 0; j < down; ++j)
    for (int32_t i = 0; i < across; ++i) {
      // The 5 x 5 window of blocks, moved inwards to stay inside the grid.
      const int32_t left = Start(i - kWindow / 2, 1, across - kWindow + 1), top = Start(j - kWindow / 2, 1, down - kWindow + 1);
      int32_t sum = 0, count = 0;
      for (int32_t v = top; v < std::min(top + kWindow, down); ++v)
        for (int32_t u = left; u < std::min(left + kWindow, across); ++u, ++count)
          sum += levels[size_t(v) * size_t(across) + size_t(u)];
      const int32_t threshold = sum / count;
      const int32_t x0 = Start(i, kBlock, w), y0 = Start(j, kBlock, h);
      for (int32_t y = y0; y < std::min(y0 + kBlock, h); ++y)
        for (int32_t x = x0; x < std::min(x0 + kBlock, w); ++x)
          if (greys[size_t(y) * size_t(w) + size_t(x)] < threshold) out.Set(x, y);
    }
  return out.words;
}

std::vector<uint32_t> OneBitGlobal(const RgbPixels& pixels) {
  OneBit out(pixels);
  const int32_t w = pixels.width, h = pixels.height;
  if (w <= 0 || h <= 0) return out.words;
  const std::vector<int32_t> greys = Greys(pixels);
  int64_t count[kBins] = {};
  for (int32_t k = 1; k <= 4; ++k)
    for (int32_t x = w / 5; x < w * 4 / 5; ++x) ++count[greys[size_t(h * k / 5) * size_t(w) + size_t(x)] >> 3];
  const int32_t p = int32_t(std::max_element(count, count + kBins) - count);
  int32_t q = 0;
  for (int32_t i = 1; i < kBins; ++i)
    if (int64_t(i - p) * (i - p) * count[i] > int64_t(q - p) * (q - p) * count[q]) q = i;
  const int32_t lo = std::min(p, q), hi = std::max(p, q);
  int32_t t = 0;
  if (hi - lo > 2) {
    int64_t best = 0;
    for (int32_t j = lo + 1; j <= hi - 1; ++j) {
      const int64_t score = int64_t(hi - j) * (count[p] - count[j]) * int64_t(j - lo) * (j - lo);
      if (j == lo + 1 || score >= best) best = score, t = j;
    }
  }
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x)
      if (greys[size_t(y) * size_t(w) + size_t(x)] < 8 * t) out.Set(x, y);
  return out.words;
}
