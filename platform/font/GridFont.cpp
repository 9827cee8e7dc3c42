// The built-in grid face of layout tests (described in FontInstance.h).
#include <algorithm>
#include <cmath>

#include "platform/font/FontInstance.h"

namespace platform::font {

namespace {

// The same box stands for each character above the space, and all advances are equal, so text
// extents can be worked out by hand. A height of 13 without a given width makes a width of 7, a
// descent of 3 and an ascent of 10.
class GridFont : public FontInstance {
 public:
  explicit GridFont(const gdi::LogFont& font) {
    // Widened to 64 bits because the lowest int32_t has no positive counterpart in 32 bits.
    int64_t requested = font.height < 0 ? -int64_t{font.height} : font.height > 0 ? font.height : DefaultFontHeight();
    int32_t height = static_cast<int32_t>(std::clamp<int64_t>(requested, 1, kLargestFont));
    cell_ = height;
    width_ = font.width > 0 ? std::min(font.width, kLargestFont) : (height + 1) / 2;
    descent_ = height / 4;
    ascent_ = height - descent_;
    escapement_ = font.escapement;
    gdi::TextMetric& m = metrics_;
    m.height = height;
    m.ascent = ascent_;
    m.descent = descent_;
    m.aveCharWidth = width_;
    m.maxCharWidth = width_;
    m.weight = font.weight ? font.weight : gdi::FW_NORMAL;
    m.digitizedAspectX = m.digitizedAspectY = 96;
    m.firstChar = 0x20;
    m.lastChar = 0xFFFC;
    m.defaultChar = 0x20;
    m.breakChar = 0x20;
    m.italic = font.italic;
    m.underlined = font.underline;
    m.struckOut = font.strikeOut;
    m.charSet = font.charSet;
    underlinePosition_ = 1;
    lineThickness_ = 1;
  }

  int32_t Advance(char16_t) override { return width_; }

  GlyphImage Glyph(char16_t c) override {
    GlyphImage image;
    if (c <= 0x20 || width_ < 2 || ascent_ < 2) return image;
    // One pixel less than the cell's width and ascent leaves a gap between neighbours; for the
    // height of 13 the box is 6 by 9 and stands on the baseline.
    int32_t w = width_ - 1, h = ascent_ - 1;
    if (escapement_ % 3600 == 0) {
      image = {0, h, w, h, std::vector<uint8_t>(static_cast<size_t>(w * h), 255)};
      return image;
    }
    // A rotated box: the pixels whose centres fall inside it.
    double angle = escapement_ * 3.14159265358979323846 / 1800.0, cs = std::cos(angle), sn = std::sin(angle);
    // Rounded to a millionth, so right angles give whole pixels.
    auto snap = [](double v) { return std::round(v * 1e6) / 1e6; };
    // y grows downwards here, so a positive angle turns the box counterclockwise. For 90 degrees
    // (x, y) goes to (y, -x), and a 6 by 9 box has its corners between (-9, -6) and (0, 0).
    auto toScreen = [&](double x, double y) { return std::pair{snap(x * cs + y * sn), snap(-x * sn + y * cs)}; };
    double corners[4][2] = {{0, -double(h)}, {double(w), -double(h)}, {double(w), 0}, {0, 0}};
    double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
    for (auto& corner : corners) {
      auto [x, y] = toScreen(corner[0], corner[1]);
      minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
    }
    int32_t left = static_cast<int32_t>(std::floor(minX)), top = static_cast<int32_t>(std::floor(minY));
    int32_t width = static_cast<int32_t>(std::ceil(maxX)) - left, height = static_cast<int32_t>(std::ceil(maxY)) - top;
    // The image counts its top upwards from the baseline, hence the sign: the -6 above becomes 6.
    image = {left, -top, width, height, std::vector<uint8_t>(static_cast<size_t>(width * height), 0)};
    for (int32_t j = 0; j < height; ++j) {
      for (int32_t i = 0; i < width; ++i) {
        double sx = left + i + 0.5, sy = top + j + 0.5;
        double ux = sx * cs - sy * sn, uy = sx * sn + sy * cs;  // back to the unrotated box
        // Half-open limits keep a centre that lies exactly on an edge from widening the box.
        if (ux >= 0 && ux < w && uy >= -h && uy < 0) image.coverage[static_cast<size_t>(j * width + i)] = 255;
      }
    }
    return image;
  }

 private:
  int32_t cell_ = 0;
  int32_t width_ = 0;
  int32_t ascent_ = 0;
  int32_t descent_ = 0;
};

}  // namespace

std::shared_ptr<FontInstance> MakeGridFont(const gdi::LogFont& font) { return std::make_shared<GridFont>(font); }

}  // namespace platform::font
