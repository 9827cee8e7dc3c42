// Images drawn for devices that cannot be read back (a painter gives what
// lies under them) and the disabled look stamped from a picture's black and
// white pixels.
#include <gtest/gtest.h>

#include <ctime>
#include <vector>

#include "common/component/ImageInterfaces.h"
#include "platform/display/DeviceProfile.h"
#include "tests/images/ImageFixtures.h"
#include "tests/images/component/ImageComponentFixture.h"

namespace {

using namespace image_fixtures;
using platform::gdi::Rect;

// Fills what it is asked to paint with one colour and notes the rectangles.
class FlatPainter final : public CImageBackgroundPainter {
 public:
  // The colour is a 0x00BBGGRR reference, as CreateSolidBrush takes it, so 0xFF0000 paints blue.
  explicit FlatPainter(uint32_t colour) : colour(colour) {}
  void PaintBackground(platform::gdi::Hdc dc, const Rect* destination, const Rect* area,
                       uint32_t flags) noexcept override {
    // Both rectangles are copied, since the tests look at them after the drawing call has
    // returned.
    destinations.push_back(*destination);
    areas.push_back(*area);
    this->flags = flags;
    const platform::gdi::Hgdi brush = platform::gdi::CreateSolidBrush(colour);
    // The area, not the destination, is filled: it is given in the coordinates of the context
    // being painted, which can start at 0 while the destination lies elsewhere.
    platform::gdi::FillRect(dc, *area, brush);
    platform::gdi::DeleteObject(brush);
  }
  uint32_t colour;
  // Starts at a value no test expects, so reading 0 afterwards proves that a call has set it.
  uint32_t flags = 99;
  std::vector<Rect> destinations, areas;
};

// Holds the helpers for both the drawing and the thumbnail tests. An image from Shown belongs to
// the test, which ends with Release and expects 0, so a reference left behind by a drawing call
// shows up as a failure.
class ImageDeviceDrawing : public image_component::ImageDrawingTest {
 protected:
  // An image with settings of its own, shown at `dest`.
  CImageInterface* Shown(const Bytes& file, const Rect& dest) {
    CImageInterface* image = Load(file);
    // A failed load is passed on as null, for the test's own ASSERT to stop on.
    if (!image) return nullptr;
    CImageSettings* settings = factory->CreateSettings();
    image->ShareSettings(settings);
    // Gives back the creating reference. The image holds its own from ShareSettings, so the
    // settings live on with it.
    settings->Release();
    image->SetDestRect(&dest);
    return image;
  }
  void Fill(uint32_t colourRef) {
    const platform::gdi::Hgdi brush = platform::gdi::CreateSolidBrush(colourRef);
    // Covers x 0 to 11 and y 0 to 7, which takes in each pixel the tests read, also those just
    // outside a destination.
    platform::gdi::FillRect(dc, Rect{0, 0, 12, 8}, brush);
    platform::gdi::DeleteObject(brush);
  }
  // The colour reference (0x00BBGGRR) at (x, y).
  uint32_t At(int x, int y) { return platform::gdi::GetPixel(dc, x, y); }
  // The image's destination and clip rectangles (their left and right) and
  // owner words are still these.
  static void ExpectKept(CImageInterface* image, int32_t left, int32_t right, int32_t clipRight, int32_t owner1,
                         int32_t owner2) {
    // Called after an operation that has to work with rectangles of its own, to see that the
    // caller's ones were left or put back.
    Rect dest{}, clip{};
    int32_t owners[2] = {};
    image->GetDestRect(&dest);
    image->GetClipRectAndOwner(&clip, &owners[0], &owners[1]);
    EXPECT_EQ(dest.left, left);
    EXPECT_EQ(dest.right, right);
    EXPECT_EQ(clip.right, clipRight);
    EXPECT_EQ(owners[0], owner1);
    EXPECT_EQ(owners[1], owner2);
  }
};

// Opaque red, half-transparent green, transparent blue, opaque white.
const uint8_t kRgba[] = {0xFF, 0, 0, 0xFF, 0, 0xFF, 0, 0x80, 0, 0, 0xFF, 0, 0xFF, 0xFF, 0xFF, 0xFF};

// The picture is 2 by 2 at (3, 2), so its pixels land on (3, 2), (4, 2), (3, 3) and (4, 3). The
// target is white and the painter blue, which tells the two possible backgrounds apart.
TEST_F(ImageDeviceDrawing, ThePainterGivesWhatLiesUnderAnAlphaPicture) {
  CImageInterface* image = Shown(MakePng(PNG_FORMAT_RGBA, 2, 2, kRgba), Rect{3, 2, 5, 4});
  ASSERT_NE(image, nullptr);
  Fill(0xFFFFFF);
  FlatPainter painter(0xFF0000);  // blue
  ASSERT_TRUE(image->DrawToDeviceWithPainter(dc, &painter));
  ASSERT_EQ(painter.destinations.size(), 1u) << "one block drawn";
  EXPECT_EQ(painter.destinations[0].left, 3);
  EXPECT_EQ(painter.destinations[0].top, 2);
  EXPECT_EQ(painter.destinations[0].right, 5);
  EXPECT_EQ(painter.destinations[0].bottom, 4);
  // The area is the same block moved to the origin: 3 to 5 across becomes 0 to 2.
  EXPECT_EQ(painter.areas[0].left, 0);
  EXPECT_EQ(painter.areas[0].right, 2);
  EXPECT_EQ(painter.areas[0].bottom, 2);
  EXPECT_EQ(painter.flags, 0u);
  EXPECT_EQ(At(3, 2), 0x0000FFu) << "opaque red";
  // Alpha 0x80 leaves 127 of 255 for the background: green is 0x80 and the blue below drops from
  // 0xFF to 0x7F, which reads 0x7F8000 with blue in the high byte.
  EXPECT_EQ(At(4, 2), 0x7F8000u) << "half green over the painter's blue, not over the white target";
  EXPECT_EQ(At(3, 3), 0xFF0000u) << "transparent: the painter's blue";
  EXPECT_EQ(At(2, 2), 0xFFFFFFu) << "nothing outside the destination";

  // Without a painter the target is read back, as on the screen.
  Fill(0xFFFFFF);
  // The target was refilled first, since blending over the earlier result would give other
  // numbers. Over white, red and blue fall to 0x7F and green is 0x80 + 0x7F = 0xFF.
  ASSERT_TRUE(image->DrawToDevice(dc));
  EXPECT_EQ(At(4, 2), 0x7FFF7Fu);
  EXPECT_EQ(At(3, 3), 0xFFFFFFu);
  EXPECT_EQ(image->Release(), 0);
}

TEST_F(ImageDeviceDrawing, AKeyColourShowsThePaintersBackground) {
  CImageInterface* image = Shown(MakeBmp(24, 3, 1), Rect{0, 0, 3, 1});  // black, red, green
  ASSERT_NE(image, nullptr);
  // Pure green has the same value in either byte order, so this matches the third pixel whichever
  // way the colour is read.
  image->SetOwnTransparency(4, 0x00FF00);
  Fill(0xFFFFFF);
  FlatPainter painter(0x00FFFF);
  ASSERT_TRUE(image->DrawToDeviceWithPainter(dc, &painter));
  EXPECT_EQ(At(0, 0), 0u);
  EXPECT_EQ(At(1, 0), 0x0000FFu);
  // 0x00FFFF is yellow here: red and green full, blue zero. White would mean that the target
  // showed through instead.
  EXPECT_EQ(At(2, 0), 0x00FFFFu) << "the key colour shows what the painter put under it";
  EXPECT_FALSE(image->DrawToDeviceWithPainter(0, &painter)) << "no device context";
  // Taking the settings away comes last, because the image does not draw from here on.
  image->ShareSettings(nullptr);
  EXPECT_FALSE(image->DrawToDevice(dc)) << "nothing is drawn without settings";
  EXPECT_EQ(image->Release(), 0);
}

TEST_F(ImageDeviceDrawing, TheDisabledLookStampsTheBlackAndWhitePixels) {
  // Black, red, white: drawn at its natural size in a destination one
  // pixel wider (the magenta fill there is not stamped).
  const uint8_t rgb[] = {0, 0, 0, 0xFF, 0, 0, 0xFF, 0xFF, 0xFF};
  CImageInterface* image = Shown(MakePng(PNG_FORMAT_RGB, 3, 1, rgb), Rect{2, 2, 6, 3});
  ASSERT_NE(image, nullptr);
  const Rect clip{2, 2, 5, 3};
  // The clip ends at 5, one short of the destination, and the owner words are distinct, so
  // ExpectKept can tell whether each of them survives the drawing.
  image->SetClipRect(&clip, 7, 8);
  constexpr uint32_t kGround = 0x336699;
  Fill(kGround);
  ASSERT_TRUE(image->DrawDisabled(dc));
  const uint32_t light = platform::display::SystemColour(platform::display::COLOR_BTNHIGHLIGHT);
  const uint32_t shadow = platform::display::SystemColour(platform::display::COLOR_BTNSHADOW);
  // If either system colour equalled the ground, a stamped pixel could not be told from an
  // untouched one and the rows below would prove nothing.
  ASSERT_NE(light, kGround);
  ASSERT_NE(shadow, kGround);
  // Each stamped pixel gives a shadow at its own place and a highlight one right and one down:
  // black at (2, 2) gives (3, 3), white at (4, 2) gives (5, 3). The highlights lie in row 3, below
  // both the destination and the clip, so neither bounds them.
  const struct {
    int x, y;
    uint32_t colour;
    const char* what;
  } rows[] = {
      {2, 2, shadow, "black: shadow in place"},   {3, 2, kGround, "red is not stamped"},
      {4, 2, shadow, "white: shadow in place"},   {5, 2, kGround, "the magenta fill is not stamped"},
      {3, 3, light, "black: highlight below right"}, {5, 3, light, "white: highlight below right"},
      {2, 3, kGround, "nothing left of the highlight"}, {4, 3, kGround, "red casts no highlight"},
      {6, 3, kGround, "the fill casts no highlight"},  {1, 2, kGround, "nothing outside"},
  };
  for (const auto& row : rows) EXPECT_EQ(At(row.x, row.y), row.colour) << row.what;

  ExpectKept(image, 2, 6, 5, 7, 8);

  // The second entry draws the same look.
  Fill(kGround);
  // The refill wiped the first result, so these two pixels, one shadow and one highlight, must
  // come from this call.
  ASSERT_TRUE(image->DrawDisabled2(dc));
  EXPECT_EQ(At(2, 2), shadow);
  EXPECT_EQ(At(5, 3), light);
  EXPECT_EQ(image->Release(), 0);
}

TEST_F(ImageDeviceDrawing, NoDisabledLookWithoutADestinationOrSettings) {
  // The width is 0 but the height is 2, so one empty side is enough to refuse the drawing.
  CImageInterface* image = Shown(MakeBmp(24, 2, 2), Rect{0, 0, 0, 2});
  ASSERT_NE(image, nullptr);
  Fill(0xFFFFFF);
  EXPECT_FALSE(image->DrawDisabled(dc)) << "an empty destination";
  const Rect dest{0, 0, 2, 2};
  // A proper destination is set before the settings go, which leaves the missing settings as the
  // one reason for the second refusal.
  image->SetDestRect(&dest);
  image->ShareSettings(nullptr);
  EXPECT_FALSE(image->DrawDisabled(dc)) << "a picture that does not draw";
  // Checked after both refusals: neither may have touched the target.
  EXPECT_EQ(At(0, 0), 0xFFFFFFu);
  EXPECT_EQ(image->Release(), 0);
}

}  // namespace

