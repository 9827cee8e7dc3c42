// The image list box's row images on screen: image files named by the rows
// load through the real image component (kp200img.so, bound by the
// machine's own component manager) one per tick of the image timer and
// are drawn in their cells; a missing file leaves its cell without image;
// images far from the shown rows are unloaded.
#include <gtest/gtest.h>

#include <string>

#include "common/component/ImageInterfaces.h"
#include "controls/lists/imagelist/ImageListBox27.h"
#include "controls/objectmodel/application/Application.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Window.h"
#include "tests/controls/images/ImageComponentHarness.h"
#include "tests/controls/standard/StandardFixture.h"

namespace standardtest {
namespace {

namespace ui = platform::ui;
using imagetest::kRed;

// Fixture that binds the application to the harness's component manager and opens a 200 x 200
// window. Each test builds its list with Grid, drives the image timer by hand, then checks row
// states and screen pixels. The list that Grid returns carries a reference the test gives back at
// its end.
class ImageListImages : public StandardTest {
 protected:
  // The harness starts first because its manager is handed to the application, which is there only
  // once the base SetUp has run. The red file is written before any test builds a list that names
  // it.
  void SetUp() override {
    images_.Start("kp-cells");
    StandardTest::SetUp();
    ASSERT_NE(pTheApplication(), nullptr);
    pTheApplication()->SetComponentManager(images_.pManager());
    ASSERT_TRUE(bOpenTopLevel(window_, {0, 0, 200, 200}));
    images_.WriteBmp("red.bmp", 8, 8, kRed);
  }
  // Reverse order of SetUp: the application was given the harness's manager, so the harness stops
  // only after the base fixture is torn down.
  void TearDown() override {
    StandardTest::TearDown();
    images_.Stop();
  }
  // A grid of cells 40 x 34 whose image places are 20 x 10 at (10, 8) in the
// cell.
  CImageListBox27* Grid(int32_t rows, const char16_t* image, const char16_t* defaultImage = u"") {
    CTypedValue name;
    name.SetString(image);
    return Grid(rows, name, defaultImage);
  }
  // Layout and rows are complete before the window is created, so the shown rows already wait for
  // images when Grid returns. Every row gets the same image value, either a file name or the
  // image's bytes.
  CImageListBox27* Grid(int32_t rows, const CTypedValue& image, const char16_t* defaultImage = u"") {
    CImageListBox27* list = Make<CImageListBox27>(CImageListBox27::kControlType);
    list->nDescX = 10, list->nDescY = 10, list->nDescWidth = 120, list->nDescHeight = 100;
    // The cell width of 40 is the image place plus both sides: 10 + 20 + 10. The place therefore
    // covers x 10 to 29 and y 8 to 17 of the first cell, and its middle is (20, 13).
    list->imageWidth = 20, list->imageHeight = 10, list->sideSpace = 10, list->verticalSpacing = 16;
    list->cellMargin = 0;
    list->defaultImageName = defaultImage;
    list->ComputeCellLayout();
    for (int32_t i = 0; i < rows; ++i) list->nAddRow(u"R", &image, 0);
    window_->AddField(list);
    // EXPECT rather than ASSERT, since a fatal assertion returns without a value and does not
    // compile in a function that returns a pointer.
    EXPECT_TRUE(list->bCreateFieldWindow(window_->hWnd(), true, nullptr, nullptr));
    return list;
  }
  // Ticks of the image timer until it stops.
  static void RunImageTimer(CImageListBox27* list) {
    // Sending the message directly avoids waiting for real time. The limit keeps a timer that
    // never stops from hanging the test; at one image per tick, even the longest list here, 400
    // rows, stays below it.
    for (int32_t tick = 0; tick < 1000 && list->bImageTimerRunning(); ++tick) {
      ui::SendMessage(list->hWnd(), ui::WM_TIMER, CImageListBox27::kImageTimer, 0);
    }
  }
  // Takes client coordinates of the field. The window is repainted and the queue emptied first, so
  // that the screen copy shows the current row states and not an earlier painting.
  uint32_t Pixel(CField* field, int32_t x, int32_t y) {
    ui::RedrawWindow(window_->hWnd(), nullptr, 0, ui::RDW_INVALIDATE | ui::RDW_ERASE | ui::RDW_ALLCHILDREN);
    ui::RunUntilIdle();
    ui::Point origin{0, 0};
    ui::ClientToScreen(field->hWnd(), &origin);
    return platform::display::ScreenCopy()->Read(origin.x + x, origin.y + y);
  }

