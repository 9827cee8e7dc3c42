// The display modes: where each of the ten modes (with the alignment bits)
// puts a cell in a destination, and pictures drawn pixel-exact through the
// platform's drawing layer: tiles, proportional filling clipped to the
// destination, and a GIF's transparent colour leaving the target as it was.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <mutex>
#include <string>
#include <vector>

#include "images/image/DisplayModes.h"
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
using namespace images;

std::vector<Rect> Blocks(uint32_t word, int32_t width, int32_t height, Rect destination, size_t limit = 1u << 16) {
  std::vector<Rect> out;
  for (const CellBlock& block : PlaceCell(word, width, height, destination, limit)) out.push_back(block.target);
  return out;
}

TEST(DisplayModesTest, EachModePlacesTheCellInTheDestination) {
  const Rect d{10, 20, 70, 80};  // 60 x 60
  struct Row {
    uint32_t word;
    Rect block;
  } const rows[] = {
      {kDisplayNormal, {10, 20, 30, 30}},
      {kDisplayNormal | kAlignBottom | kAlignRight, {50, 70, 70, 80}},
      {kDisplayNormal | kAlignMiddle | kAlignBottom | kAlignCentre, {30, 70, 50, 80}},  // bottom wins
      {kDisplayCentred, {30, 45, 50, 55}},
      {kDisplayStretched, d},
      {kDisplayProportional, {10, 20, 70, 50}},
      {kDisplayProportional | kAlignBottom, {10, 50, 70, 80}},
      {kDisplayProportionalCentred, {10, 35, 70, 65}},
      {kDisplayFilling, {10, 20, 130, 80}},
      {kDisplayFillingCentred, {-20, 20, 100, 80}},
      {kDisplayNoEnlarging, {10, 20, 30, 30}},
      {kDisplayNoEnlargingCentred, {30, 45, 50, 55}},
  };
  for (const Row& row : rows) {
    const std::vector<Rect> blocks = Blocks(row.word, 20, 10, d);
    ASSERT_EQ(blocks.size(), 1u) << std::hex << row.word;
    EXPECT_TRUE(blocks[0] == row.block) << std::hex << row.word << ": " << blocks[0].left << "," << blocks[0].top
                                        << "," << blocks[0].right << "," << blocks[0].bottom;
  }
  // Filling 100 x 50 into 60 x 60 gives 120 x 60; no enlarging leaves 10 x 10 in 100 x 100.
  EXPECT_TRUE(Blocks(kDisplayFilling, 100, 50, {0, 0, 60, 60})[0] == (Rect{0, 0, 120, 60}));
  EXPECT_TRUE(Blocks(kDisplayNoEnlarging, 10, 10, {0, 0, 100, 100})[0] == (Rect{0, 0, 10, 10}));
  // Nothing for an unknown mode, an empty cell or destination, or a zero drawn size.
  EXPECT_TRUE(Blocks(11, 20, 10, d).empty());
  EXPECT_TRUE(Blocks(kDisplayNormal, 0, 10, d).empty());
  EXPECT_TRUE(Blocks(kDisplayNormal, 20, 10, {5, 5, 5, 9}).empty());
  EXPECT_TRUE(Blocks(kDisplayProportional, 1000, 1, {0, 0, 10, 10}).empty());
}

TEST(DisplayModesTest, TilesCoverTheDestinationRowAfterRow) {
  const std::vector<Rect> tiles = Blocks(kDisplayTiled, 20, 10, {10, 20, 70, 80});
  ASSERT_EQ(tiles.size(), 18u);
  EXPECT_TRUE(tiles[0] == (Rect{10, 20, 30, 30}));
  EXPECT_TRUE(tiles[1] == (Rect{30, 20, 50, 30}));
  EXPECT_TRUE(tiles[3] == (Rect{10, 30, 30, 40}));
  EXPECT_TRUE(tiles[17] == (Rect{50, 70, 70, 80}));
  // A destination not a whole number of tiles: the last ones reach past it (drawing clips them).
  const std::vector<Rect> cut = Blocks(kDisplayTiled, 20, 10, {0, 0, 50, 10});
  ASSERT_EQ(cut.size(), 3u);
  EXPECT_EQ(cut[2].right, 60);
  // The tiled block is aligned as a whole.
  EXPECT_EQ(Blocks(kDisplayTiled | kAlignRight, 20, 10, {0, 0, 50, 10})[0].left, -10);
  EXPECT_TRUE(Blocks(kDisplayTiled, 1, 1, {0, 0, 1000, 1000}, 1000).empty()) << "more tiles than allowed";
  EXPECT_TRUE(FitRect(kDisplayProportionalCentred, 20, 10, {0, 0, 60, 60}) == (Rect{0, 15, 60, 45}));
  EXPECT_TRUE(FitRect(kDisplayTiled, 20, 10, {0, 0, 60, 60}) == (Rect{0, 0, 60, 60}));
}

