// Pictures drawn on a surface over a 32-bit memory bitmap: at their own
// size at the origin, and into a destination with the caller's settings.
#include <gtest/gtest.h>

#include "drawing/pictures/MultiFormatPicture.h"
#include "drawing/pictures/Picture.h"
#include "drawing/surface/DrawingSurface.h"
#include "drawing/targets/DrawingTarget.h"
#include "images/image/ImageSettings.h"
#include "platform/gdi/Bitmaps.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Objects.h"
#include "tests/component/support/ImageInterfaceDouble.h"
#include "tests/drawing/pictures/PictureTestBase.h"
#include "tests/images/ImageFixtures.h"

namespace {

using namespace platform::gdi;
using namespace image_fixtures;

// Draws pictures on a 12 x 12 white bitmap and compares single pixels, then swaps the real image
// for a recording one to see which drawing call a picture chooses. The fixture ties a memory
// device context, its bitmap and a surface together, so whatever the surface draws can be read
// straight from the bitmap's memory. The second test ignores the pixels and counts calls instead,
// running a table of settings against the expected path.
constexpr int kSide = 12;
constexpr uint32_t kWhite = 0xFFFFFF;

class PictureDrawTest : public PictureTestBase {
 protected:
  void SetUp() override {
    PictureTestBase::SetUp();
    BitmapInfo info{};
    info.header.size = 40;
    info.header.width = kSide;
    // A positive height makes the bitmap bottom-up, which is why At turns the row number round.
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
    // The surface goes first because its target draws on dc. The old bitmap is then selected
    // again, since a bitmap should not be deleted while a device context holds it.
    EXPECT_EQ(surface->Release(), 0);
    SelectObject(dc, previous);
    DeleteObject(bitmap);
    DeleteDc(dc);
    PictureTestBase::TearDown();
  }
  // Takes top-down coordinates: At(0, 0) reads pixels[11 * 12 + 0] = pixels[132]. Rows of 32-bit
  // pixels need no padding, so the stride is kSide. The mask drops the unused top byte.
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
  // The picture is 3 x 2, so these are the first pixels to its right and below it; both must stay
  // white.
  EXPECT_EQ(At(3, 0), kWhite);
  EXPECT_EQ(At(0, 2), kWhite);
  CImageSettingsObject* settings = CImageSettingsObject::pCreate();
  settings->SetDisplayMode(1);
  // Left, top, width and height: the picture covers columns 5 to 7 and rows 6 to 7, which makes
  // (8, 6) and (4, 6) its direct neighbours.
  const PictureRect destination{5, 6, 3, 2};
  picture->DrawWithSettings(surface, settings, &destination, nullptr, nullptr);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(At(5 + x, 6 + y), FixtureColour(x, y, 24)) << x << "," << y;
  EXPECT_EQ(At(8, 6), kWhite);
  EXPECT_EQ(At(4, 6), kWhite);
  CImageSettings* kept = picture->GetImage()->pSettings();
  EXPECT_NE(kept, settings) << "the image keeps its own settings after the drawing";
  // pSettings hands out a reference of its own, which is given back here.
  kept->Release();
  // Without a surface nothing is drawn.
  EXPECT_EQ(picture->DrawWithSettings(nullptr, settings, &destination, nullptr, nullptr), picture->GetInner());
  settings->Release();
  picture->Release();
}

// An image that notes how it was asked to draw and with which clip.
class CRecordingImage final : public CImageInterfaceDouble {
 public:
  void Destroy() noexcept override {}
  int32_t AddRef() noexcept override { return ++references; }
  // Only counts and never deletes, because the image is a local variable of the test. The count
  // starts at 1 for that variable.
  int32_t Release() noexcept override { return --references; }
  void* pImage() noexcept override { return this; }
  void ShareSettings(CImageSettings* settings) noexcept override {
    // The new settings are referenced before the old ones are released, so sharing the same object
    // again cannot destroy it in between.
    if (settings) settings->AddRef();
    if (shared) shared->Release();
    shared = settings;
  }
  void SetSourceRect(const Rect*) noexcept override {}
  // Destination and clip go to the same field, so the test sees whichever rectangle was set last.
  void SetDestRect(const Rect* rect) noexcept override { clip = *rect; }
  void GetSize(int32_t* size) noexcept override { size[0] = size[1] = 2; }
  int32_t nCellWidth() noexcept override { return 2; }
  int32_t nCellHeight() noexcept override { return 2; }
  // The comma counts the call and then reports success. DrawToDevice does the same with its own
  // counter, so the two paths can be told apart.
  bool bDraw(Hdc) noexcept override { return ++screenDrawings, true; }
  bool DrawToDevice(Hdc) noexcept override { return ++deviceDrawings, true; }
  CImageSettings* pSettings() noexcept override {
    if (shared) shared->AddRef();
    return shared;
  }
  int32_t SetClipRectOwnerless(const Rect* rect) noexcept override {
    clip = *rect;
    return -1;
  }
  bool bHasTransparency() noexcept override { return transparent; }
  int32_t SetOffscreenComposition(int32_t) noexcept override { return 1; }
  void GetDestRect(Rect*) noexcept override {}
  void GetClipRect(Rect*) noexcept override {}
  int32_t nKind() noexcept override { return 1; }
  void SetAlphaOptions(int32_t, uint32_t) noexcept override {}
  int32_t nBitsPerPixel() noexcept override { return 24; }
  void SetAlphaOptions2(int32_t, uint32_t) noexcept override {}
  int32_t nImageCount() noexcept override { return 1; }
  bool bHasAlpha() noexcept override { return false; }
  int32_t Release2() noexcept override { return Release(); }
  void DeletingDestructor(uint32_t) noexcept override {}

