/*
 * Drives tooltips on a headless display with injected pointer events and a test clock. Holding a
 * press on a field with a tooltip text arms the window's popup, which appears after 1000
 * milliseconds and goes away on release. Events and timers take effect when RunUntilIdle handles
 * them, so the tests call it before they look at the popup. The fixture opens one window with two
 * fields, and both share that popup.
 */
#include <gtest/gtest.h>

#include "controls/objectmodel/tooltip/ToolTipPopup.h"
#include "platform/Clock.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Draw.h"
#include "platform/display/Backend.h"
#include "platform/ui/Input.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Testing.h"
#include "platform/ui/Window.h"
#include "tests/controls/fields/TestKinds.h"

namespace {

namespace ui = platform::ui;
namespace gdi = platform::gdi;
using namespace testkinds;

class ToolTip : public KindsTest {
 protected:
  ToolTip() : clock_(133654340967890000), scoped_(clock_) {}
  void SetUp() override {
    // The windows opened below need a running display, so it starts first.
    ASSERT_TRUE(platform::display::StartDisplay(platform::display::BackendKind::kHeadless));
    KindsTest::SetUp();
    window_ = Make<CTestWindow>(kWindowKind);
    ASSERT_TRUE(bOpenTopLevel(window_, {0, 0, 200, 150}));
    field_ = Child({20, 60, 80, 90});
    other_ = Child({100, 60, 160, 90});
    field_->SetToolTipDesc(u"Quantity to order");
    other_->SetToolTipDesc(u"Price");
    ui::RunUntilIdle();
  }
  void TearDown() override {
    // Some tests end with the pointer still down; lifting it keeps the press out of the next test.
    ui::InjectPointer(ui::PointerAction::kUp, {0, 0});
    ui::RunUntilIdle();
    // The test holds its own references to both fields and the window and gives them up before the
    // base class tears down.
    for (CField* field : {static_cast<CField*>(field_), static_cast<CField*>(other_)}) field->nReleaseReference();
    window_->nReleaseReference();
    KindsTest::TearDown();
  }
  CPlainField* Child(ui::Rect rect) {
    CPlainField* field = Make();
    field->nDescX = rect.left, field->nDescY = rect.top, field->nDescWidth = rect.Width(), field->nDescHeight = rect.Height();
    window_->AddField(field);
    EXPECT_TRUE(field->bCreateFieldWindow(window_->hWnd(), true, nullptr, nullptr));
    return field;
  }
  CToolTipPopup* Popup() { return window_->pToolTipPopup; }
  // The popup may not exist yet, so null counts as not shown.
  bool bShown() { return Popup() && ui::IsWindowVisible(Popup()->hWnd()); }
  void Wait(uint32_t ms) {
    ui::AdvanceClock(clock_, ms);
    ui::RunUntilIdle();
  }

