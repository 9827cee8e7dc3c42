// The library's bitmaps recoloured for a control: the key colours of the
// palette replaced, damaged bitmap files refused, and the header drawing
// its sort arrow in its caption's text colour.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "controls/appearance/captions/HeaderStyle.h"
#include "controls/appearance/images/DibSection.h"
#include "controls/appearance/images/LibraryResources.h"
#include "controls/appearance/images/RecolouredImages.h"
#include "platform/display/Backend.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/Records.h"
#include "platform/ui/Paint.h"

namespace {

namespace ui = platform::ui;
namespace gdi = platform::gdi;

// The place in the list decides what a colour replaces: the first stands for white, the second for
// grey, the fifth for green, the sixth for red and the seventh for black. Red is in the lowest
// byte here, the reverse of the palette's order.
constexpr RecolourColours kColours = {0x111111, 0x222222, 0x333333, 0x444444, 0x555555, 0x0000FF, 0x123456};

// Writes the lowest byte first, as bitmap files need it: 40 in four bytes becomes 28 00 00 00 in
// hexadecimal. The buffer is not grown, so it must already reach to at + bytes.
void Put(std::vector<uint8_t>& out, size_t at, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out[at + size_t(i)] = uint8_t(value >> (8 * i));
}

// A 2 x 1 bitmap file of 8 bits with the palette colours given (0xRRGGBB).
std::vector<uint8_t> Bitmap(const std::vector<uint32_t>& palette) {
  // The pixels follow a file header of 14 bytes, an information header of 40 and 4 bytes for each
  // colour: two colours put them at 62.
  const uint32_t bits = 54 + 4 * uint32_t(palette.size());
  // Two pixels of one byte would need 2 bytes, but bitmap rows are padded to a multiple of 4.
  std::vector<uint8_t> file(bits + 4, 0);
  file[0] = 'B', file[1] = 'M';
  // In order: where the pixels start, the size of the information header, the width and the
  // height.
  Put(file, 10, bits, 4), Put(file, 14, 40, 4), Put(file, 18, 2, 4), Put(file, 22, 1, 4);
  // In order: the planes, the bits per pixel, the size of the pixel data and the number of palette
  // colours.
  Put(file, 26, 1, 2), Put(file, 28, 8, 2), Put(file, 34, 4, 4), Put(file, 46, uint32_t(palette.size()), 4);
  for (size_t i = 0; i < palette.size(); ++i) Put(file, 54 + 4 * i, palette[i], 3);  // blue, green, red
  return file;
}

// Puts an entry stored as blue, green, red back together as 0xRRGGBB, the form Bitmap takes, so
// the tests can compare with the colours they gave.
uint32_t nPaletteColour(const std::vector<uint8_t>& file, size_t entry) {
  const uint8_t* at = &file[54 + 4 * entry];
  return uint32_t(at[2]) << 16 | uint32_t(at[1]) << 8 | at[0];
}

class Recolouring : public ::testing::Test {
 protected:
  CRecolourCaches caches_;  // no image component: nothing is shared
};

TEST_F(Recolouring, KeyColoursAreReplacedAndMagentaAndOtherColoursKept) {
  const std::vector<uint32_t> palette = {0xFFFFFF, 0x808080, 0xFF00FF, 0x123456, 0xFF0000, 0x000000, 0xFFFFFF};
  auto* bitmap = new CRecolouredBitmap(caches_, 1, kColours);
  const std::vector<uint8_t> source = Bitmap(palette);
  SharedBytes file = RecolourBitmapFile(*bitmap, source);
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->size(), source.size());
  // A later match takes over the key's position, so of the whites at 0 and 6 only 6 is remembered
  // and changed.
  EXPECT_EQ(nPaletteColour(*file, 0), 0xFFFFFFu) << "white twice: only the later entry is recoloured";
  EXPECT_EQ(nPaletteColour(*file, 6), 0x111111u);
  EXPECT_EQ(nPaletteColour(*file, 1), 0x222222u) << "grey";
  EXPECT_EQ(nPaletteColour(*file, 2), 0xFF00FFu) << "magenta is never replaced";
  EXPECT_EQ(nPaletteColour(*file, 3), 0x123456u);
  EXPECT_EQ(nPaletteColour(*file, 4), 0xFF0000u) << "red's replacement 0x0000FF is red in the palette's order";
  // 0x123456 has blue 0x12, green 0x34 and red 0x56, which the palette's order turns into
  // 0x563412.
  EXPECT_EQ(nPaletteColour(*file, 5), 0x563412u) << "black: blue from bits 16-23, red from bits 0-7";
  EXPECT_EQ(bitmap->Positions[CRecolouredBitmap::kWhite], 6);
  EXPECT_EQ(bitmap->Positions[CRecolouredBitmap::kMagenta], 2);
  // A key colour that the palette lacks keeps position -1.
  EXPECT_EQ(bitmap->Positions[CRecolouredBitmap::kYellow], -1);
  EXPECT_EQ(bitmap->Positions[CRecolouredBitmap::kLightGrey], -1);
  bitmap->Release();
}