// A white 32-bit 12 x 8 memory bitmap and its pixels as 0x00RRGGBB.
class Target {
 public:
  Target() {
    dc = platform::gdi::CreateMemoryDc(0);
    bitmap = platform::gdi::CreateBitmap(12, 8, 1, 32, nullptr);
    old = platform::gdi::SelectObject(dc, bitmap);
    platform::gdi::Blit(dc, 0, 0, 12, 8, 0, 0, 0, platform::gdi::WHITENESS);
  }
  ~Target() {
    platform::gdi::SelectObject(dc, old);
    platform::gdi::DeleteObject(bitmap);
    platform::gdi::DeleteDc(dc);
  }
  uint32_t At(int x, int y) const {
    const uint32_t c = platform::gdi::GetPixel(dc, x, y);
    return (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF);
  }
  // One text row of the picture: '.' white, else the fixture palette index.
  std::string Row(int y) const {
    std::string row;
    for (int x = 0; x < 12; ++x) {
      const uint32_t c = At(x, y);
      row += c == 0xFFFFFF ? '.' : c == kPalette[0] ? '0' : c == kPalette[1] ? '1' : c == kPalette[2] ? '2' : c == kPalette[3] ? '3' : '?';
    }
    return row;
  }

  platform::gdi::Hdc dc = 0;
  platform::gdi::Hgdi bitmap = 0, old = 0;
};

class DisplayDrawingTest : public ::testing::Test {
 protected:
  void TearDown() override {
    if (settings) {
      EXPECT_EQ(settings->Release(), 0);
    }
    EXPECT_EQ(library->Release(), 0);
  }
  CImage* Load(const Bytes& bytes, const char16_t* name) {
    CImage* image = library->pLoadFromMemory(name, bytes.data(), uint32_t(bytes.size()), nullptr);
    if (image) image->ShareSettings(settings);
    return image;
  }

  CImageLibrary* library = CImageLibrary::pCreate();
  CImageSettings* settings = library->CreateSettings();
};

TEST_F(DisplayDrawingTest, TiledAndFilledPicturesStayInsideTheDestination) {
  CImage* image = Load(MakeBmp(24, 2, 1), u"a.bmp");  // colours 0 and 1
  ASSERT_NE(image, nullptr);
  Target target;
  settings->SetDisplayMode(kDisplayTiled);
  const Rect tiles{1, 1, 6, 3};
  image->SetDestRect(&tiles);
  ASSERT_TRUE(image->bDraw(target.dc));
  EXPECT_EQ(target.Row(0), "............");
  EXPECT_EQ(target.Row(1), ".01010......");
  EXPECT_EQ(target.Row(2), ".01010......");
  EXPECT_EQ(target.Row(3), "............");

  // Filling 2 x 1 into 3 x 3 draws 6 x 3, cut at the destination's right edge.
  Target filled;
  settings->SetDisplayMode(kDisplayFilling);
  const Rect box{2, 4, 5, 7};
  image->SetDestRect(&box);
  ASSERT_TRUE(image->bDraw(filled.dc));
  EXPECT_EQ(filled.Row(4), "..000.......");
  EXPECT_EQ(filled.Row(6), "..000.......");
  EXPECT_EQ(filled.Row(7), "............");

  // Centred: a 2 x 1 picture in a 4 x 3 destination starts one pixel in and one down.
  Target centred;
  settings->SetDisplayMode(kDisplayCentred);
  const Rect middle{0, 0, 4, 3};
  image->SetDestRect(&middle);
  ASSERT_TRUE(image->bDraw(centred.dc));
  EXPECT_EQ(centred.Row(0), "............");
  EXPECT_EQ(centred.Row(1), ".01.........");
  EXPECT_EQ(image->Release(), 0);
}