  platform::TestClock clock_;
  platform::ScopedClock scoped_;
  CTestWindow* window_ = nullptr;
  CPlainField* field_ = nullptr;
  CPlainField* other_ = nullptr;
};

TEST_F(ToolTip, HoldingThePenShowsTheTextAboveThePressAndARelease) {
  ASSERT_NE(Popup(), nullptr) << "a tooltip makes the window's popup";
  // The point lies inside field_, which covers x 20 to 80 and y 60 to 90.
  ui::InjectPointer(ui::PointerAction::kDown, {40, 75});
  ui::RunUntilIdle();
  EXPECT_TRUE(Popup()->bArmed());
  EXPECT_EQ(Popup()->pTarget(), field_);
  ui::InjectPointer(ui::PointerAction::kMove, {42, 76});
  Wait(999);
  EXPECT_FALSE(bShown());
  EXPECT_TRUE(Popup()->bArmed()) << "moving while holding keeps the timer";
  Wait(1);
  ASSERT_TRUE(bShown());
  EXPECT_EQ(Popup()->Text(), u"Quantity to order");
  EXPECT_FALSE(Popup()->bArmed());
  ui::Rect rect{};
  ui::WindowRect(Popup()->hWnd(), &rect);
  // Measured from the press at y 75, not from the move to 76: the bottom is 72.
  EXPECT_EQ(rect.bottom, 75 - 3) << "it ends three pixels above the press";
  ui::InjectPointer(ui::PointerAction::kUp, {42, 76});
  ui::RunUntilIdle();
  EXPECT_FALSE(bShown());
}

TEST_F(ToolTip, ThePopupIsATopmostToolWindowNamedAsATooltip) {
  ASSERT_NE(Popup(), nullptr);
  const uint32_t exStyle = uint32_t(ui::WindowWord(Popup()->hWnd(), ui::GWL_EXSTYLE));
  // Comparing the masked value with both bits demands both; testing for non-zero would accept one.
  EXPECT_EQ(exStyle & (ui::WS_EX_TOPMOST | ui::WS_EX_TOOLWINDOW), ui::WS_EX_TOPMOST | ui::WS_EX_TOOLWINDOW);
  EXPECT_EQ(Popup()->nTypeNameMessage(), CToolTipPopup::kTypeNameMessage);
}

TEST_F(ToolTip, AReleaseBeforeTheDelayShowsNothingAndASecondPressStartsAfresh) {
  ui::InjectPointer(ui::PointerAction::kDown, {40, 75});
  ui::RunUntilIdle();
  Wait(500);
  ui::InjectPointer(ui::PointerAction::kUp, {40, 75});
  ui::RunUntilIdle();
  EXPECT_FALSE(Popup()->bArmed());
  Wait(1000);
  EXPECT_FALSE(bShown());
  ui::InjectPointer(ui::PointerAction::kDown, {40, 75});
  ui::RunUntilIdle();
  Wait(600);
  ui::InjectPointer(ui::PointerAction::kUp, {40, 75});
  ui::InjectPointer(ui::PointerAction::kDown, {120, 75});
  ui::RunUntilIdle();
  EXPECT_EQ(Popup()->pTarget(), other_);
  // This makes 1200 milliseconds after the first press but only 600 after the second, so the
  // remaining 400 bring the popup up.
  Wait(600);
  EXPECT_FALSE(bShown()) << "the delay starts again for the field pressed last";
  Wait(400);
  EXPECT_TRUE(bShown());
  EXPECT_EQ(Popup()->Text(), u"Price");
}

TEST_F(ToolTip, APressNearTheTopLeftMovesThePopupIntoTheScreen) {
  // From a press at y 5 the popup would end at y 2 and begin above the screen, so it is pushed
  // down to 0.
  field_->MoveTo(2, 2);
  ui::RunUntilIdle();
  ui::InjectPointer(ui::PointerAction::kDown, {5, 5});
  ui::RunUntilIdle();
  Wait(1000);
  ASSERT_TRUE(bShown());
  ui::Rect rect{};
  ui::WindowRect(Popup()->hWnd(), &rect);
  EXPECT_EQ(rect.top, 0);
  EXPECT_EQ(rect.left, 0);
  // A press on another field hides it; an empty text never shows it.
  ui::InjectPointer(ui::PointerAction::kUp, {5, 5});
  ui::InjectPointer(ui::PointerAction::kDown, {120, 75});
  ui::InjectPointer(ui::PointerAction::kUp, {120, 75});
  ui::RunUntilIdle();
  EXPECT_FALSE(bShown());
  field_->SetToolTipDesc(u"");
  ui::InjectPointer(ui::PointerAction::kDown, {5, 5});
  ui::RunUntilIdle();
  Wait(1000);
  EXPECT_FALSE(bShown());
}

TEST_F(ToolTip, ATextWithMarkupIsDrawnThroughItsElements) {
  constexpr uint32_t kRedPixel = 0x0000FF;  // as the screen answers it
  // The escape with TR switches the colour, so cd is expected in red.
  field_->SetToolTipDesc(u"ab\u001BTRcd");
  ui::RunUntilIdle();
  ui::InjectPointer(ui::PointerAction::kDown, {40, 75});
  ui::RunUntilIdle();
  Wait(1000);
  ASSERT_TRUE(bShown());
  ui::Rect rect{};
  ui::WindowRect(Popup()->hWnd(), &rect);
  // Window 0 stands for the whole screen, which matches the screen coordinates of WindowRect.
  const ui::Hdc screen = ui::ClientDc(0);
  int32_t red = 0;
  // The right and bottom edges lie just outside the popup, so both loops stop before them.
  for (int32_t y = rect.top; y < rect.bottom; ++y)
    for (int32_t x = rect.left; x < rect.right; ++x) red += gdi::GetPixel(screen, x, y) == kRedPixel;
  ui::ReleaseDc(0, screen);
  EXPECT_GT(red, 0) << "the colour element colours \"cd\"";
}

}  // namespace
