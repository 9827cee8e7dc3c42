// The window's resize event (13): a window opened at the size its
// description gives is laid out as described and runs no resize event; one
// the system opened at another size runs it at once; every later change of
// size runs it once, with the new size readable from the window.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "controls/windows/opening/OpenWindow.h"
#include "controls/windows/window/Window.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Window.h"
#include "tests/controls/windows/OpeningFixture.h"

namespace {

using namespace windowfixtures;
namespace ui = platform::ui;

constexpr uint32_t kResizeEvent = 13;

struct Size {
  int32_t width, height;
  bool operator==(const Size&) const = default;
};

// The window's size as its resize events saw it.
CWindow* watched = nullptr;
std::vector<Size> seen;

void NoteSize(FakeContext*, uint32_t event) {
  if (event == kResizeEvent && watched) seen.push_back({watched->nWidth, watched->nHeight});
}

class WindowResizeEvent : public WindowOpening {
 protected:
  void SetUp() override {
    WindowOpening::SetUp();
    seen.clear();
    watched = nullptr;
    context.code = NoteSize;
    context.coded = {kResizeEvent};
  }
  // Opened by the language's opening request, with the stand-in context.
  CWindow* Opened(const fixture::WindowSpec& spec) {
    watched = windowfixtures::pOpenFromSpec(spec, &context);
    if (watched) windows.push_back(watched);
    ui::RunUntilIdle();
    return watched;
  }
  size_t nResizeEvents() const { return size_t(std::count(context.events.begin(), context.events.end(), kResizeEvent)); }
  static Size OuterSize(CWindow* window) {
    ui::Rect outer{};
    ui::WindowRect(window->hWnd(), &outer);
    return {outer.Width(), outer.Height()};
  }
  static void Resize(CWindow* window, int32_t width, int32_t height) {
    ui::SetWindowPosition(window->hWnd(), 0, 0, 0, width, height, ui::SWP_NOMOVE | ui::SWP_NOZORDER);
    ui::RunUntilIdle();
  }
};

TEST_F(WindowResizeEvent, AWindowOpenedAtItsDescribedSizeRunsItOnlyForLaterResizes) {
  CWindow* window = Opened(BasicWindow(7125));
  ASSERT_NE(window, nullptr);
  ASSERT_EQ(OuterSize(window), (Size{window->nBaseWidth, window->nBaseHeight}));
  EXPECT_EQ(nResizeEvents(), 0u) << "opened as described";
  Resize(window, 200, 150);
  EXPECT_EQ(seen, (std::vector<Size>{{200, 150}}));
  Resize(window, 200, 150);
  EXPECT_EQ(nResizeEvents(), 1u) << "the same size again is no resize";
  Resize(window, 230, 170);
  EXPECT_EQ(seen, (std::vector<Size>{{200, 150}, {230, 170}}));
}

// A window laid out for another client size than the one it shows at (its
// design size moved, as the external interface may do before it shows).
TEST_F(WindowResizeEvent, AWindowShownAtAnotherSizeThanItsDesignRunsItAtItsFirstSize) {
  CWindow* window = watched = Loaded(BasicWindow(7125));
  ASSERT_NE(window, nullptr);
  window->pCodeContext = &context;
  window->nClientWidth3 -= 20;
  ASSERT_TRUE(Open(window, false));
  ui::RunUntilIdle();
  EXPECT_EQ(seen, (std::vector<Size>{OuterSize(window)}));
}

}  // namespace