namespace {

// 0x00RRGGBB of pixel (x, y) (y from the top) of a 24-bit image.
uint32_t PixelOf(CImageInterface* image, int32_t x, int32_t y) {
  ImageBitmapDescription d;
  // An image that cannot be described, or has another depth, yields a marker value, so the
  // caller's comparison reports it and no foreign layout is read.
  if (!image->bBitmapDescription(&d) || d.bitsPerPixel != 24) return 0xDEAD;
  // Rows are stored bottom up, so y = 0 of a height of 4 is stored row 3. The step is rowSize, not
  // width * 3, because rows are padded: 5 pixels take 15 bytes but occupy 16.
  const auto* p = static_cast<const uint8_t*>(d.bits) + size_t(d.height - 1 - y) * d.rowSize + size_t(x) * 3;
  // The bytes lie blue, green, red. The result therefore has red in the high byte, the reverse of
  // what At returns.
  return uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
}

using ImageThumbnail = ImageDeviceDrawing;

TEST_F(ImageThumbnail, IsThePictureDrawnIntoANewImageOfTheSize) {
  CImageInterface* image = Shown(MakeBmp(24, 3, 2), Rect{1, 1, 4, 3});
  ASSERT_NE(image, nullptr);
  // This hands out a reference, given back near the end of the test. The object is the one the
  // image uses, so changing the mode here changes how the image draws.
  CImageSettings* settings = image->pSettings();
  settings->SetDisplayMode(3);  // stretched
  // The clip covers a single pixel; the thumbnail must still show the whole picture.
  const Rect clip{1, 1, 2, 2};
  image->SetClipRect(&clip, 5, 6);
  const int32_t size[2] = {6, 4};
  CImageInterface* thumbnail = image->Thumbnail(size, 0x00FFFF);
  ASSERT_NE(thumbnail, nullptr);
  int32_t got[2] = {};
  thumbnail->GetSize(got);
  EXPECT_EQ(got[0], 6);
  EXPECT_EQ(got[1], 4);
  EXPECT_EQ(thumbnail->nKind(), 1) << "read back as a BMP";
  // Stretching 3 by 2 to 6 by 4 makes each source pixel a 2 by 2 block, so (5, 3) comes from (2,
  // 1).
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x) EXPECT_EQ(PixelOf(thumbnail, x, y), FixtureColour(x / 2, y / 2, 24)) << x << "," << y;
  Rect dest{};
  thumbnail->GetDestRect(&dest);
  EXPECT_EQ(dest.right, 6);
  EXPECT_EQ(dest.bottom, 4);
  CImageSettings* own = thumbnail->pSettings();
  ASSERT_NE(own, nullptr) << "settings of its own";
  EXPECT_NE(own, settings);
  // Gives back the reference from pSettings; the 1 that remains is the thumbnail's own.
  EXPECT_EQ(own->Release(), 1);
  ExpectKept(image, 1, 4, 2, 5, 6);

