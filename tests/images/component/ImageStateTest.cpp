// The image's own state through the interface the component hands out: the
// current cell and its rectangle, the clip rectangle and owner words, the
// transparency words and their effective mode, the fit of an area, the
// resolution, the alpha options, the colour table and the operations the
// image kinds do not offer.
#include <gtest/gtest.h>

#include <string>

#include "common/component/ImageInterfaces.h"
#include "common/errors/CXError.h"
#include "platform/gdi/Records.h"
#include "tests/images/ImageFixtures.h"
#include "tests/images/component/ImageComponentFixture.h"

namespace {

using namespace image_fixtures;
using platform::gdi::Rect;

// Checks how an image's own state and the settings shared with it combine: many answers change
// once settings are attached. A test either calls Shown or creates the settings itself, then
// alters them and asks the image. The member holds the single reference that the test owns, so
// settings are made once per test, and TearDown checks that the images, released before it, gave
// theirs back.
class ImageState : public image_component::ImageComponentTest {
 protected:
  // An image of the component, and settings shared with it.
  CImageInterface* Shown(const Bytes& file) {
    CImageInterface* image = Load(file);
    settings = factory->CreateSettings();
    if (image && settings) image->ShareSettings(settings);
    return image;
  }
  void TearDown() override {
    // Some tests never create settings, so null is allowed here.
    if (settings) EXPECT_EQ(settings->Release(), 0) << "the images gave theirs back";
    settings = nullptr;
    ImageComponentTest::TearDown();
  }
  CImageSettings* settings = nullptr;
};

TEST_F(ImageState, SettingsKeepTheCurrentCellZeroBasedAndTheTransparencyMode) {
  settings = factory->CreateSettings();
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ(settings->nCurrentCell(), 0);
  // The setter counts cells from 1 and answers the previous number, while the getter counts from
  // 0. Setting 5 answers 1 and then reads as 4.
  EXPECT_EQ(settings->SetCurrentCell(5), 1);
  EXPECT_EQ(settings->nCurrentCell(), 4);
  // The previous number, 5, is answered; the 0 itself is raised to 1 and so reads as 0.
  EXPECT_EQ(settings->SetCurrentCell(0), 5) << "below 1 is the first cell";
  EXPECT_EQ(settings->nCurrentCell(), 0);
  EXPECT_EQ(settings->nTransparencyMode(), 1);
  // Answers the mode that was in force before, here the initial 1.
  EXPECT_EQ(settings->SetTransparencyMode(3), 1);
  EXPECT_EQ(settings->nTransparencyMode(), 3);
}

TEST_F(ImageState, SettingsFillTheAreaUnlessPlainTopLeftOrTiled) {
  CImageInterface* image = Shown(MakeBmp(24, 3, 2));
  ASSERT_NE(image, nullptr);
  // The high bits matter for some modes: 1 does not fill but 0x40001 does, while 4 and 0x80004
  // both do not.
  const struct {
    uint32_t mode;
    bool fills;
  } rows[] = {{0, false},      {1, false},      {100, false},     {0x40001, true}, {2, true},
              {3, true},       {4, false},      {0x80004, false}, {5, true},       {10, true}};
  for (const auto& row : rows) {
    settings->SetDisplayMode(row.mode);
    EXPECT_EQ(settings->bFillsArea(), row.fills) << row.mode;
    // The image answers from the shared settings at once, without being told of the change. With
    // no settings it answers false, as checked after the loop.
    EXPECT_EQ(image->bSettingsFillArea(), row.fills) << row.mode;
  }
  image->ShareSettings(nullptr);
  EXPECT_FALSE(image->bSettingsFillArea());
  EXPECT_EQ(image->Release(), 0);
}

TEST_F(ImageState, TheCurrentCellSelectsItsRectangleOfTheGrid) {
  CImageInterface* image = Load(MakeBmp(24, 6, 4));
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->SetCurrentCell(2), 0) << "no settings: nothing to select";
  settings = factory->CreateSettings();
  image->ShareSettings(settings);
  // The 6 by 4 picture becomes 3 columns and 2 rows of 2 by 2 cells. This grid belongs to the
  // settings; the image's own counts stay at 1.
  settings->SetCellCounts(3, 2);
  EXPECT_EQ(image->nCellColumns(), 1) << "the picture's own grid";
  EXPECT_EQ(image->nCellRows(), 1);
  // Cells run along the rows from 1. Cell 5 is index 4, so column 4 % 3 = 1 and row 4 / 3 = 1,
  // giving {2, 2, 4, 4}. Cell 9 is index 8: column 2 and row 2, which is held at the last row, 1.
  const struct {
    int32_t cell;
    Rect rect;
  } rows[] = {{1, {0, 0, 2, 2}}, {2, {2, 0, 4, 2}}, {3, {4, 0, 6, 2}}, {5, {2, 2, 4, 4}}, {6, {4, 2, 6, 4}},
              {9, {4, 2, 6, 4}}};  // past the grid: the last row
  for (const auto& row : rows) {
    image->SetCurrentCell(row.cell);
    // Starts at -1, so a call that leaves the rectangle alone cannot pass.
    Rect got{-1, -1, -1, -1};
    image->GetCellRect(&got);
    EXPECT_TRUE(got == row.rect) << row.cell << ": " << got.left << "," << got.top << "," << got.right << ","
                                 << got.bottom;
  }
  // The number 9 was kept as given: the limit applies to the rectangle, not to the stored cell.
  EXPECT_EQ(image->SetCurrentCell(1), 9);
  EXPECT_EQ(image->Release(), 0);
}

