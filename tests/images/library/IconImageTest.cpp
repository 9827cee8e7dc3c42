// Icon files through the image library: recognition, every entry read and
// the first shown, selection, PNG entries, damaged directories and entries,
// and drawing through the transparency mask.
#include <gtest/gtest.h>

#include "images/image/Image.h"
#include "images/library/ImageLibrary.h"
#include "platform/gdi/Bitmaps.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/RasterOps.h"
#include "tests/images/ImageFixtures.h"

namespace {

using namespace image_fixtures;
using platform::gdi::Rect;

// Builds small icon files in memory, loads them through one library per test and compares what the
// image reports or draws with values known from the fixtures. Damaged inputs are made by copying a
// good icon and overwriting one field or cutting bytes, so a row differs from a loadable file in a
// single respect. TearDown releases the library after the test body and expects no reference to
// remain, so a test has to give back what it took from the library. Image references are checked
// separately by the tests, through the count that Release returns.
class IconImageTest : public ::testing::Test {
 protected:
  void TearDown() override { EXPECT_EQ(library->Release(), 0); }
  // The name supplies only an extension; the bytes come from memory. No error object is passed, so
  // a refused icon shows as a null result.
  CImage* Load(const Bytes& b) { return library->pLoadFromMemory(u"icon.ico", b.data(), uint32_t(b.size()), nullptr); }
  static void ExpectSize(CImage* image, int32_t width, int32_t height, const char* what) {
    int32_t size[2] = {};
    image->GetSize(size);
    EXPECT_EQ(size[0], width) << what;
    EXPECT_EQ(size[1], height) << what;
  }

  CImageLibrary* library = CImageLibrary::pCreate();
};

// The filler 0x80 also lands in the alpha channel, so the pixels are half transparent and the
// alpha checks do not rest on an opaque picture. The cast comes first so that the product is
// computed in size_t.
Bytes PngEntry(int width, int height) {
  const Bytes rgba(size_t(width) * height * 4, 0x80);
  return MakePng(PNG_FORMAT_RGBA, width, height, rgba.data());
}

TEST_F(IconImageTest, IconsAreRecognisedByTheirFirstTwoWordsOutsideResources) {
  Bytes icon = MakeIcon({MakeIconDib(4, 16, 16)});
  Bytes cursor = icon;
  // The second word of an icon directory gives the type: 1 is an icon, 2 a cursor. The rest of the
  // file stays a well-formed icon, so only this word can cause the refusal.
  PutU16(cursor, 2, 2);
  Bytes reserved = icon;
  PutU16(reserved, 0, 1);
  const struct {
    const char* what;
    const Bytes& file;
    uint32_t mode;
    int32_t kind;
  } rows[] = {
      {"icon in memory", icon, kLoadModeMemory, kKindIcon},
      {"icon file", icon, kLoadModeFile, kKindIcon},
      {"icon resource", icon, kLoadModeResource, 0},
      {"cursor", cursor, kLoadModeMemory, 0},
      {"reserved word set", reserved, kLoadModeMemory, 0},
      {"three words one byte short", Bytes(icon.begin(), icon.begin() + 5), kLoadModeMemory, 0},
  };
  for (const auto& row : rows)
    EXPECT_EQ(library->nDetectKind(row.file.data(), row.file.size(), row.mode), row.kind) << row.what;
}

TEST_F(IconImageTest, EveryEntryIsReadAndTheFirstShownUntilAnotherIsSelected) {
  // Size and depth differ in all three entries, so either one tells which entry is being shown.
  CImage* image = Load(MakeIcon({MakeIconDib(4, 16, 16), MakeIconDib(8, 32, 32), MakeIconDib(24, 48, 48)}));
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->nKind(), kKindIcon);
  EXPECT_EQ(image->nImageCount(), 3);
  EXPECT_EQ(image->nSelectedImage(), 0);
  ExpectSize(image, 16, 16, "first entry");
  EXPECT_EQ(image->nBitsPerPixel(), 4);
  EXPECT_FALSE(image->bHasAlpha());
  const struct {
    int32_t index, answer, selected, width, bits;
  } rows[] = {
      {1, 1, 1, 32, 8}, {3, 0, 1, 32, 8}, {-1, 0, 1, 32, 8}, {2, 1, 2, 48, 24}, {0, 1, 0, 16, 4},
  };
  // The rows run in order on one image and depend on each other: index 1 is selected first, then 3
  // and -1 are refused and must leave entry 1 with its 32 pixels and 8 bits in place.
  for (const auto& row : rows) {
    EXPECT_EQ(image->SelectImage(row.index), row.answer) << row.index;
    EXPECT_EQ(image->nSelectedImage(), row.selected) << row.index;
    ExpectSize(image, row.width, row.width, "after a selection");
    EXPECT_EQ(image->nBitsPerPixel(), row.bits) << row.index;
  }
  EXPECT_EQ(image->Release(), 0);
}

