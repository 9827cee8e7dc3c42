// A field whose frame is a nine-part image named in its description: the
// image loads from the device root through the real image component
// (kp200img.so, bound by the machine's own component manager) when the
// field's window is made, and the field's painting draws its nine parts,
// the state column chosen, or the red cross when the image is missing.
#include <gtest/gtest.h>

#include <bit>
#include <functional>
#include <string>
#include <vector>

#include "controls/appearance/captions/HeaderStyle.h"
#include "controls/appearance/descriptions/StyleDesc.h"
#include "controls/appearance/frames/ImageSkinFrame.h"
#include "controls/appearance/imageframes/ImageFrame.h"
#include "controls/appearance/images/RecolouredImages.h"
#include "controls/objectmodel/application/Application.h"
#include "controls/standard/gauge/Gauge.h"
#include "controls/standard/gauge/GaugeAppearance.h"
#include "platform/display/DeviceProfile.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Objects.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Window.h"
#include "tests/controls/images/ImageComponentHarness.h"
#include "tests/controls/standard/StandardFixture.h"
#include "tools/fixturekit/StandardPartsWriter.h"

namespace standardtest {
namespace {

namespace ui = platform::ui;
using imagetest::kBlue;
using imagetest::kGreen;
using imagetest::kRed;
using imagetest::kWhite;

// Cells of 12 x 12: corners of 4 red, edges green, the centre blue; the
// second state column's centre is white.
uint32_t SkinColour(int32_t x, int32_t y) {
  // For x = 18, y = 6 the column is 1 and cx is 6, which lies in the middle both ways, so the
  // pixel is white; at x = 6 it would be blue.
  const int32_t column = x / 12, cx = x % 12;
  const bool sideX = cx < 4 || cx >= 8, sideY = y < 4 || y >= 8;
  if (sideX && sideY) return kRed;
  if (sideX || sideY) return kGreen;
  return column ? kWhite : kBlue;
}

// The gauge's own part at its first version: no bar image, no text, the
// value at the minimum, so only the frame paints.
Bytes PlainGaugePart() {
  Bytes out;
  Put(out, {1});
  PutText(out, u"");
  PutText(out, u"");
  Put(out, {0, 0});
  for (double real : {100.0, 0.0, 0.0}) {
    // Each real is stored as two 32-bit words, the low one first: 100.0 becomes 0 and 0x40590000.
    const uint64_t bits = std::bit_cast<uint64_t>(real);
    Put(out, {uint32_t(bits), uint32_t(bits >> 32)});
  }
  Put(out, {0, 0});
  return out;
}

// Gives each test an open window in an application whose image component is running, and helpers
// that write a skin image, load a gauge framed with it and read back the pixels shown.
class ImageFrameOnScreen : public StandardTest {
 protected:
  void SetUp() override {
    // The component starts before the application is set up, because its manager is handed over
    // below; it must be there before a field's window is made, since that loads the image.
    // TearDown goes the other way round.
    images_.Start("kp-skin");
    StandardTest::SetUp();
    ASSERT_NE(pTheApplication(), nullptr);
    pTheApplication()->SetComponentManager(images_.pManager());
    ASSERT_TRUE(bOpenTopLevel(window_, {0, 0, 200, 100}));
  }
  void TearDown() override {
    StandardTest::TearDown();
    images_.Stop();
  }
  void WriteSkin(const char* name, int32_t columns) { images_.WriteBmp(name, 12 * columns, 12, SkinColour); }
  // A gauge whose frame is shape 24 over the named image, slices of 4,
  // edges and centre stretched.
  CGauge* Described(const std::string& imageName, int32_t stateCount = 1,
                    const fixture::ImageFrameSpec& frame = {701, 4, 4, 4, 4, {0, 0, 0}, {1, 1, 1, 1, 1, 1, 1, 1, 1}}) {
    // The frame sits in the look, the look in the gauge's appearance record, and the gauge is
    // loaded from that record as a stored field would be.
    fixture::StyleDescSpec look;
    look.frame.frame.shape = 24;
    look.frame.frame.imageName = imageName;
    look.frame.frame.imageFrame = frame;
    look.frame.frame.stateCount = stateCount;
    look.frame.caption = 0;
    fixture::GaugeAppearanceSpec appearance;
    appearance.base = look;
    // The cast gives null when loading yields nothing or another kind of field, so callers check
    // the result before using it.
    auto* gauge = dynamic_cast<CGauge*>(
        Load({Record(CGauge::kControlType, PlainGaugePart(), u"", 1, fixture::GaugeAppearanceRecord(appearance))}));
    // Creating the window is the step that loads the named image. A missing image doesn't make it
    // fail.
    if (gauge && !gauge->bCreateFieldWindow(window_->hWnd(), true, nullptr, nullptr)) return nullptr;
    return gauge;
  }
  // The client area of the field as shown, as 0xRRGGBB pixels.
  std::function<uint32_t(int32_t, int32_t)> Shot(CField* field) { return images_.Shot(window_->hWnd(), field->hWnd()); }

