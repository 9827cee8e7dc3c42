// A gauge shows its bar inside a sunken frame, filled from its left edge
// as far as its value.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/controls/look/LookFixture.h"

namespace look {
namespace {

namespace ui = platform::ui;

uint32_t Brightness(uint32_t pixel) { return (pixel >> 16 & 0xFF) + (pixel >> 8 & 0xFF) + (pixel & 0xFF); }

std::u16string GaugeName(int32_t i) { return u"GAU_" + std::u16string(1, char16_t(u'0' + i)); }

class GaugeLook : public LookTest {
 protected:
  // The field's client area on the screen.
  ui::Rect ClientOnScreen(const char16_t* name) {
    ui::Rect client{};
    ui::ClientRect(Field(name)->hWnd(), &client);
    ui::Point origin{0, 0};
    ui::ClientToScreen(Field(name)->hWnd(), &origin);
    return {origin.x, origin.y, origin.x + client.right, origin.y + client.bottom};
  }
};

TEST_F(GaugeLook, ItsBarFillsItsSunkenFrameAsFarAsItsValue) {
  constexpr uint32_t kBar = 0x0080C0;  // the bar's colour on the screen
  constexpr double kValues[] = {0, 1, 50, 99, 100};
  // Of the 192 pixels inside the frame: what is left unfilled is cut down.
  constexpr int32_t kFilled[] = {0, 2, 96, 191, 192};
  std::vector<Bytes> gauges;
  for (int32_t i = 0; i < 5; ++i)
    gauges.push_back(PlainGauge(GaugeName(i), {20, 10 + 30 * i, 220, 30 + 30 * i}, i, kValues[i]));
  ASSERT_TRUE(OpenedWindow(WindowOf(u"Gauges", gauges)));
  screenreading::KeepScreen("gauges");
  std::shared_ptr<platform::gdi::Surface> screen = platform::display::ScreenCopy();
  for (int32_t i = 0; i < 5; ++i) {
    const std::u16string name = GaugeName(i);
    const ui::Rect field = ScreenRect(name.c_str()), client = ClientOnScreen(name.c_str());
    EXPECT_LT(Brightness(screen->Read(client.left, client.top)),
              Brightness(screen->Read(client.right - 1, client.bottom - 1)))
        << "sunken, value " << kValues[i];
    const ui::Rect inside{client.left + 2, client.top + 2, client.right - 2, client.bottom - 2};
    int32_t bar = 0, outside = 0;
    for (int32_t y = field.top; y < field.bottom; ++y)
      for (int32_t x = field.left; x < field.right; ++x) {
        if (screen->Read(x, y) != kBar) continue;
        const bool in = x >= inside.left && x < inside.right && y >= inside.top && y < inside.bottom;
        (in ? bar : outside) += 1;
      }
    EXPECT_EQ(outside, 0) << "the bar keeps inside its frame, value " << kValues[i];
    ASSERT_EQ(inside.Width(), 192);
    EXPECT_EQ(bar, kFilled[i] * inside.Height()) << "value " << kValues[i];
  }
}

}  // namespace
}  // namespace look