TEST_F(IconImageTest, PngEntriesAreReadWithTheirAlphaAndPassedOverWhenAnotherFollows) {
  const struct {
    const char* what;
    std::vector<Bytes> entries;
    int32_t width, bits;
    bool alpha;
  } rows[] = {
      {"png alone", {PngEntry(20, 10)}, 20, 32, true},
      {"png then dib", {PngEntry(20, 10), MakeIconDib(8, 16, 16)}, 16, 8, false},
      {"dib then png", {MakeIconDib(8, 16, 16), PngEntry(20, 10)}, 16, 8, false},
  };
  for (const auto& row : rows) {
    CImage* image = Load(MakeIcon(row.entries));
    ASSERT_NE(image, nullptr) << row.what;
    EXPECT_EQ(image->nImageCount(), int32_t(row.entries.size())) << row.what;
    // The selected index stays 0 even in the row where the PNG at 0 is passed over and the 16
    // pixel bitmap behind it is shown. Index and shown entry can therefore differ after loading.
    EXPECT_EQ(image->nSelectedImage(), 0) << row.what;
    ExpectSize(image, row.width, row.width == 20 ? 10 : 16, row.what);
    EXPECT_EQ(image->nBitsPerPixel(), row.bits) << row.what;
    EXPECT_EQ(image->bHasAlpha(), row.alpha) << row.what;
    EXPECT_EQ(image->Release(), 0) << row.what;
  }
  CImage* image = Load(MakeIcon({MakeIconDib(8, 16, 16), PngEntry(20, 10)}));
  ASSERT_NE(image, nullptr);
  // With two entries, index 1 has nothing behind it to fall back on, so the PNG itself must be
  // decoded.
  EXPECT_EQ(image->SelectImage(1), 1) << "the last entry is shown even compressed";
  ExpectSize(image, 20, 10, "png entry");
  EXPECT_TRUE(image->bHasAlpha());
  EXPECT_EQ(image->Release(), 0);
}

TEST_F(IconImageTest, DamagedDirectoriesAndEntriesGiveNoImage) {
  const Bytes entry = MakeIconDib(4, 16, 16), last = MakeIconDib(8, 32, 32);
  const Bytes icon = MakeIcon({entry, last});
  // The directory starts with 6 bytes and a record takes 16, so the second record begins at 22.
  // Within a record the data size is at 8 and the data offset at 12.
  const size_t second = 6 + 16;  // the second directory record
  Bytes pastTheEnd = icon;
  // The offset equals the file size, the first position that holds no byte.
  PutU32(pastTheEnd, second + 12, uint32_t(icon.size()));
  Bytes sizePastTheEnd = icon;
  // The second picture ends the file, so one byte more in its size reaches exactly one byte too
  // far.
  PutU32(sizePastTheEnd, second + 8, uint32_t(last.size()) + 1);
  Bytes hugeOffset = icon;
  // A 32-bit sum of offset and size would wrap and look valid: 0xFFFFFFF0 + 0x20 gives 0x10. The
  // bounds check has to hold without that addition overflowing.
  PutU32(hugeOffset, second + 12, 0xFFFFFFF0u);
  // The mask rows come last in an icon bitmap, so dropping the final byte leaves header, palette
  // and colours whole.
  Bytes maskCut = MakeIcon({Bytes(entry.begin(), entry.end() - 1)});
  // A bitmap information header has 40 bytes; 39 is the longest length that is still too short.
  Bytes shortHeader = MakeIcon({Bytes(entry.begin(), entry.begin() + 39)});
  Bytes noHeight = MakeIcon({entry});
  // With a single record the picture starts at 22, and its height field lies 8 bytes further on.
  // Icon bitmaps count colour and mask rows together there, so 1 halves to 0.
  PutU32(noHeight, 6 + 16 + 8, 1);  // half of it is 0
  const struct {
    const char* what;
    Bytes file;
  } rows[] = {
      {"directory one byte short", Bytes(icon.begin(), icon.begin() + 5)},
      {"records one byte short", Bytes(icon.begin(), icon.begin() + long(6 + 2 * 16 - 1))},
      {"second record missing", Bytes(icon.begin(), icon.begin() + long(6 + 16))},
      {"last entry one byte short", Bytes(icon.begin(), icon.end() - 1)},
      {"entry past the end", pastTheEnd},
      {"entry size past the end", sizePastTheEnd},
      {"entry offset near 4 GiB", hugeOffset},
      {"mask one byte short", maskCut},
      {"header one byte short", shortHeader},
      {"picture of no height", noHeight},
      {"no entries", MakeIcon({})},
  };
  // Several rows leave the first entry intact and damage only the second, yet expect no image: one
  // bad entry refuses the whole icon, not just itself.
  for (const auto& row : rows) EXPECT_EQ(Load(row.file), nullptr) << row.what;
}