  imagetest::CImageComponentHarness images_;
};

TEST_F(ImageListImages, ShownRowsLoadTheirImagesOnePerTickAndDrawThem) {
  CImageListBox27* list = Grid(4, u"\\red.bmp");
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(list->bImageTimerRunning()) << "shown rows wait for their images";
  EXPECT_EQ(list->pImageRow(0)->state, kImageToPrepare);
  ui::SendMessage(list->hWnd(), ui::WM_TIMER, CImageListBox27::kImageTimer, 0);
  EXPECT_EQ(list->pImageRow(0)->state, kImageReady) << "one image per tick";
  EXPECT_EQ(list->pImageRow(1)->state, kImageToPrepare);
  RunImageTimer(list);
  for (int32_t row = 0; row < 4; ++row) EXPECT_EQ(list->pImageRow(row)->state, kImageReady) << row;
  EXPECT_FALSE(list->bImageTimerRunning()) << "no work left";
  EXPECT_EQ(Pixel(list, 10 + 10, 8 + 5), kRed) << "the first cell's image, in the middle of its place";
  EXPECT_EQ(Pixel(list, 40 + 10 + 10, 8 + 5), kRed) << "the second cell's";
  // The 8 x 8 image is centred in the 20 x 10 place, so it covers x 16 to 23 and y 9 to 16. The
  // place's corner (10, 8) would be red only if the image were stretched.
  EXPECT_NE(Pixel(list, 10, 8), kRed) << "an image smaller than its place keeps its size";
  EXPECT_NE(Pixel(list, 10 + 10, 8 + 20), kRed) << "below the image";
  list->nReleaseReference();
}

// A JPEG row image is kept reduced to the image place, drawn there in its
// display mode over the colour key, and the key is not shown: a wide
// picture kept in proportion leaves the cell's own background above it.
TEST_F(ImageListImages, AJpegRowImageIsKeptReducedToTheImagePlace) {
  CImageFactory* factory = pTakeImageFactory(images_.pManager());
  ASSERT_NE(factory, nullptr);
  const std::vector<uint8_t> wide = imagetest::Bmp(40, 10, [](int32_t, int32_t) { return kRed; });
  // A BMP file begins with a 14-byte file header; the DIB that is passed on starts behind it, at
  // the info header.
  constexpr size_t kFileHeader = 14;
  EXPECT_TRUE(factory->SaveDibToFile(wide.data() + kFileHeader, u"\\wide.jpg", 2, 100, nullptr));
  factory->Release();
  CImageListBox27* list = Grid(1, u"\\wide.jpg");
  ASSERT_NE(list, nullptr);
  RunImageTimer(list);
  const CImageRow* row = list->pImageRow(0);
  ASSERT_EQ(row->state, kImageReady);
  ASSERT_NE(row->image, nullptr);
  EXPECT_NE(row->image->nKind(), 2) << "the reduced picture is kept, not the JPEG";
  int32_t size[2] = {0, 0};
  row->image->GetSize(size);
  EXPECT_EQ(size[0], 20);
  EXPECT_EQ(size[1], 10);
  const uint32_t middle = Pixel(list, 10 + 10, 8 + 5);
  // JPEG is lossy, so the colour is tested by ranges: a high red byte and a low blue one.
  EXPECT_GT(middle >> 16 & 0xFF, 200u) << std::hex << middle;
  EXPECT_LT(middle & 0xFF, 60u) << std::hex << middle;
  // Fitting 40 x 10 into 20 x 10 in proportion gives 20 x 5, centred at about y 10 to 15. Row 8 is
  // thus inside the place but above the picture, and x 5 lies in the cell's side space, which is
  // plain background.
  EXPECT_EQ(Pixel(list, 10 + 10, 8), Pixel(list, 5, 8)) << "above the picture: the cell's background, not the key";
  list->nReleaseReference();
}

// The default state is reached even though no default image is named here: it tells that the row's
// own image failed, not that there is something to draw instead.
TEST_F(ImageListImages, AMissingImageLeavesTheCellWithoutOne) {
  CImageListBox27* list = Grid(2, u"\\missing.bmp");
  ASSERT_NE(list, nullptr);
  TakePendingCode();
  RunImageTimer(list);
  EXPECT_EQ(list->pImageRow(0)->state, kImageDefault);
  EXPECT_EQ(list->pImageRow(1)->state, kImageDefault);
  EXPECT_NE(Pixel(list, 20, 13), kRed);
  TakePendingCode();
  list->nReleaseReference();
}

TEST_F(ImageListImages, AMissingImageShowsTheDefaultImage) {
  CImageListBox27* list = Grid(2, u"\\missing.bmp", u"\\red.bmp");
  ASSERT_NE(list, nullptr);
  TakePendingCode();
  RunImageTimer(list);
  EXPECT_EQ(list->pImageRow(0)->state, kImageDefault);
  EXPECT_EQ(Pixel(list, 10 + 10, 8 + 5), kRed) << "the first cell shows the default image";
  EXPECT_EQ(Pixel(list, 40 + 10 + 10, 8 + 5), kRed) << "and the second";
  TakePendingCode();
  list->nReleaseReference();
}

// The name stays what the description gave, so the list saves it again.
TEST_F(ImageListImages, ADefaultImageThatCannotBeLoadedKeepsItsName) {
  CImageListBox27* list = Grid(1, u"\\missing.bmp", u"\\nodefault.bmp");
  ASSERT_NE(list, nullptr);
  TakePendingCode();
  RunImageTimer(list);
  EXPECT_EQ(list->defaultImageName, u"\\nodefault.bmp");
  // As the name survives the failure, it cannot serve as the sign that loading failed; the call
  // itself has to report that there is no image.
  EXPECT_FALSE(list->bPrepareDefaultImage()) << "not tried again";
  EXPECT_NE(Pixel(list, 10 + 10, 8 + 5), kRed);
  TakePendingCode();
  list->nReleaseReference();
}

TEST_F(ImageListImages, ARowHoldingTheImagesBytesShowsIt) {
  const std::vector<uint8_t> bytes = imagetest::Bmp(8, 8, [](int32_t, int32_t) { return kRed; });
  CTypedValue data;
  // The buffer holds the whole BMP file, file header included, and no file name is involved.
  ASSERT_EQ(data.nSetFromBytes(bytes.data(), uint32_t(bytes.size()), kTypeBuffer), 0);
  CImageListBox27* list = Grid(1, data);
  ASSERT_NE(list, nullptr);
  RunImageTimer(list);
  EXPECT_EQ(list->pImageRow(0)->state, kImageReady);
  EXPECT_EQ(Pixel(list, 10 + 10, 8 + 5), kRed);
  list->nReleaseReference();
}

TEST_F(ImageListImages, ImagesFarFromTheShownRowsAreUnloaded) {
  CImageListBox27* list = Grid(400, u"\\red.bmp");
  ASSERT_NE(list, nullptr);
  RunImageTimer(list);
  const int32_t shown = list->nShownCount();
  ASSERT_GT(shown, 0);
  EXPECT_EQ(list->pImageRow(shown - 1)->state, kImageReady);
  list->Bottom();
  // The rows at the end wait for their images after the scroll, so the timer has to run out again
  // before states are compared.
  RunImageTimer(list);
  int32_t before = 0, after = 0;
  list->KeptAroundShown(&before, &after);
  EXPECT_EQ(after, 0) << "at the end every kept row is before the shown ones";
  // Row 0 is outside the kept range only if more rows precede the first shown one than are kept
  // before it. With a first item of 390 and 30 kept, for example, rows 0 to 359 would be outside.
  if (list->nFirstItem() - before > 0) {
    EXPECT_EQ(list->pImageRow(0)->state, kImageToPrepare) << "unloaded, to prepare again when shown";
  }
  EXPECT_EQ(list->pImageRow(399)->state, kImageReady);
  list->nReleaseReference();
}

}  // namespace
}  // namespace standardtest
