// Pictures drawn as nine-part frames on a surface over a 32-bit memory
// bitmap, checked pixel by pixel: corners at their size or scaled, edges
// and centre stretched, edges repeated, parts switched off.
#include <gtest/gtest.h>

#include <string>

#include "drawing/pictures/Picture.h"
#include "drawing/surface/DrawingSurface.h"
#include "drawing/surface/ImageFrameDrawer.h"
#include "drawing/targets/DrawingTarget.h"
#include "images/image/ImageSettings.h"
#include "platform/gdi/Bitmaps.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Objects.h"
#include "tests/drawing/pictures/PictureTestBase.h"
#include "tests/images/ImageFixtures.h"

namespace {

using namespace platform::gdi;
using namespace image_fixtures;

constexpr int kSide = 12;

// The letters of the 6 x 6 source: its nine 2 x 2 parts, except the left
// edge, whose two rows differ (l over m).
const char* const kSource[6] = {"aabbcc", "aabbcc", "lleeff", "mmeeff", "gghhii", "gghhii"};
uint32_t Colour(char letter) { return 0x100000u * uint32_t(letter - 'a' + 1) + 0x10 * uint32_t(letter - 'a' + 1); }

// A 24-bit BMP of the letters' colours (rows stored top-down).
Bytes SourceBmp() {
  const uint32_t rowBytes = 20;
  Bytes b(54 + rowBytes * 6, 0);
  b[0] = 'B';
  b[1] = 'M';
  PutU32(b, 2, uint32_t(b.size()));
  PutU32(b, 10, 54);
  PutU32(b, 14, 40);
  PutU32(b, 18, 6);
  PutU32(b, 22, uint32_t(-6));
  PutU16(b, 26, 1);
  PutU16(b, 28, 24);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 6; ++x) {
      const uint32_t c = Colour(kSource[y][x]);
      const size_t at = 54 + size_t(y) * rowBytes + size_t(x) * 3;
      b[at] = uint8_t(c), b[at + 1] = uint8_t(c >> 8), b[at + 2] = uint8_t(c >> 16);
    }
  return b;
}

class PictureFrameTest : public PictureTestBase {
 protected:
  void SetUp() override {
    PictureTestBase::SetUp();
    BitmapInfo info{};
    info.header = {40, kSide, kSide, 1, 32, 0, 0, 0, 0, 0, 0};
    dc = CreateMemoryDc(0);
    void* bits = nullptr;
    bitmap = CreateDibSection(dc, &info, DIB_RGB_COLORS, &bits);
    pixels = static_cast<uint32_t*>(bits);
    previous = SelectObject(dc, bitmap);
    surface->bAttachTarget(new CDCTarget(dc));
    ASSERT_TRUE(picture->bLoadFromFile(Write("frame.bmp", SourceBmp()).c_str(), 0, nullptr));
  }
  void TearDown() override {
    settings->Release();
    picture->Release();
    EXPECT_EQ(surface->Release(), 0);
    SelectObject(dc, previous);
    DeleteObject(bitmap);
    DeleteDc(dc);
    PictureTestBase::TearDown();
  }
  // Row y of the bitmap as letters ('.' for the white background).
  std::string Row(int y) const {
    std::string row;
    for (int x = 0; x < kSide; ++x) {
      const uint32_t p = pixels[(kSide - 1 - y) * kSide + x] & 0xFFFFFF;
      char letter = p == 0xFFFFFF ? '.' : '?';
      for (char c = 'a'; c <= 'm'; ++c)
        if (p == Colour(c)) letter = c;
      row += letter;
    }
    return row;
  }
  std::vector<std::string> Drawn(const FrameDesc& frame, const DrawRect& destination) {
    for (int i = 0; i < kSide * kSide; ++i) pixels[i] = 0xFFFFFF;
    surface->DrawPictureFrame(picture, settings, frame, destination, nullptr);
    std::vector<std::string> rows;
    for (int y = 0; y < kSide; ++y) rows.push_back(Row(y));
    return rows;
  }
  static FrameDesc Frame() { return {2, 2, 2, 2, 0, 0, 0, {1, 1, 1, 1, 1, 1, 1, 1, 1}, 0, 0, 1.0, 1.0}; }