// A drawing waits while another holds the component's drawing lock.
TEST_F(DisplayDrawingTest, DrawingTakesTheComponentsLock) {
  CImage* image = Load(MakeBmp(24, 2, 2), u"a.bmp");
  ASSERT_NE(image, nullptr);
  Target target;
  const Rect dest{0, 0, 2, 2};
  image->SetDestRect(&dest);
  std::unique_lock<std::mutex> held(ImageDrawingLock());
  std::future<bool> drawing = std::async(std::launch::async, [&] { return image->bDraw(target.dc); });
  EXPECT_EQ(drawing.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout);
  held.unlock();
  EXPECT_TRUE(drawing.get());
  EXPECT_EQ(target.Row(0), "01..........");
  EXPECT_EQ(image->Release(), 0);
}

TEST_F(DisplayDrawingTest, AGifsTransparentColourLeavesTheTargetAsItWas) {
  // Index 1 (red) is transparent; the picture is 0 1 / 1 0 over a table of black and red.
  const Bytes gif = GifFile(2, 2, {0x000000, 0xFF0000}).Control(0, true, 1).Image(0, 0, 2, 2, {0, 1, 1, 0}).End();
  CImage* image = Load(gif, u"t.gif");
  ASSERT_NE(image, nullptr);
  Target target;
  settings->SetDisplayMode(kDisplayStretched);
  const Rect dest{0, 0, 4, 4};
  image->SetDestRect(&dest);
  ASSERT_TRUE(image->bDraw(target.dc));
  EXPECT_EQ(target.Row(0), "00..........");
  EXPECT_EQ(target.Row(1), "00..........");
  EXPECT_EQ(target.Row(2), "..00........");
  EXPECT_EQ(image->Release(), 0);
}

TEST_F(DisplayDrawingTest, MaskedPicturesOfEveryDepthShowTheirColourWhereTheMaskIsClear) {
  // 16-bit rows of zeros are black; the other depths show the fixture colours.
  for (int bits : {1, 4, 8, 16, 24, 32}) {
    CImage* image = Load(MakeIcon({MakeIconDib(bits, 4, 3)}), u"i.ico");
    ASSERT_NE(image, nullptr) << bits;
    Target target;
    settings->SetDisplayMode(kDisplayNormal);
    const Rect dest{2, 2, 10, 8};
    image->SetDestRect(&dest);
    ASSERT_TRUE(image->bDraw(target.dc)) << bits;
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 4; ++x) {
        const uint32_t expected = IconMaskBit(x, y) ? 0xFFFFFFu : bits == 16 ? 0u : FixtureColour(x, y, bits);
        EXPECT_EQ(target.At(2 + x, 2 + y), expected) << bits << " bits at " << x << "," << y;
      }
    EXPECT_EQ(image->Release(), 0);
  }
}

TEST_F(DisplayDrawingTest, TheDeviceBitmapHoldsThePictureAndGoesWithTheImage) {
  const size_t objects = platform::gdi::LiveObjectCount();
  CImage* image = Load(MakeBmp(8, 5, 3), u"a.bmp");
  ASSERT_NE(image, nullptr);
  const platform::gdi::Hgdi bitmap = image->hGetBitmap();
  ASSERT_NE(bitmap, 0u);
  EXPECT_EQ(image->hDeviceBitmap(), bitmap) << "kept";
  platform::gdi::BitmapRecord record{};
  ASSERT_EQ(platform::gdi::ObjectInfo(bitmap, sizeof record, &record), int32_t(sizeof record));
  EXPECT_EQ(record.bitsPixel, 24);
  const platform::gdi::Hdc dc = platform::gdi::CreateMemoryDc(0);
  const platform::gdi::Hgdi old = platform::gdi::SelectObject(dc, bitmap);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) {
      const uint32_t c = platform::gdi::GetPixel(dc, x, y);
      EXPECT_EQ((c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF), FixtureColour(x, y, 8)) << x << "," << y;
    }
  platform::gdi::SelectObject(dc, old);
  platform::gdi::DeleteDc(dc);
  EXPECT_EQ(image->Release(), 0);
  EXPECT_EQ(platform::gdi::LiveObjectCount(), objects);
  const Bytes jpeg = MakeFlatJpeg(3, 4, 4, 0x102030);
  CImage* header = library->pLoadHeaderFromMemory(u"h.jpg", jpeg.data(), uint32_t(jpeg.size()), nullptr);
  ASSERT_NE(header, nullptr);
  EXPECT_EQ(header->hGetBitmap(), 0u) << "no pixels";
  EXPECT_EQ(header->Release(), 0);
}

}  // namespace
