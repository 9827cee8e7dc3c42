// Pictures drawn on a surface over a 32-bit memory bitmap: at their own
// size at the origin, and into a destination with the caller's settings.
#include <gtest/gtest.h>

#include "drawing/pictures/MultiFormatPicture.h"
#include "drawing/surface/DrawingSurface.h"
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
constexpr uint32_t kWhite = 0xFFFFFF;

class PictureDrawTest : public PictureTestBase {
 protected:
  void SetUp() override {
    PictureTestBase::SetUp();
    BitmapInfo info{};
    info.header.size = 40;
    info.header.width = kSide;
    info.header.height = kSide;
    info.header.planes = 1;
    info.header.bitCount = 32;
    dc = CreateMemoryDc(0);
    void* bits = nullptr;
    bitmap = CreateDibSection(dc, &info, DIB_RGB_COLORS, &bits);
    pixels = static_cast<uint32_t*>(bits);
    previous = SelectObject(dc, bitmap);
    for (int i = 0; i < kSide * kSide; ++i) pixels[i] = kWhite;
    surface->bAttachTarget(new CDCTarget(dc));
  }
  void TearDown() override {
    EXPECT_EQ(surface->Release(), 0);
    SelectObject(dc, previous);
    DeleteObject(bitmap);
    DeleteDc(dc);
    PictureTestBase::TearDown();
  }
  uint32_t At(int x, int y) const { return pixels[(kSide - 1 - y) * kSide + x] & 0xFFFFFF; }

  Hdc dc = 0;
  Hgdi bitmap = 0, previous = 0;
  uint32_t* pixels = nullptr;
  CDrawingSurface* surface = CDrawingSurface::pCreate();
};

TEST_F(PictureDrawTest, AtItsOwnSizeAndIntoADestination) {
  CMultiFormatPicture* picture = CMultiFormatPicture::pCreate(factory, false);
  ASSERT_TRUE(picture->bLoadFromFile(Write("a.bmp", MakeBmp(24, 3, 2)).c_str(), 0, nullptr));
  EXPECT_EQ(picture->DrawAt(surface, nullptr, 0), picture->GetInner());
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(At(x, y), FixtureColour(x, y, 24)) << x << "," << y;
  EXPECT_EQ(At(3, 0), kWhite);
  EXPECT_EQ(At(0, 2), kWhite);
  CImageSettingsObject* settings = CImageSettingsObject::pCreate();
  settings->SetDisplayMode(1);
  const PictureRect destination{5, 6, 3, 2};
  picture->DrawWithSettings(surface, settings, &destination, nullptr, nullptr);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(At(5 + x, 6 + y), FixtureColour(x, y, 24)) << x << "," << y;
  EXPECT_EQ(At(8, 6), kWhite);
  EXPECT_EQ(At(4, 6), kWhite);
  CImageSettings* kept = picture->GetImage()->pSettings();
  EXPECT_NE(kept, settings) << "the image keeps its own settings after the drawing";
  kept->Release();
  // Without a surface nothing is drawn.
  EXPECT_EQ(picture->DrawWithSettings(nullptr, settings, &destination, nullptr, nullptr), picture->GetInner());
  settings->Release();
  picture->Release();
}

}  // namespace
