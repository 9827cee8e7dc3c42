// The colour quantiser: exact palettes for few colours, the count's range,
// reductions to the asked count with nearest colours for every pixel, the
// transparent colour kept apart, and pictures of every depth fed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <vector>

#include "images/writers/ColourQuantizer.h"
#include "images/writers/PackedDib.h"
#include "tests/images/ImageFixtures.h"

namespace {

using namespace image_fixtures;

// A packed bitmap of one row of 0x00RRGGBB colours at 24 or 32 bits.
Bytes Row(const std::vector<uint32_t>& colours, int bits = 24) {
  // A 14-byte file header leads a BMP file. Dropping it leaves the packed form the quantiser
  // takes: the info header, then the pixels.
  const Bytes bmp = MakeBmp(bits, int(colours.size()), 1);
  Bytes dib(bmp.begin() + 14, bmp.end());
  for (size_t x = 0; x < colours.size(); ++x) {
    // Colour tables are absent at 24 and 32 bits, so pixels begin right after the 40-byte header:
    // at 24 bits pixel 2 starts at byte 46, at 32 bits at byte 48. With a single row, neither row
    // padding nor row order enters the sum. Bytes go in as blue, green, red.
    uint8_t* p = &dib[40 + x * size_t(bits / 8)];
    p[0] = uint8_t(colours[x]);
    p[1] = uint8_t(colours[x] >> 8);
    p[2] = uint8_t(colours[x] >> 16);
  }
  return dib;
}

// The colours the reduced picture shows, pixel by pixel (0x00RRGGBB).
std::vector<uint32_t> Shown(const Bytes& reduced) {
  images::PackedDib layout;
  EXPECT_TRUE(images::bParsePackedDib(reduced.data(), reduced.size(), layout));
  EXPECT_EQ(layout.bits, 8);
  // The table has its full 256 entries of 4 bytes, whatever count was asked for.
  EXPECT_EQ(layout.tableBytes, 1024u);
  std::vector<uint32_t> out;
  for (int32_t x = 0; x < layout.width; ++x) {
    // The pixel byte is an index into 4-byte entries stored blue, green, red, so index 3 reads
    // table bytes 12 to 14.
    const uint8_t* entry = layout.table + 4 * layout.Row(0)[x];
    out.push_back(uint32_t(entry[2]) << 16 | entry[1] << 8 | entry[0]);
  }
  return out;
}

Bytes Quantize(const Bytes& dib, uint32_t count, uint32_t transparent = 0) {
  return images::QuantizeDib(dib.data(), dib.size(), count, transparent);
}

TEST(ColourQuantizerTest, FewColoursKeepTheirOwnAndTheCountHasItsRange) {
  const std::vector<uint32_t> colours = {0xFF0000, 0x00FF00, 0x0000FF, 0x123456, 0xFF0000};
  const Bytes dib = Row(colours);
  // This local type hides the function Row from here on, so the bitmap has to be built before it.
  struct Row {
    uint32_t count;
    bool made;
  } const rows[] = {{7, false}, {8, true}, {256, true}, {257, false}, {0, false}};
  // Both ends of the range 8 to 256 are tried with their outer neighbours. A refused count shows
  // as an empty result.
  for (const auto& row : rows) {
    const Bytes reduced = Quantize(dib, row.count);
    EXPECT_EQ(!reduced.empty(), row.made) << row.count;
    if (!reduced.empty()) {
      // Red comes twice, first and last, so the comparison also covers a repeated colour and the
      // pixel order.
      EXPECT_EQ(Shown(reduced), colours) << row.count;
    }
  }
  // Five 24-bit pixels take 15 bytes and a DIB row is padded to 16, so the missing byte holds no
  // colour, yet the input is still refused.
  EXPECT_TRUE(Quantize(Bytes(dib.begin(), dib.end() - 1), 8).empty()) << "one byte short";
}

TEST(ColourQuantizerTest, ManyColoursBecomeTheAskedCountWithNearestColours) {
  std::vector<uint32_t> greys;
  // The factor 0x010101 copies one value into all three channels, giving 0x000000, 0x040404 and so
  // on up to 0xFCFCFC: 64 greys, more than the largest count below.
  for (uint32_t i = 0; i < 64; ++i) greys.push_back(i * 4 * 0x010101);
  for (const uint32_t count : {8u, 16u, 32u}) {
    const std::vector<uint32_t> shown = Shown(Quantize(Row(greys), count));
    const std::set<uint32_t> distinct(shown.begin(), shown.end());
    // The bound never drops under 16, so a count of 8 may show up to 16 colours here.
    EXPECT_LE(distinct.size(), std::max(count, 16u)) << count;
    EXPECT_GE(distinct.size(), 4u) << count;
    for (size_t x = 0; x < greys.size(); ++x) {
      const int given = int(greys[x] & 0xFF), got = int(shown[x] & 0xFF);
      // The allowed distance is twice an even step over 256 levels: 64 for a count of 8, and 32
      // for both 16 and 32.
      EXPECT_LE(std::abs(given - got), int(256 / std::min(count, 16u)) * 2) << count << " at " << x;
    }
  }
}

TEST(ColourQuantizerTest, TheTransparentColourKeepsAnEntryOfItsOwn) {
  // Magenta beside a colour one step from it, and greys to reduce.
  std::vector<uint32_t> colours = {0xFF00FF, 0xFE00FE};
  // The 40 greys bring the picture to 42 colours, so a count of 16 forces a reduction.
  for (uint32_t i = 0; i < 40; ++i) colours.push_back(i * 6 * 0x010101);
  const auto has = [](const std::vector<uint32_t>& shown, uint32_t colour) {
    return std::find(shown.begin(), shown.end(), colour) != shown.end();
  };
  EXPECT_TRUE(has(Shown(Quantize(Row(colours), 16, 0xFF00FF)), 0xFF00FFu));
  // Green is not in the picture, so naming it protects nothing. Magenta's loss here shows that the
  // transparent argument kept it in the call above.
  EXPECT_FALSE(has(Shown(Quantize(Row(colours), 16, 0x00FF00)), 0xFF00FFu)) << "merged with its neighbour";
}

TEST(ColourQuantizerTest, PicturesOfEveryDepthFeedTheirColours) {
  EXPECT_EQ(Shown(Quantize(Row({0xFF0000, 0x0000FF}, 32), 8)), (std::vector<uint32_t>{0xFF0000, 0x0000FF}));
  for (const int bits : {1, 4, 8}) {
    const Bytes bmp = MakeBmp(bits, 4, 1);
    // These depths carry a colour table between header and pixels, so the colours are found by
    // looking up indices.
    const std::vector<uint32_t> shown = Shown(Quantize(Bytes(bmp.begin() + 14, bmp.end()), 8));
    for (int x = 0; x < 4; ++x) EXPECT_EQ(shown[size_t(x)], FixtureColour(x, 0, bits)) << bits << " at " << x;
  }
}

}  // namespace