  imagetest::CImageComponentHarness images_;
};

TEST_F(ImageFrameOnScreen, TheNamedImageDrawsItsCornersEdgesAndCentreOverTheField) {
  WriteSkin("skin.bmp", 1);
  CGauge* gauge = Described("\\skin.bmp");
  ASSERT_NE(gauge, nullptr);
  const int32_t w = gauge->nClientWidth, h = gauge->nClientHeight;
  // These minimum sizes keep the sampled middle points clear of the corner slices.
  ASSERT_GT(w, 40);
  ASSERT_GT(h, 16);
  // The slices of 4 keep their size while the rest stretches. In a field 100 wide the left slice
  // covers 0 to 3, the centre 4 to 95 and the right slice 96 to 99, hence the samples at w - 5 and
  // w - 4.
  auto pixel = Shot(gauge);
  struct Row {
    int32_t x, y;
    uint32_t colour;
    const char* what;
  } rows[] = {{0, 0, kRed, "top-left corner"},         {3, 3, kRed, "the corner's last pixel"},
              {w / 2, 1, kGreen, "top edge, stretched"}, {1, h / 2, kGreen, "left edge"},
              {w / 2, h / 2, kBlue, "centre"},           {w - 1, h - 1, kRed, "bottom-right corner"},
              {w - 4, h - 4, kRed, "its first pixel"},   {w - 5, h - 5, kBlue, "the centre's last pixel"},
              {w - 2, h / 2, kGreen, "right edge"},      {w / 2, h - 2, kGreen, "bottom edge"}};
  for (const Row& row : rows) EXPECT_EQ(pixel(row.x, row.y), row.colour) << row.what;
}

TEST_F(ImageFrameOnScreen, TheStateColumnChoosesTheSecondCellOfTheImage) {
  WriteSkin("states.bmp", 2);
  CGauge* gauge = Described("\\states.bmp", 2);
  ASSERT_NE(gauge, nullptr);
  const int32_t w = gauge->nClientWidth, h = gauge->nClientHeight;
  // The image is 24 wide. Taken whole, its middle would lie at x = 12, where the inner edges of
  // the two cells meet, and show green instead of blue.
  EXPECT_EQ(Shot(gauge)(w / 2, h / 2), kBlue) << "column 0: the first cell, not the whole image";
  ASSERT_TRUE(gauge->pStyle()->Frame.bSetImageState(1));
  auto pixel = Shot(gauge);
  EXPECT_EQ(pixel(w / 2, h / 2), kWhite) << "column 1";
  // Both cells have red corners, so the change of state shows in the centre alone.
  EXPECT_EQ(pixel(0, 0), kRed);
}

TEST_F(ImageFrameOnScreen, ACopyWithAnOwnerSharesTheImageAndAnEmptyNameDetachesIt) {
  WriteSkin("skin.bmp", 1);
  CGauge* gauge = Described("\\skin.bmp");
  ASSERT_NE(gauge, nullptr);
  // A reference to the gauge's own frame, so the last expectation sees whether the copies
  // disturbed the original.
  const CFrameStyle& loaded = gauge->pStyle()->Frame;
  ASSERT_NE(loaded.pImageFrame, nullptr);
  ASSERT_NE(loaded.pImageFrame->pGetImage(), nullptr);
  EXPECT_EQ(loaded.bImageMissing, 0u);
  EXPECT_FALSE(loaded.bIsTransparent()) << "an opaque image covers the transparent background";
  CFrameStyle unowned, owned;
  unowned.CopyFrom(loaded);
  EXPECT_EQ(unowned.pImageFrame->pGetImage(), nullptr) << "without owner the image stays behind";
  // The owner has to be set before copying; the copy above had none and got no image.
  owned.SetImage(gauge, nullptr);
  owned.CopyFrom(loaded);
  EXPECT_EQ(owned.pImageFrame->pGetImage(), loaded.pImageFrame->pGetImage()) << "one image, two holders";
  EXPECT_EQ(owned.pszImageName, u"\\skin.bmp");
  // The empty name gives up this holder's share, marks the image as missing and makes the frame
  // transparent again, but still reports success.
  EXPECT_TRUE(owned.bSetPattern(u""));
  EXPECT_EQ(owned.pImageFrame->pGetImage(), nullptr);
  EXPECT_EQ(owned.bImageMissing, 1u);
  EXPECT_TRUE(owned.bIsTransparent()) << "missing: from the background colour";
  EXPECT_NE(loaded.pImageFrame->pGetImage(), nullptr) << "the first holder keeps it";
}

TEST_F(ImageFrameOnScreen, AnImageThatDoesNotLoadDrawsTheRedCross) {
  CGauge* gauge = Described("\\gone.bmp");
  ASSERT_NE(gauge, nullptr);
  EXPECT_EQ(gauge->pStyle()->Frame.bImageMissing, 1u);
  const int32_t w = gauge->nClientWidth, h = gauge->nClientHeight;
  auto pixel = Shot(gauge);
  EXPECT_EQ(pixel(0, 0), kRed) << "the cross's first line";
  // The diagonal may round to the row above or below the middle, so three neighbouring rows are
  // accepted.
  EXPECT_EQ(pixel(w / 2, h / 2 - 1) == kRed || pixel(w / 2, h / 2) == kRed || pixel(w / 2, h / 2 + 1) == kRed, true)
      << "both lines cross the middle";
}

// The slices are far larger than the image, negative, or 100 pixels against an image of 12, and
// the state count is 0. No pixel is expected; the drawing has to come back.
TEST_F(ImageFrameOnScreen, SlicesOfADamagedDescriptionDrawWithoutFault) {
  WriteSkin("skin.bmp", 1);
  const int32_t huge = 0x7FFFFFFF;
  const fixture::ImageFrameSpec rows[] = {
      {701, huge, huge, huge, huge, {1, 1, 1}, {1, 1, 1, 1, 1, 1, 1, 1, 1}},
      {701, -huge, -huge, -huge, -huge, {0, 0, 0}, {1, 1, 1, 1, 1, 1, 1, 1, 1}},
      {701, 100, 0, 100, 0, {0, 0, 0}, {1, 1, 1, 1, 1, 1, 1, 1, 1}}};
  for (const fixture::ImageFrameSpec& row : rows) {
    CGauge* gauge = Described("\\skin.bmp", 0, row);
    ASSERT_NE(gauge, nullptr) << row.left;
    Shot(gauge);
    // Removes the gauge so that the next row starts with an empty window.
    window_->ClearFields();
  }
}

// Widening a field from 100 to 120 with tiled edges leaves the pattern up to the old right slice
// as it was, so the redraw starts at 96. Stretched edges change everywhere right of the left
// slice, so it starts at 4.
TEST_F(ImageFrameOnScreen, AWiderFieldRedrawsOnlyTheBandsItsImageMoves) {
  WriteSkin("skin.bmp", 1);
  struct Row {
    int32_t tiling;
    int32_t centre;
    bool fromOldRightSlice;  // else from the left slice
    const char* what;
  } rows[] = {{1, 1, true, "tiled edges: the right slice's old place onwards"},
              {0, 1, false, "stretched edges with a centre: all but the left slice"},
              {0, 0, false, "stretched edges without centre: the edge strips besides"}};
  for (const Row& row : rows) {
    fixture::ImageFrameSpec frame{701, 4, 4, 4, 4, {row.tiling, row.tiling, row.tiling}, {1, 1, 1, 1, 1, 1, 1, 1, 1}};
    // The nine parts are counted row by row, so index 4 is the centre.
    frame.parts[4] = row.centre;
    CGauge* gauge = Described("\\skin.bmp", 1, frame);
    ASSERT_NE(gauge, nullptr) << row.what;
    // Pending painting is finished first, so that the area marked later comes from the move.
    ui::RunUntilIdle();
    const int32_t oldWidth = gauge->nClientWidth, height = gauge->nClientHeight;
    ui::Rect window{};
    ui::WindowRect(gauge->hWnd(), &window);
    ui::Point at{window.left, window.top};
    // The window rectangle is in screen coordinates, but a child window is moved in its parent's
    // client coordinates. Converting the corner keeps the field in place while its width grows.
    ui::ScreenToClient(window_->hWnd(), &at);
    // Cleared so that the 512 expected below must come from this move.
    gauge->nLastInvalidateFlags = 0;
    // The last argument turns off the repainting that goes with a move, which leaves the field's
    // own invalidation as the source of the marked area.
    ASSERT_TRUE(ui::MoveWindow(gauge->hWnd(), at.x, at.y, window.Width() + 20, window.Height(), false));
    ASSERT_EQ(gauge->nClientWidth, oldWidth + 20) << row.what;
    EXPECT_EQ(gauge->nLastInvalidateFlags, 512u) << row.what;
    ui::Rect dirty{};
    ASSERT_TRUE(ui::UpdateRect(gauge->hWnd(), &dirty, false)) << row.what;
    // The same band asked for directly marks the same area.
    ui::ValidateRect(gauge->hWnd(), nullptr);
    const ui::Rect band{row.fromOldRightSlice ? oldWidth - 4 : 4, 0, oldWidth + 20, height};
    gauge->InvalidateField(&band, 512);
    ui::Rect expected{};
    ASSERT_TRUE(ui::UpdateRect(gauge->hWnd(), &expected, false));
    // One rectangle is compared with another, so this checks the outer bounds of the marked area
    // and not its shape.
    EXPECT_EQ(std::vector<int32_t>({dirty.left, dirty.top, dirty.right, dirty.bottom}),
              std::vector<int32_t>({expected.left, expected.top, expected.right, expected.bottom}))
        << row.what;
    window_->ClearFields();
  }
}

// The centre colour is read from the third state image's centre, drawn
// over the background; an image without a third state shows the
// background (white for none), a frame without image answers 0.
TEST_F(ImageFrameOnScreen, TheCentreColourIsTheMiddleOfTheThirdStateImagesCentre) {
  // The centre of the third cell, x from 28 to 31 and y from 4 to 7, is green while the other two
  // are blue, so reading the wrong state gives a different colour.
  images_.WriteBmp("three.bmp", 36, 12, [](int32_t x, int32_t y) {
    const int32_t cx = x % 12;
    const bool centre = cx >= 4 && cx < 8 && y >= 4 && y < 8;
    return !centre ? kRed : x / 12 == 2 ? kGreen : kBlue;
  });
  CGauge* three = Described("\\three.bmp", 3);
  ASSERT_NE(three, nullptr);
  CImageFrame* frame = three->pStyle()->Frame.pImageFrame;
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->nCentreColour(0x0000FF), kGreen);
  // Taken as one state, the image has no third one.
  frame->SelectState(1, 0);
  // With no third state the background passed in comes back unchanged.
  EXPECT_EQ(frame->nCentreColour(0x123456), 0x123456u);
  // The value 0xFF000000 stands for no background and gives white.
  EXPECT_EQ(frame->nCentreColour(0xFF000000), 0xFFFFFFu);
  EXPECT_EQ(CImageFrame().nCentreColour(0x123456), 0u);
}

// A column header naming a skin image takes every image from its parts:
// the sort arrow's frames from the band under the move marker, the search
// icon's from the band under those, the corner image from the bottom.
TEST_F(ImageFrameOnScreen, AHeaderWithASkinDrawsItsImagesFromTheSkinsParts) {
  // These colours read the same with red and blue exchanged, so the image's pixels and the
  // screen's can be compared without conversion.
  constexpr uint32_t kGrey = 0x808080, kBlack = 0x000000, kLime = 0x00FF00, kPale = 0xC0C0C0;
  // The bands are 8, 9, 11 and 14 rows high, 42 together, and the frames are 11 pixels wide. Each
  // frame gets its own colour next to its neighbour, so a wrong offset shows up.
  images_.WriteBmp("header.bmp", 33, 42, [](int32_t x, int32_t y) -> uint32_t {
    if (y < 8) return kGrey;                   // the move marker
    if (y < 17) return x < 11 ? kLime : kBlack;  // the sort arrow's two frames
    if (y < 28) return x < 11 ? kPale : x < 22 ? kBlack : kLime;  // the search icon's three
    return kBlack;                             // the corner image
  });
  WriteSkin("skin.bmp", 1);
  CGauge* owner = Described("\\skin.bmp");
  ASSERT_NE(owner, nullptr);
  const ui::Hdc screen = ui::ClientDc(0);
  // Repaints the strip under the header, so that pixels from an earlier draw can't satisfy a later
  // expectation.
  const auto white = [&] { platform::gdi::FillRect(screen, {0, 140, 240, 200}, platform::gdi::StockObject(platform::gdi::WHITE_BRUSH)); };
  white();
  CHeaderStyle header;
  // The owner and the skin name are set before the first draw, which loads the skin and sets
  // bSkinImages.
  header.pOwner = owner;
  header.pszSkinName = u"\\header.bmp";
  header.SetOuterRect({10, 150, 130, 170});
  const SHeaderColumns table;
  header.DrawHeader({screen, 0, 0}, u"", true, true, 0, false, 1, &table);
  EXPECT_EQ(header.bSkinImages, 1u);
  EXPECT_EQ(platform::gdi::GetPixel(screen, 10, 150), kLime) << "the sort arrow's first frame at the top left";
  EXPECT_EQ(platform::gdi::GetPixel(screen, 20, 158), kLime);
  EXPECT_EQ(platform::gdi::GetPixel(screen, 21, 150), 0xFFFFFFu) << "11 pixels wide";
  // The header ends at 130 and 170 and the icon is 11 by 11, so its first pixel lies at 119, 159.
  EXPECT_EQ(platform::gdi::GetPixel(screen, 119, 159), kPale) << "the search icon's first frame at the bottom right";
  white();
  // The changed arguments pick other frames: false in place of true takes the arrow's second
  // frame, and 3 in place of 1 the search icon's third.
  header.DrawHeader({screen, 0, 0}, u"", true, false, 0, false, 3, &table);
  EXPECT_EQ(platform::gdi::GetPixel(screen, 10, 150), kBlack) << "the second frame";
  EXPECT_EQ(platform::gdi::GetPixel(screen, 125, 165), kLime) << "the search icon's third frame";
  white();
  header.DrawImageOnly({screen, 0, 0}, 0);
  EXPECT_EQ(platform::gdi::GetPixel(screen, 70, 160), kBlack) << "the corner image in the middle";
  EXPECT_EQ(platform::gdi::GetPixel(screen, 10, 150), 0xFFFFFFu);
  ui::ReleaseDc(0, screen);
}

// A skin image holds one state image per column: the state drawn picks its
// column, pressed moves it by a pixel, and a skin of one image shows the
// disabled state greyed.
TEST_F(ImageFrameOnScreen, ASkinFrameDrawsTheImageOfItsStateOverItsContent) {
  constexpr uint32_t kLime = 0x00FF00;
  const uint32_t cells[3] = {kRed, kLime, kBlue};
  // Each column is one flat colour, so a single pixel tells which state was drawn.
  images_.WriteBmp("states.bmp", 36, 12, [&](int32_t x, int32_t) { return cells[x / 12]; });
  images_.WriteBmp("wide.bmp", 72, 12, [&](int32_t, int32_t) { return kRed; });
  WriteSkin("skin.bmp", 1);
  CGauge* owner = Described("\\skin.bmp");
  ASSERT_NE(owner, nullptr);
  const ui::Hdc screen = ui::ClientDc(0);
  const auto white = [&] {
    platform::gdi::FillRect(screen, {0, 140, 240, 200}, platform::gdi::StockObject(platform::gdi::WHITE_BRUSH));
  };
  CImageSkinFrame skin;
  skin.pOwner = owner;
  skin.pszSkinName = u"\\states.bmp";
  skin.SetRect(20, 150, 44, 174);
  // The screen's pixels are 0x00BBGGRR.
  const auto shown = [&](int32_t x, int32_t y) {
    // Exchanges red and blue: a screen pixel of 0x0000FF becomes 0xFF0000, the form the image
    // colours use.
    const uint32_t c = platform::gdi::GetPixel(screen, x, y);
    return (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF);
  };
  // Two neighbouring pixels reveal the shift. When pressed, the image starts at 21, 151, so the
  // corner at 20, 150 keeps the white underneath.
  struct Row {
    int32_t state;
    uint32_t corner, shifted;
    const char* what;
  } rows[] = {{0, kRed, kRed, "plain: the first column"},
              {1, kWhite, kLime, "pressed: the second, one pixel down and right"},
              {2, kBlue, kBlue, "disabled: the third"},
              {3, kRed, kRed, "no image of its own: the first"}};
  for (const Row& row : rows) {
    // The white ground is needed because the pressed state leaves the first row and column
    // unpainted.
    white();
    skin.DrawForState({screen, 0, 0}, row.state);
    // The count comes from the image's own shape, its width divided by its height, since no state
    // count is set here.
    EXPECT_EQ(skin.nSkinStates, 3) << "36 x 12: three columns";
    EXPECT_EQ(shown(20, 150), row.corner) << row.what;
    EXPECT_EQ(shown(21, 151), row.shifted) << row.what;
    EXPECT_EQ(skin.nShape, CFrameStyle::kBackgroundOnly) << "the shape comes back";
  }
  // One image: the disabled state stamps its black pixels in the button
  // shadow colour, with the highlight one pixel down and right; its red
  // half is not drawn.
  images_.WriteBmp("dim.bmp", 12, 12, [](int32_t x, int32_t) { return x < 6 ? 0u : kRed; });
  CImageSkinFrame single;
  single.pOwner = owner;
  single.pszSkinName = u"\\dim.bmp";
  single.SetRect(20, 150, 44, 174);
  white();
  single.DrawForState({screen, 0, 0}, CImageSkinFrame::kSkinDisabled);
  // The image starts at the inner rectangle's corner and not at the frame's, so the samples are
  // taken from there.
  ui::Rect content;
  single.GetOwnInnerRect(&content);
  // System colours have the same byte order as screen pixels and need the same exchange.
  const auto rgb = [](uint32_t c) { return (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF); };
  const uint32_t light = rgb(platform::display::SystemColour(platform::display::COLOR_BTNHIGHLIGHT));
  const uint32_t shadow = rgb(platform::display::SystemColour(platform::display::COLOR_BTNSHADOW));
  const int32_t x = content.left, y = content.top;
  EXPECT_EQ(shown(x, y), shadow) << "black: the shadow";
  // The black half covers columns 0 to 5 and rows 0 to 11. Moved by one pixel, the highlight
  // reaches column 6 and row 12, a spot the shadow doesn't cover.
  EXPECT_EQ(shown(x + 6, y + 12), light) << "the highlight under the black half";
  EXPECT_EQ(shown(x + 8, y + 2), kWhite) << "the red half is not drawn";

  CImageSkinFrame wide;
  wide.pOwner = owner;
  wide.pszSkinName = u"\\wide.bmp";
  // Loading succeeds although 72 by 12 makes six columns; the image is then treated as a single
  // state.
  EXPECT_TRUE(wide.bLoadImage());
  EXPECT_EQ(wide.nSkinStates, 1) << "six columns are more than five: the count stays";
  CImageSkinFrame missing;
  missing.pOwner = owner;
  missing.pszSkinName = u"\\none.bmp";
  missing.SetRect(20, 150, 44, 174);
  white();
  missing.DrawForState({screen, 0, 0}, 0);
  // A missing skin leaves no image behind, and the draw goes on without one.
  EXPECT_EQ(missing.pGetSkinImage(), nullptr);
  EXPECT_EQ(shown(22, 152), kWhite) << "no image: the frame alone";
  ui::ReleaseDc(0, screen);
}

// With the image component bound, the headers that show a bitmap in the
// same colours share its recoloured bytes; the last one frees them.
TEST_F(ImageFrameOnScreen, HeadersInTheSameColoursShareTheRecolouredBytes) {
  // The caches belong to the library and not to the test, so the sizes expected below hold as long
  // as nothing else has an entry in them.
  CRecolourCaches& caches = LibraryRecolourCaches();
  // An entry is found by its bitmap resource together with its colours.
  const SBitmapKey key{CHeaderStyle::kSortBitmap, {0xFFFFFF, 0x808080, 0xC0C0C0, 0x00FFFF, 0x00FF00, 0x0000FF, 0}};
  {
    // The inner block ends the headers' lives before the last check, which expects their
    // destruction to have emptied the cache.
    CHeaderStyle first, second, red;
    // The font colour is part of the key, so it has to change before the image is loaded.
    red.CaptionStyle.nFontColour = 0x0000FF;
    for (CHeaderStyle* header : {&first, &second, &red}) header->LoadResourceImage(CHeaderStyle::kSortArrow, key.resource);
    auto shared = caches.Data.find(key);
    ASSERT_NE(shared, caches.Data.end());
    EXPECT_EQ(shared->second.references, 2);
    EXPECT_EQ(caches.Data.size(), 2u) << "the red header has its own entry";
    // Loading another bitmap into the same slot gives back the one it held, so the count falls
    // from 2 to 1 while the second header's image stays usable.
    first.LoadResourceImage(CHeaderStyle::kSortArrow, CHeaderStyle::kMoveBitmap);
    EXPECT_EQ(caches.Data.find(key)->second.references, 1);
    EXPECT_EQ(second.Images[CHeaderStyle::kSortArrow].width, 22);
  }
  EXPECT_TRUE(caches.Data.empty());
}

// Here the finished images are shared, each with a count of its uses. Every successful request
// adds a use and has to be matched by one release with the same resource and colours.
TEST_F(ImageFrameOnScreen, RecolouredImagesAreSharedByKeyUntilTheLastUseIsGivenBack) {
  CRecolourCaches& caches = LibraryRecolourCaches();
  const RecolourColours colours = {0xFFFFFF, 0x808080, 0xC0C0C0, 0x00FFFF, 0x00FF00, 0x0000FF, 0x00FF00};
  RecolourColours other = colours;
  // One differing colour out of the seven is enough for an entry of its own.
  other[6] = 0xFF0000;
  // The starting value -1 is neither answer, so the 1 below shows that the call reported a new
  // image.
  int32_t madeNew = -1;
  CSharedImage* first = pGetRecolouredImage(caches, CHeaderStyle::kSortBitmap, colours, &madeNew);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(first->pImage, nullptr);
  EXPECT_EQ(madeNew, 1);
  CSharedImage* second = pGetRecolouredImage(caches, CHeaderStyle::kSortBitmap, colours, &madeNew);
  EXPECT_EQ(second, first);
  EXPECT_EQ(madeNew, 0);
  EXPECT_EQ(first->nUses, 2);
  CSharedImage* third = pGetRecolouredImage(caches, CHeaderStyle::kSortBitmap, other, &madeNew);
  ASSERT_NE(third, nullptr);
  EXPECT_NE(third, first);
  EXPECT_EQ(madeNew, 1);
  // A failed request gives null and leaves no entry behind, as the size of 2 below confirms.
  EXPECT_EQ(pGetRecolouredImage(caches, 6822, colours, &madeNew), nullptr) << "no such resource";
  EXPECT_EQ(caches.Images.size(), 2u);
  EXPECT_TRUE(caches.Data.empty()) << "no bitmap object holds the bytes any more";

  // The third image was made with the other colours. The release compares the holder with the one
  // cached under the key, so a mismatched pair can't take away somebody else's use.
  ReleaseRecolouredImage(caches, CHeaderStyle::kSortBitmap, colours, third);
  EXPECT_EQ(first->nUses, 2) << "a holder not cached under the key changes nothing";
  EXPECT_EQ(caches.Images.size(), 2u);
  ReleaseRecolouredImage(caches, CHeaderStyle::kSortBitmap, colours, first);
  EXPECT_EQ(first->nUses, 1);
  // This gives back the last use and removes the entry, so first is not read again after it.
  ReleaseRecolouredImage(caches, CHeaderStyle::kSortBitmap, colours, first);
  ReleaseRecolouredImage(caches, CHeaderStyle::kSortBitmap, other, third);
  EXPECT_TRUE(caches.Images.empty());
}

}  // namespace
}  // namespace standardtest