TEST_F(ImageState, AGifKeepsItsFramesAsRows) {
  CImageInterface* image =
      Load(GifFile(2, 2, {0, 0xFF0000}).Image(0, 0, 2, 2, Bytes(4, 1)).Image(0, 0, 2, 2, Bytes(4, 0)).End());
  ASSERT_NE(image, nullptr);
  // Two frames give one column and two rows, so the frame is chosen through the same cell number
  // as in a grid.
  EXPECT_EQ(image->nCellColumns(), 1);
  EXPECT_EQ(image->nCellRows(), 2);
  EXPECT_EQ(image->Release(), 0);
}

TEST_F(ImageState, ClipSettersKeepOrResetTheOwnerWords) {
  CImageInterface* image = Load(MakeBmp(24, 3, 2));
  ASSERT_NE(image, nullptr);
  const Rect first{1, 2, 3, 4}, second{5, 6, 7, 8};
  Rect clip{};
  int32_t owner1 = 0, owner2 = 0;
  image->SetClipRect(&first, 10, 20);
  image->GetClipRectAndOwner(&clip, &owner1, &owner2);
  EXPECT_TRUE(clip == first);
  EXPECT_EQ(owner1, 10);
  EXPECT_EQ(owner2, 20);
  // The clip is replaced and both owner words go back to -1.
  EXPECT_EQ(image->SetClipRectOwnerless(&second), -1);
  image->GetClipRectAndOwner(&clip, &owner1, &owner2);
  EXPECT_TRUE(clip == second);
  EXPECT_EQ(owner1, -1);
  EXPECT_EQ(owner2, -1);
  // Puts other owner words in first, so the reset done by the new destination can be seen.
  image->SetClipRect(&first, 3, 4);
  image->SetDestRect(&second);
  image->GetClipRectAndOwner(&clip, &owner1, &owner2);
  EXPECT_TRUE(clip == second) << "a new destination is the clip";
  EXPECT_EQ(owner1, -1);
  // Any of the results may be left out; null pointers are skipped.
  image->GetClipRectAndOwner(nullptr, nullptr, nullptr);
  EXPECT_EQ(image->Release(), 0);
}

TEST_F(ImageState, TheEffectiveTransparencyModeDefersToThePictureOnMode1) {
  CImageInterface* image = Load(MakeBmp(24, 3, 2));
  ASSERT_NE(image, nullptr);
  // The picture's own mode has no effect until settings are attached: without them the mode reads
  // as 1.
  image->SetOwnTransparency(4, 0x123456);
  EXPECT_EQ(image->nTransparencyMode(), 1) << "no settings";
  EXPECT_FALSE(image->bIsTransparent());
  settings = factory->CreateSettings();
  image->ShareSettings(settings);
  EXPECT_EQ(image->nTransparencyMode(), 4) << "settings mode 1: the picture's own";
  EXPECT_TRUE(image->bIsTransparent());
  image->SetOwnTransparency(1, kImageOmittedColour);
  EXPECT_EQ(image->nTransparencyMode(), 1);
  EXPECT_FALSE(image->bIsTransparent());
  // A settings mode other than 1 wins over the picture's own, which is still 1 here.
  settings->SetTransparencyMode(3);
  EXPECT_EQ(image->nTransparencyMode(), 3);
  EXPECT_TRUE(image->bIsTransparent());
  // This asks about the picture itself, so the mode set in the settings does not make it true.
  EXPECT_FALSE(image->bHasTransparency());
  EXPECT_EQ(image->Release(), 0);
}