TEST_F(IconImageTest, EntriesThatShareTheirBytesAreHeldOnce) {
  // 65535 directory records that all name one 74 KB picture: a copy of the
  // bytes per entry would need more memory than the process can address.
  const Bytes entry = MakeIconDib(8, 256, 256);
  // 0xFFFF is the largest count the 16-bit directory field can hold. The shared picture then
  // starts at 6 + 16 * 65535 = 1048566.
  const size_t count = 0xFFFF, pictureAt = 6 + 16 * count;
  Bytes icon(pictureAt, 0);
  PutU16(icon, 2, 1);
  PutU16(icon, 4, uint32_t(count));
  // The width and height bytes of the records stay 0, which the icon format reads as 256, matching
  // the picture.
  for (size_t record = 6; record < pictureAt; record += 16) {
    PutU16(icon, record + 4, 1);
    PutU32(icon, record + 8, uint32_t(entry.size()));
    PutU32(icon, record + 12, uint32_t(pictureAt));
  }
  icon.insert(icon.end(), entry.begin(), entry.end());
  CImage* image = Load(icon);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->nImageCount(), int32_t(count));
  EXPECT_EQ(image->SelectImage(int32_t(count) - 1), 1);
  ExpectSize(image, 256, 256, "the last entry");
  EXPECT_EQ(image->Release(), 0);
}

TEST_F(IconImageTest, MaskedPixelsLeaveTheTargetAsItWas) {
  CImage* image = Load(MakeIcon({MakeIconDib(8, 4, 3)}));
  ASSERT_NE(image, nullptr);
  CImageSettings* settings = library->CreateSettings();
  image->ShareSettings(settings);
  const platform::gdi::Hdc dc = platform::gdi::CreateMemoryDc(0);
  const platform::gdi::Hgdi bitmap = platform::gdi::CreateBitmap(12, 8, 1, 32, nullptr);
  const platform::gdi::Hgdi old = platform::gdi::SelectObject(dc, bitmap);
  // GetPixel gives blue in the high byte and red in the low one. Swapping them, so that 0x0000FF
  // becomes 0xFF0000, allows comparison with the fixture's colours.
  auto pixel = [&](int x, int y) {
    const uint32_t c = platform::gdi::GetPixel(dc, x, y);
    return (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF);
  };
  const struct {
    uint32_t mode;
    Rect dest;
    int scale;
  } rows[] = {{1, {1, 2, 9, 8}, 1}, {3, {2, 1, 10, 7}, 2}};
  // Both rectangles are 8 by 6. Mode 1 draws the 4 by 3 picture at its own size in the corner,
  // mode 3 doubles it to fill the rectangle.
  for (const auto& row : rows) {
    settings->SetDisplayMode(row.mode);
    // White is the untouched state for the checks below, and repainting also removes the previous
    // row's drawing.
    ASSERT_TRUE(platform::gdi::Blit(dc, 0, 0, 12, 8, 0, 0, 0, platform::gdi::WHITENESS));
    image->SetDestRect(&row.dest);
    ASSERT_TRUE(image->bDraw(dc)) << row.mode;
    for (int y = 0; y < 3 * row.scale; ++y)
      for (int x = 0; x < 4 * row.scale; ++x) {
        // Integer division leads back to the source pixel: at scale 2, columns 4 and 5 both belong
        // to source column 2.
        const int px = x / row.scale, py = y / row.scale;
        const uint32_t expected = IconMaskBit(px, py) ? 0xFFFFFFu : FixtureColour(px, py, 8);
        EXPECT_EQ(pixel(row.dest.left + x, row.dest.top + y), expected) << row.mode << " at " << x << "," << y;
      }
    EXPECT_EQ(pixel(row.dest.left + 4 * row.scale, row.dest.top), 0xFFFFFFu) << "nothing right of the picture";
  }
  // A bitmap cannot be deleted while it is selected into a device context, so the old one goes
  // back first.
  platform::gdi::SelectObject(dc, old);
  platform::gdi::DeleteObject(bitmap);
  platform::gdi::DeleteDc(dc);
  EXPECT_EQ(image->Release(), 0);
  // Zero here also shows that the image gave up its hold on the shared settings when it was
  // released.
  EXPECT_EQ(settings->Release(), 0);
}

}  // namespace