TEST_F(Recolouring, OnlyThePaletteIsWalkedNotThePixelsAfterIt) {
  std::vector<uint8_t> source = Bitmap({0x00FF00});
  // With one colour the pixels start at 54 + 4 = 58. A walk that went on would take these four
  // zero bytes for black, record a position for it and overwrite the pixels.
  Put(source, 58, 0, 4);  // pixel bytes that read like a black entry
  auto* bitmap = new CRecolouredBitmap(caches_, 1, kColours);
  SharedBytes file = RecolourBitmapFile(*bitmap, source);
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(nPaletteColour(*file, 0), 0x555555u);
  EXPECT_EQ(std::vector<uint8_t>(file->begin() + 58, file->end()), std::vector<uint8_t>(4, 0));
  EXPECT_EQ(bitmap->Positions[CRecolouredBitmap::kBlack], -1);
  bitmap->Release();
}

TEST_F(Recolouring, DamagedFilesAreRefused) {
  const std::vector<uint8_t> good = Bitmap({0x000000, 0xFFFFFF});
  struct Row {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  std::vector<uint8_t> smallHeader = good;
  Put(smallHeader, 14, 12, 4);
  std::vector<uint8_t> manyColours = good;
  // 4 x 0x40000000 is 0 in 32 bits, so a size reckoned that way would seem to fit. The file has to
  // be refused all the same.
  Put(manyColours, 46, 0x40000000, 4);
  std::vector<uint8_t> hugeImage = good;
  // Added to the pixel offset of 62 this size wraps round to 46 in 32 bits, which is less than the
  // file's 66 bytes.
  Put(hugeImage, 34, 0xFFFFFFF0u, 4);
  const Row rows[] = {
      {"empty", {}},
      {"one byte short", std::vector<uint8_t>(good.begin(), good.end() - 1)},
      {"headers one field short", std::vector<uint8_t>(good.begin(), good.begin() + 50)},
      {"information header below 40 bytes", smallHeader},
      {"more colours than bytes", manyColours},
      {"image size past the end", hugeImage},
  };
  for (const Row& row : rows) {
    auto* bitmap = new CRecolouredBitmap(caches_, 1, kColours);
    EXPECT_EQ(RecolourBitmapFile(*bitmap, row.bytes), nullptr) << row.what;
    bitmap->Release();
  }
}

TEST_F(Recolouring, TheLibraryBitmapsAreFoundByTypeAndId) {
  EXPECT_FALSE(FindLibraryResource(kBitmapResourceType, CHeaderStyle::kSortBitmap).empty());
  EXPECT_TRUE(FindLibraryResource(kBitmapResourceType, 6822).empty());
  // The id exists but under another type, so type and id both have to match.
  EXPECT_TRUE(FindLibraryResource(u"RT_IIMAGE", CHeaderStyle::kSortBitmap).empty());
  auto* bitmap = new CRecolouredBitmap(caches_, CHeaderStyle::kSortBitmap, kColours);
  // The bytes have to be loaded and recoloured before the header image can be made from them.
  bitmap->LoadData();
  const CHeaderImage image = HeaderImageFromBitmap(bitmap->Bytes(), 2);
  ASSERT_TRUE(image.bLoaded());
  EXPECT_EQ(image.width, 22);
  // Row 2, column 1 of a 22-wide image is the left end of the down arrow's widest row. The image
  // keeps red in the lowest byte, so the colour reads 0x123456 here and not 0x563412 as in the
  // file's palette.
  EXPECT_EQ(image.pixels[size_t(2 * 22 + 1)], 0x123456u) << "the arrow's black in the seventh colour";
  EXPECT_EQ(image.pixels[0], CHeaderImage::kTransparent);
  EXPECT_TRUE(caches_.Data.empty()) << "without the image component every bitmap keeps its own copy";
  bitmap->Release();
}

TEST(HeaderBitmapReader, DamagedFilesGiveNoImage) {
  std::vector<uint8_t> good = Bitmap({0x000000, 0xFFFFFF});
  // Two colours put the pixels at 54 + 8 = 62. Index 1 there is white, and the second pixel keeps
  // index 0, black.
  good[54 + 8] = 1;  // the first pixel white
  const CHeaderImage image = HeaderImageFromBitmap(good, 1);
  ASSERT_TRUE(image.bLoaded());
  EXPECT_EQ(image.pixels, (std::vector<uint32_t>{0xFFFFFF, 0x000000}));
  std::vector<uint8_t> hugeHeader = good, manyColours = good, farPixels = good, fourBits = good;
  // With the file header's 14 bytes and 8 bytes of palette this wraps round to 6 in 32 bits.
  Put(hugeHeader, 14, 0xFFFFFFF0u, 4);
  // An 8-bit pixel can name 256 colours, so 257 is the first count to refuse.
  Put(manyColours, 46, 257, 4);
  Put(farPixels, 10, 0xFFFFFFFFu, 4);
  Put(fourBits, 28, 4, 2);
  const std::vector<uint8_t> rows[] = {
      std::vector<uint8_t>(good.begin(), good.end() - 1), std::vector<uint8_t>(good.begin(), good.begin() + 50),
      hugeHeader, manyColours, farPixels, fourBits};
  for (const std::vector<uint8_t>& row : rows) EXPECT_FALSE(HeaderImageFromBitmap(row, 1).bLoaded());
}

TEST(BitmapKey, KeysAreComparedByteForByte) {
  SBitmapKey a{6820, kColours}, b = a;
  EXPECT_TRUE(bSameBitmapKey(a, b));
  // One bit in the last colour is enough to part the keys, so the whole list is compared.
  b.colours[6] ^= 1;
  EXPECT_FALSE(bSameBitmapKey(a, b));
  // Copying first undoes the changed colour, leaving the resource as the only difference.
  b = a, b.resource = 6821;
  EXPECT_FALSE(bSameBitmapKey(a, b));
}

TEST(RecolouredHeader, TheSortArrowTakesTheCaptionsTextColour) {
  ASSERT_TRUE(platform::display::StartDisplay(platform::display::BackendKind::kHeadless));
  const ui::Hdc screen = ui::ClientDc(0);
  gdi::FillRect(screen, {0, 0, 240, 100}, gdi::StockObject(gdi::WHITE_BRUSH));
  CHeaderStyle style;
  // The colour has to be set before drawing, since the arrow is recoloured from the caption's
  // colour.
  style.CaptionStyle.nFontColour = 0x0000FF;
  style.SetOuterRect({10, 10, 130, 30});
  const SHeaderColumns table;
  style.DrawHeader({screen, 0, 0}, u"", true, true, 0, false, 0, &table);
  EXPECT_EQ(gdi::GetPixel(screen, 11, 12), 0x0000FFu) << "the down arrow's widest row, in red";
  // The arrow's frame begins at this pixel, so white here is the wiped background showing through.
  EXPECT_EQ(gdi::GetPixel(screen, 10, 10), 0xFFFFFFu) << "magenta stays transparent";
  ui::ReleaseDc(0, screen);
}

TEST(DibSection, TheBitmapHasTheSizeAndDepthAsked) {
  ASSERT_TRUE(platform::display::StartDisplay(platform::display::BackendKind::kHeadless));
  const gdi::Hgdi bitmap = hCreateDibSection(0, 7, 3, 24);
  ASSERT_NE(bitmap, 0u);
  gdi::BitmapRecord record{};
  // The call returns the bytes it filled in, so a full record's size shows that all the fields
  // below are valid.
  ASSERT_EQ(gdi::ObjectInfo(bitmap, sizeof record, &record), int32_t(sizeof record));
  EXPECT_EQ(record.width, 7);
  EXPECT_EQ(record.height, 3);
  EXPECT_EQ(record.bitsPixel, 24);
  gdi::DeleteObject(bitmap);
  // A width of 0 gives no bitmap, so there is nothing to delete after this call.
  EXPECT_EQ(hCreateDibSection(0, 0, 3, 24), 0u);
}

}  // namespace