  // At its natural size the rest is the colour; a system colour code fills
  // with its colour, a transparent code fills nothing.
  settings->SetDisplayMode(1);
  // Two columns and one row more than the 3 by 2 picture, so (4, 0) and (0, 2) lie in the frame
  // around it.
  const int32_t wider[2] = {5, 3};
  const uint32_t face = platform::display::SystemColour(platform::display::COLOR_BTNFACE);
  // SystemColour has blue in the high byte and PixelOf has red there, so the outer bytes change
  // places: 0x112233 becomes 0x332211.
  const uint32_t faceRgb = (face & 0xFF) << 16 | (face & 0xFF00) | (face >> 16 & 0xFF);
  // An unfilled frame reads 0, so a black button face could not be told from no fill.
  ASSERT_NE(faceRgb, 0u) << "the button face is a colour";
  // The colour is a 0x00BBGGRR reference and the expected value 0x00RRGGBB, hence 0x00FFFF against
  // 0xFFFF00.
  const struct {
    uint32_t colour, expected;
  } rows[] = {{0x00FFFF, 0xFFFF00}, {0xFF000000, 0},         {0xFF000001, 0},
              {kImageOmittedColour, 0}, {0xFFFFFF, 0xFFFFFF}, {0xF2000000, faceRgb}};
  for (const auto& row : rows) {
    CImageInterface* framed = image->Thumbnail(wider, row.colour);
    ASSERT_NE(framed, nullptr) << std::hex << row.colour;
    EXPECT_EQ(PixelOf(framed, 0, 0), FixtureColour(0, 0, 24)) << std::hex << row.colour;
    EXPECT_EQ(PixelOf(framed, 4, 0), row.expected) << std::hex << row.colour;
    EXPECT_EQ(PixelOf(framed, 0, 2), row.expected) << std::hex << row.colour;
    // A thumbnail and a copy make thumbnails of their own.
    CImageInterface* copy = framed->pCopyImage();
    ASSERT_NE(copy, nullptr);
    CImageInterface* again = copy->Thumbnail(size, 0);
    EXPECT_NE(again, nullptr);
    // EXPECT_NE does not end the test, so the pointer is tested again before use.
    if (again) EXPECT_EQ(again->Release(), 0);
    EXPECT_EQ(copy->Release(), 0);
    EXPECT_EQ(framed->Release(), 0);
  }
  settings->Release();
  EXPECT_EQ(thumbnail->Release(), 0);
  EXPECT_EQ(image->Release(), 0);
}

