// A calendar's background image: named by property 52, loaded through the
// real image component (kp200img.so, bound by the machine's own component
// manager) at the next paint, drawn under the calendar's elements; a new
// name replaces it, an empty name or a reset releases it.
#include <gtest/gtest.h>

#include <string>

#include "common/values/CTypedValue.h"
#include "controls/objectmodel/application/Application.h"
#include "controls/standard/calendar/Calendar.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Window.h"
#include "tests/controls/images/ImageComponentHarness.h"
#include "tests/controls/standard/StandardFixture.h"

namespace standardtest {
namespace {

namespace ui = platform::ui;
using imagetest::kBlue;
using imagetest::kRed;

class CalendarImage : public StandardTest {
 protected:
  void SetUp() override {
    images_.Start("kp-calimg");
    StandardTest::SetUp();
    pTheApplication()->SetComponentManager(images_.pManager());
    ASSERT_TRUE(bOpenTopLevel(window_, {0, 0, 300, 260}));
    calendar_ = Make<CCalendar>(CCalendar::kControlType);
    ASSERT_NE(calendar_, nullptr);
    const ui::Rect place{10, 10, 220, 190};
    ASSERT_TRUE(calendar_->bCreateFieldWindow(window_->hWnd(), true, nullptr, &place));
    ui::RunUntilIdle();
  }
  void TearDown() override {
    if (calendar_) {
      calendar_->DestroyOwnWindow();
      calendar_->nReleaseReference();
    }
    StandardTest::TearDown();
    images_.Stop();
  }
  void WriteImage(const char* name, uint32_t colour) { images_.WriteBmp(name, 400, 300, colour); }
  void Name(const char16_t* name) {
    CTypedValue value;
    value.SetString(name);
    calendar_->SetProperty52(&value);
  }
  // The pixel of the title bar left of its text, as 0xRRGGBB, once painted.
  uint32_t TitlePixel() {
    const auto pixel = images_.Shot(window_->hWnd(), calendar_->hWnd());
    const ui::Rect title = calendar_->Painter().GetTitleTextRect();
    return pixel(title.left + 3, (title.top + title.bottom) / 2);
  }

  imagetest::CImageComponentHarness images_;
  CCalendar* calendar_ = nullptr;
};

TEST_F(CalendarImage, TheNamedImageShowsUnderTheTitleAndANewNameReplacesIt) {
  WriteImage("red.bmp", kRed);
  WriteImage("blue.bmp", kBlue);
  const uint32_t plain = TitlePixel();
  EXPECT_NE(plain, kRed);
  Name(u"\\red.bmp");
  EXPECT_EQ(TitlePixel(), kRed);
  ASSERT_NE(calendar_->Painter().pBackgroundImage(), nullptr);
  Name(u"\\blue.bmp");
  EXPECT_EQ(TitlePixel(), kBlue);
  Name(u"");
  EXPECT_EQ(TitlePixel(), plain);
  EXPECT_EQ(calendar_->Painter().pBackgroundImage(), nullptr) << "an empty name releases the image";
}

TEST_F(CalendarImage, AResetReleasesTheImageAndTheNextPaintLoadsItAgain) {
  WriteImage("red.bmp", kRed);
  Name(u"\\red.bmp");
  EXPECT_EQ(TitlePixel(), kRed);
  calendar_->Painter().ResetImages();
  EXPECT_EQ(calendar_->Painter().pBackgroundImage(), nullptr);
  EXPECT_EQ(TitlePixel(), kRed);
  EXPECT_NE(calendar_->Painter().pBackgroundImage(), nullptr);
}

// The style set names the arrows' images; each is drawn in its arrow's
// square in place of the triangle, loaded again when its name changes.
TEST_F(CalendarImage, TheArrowsImagesAreDrawnInTheirSquares) {
  WriteImage("red.bmp", kRed);
  WriteImage("blue.bmp", kBlue);
  calendar_->looks.nextArrowImage = u"\\red.bmp";
  calendar_->looks.previousArrowImage = u"\\missing.bmp";
  auto centre = [&](int32_t code) {
    const auto pixel = images_.Shot(window_->hWnd(), calendar_->hWnd());
    const ui::Rect arrow = calendar_->Painter().GetArrowRect(code);
    return pixel((arrow.left + arrow.right) / 2, (arrow.top + arrow.bottom) / 2);
  };
  EXPECT_EQ(centre(CCalendarPainter::kHitNext), kRed);
  EXPECT_EQ(centre(CCalendarPainter::kHitPrevious), 0x000000u) << "an image that does not load leaves the triangle";
  calendar_->looks.nextArrowImage = u"\\blue.bmp";
  EXPECT_EQ(centre(CCalendarPainter::kHitNext), kBlue) << "a new name, a new image";
  calendar_->Painter().ResetImages();
  EXPECT_EQ(calendar_->Painter().pArrowImage(CCalendarPainter::kHitNext), nullptr);
  EXPECT_EQ(centre(CCalendarPainter::kHitNext), kBlue) << "a reset looks the names up again";
  calendar_->looks.nextArrowImage.clear();
  EXPECT_EQ(centre(CCalendarPainter::kHitNext), 0x000000u) << "no name, the triangle again";
}

TEST_F(CalendarImage, AnImageThatDoesNotLoadLeavesThePlainCalendar) {
  const uint32_t plain = TitlePixel();
  Name(u"\\missing.bmp");
  EXPECT_EQ(TitlePixel(), plain);
  EXPECT_EQ(calendar_->Painter().pBackgroundImage(), nullptr);
}

}  // namespace
}  // namespace standardtest