TEST_F(ImageState, TransparencyComesFromTheKeyFlagOrTheAlpha) {
  // Room for 3 * 2 pixels of four bytes, all with alpha 0.
  const uint8_t rgba[24] = {};
  const struct {
    const char* what;
    Bytes file;
    bool transparency;
  } rows[] = {
      {"bmp", MakeBmp(24, 3, 2), false},
      {"gif", GifFile(3, 2, {0, 0xFF0000}).Control(0, true, 0).Image(0, 0, 3, 2, Bytes(6, 1)).End(), true},
      {"png rgba", MakePng(PNG_FORMAT_RGBA, 3, 2, rgba), true},
      {"icon", MakeIcon({MakeIconDib(4, 3, 2)}), true},
  };
  for (const auto& row : rows) {
    CImageInterface* image = Load(row.file);
    ASSERT_NE(image, nullptr) << row.what;
    EXPECT_EQ(image->bHasTransparency(), row.transparency) << row.what;
    // No settings are attached, so the answer follows from the picture alone and agrees with
    // bHasTransparency.
    EXPECT_EQ(image->bIsTransparent(), row.transparency) << row.what;
    EXPECT_EQ(image->Release(), 0);
  }
}

TEST_F(ImageState, AnAreaFitsByTheDisplayMode) {
  CImageInterface* image = Load(MakeBmp(24, 3, 2));
  ASSERT_NE(image, nullptr);
  EXPECT_TRUE(image->bFits(100, 100)) << "no settings";
  settings = factory->CreateSettings();
  image->ShareSettings(settings);
  // The height comes before the width, as in bFits. The picture is 3 wide and 2 high, so under
  // mode 1 the area {2, 3} fits exactly, while one more in either direction does not.
  const struct {
    uint32_t mode;
    int32_t height, width;
    bool fits;
  } rows[] = {{1, 2, 3, true},       {1, 3, 3, false}, {1, 2, 4, false}, {0, 2, 3, true}, {2, 1, 1, true},
              {0x40002, 2, 4, false}, {3, 99, 99, true}, {4, 99, 99, true}, {5, 1, 1, false}, {10, 1, 1, false},
              {11, 99, 99, true}};
  for (const auto& row : rows) {
    settings->SetDisplayMode(row.mode);
    EXPECT_EQ(image->bFits(row.height, row.width), row.fits) << row.mode << " " << row.height << "x" << row.width;
  }
  EXPECT_EQ(image->Release(), 0);
}

TEST_F(ImageState, ResolutionIsInDotsPerInch) {
  const struct {
    uint32_t x, y;
    int32_t dpiX, dpiY;
  } rows[] = {{3780, 3780, 96, 96}, {0, 11811, 0, 300}, {2835, 1, 72, 0}};
  for (const auto& row : rows) {
    Bytes file = MakeBmp(24, 3, 2);
    // Offsets 38 and 42 hold the horizontal and vertical pixels per metre of a BMP file. An inch
    // is 0.0254 m, so 3780 gives 96.01 and reads as 96. The value 11811 gives 299.9994 and reads
    // as 300, so the result is rounded and not cut off; 1 gives 0.
    PutU32(file, 38, row.x);
    PutU32(file, 42, row.y);
    CImageInterface* image = Load(file);
    ASSERT_NE(image, nullptr);
    int32_t x = -1, y = -1;
    EXPECT_TRUE(image->Resolution(&x, &y));
    EXPECT_EQ(x, row.dpiX) << row.x;
    EXPECT_EQ(y, row.dpiY) << row.y;
    EXPECT_EQ(image->Release(), 0);
  }
}

