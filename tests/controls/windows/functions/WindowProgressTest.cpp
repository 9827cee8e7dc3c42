// Progress shown in a window's status bar as the machine calls the
// function, on a window opened from its description on the headless
// display: the gauge mode takes the place of the platform status window
// until the next status text.
#include <gtest/gtest.h>

#include <string>

#include "controls/objectmodel/application/Application.h"
#include "controls/objectmodel/component/FunctionRows.h"
#include "controls/standard/gauge/Gauge.h"
#include "controls/standard/gauge/GaugeAppearance.h"
#include "controls/standard/statictext/StaticText.h"
#include "controls/windows/window/Window.h"
#include "platform/ui/Window.h"
#include "tests/controls/windows/OpeningFixture.h"
#include "tests/controls/windows/functions/FunctionCallFixture.h"

namespace {

namespace ui = platform::ui;
using namespace windowfixtures;
using functioncalls::Argument;
using functioncalls::Caller;
using functioncalls::RowOf;

constexpr uint32_t kProgress = 75;

// Each test opens a window, sends argument lists through the function's table row as the machine
// would, then reads the gauge and caption straight from the window.
class WindowProgress : public WindowOpening {
 protected:
  CWindow* Opened(uint32_t statusBar) {
    fixture::WindowSpec spec = BasicWindow(7125);
    // Set before Loaded, because the window is built from this description.
    spec.statusBar = statusBar;
    CWindow* window = Loaded(spec);
    EXPECT_TRUE(Open(window, false));
    // Show names no window in its arguments, so the function can find this one only through the
    // application's current window.
    pTheApplication()->SetCurrentWindow(window);
    return window;
  }
  void Show(const std::vector<Argument>& arguments) {
    // The count passed is one less than the number of arguments: {40} passes 0, and three
    // arguments pass 2. The list must hold at least one, since an empty one would wrap to
    // 4294967295.
    caller_.Call(RowOf(ProgressFunctionRows(), kProgress), uint32_t(arguments.size() - 1), arguments);
  }
  Caller caller_;
};

TEST_F(WindowProgress, TheValueIsKeptInItsRangeAndShownAsAPercentage) {
  CWindow* window = Opened(1);
  ASSERT_NE(window->hStatusWindow, 0u);
  // An omitted maximum counts as 100, and one of zero or less becomes 1. The value is then held
  // between 0 and the maximum, so 5 of 0 ends as 1 of 1, shown as 100 %. A text given as third
  // argument replaces the percentage.
  const struct {
    std::vector<Argument> arguments;
    double value, maximum;
    const char16_t* text;
  } rows[] = {
      {{int32_t(40)}, 40, 100, u"40 %"},
      {{int32_t(150), int32_t(100)}, 100, 100, u"100 %"},
      {{int32_t(-5), int32_t(100)}, 0, 100, u"0 %"},
      {{int32_t(1), int32_t(3)}, 1, 3, u"33 %"},
      {{int32_t(5), int32_t(0)}, 1, 1, u"100 %"},
      {{int32_t(0), int32_t(-7)}, 0, 1, u"0 %"},
      {{int32_t(3), int32_t(4), std::u16string(u"three of four")}, 3, 4, u"three of four"},
  };
  // All rows run on the same window, so only the first call finds the platform status window; the
  // later ones start in gauge mode.
  for (const auto& row : rows) {
    SCOPED_TRACE(&row - rows);
    Show(row.arguments);
    EXPECT_EQ(caller_.nErrorCode(), 0u);
    auto* gauge = dynamic_cast<CGauge*>(window->pStatusGauge);
    auto* text = dynamic_cast<CStatic*>(window->pStatusGaugeText);
    ASSERT_NE(gauge, nullptr);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(gauge->value, row.value);
    EXPECT_EQ(gauge->maximum, row.maximum);
    EXPECT_EQ(text->pszCaption, row.text);
    EXPECT_EQ(window->hStatusWindow, 0u) << "the gauge mode replaces the platform status window";
    ASSERT_TRUE(ui::IsWindow(gauge->hWnd()));
    ui::Rect client{}, place{};
    ui::ClientRect(window->hWnd(), &client);
    ui::WindowRect(gauge->hWnd(), &place);
    EXPECT_EQ(place.Width(), 200);
    ui::Point bottom{place.left, place.bottom};
    // WindowRect answers in screen coordinates and ClientRect in the window's own, so the gauge's
    // lower left corner is converted before the two are compared.
    ui::ScreenToClient(window->hWnd(), &bottom);
    EXPECT_EQ(bottom.x, 0);
    EXPECT_EQ(bottom.y, client.Height()) << "at the bottom of the client area";
  }
}

TEST_F(WindowProgress, AGivenColourBecomesTheBarsAndAnOmittedOneKeepsIt) {
  CWindow* window = Opened(1);
  // Arguments go by position: the colour is the fourth, so a text has to fill the third place.
  Show({int32_t(10), int32_t(100), std::u16string(u""), int32_t(0x000000FF)});
  auto* gauge = dynamic_cast<CGauge*>(window->pStatusGauge);
  ASSERT_NE(gauge, nullptr);
  EXPECT_EQ(gauge->pStyle()->nPositiveColour, 0x000000FFu);
  EXPECT_EQ(gauge->value, 10);
  Show({int32_t(20), int32_t(100)});
  EXPECT_EQ(gauge->pStyle()->nPositiveColour, 0x000000FFu) << "no colour given: the bar keeps its own";
  // Value, maximum and caption repeat what the call before left, so only the colour differs. The
  // result is 0, yet the new colour is stored.
  EXPECT_EQ(window->UpdateGauge(20, 100, u"20 %", 0x0000FF00), 0) << "nothing else changed: no repaint";
  EXPECT_EQ(gauge->pStyle()->nPositiveColour, 0x0000FF00u);
}

TEST_F(WindowProgress, TheNextStatusTextEndsTheGaugeMode) {
  CWindow* window = Opened(1);
  Show({int32_t(10)});
  ASSERT_NE(window->pStatusGauge, nullptr);
  // The handle is copied first, because the window's gauge pointer is null once the status text is
  // set.
  const ui::Hwnd gauge = window->pStatusGauge->hWnd();
  window->SetStatusText(u"Done", false);
  EXPECT_EQ(window->pStatusGauge, nullptr);
  EXPECT_EQ(window->pStatusGaugeText, nullptr);
  EXPECT_FALSE(ui::IsWindow(gauge));
  EXPECT_NE(window->hStatusWindow, 0u) << "the platform status window is back";
}

TEST_F(WindowProgress, AWindowWithoutStatusBarOrNoWindowIgnoresIt) {
  CWindow* window = Opened(0);
  Show({int32_t(10)});
  EXPECT_EQ(window->pStatusGauge, nullptr);
  EXPECT_EQ(caller_.nErrorCode(), 0u);
}

}  // namespace