  Hdc dc = 0;
  Hgdi bitmap = 0, previous = 0;
  uint32_t* pixels = nullptr;
  CDrawingSurface* surface = CDrawingSurface::pCreate();
  CPicture* picture = CPicture::pCreate(factory);
  CImageSettingsObject* settings = CImageSettingsObject::pCreate();
};

using Rows = std::vector<std::string>;

TEST_F(PictureFrameTest, CornersKeepTheirSizeWhileEdgesAndCentreStretch) {
  settings->SetDisplayMode(0x10001);
  const Rows rows = Drawn(Frame(), {1, 1, 10, 10});
  EXPECT_EQ(rows, (Rows{"............", ".aabbbbbbcc.", ".aabbbbbbcc.", ".lleeeeeeff.", ".lleeeeeeff.",
                        ".lleeeeeeff.", ".mmeeeeeeff.", ".mmeeeeeeff.", ".mmeeeeeeff.", ".gghhhhhhii.",
                        ".gghhhhhhii.", "............"}));
  EXPECT_EQ(settings->nDisplayMode(), 0x10001u) << "the caller's settings are given back";
}

TEST_F(PictureFrameTest, ScalesApplyOnlyWhenMarkedAndNeitherIsOne) {
  FrameDesc frame = Frame();
  frame.horizontalScale = frame.verticalScale = 2.0;
  const Rows unscaled = Drawn(frame, {1, 1, 10, 10});
  EXPECT_EQ(unscaled[1], ".aabbbbbbcc.") << "no marker: source size";
  frame.scaleMarker = -1;
  frame.horizontalScale = 1.0;
  EXPECT_EQ(Drawn(frame, {1, 1, 10, 10}), unscaled) << "one scale of 1: source size";
  frame.horizontalScale = 2.0;
  const Rows scaled = Drawn(frame, {1, 1, 10, 10});
  EXPECT_EQ(scaled[1], ".aaaabbcccc.") << "corners of 4 x 4";
  EXPECT_EQ(scaled[4], ".aaaabbcccc.");
  EXPECT_EQ(scaled[5], ".lllleeffff.") << "the edges between, stretched";
  EXPECT_EQ(scaled[6], ".mmmmeeffff.");
  EXPECT_EQ(scaled[10], ".gggghhiiii.");
}

TEST_F(PictureFrameTest, RepeatedEdgesAndSwitchedOffPartsAndANarrowDestination) {
  FrameDesc frame = Frame();
  frame.verticalRepeat = 1;
  frame.parts[4] = 0;  // no centre
  const Rows rows = Drawn(frame, {1, 1, 10, 10});
  // The left edge's 2 x 2 square again every 2 rows (stretched it would
  // be three rows of l, then three of m).
  EXPECT_EQ(Rows(rows.begin() + 3, rows.begin() + 9),
            (Rows{".ll......ff.", ".mm......ff.", ".ll......ff.", ".mm......ff.", ".ll......ff.", ".mm......ff."}));
  // 3 wide: the right parts start where the left margin ends, cut at 3.
  const Rows narrow = Drawn(Frame(), {0, 0, 3, 6});
  EXPECT_EQ(narrow[0].substr(0, 4), "aac.");
  EXPECT_EQ(narrow[5].substr(0, 4), "ggi.");
}

TEST_F(PictureFrameTest, APictureOfSeveralCellsFramesTheCurrentCellsColumn) {
  // Two cells side by side, 3 x 6 each; margins of 1 over a 3 x 3 destination.
  settings->SetCellCounts(2, 1);
  const FrameDesc frame{1, 1, 1, 1, 0, 0, 0, {1, 1, 1, 1, 1, 1, 1, 1, 1}, 0, 0, 1.0, 1.0};
  const struct {
    int32_t number;  // 1-based
    const char* top;
    const char* bottom;
  } rows[] = {{1, "aab", "ggh"}, {2, "bcc", "hii"}, {3, "aab", "ggh"}};
  for (const auto& row : rows) {
    settings->SetCurrentCell(row.number);
    const Rows drawn = Drawn(frame, {0, 0, 3, 3});
    EXPECT_EQ(drawn[0].substr(0, 4), std::string(row.top) + ".") << "cell " << row.number;
    EXPECT_EQ(drawn[2].substr(0, 4), std::string(row.bottom) + ".") << "cell " << row.number;
  }
}

}  // namespace