TEST_F(ImageState, TextsAlphaOptionsAndTheColourTable) {
  CImageInterface* indexed = Load(MakeBmp(8, 3, 2));
  CImageInterface* direct = Load(MakeBmp(24, 5, 4));
  ASSERT_TRUE(indexed && direct);
  const std::u16string description = direct->DescriptionText();
  // Only the part from the first tab on is compared: width, height and bits per pixel. The text
  // before it is left open.
  EXPECT_EQ(description.substr(description.find(u'\t')), u"\t5\t4\t24");
  EXPECT_EQ(direct->DescriptionText(), direct->DescriptionText()) << "built once";
  EXPECT_EQ(std::u16string(direct->EmptyText()), u"");
  EXPECT_EQ(direct->hIcon(), 0u);

  direct->SetAlphaOptions(2, 0x1080);
  int32_t threshold = 0;
  uint32_t options = 0;
  direct->GetAlphaOptions(&threshold, &options);
  EXPECT_EQ(threshold, 2);
  EXPECT_EQ(options, 0x1080u);
  direct->GetAlphaOptions(nullptr, nullptr);

  // A 24-bit picture stores its colours directly and has no table; the 8-bit one does.
  EXPECT_EQ(direct->pColourTable(), nullptr);
  const auto* table = static_cast<const platform::gdi::RgbQuad*>(indexed->pColourTable());
  ASSERT_NE(table, nullptr);
  // The first four entries are compared, put together as 0x00RRGGBB to match the palette.
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(uint32_t(table[i].red) << 16 | uint32_t(table[i].green) << 8 | table[i].blue, kPalette[i]) << i;
  EXPECT_EQ(indexed->Release(), 0);
  EXPECT_EQ(direct->Release(), 0);
}

TEST_F(ImageState, OperationsTheKindsDoNotOfferRaiseTheirError) {
  CImageInterface* image = Load(MakeBmp(24, 3, 2));
  ASSERT_NE(image, nullptr);
  for (int slot = 43; slot <= 45; ++slot) {
    // A new error for each slot, so that each operation has to set the code itself.
    CXError error;
    const int32_t answer = slot == 43   ? image->NotOffered43(1, 2, 3, &error)
                           : slot == 44 ? image->NotOffered44(1, 2, 3, 4, &error)
                                        : image->NotOffered45(1, 2, 3, &error);
    EXPECT_EQ(answer, 0) << slot;
    EXPECT_EQ(error.nCode, 250006) << slot;
  }
  // The error target may be null; the answer is still 0.
  EXPECT_EQ(image->NotOffered43(0, 0, 0, nullptr), 0);
  for (uintptr_t reserved : {image->Reserved21(), image->Reserved38(), image->Reserved41(), image->Reserved49(),
                             image->Nothing67()})
    EXPECT_EQ(reserved, 0u);
  EXPECT_EQ(image->Release(), 0);
}

TEST_F(ImageState, TheFitRectangleFollowsTheDisplayMode) {
  CImageInterface* image = Load(MakeBmp(24, 3, 2));
  ASSERT_NE(image, nullptr);
  // The rectangle is both input and result: the area goes in and the fitted part comes back in its
  // place.
  Rect fit{0, 0, 9, 9};
  image->FitRect(&fit);
  EXPECT_EQ(fit.right, 3) << "no settings: natural size";
  EXPECT_EQ(fit.bottom, 2);
  settings = factory->CreateSettings();
  image->ShareSettings(settings);
  // In an area of 9 by 9, mode 5 scales the 3 by 2 picture by the smaller of 9 / 3 and 9 / 2, that
  // is 3, and gives 9 by 6. Modes 3 and 4 keep the whole area.
  const struct {
    uint32_t mode;
    Rect fit;
  } rows[] = {{1, {0, 0, 3, 2}}, {3, {0, 0, 9, 9}}, {4, {0, 0, 9, 9}}, {5, {0, 0, 9, 6}}};
  for (const auto& row : rows) {
    settings->SetDisplayMode(row.mode);
    // Made anew for each row, because the call overwrites the area it is given.
    Rect got{0, 0, 9, 9};
    image->FitRect(&got);
    EXPECT_TRUE(got == row.fit) << row.mode << ": " << got.right << "x" << got.bottom;
  }
  image->FitRect(nullptr);
  EXPECT_EQ(image->Release(), 0);
}

}  // namespace