// The destination already equals the thumbnail's rectangle, so setting it changes nothing and the
// smaller clip has to be dealt with by itself. Pixel (0, 0) lies outside that clip, and its colour
// shows that it was drawn all the same.
TEST_F(ImageThumbnail, TheWholeSizeIsDrawnWhenThePictureAlreadyShowsAtItWithASmallerClip) {
  CImageInterface* image = Shown(MakeBmp(24, 3, 2), Rect{0, 0, 3, 2});
  ASSERT_NE(image, nullptr);
  const Rect clip{1, 1, 2, 2};
  image->SetClipRect(&clip, 5, 6);
  const int32_t size[2] = {3, 2};
  CImageInterface* thumbnail = image->Thumbnail(size, 0);
  ASSERT_NE(thumbnail, nullptr);
  int32_t got[2] = {};
  thumbnail->GetSize(got);
  EXPECT_EQ(got[0], 3);
  EXPECT_EQ(got[1], 2);
  EXPECT_EQ(PixelOf(thumbnail, 0, 0), FixtureColour(0, 0, 24));
  ExpectKept(image, 0, 3, 2, 5, 6);
  EXPECT_EQ(thumbnail->Release(), 0);
  EXPECT_EQ(image->Release(), 0);
}

TEST_F(ImageThumbnail, NoneForAnEmptySizeOrAPictureThatDoesNotDraw) {
  CImageInterface* image = Shown(MakeBmp(24, 3, 2), Rect{0, 0, 3, 2});
  ASSERT_NE(image, nullptr);
  // The last size has ordinary sides, but 2^30 pixels at 3 bytes each are over 3 billion bytes,
  // more than a signed 32-bit count holds.
  const int32_t sizes[][2] = {{0, 4}, {4, 0}, {-1, 4}, {1 << 15, 1 << 15}};
  for (const auto& size : sizes) EXPECT_EQ(image->Thumbnail(size, 0), nullptr) << size[0] << "x" << size[1];
  EXPECT_EQ(image->Thumbnail(nullptr, 0), nullptr);
  image->ShareSettings(nullptr);
  const int32_t size[2] = {2, 2};
  EXPECT_EQ(image->Thumbnail(size, 0), nullptr) << "nothing drawn without settings";
  EXPECT_EQ(image->Release(), 0);
}

TEST_F(ImageThumbnail, ThePixelsCarryAStampOfTheirMakingSharedByCopies) {
  // The clock is read on both sides of the load, so the stamp's seconds must fall between the two
  // readings.
  const int64_t before = int64_t(std::time(nullptr));
  CImageInterface* image = Load(MakeBmp(24, 3, 2));
  const int64_t after = int64_t(std::time(nullptr));
  ASSERT_NE(image, nullptr);
  const uint64_t stamp = image->nPixelStamp();
  // The high half holds the seconds. A signed low part added to them can lower it by one: 100 in
  // the high half plus -1 reads as 99, hence the slack at the lower bound.
  const int64_t seconds = int64_t(stamp >> 32);
  EXPECT_GE(seconds, before - 1) << "a negative low word borrows one second";
  EXPECT_LE(seconds, after);
  CImageInterface* copy = image->pCopyImage();
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->nPixelStamp(), stamp) << "the copy shows the same pixels";
  EXPECT_EQ(copy->Release(), 0);
  EXPECT_EQ(image->Release(), 0);
}

}  // namespace