  int32_t references = 1;
  CImageSettings* shared = nullptr;
  bool transparent = false;
  int screenDrawings = 0, deviceDrawings = 0;
  Rect clip{};
};

// The rows amount to this rule: draw through the pixels if flags has 4, or if mode has 4,
// transparency is 2 and the image has none itself. Mode 5 is 4 + 1 and qualifies, mode 3 is 2 + 1
// and does not.
TEST_F(PictureDrawTest, SettingsChooseTheDrawingThroughThePixelsAndTheClipIsGiven) {
  const struct {
    uint32_t flags, mode;
    int32_t transparency;
    bool imageTransparent, throughPixels;
    const char* what;
  } rows[] = {
      {0, 1, 1, false, false, "plain settings"},
      {4, 1, 1, false, true, "the settings ask for it"},
      {4, 1, 1, true, true, "asked, whatever the picture"},
      {0, 5, 2, false, true, "a mode word with bit 2 and a transparency the picture lacks"},
      {0, 5, 2, true, false, "the picture has a transparency of its own"},
      {0, 5, 1, false, false, "no transparency asked"},
      {0, 3, 2, false, false, "a mode word without bit 2"},
  };
  for (const auto& row : rows) {
    CRecordingImage image;
    image.transparent = row.imageTransparent;
    CPicture* picture = CPicture::pCreate(factory);
    ASSERT_TRUE(picture->AdoptImage(&image, nullptr));
    CImageSettingsObject* settings = CImageSettingsObject::pCreate();
    settings->SetFlags(row.flags);
    settings->SetDisplayMode(row.mode);
    settings->SetTransparencyMode(row.transparency);
    // Both are left, top, width, height. The image gets edges instead: right is 2 + 4 = 6 and
    // bottom is 3 + 2 = 5. The clip lies inside the destination, so it arrives uncut.
    const PictureRect destination{1, 1, 6, 6}, clip{2, 3, 4, 2};
    picture->DrawWithSettings(surface, settings, &destination, nullptr, &clip);
    // Both counters are checked, so drawing twice or by both paths fails as well.
    EXPECT_EQ(image.deviceDrawings, row.throughPixels ? 1 : 0) << row.what;
    EXPECT_EQ(image.screenDrawings, row.throughPixels ? 0 : 1) << row.what;
    EXPECT_EQ(image.clip.left, 2) << "the caller's clip reaches the image: " << row.what;
    EXPECT_EQ(image.clip.top, 3) << row.what;
    EXPECT_EQ(image.clip.right, 6) << row.what;
    EXPECT_EQ(image.clip.bottom, 5) << row.what;
    picture->Release();
    settings->Release();
    EXPECT_EQ(image.references, 1) << "the picture gave its reference back: " << row.what;
    // The image has no destructor that lets go of its settings, so the reference it may still hold
    // is dropped by hand.
    image.ShareSettings(nullptr);
  }
}

}  // namespace
