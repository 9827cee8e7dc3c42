// The frames of an animated GIF played through the image interface: the
// window timer set with each frame's delay, ticks that walk the frames and
// invalidate the image's place, the stop, and a picture that does not animate.
#include <gtest/gtest.h>

#include <algorithm>

#include "common/component/ImageInterfaces.h"
#include "platform/Clock.h"
#include "platform/ui/Input.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Testing.h"
#include "platform/ui/Window.h"
#include "tests/images/ImageFixtures.h"
#include "tests/images/component/ImageComponentFixture.h"

namespace {

using namespace image_fixtures;
using namespace platform::ui;

constexpr uint32_t kTimer = 7;

// Three 2 x 2 frames shown 50, 70 and 90 ms, looping when asked.
Bytes ThreeFrames(bool looping) {
  // The global table holds black and red, so pixel index 0 is black and index 1 is red.
  GifFile file(2, 2, {0, 0xFF0000});
  if (looping) file.Looping();
  // GIF delays count hundredths of a second: frame 1 gets 5 + 2 = 7, which is 70 ms. Control comes
  // before Image because the extension applies to the image that follows it. The index frame & 1
  // makes the frames black, red, black.
  for (uint16_t frame = 0; frame < 3; ++frame)
    file.Control(0, false, 0, uint16_t(5 + 2 * frame)).Image(0, 0, 2, 2, Bytes(4, uint8_t(frame & 1)));
  return file.End();
}

class ImageAnimation : public image_component::ImageComponentTest {
 protected:
  void SetUp() override {
    ImageComponentTest::SetUp();
    // The 40 x 40 window encloses place, so the update rectangle read later is not cut at the
    // window's edge.
    window = CreateWindow(0, MessageSpy::ClassName(), u"", WS_POPUP | WS_VISIBLE, 0, 0, 40, 40, 0, 0, nullptr,
                          nullptr);
    ASSERT_NE(window, 0u);
    settings = factory->CreateSettings();
    ASSERT_NE(settings, nullptr);
  }
  void TearDown() override {
    // A test that released its image sets the pointer to null. The image goes before the settings
    // because it holds a reference on them; in the other order their Release would not reach 0.
    if (image) EXPECT_EQ(image->Release(), 0);
    if (settings) EXPECT_EQ(settings->Release(), 0);
    DestroyWindow(window);
    RunUntilIdle();
    ImageComponentTest::TearDown();
  }
  void Show(const Bytes& file) {
    image = Load(file);
    ASSERT_NE(image, nullptr);
    image->ShareSettings(settings);
    image->SetDestRect(&place);
  }
  // The WM_TIMER messages the window had after the clock moved on.
  size_t nTimersAfter(uint32_t milliseconds) {
    // The spy is not cleared between calls, so the result is the total since the test began: a
    // number that stays the same means no new timer message came.
    AdvanceClock(testClock, milliseconds);
    RunUntilIdle();
    const std::vector<uint32_t> seen = spy.Messages(window);
    return size_t(std::count(seen.begin(), seen.end(), WM_TIMER));
  }

  // The clock stands still until AdvanceClock moves it, which makes the delays exact to the
  // millisecond. It is declared before scopedClock, which is built from it.
  platform::TestClock testClock{0x01D0000000000000ull, 0};
  platform::ScopedClock scopedClock{testClock};
  MessageSpy spy;
  Hwnd window = 0;
  CImageSettings* settings = nullptr;
  CImageInterface* image = nullptr;
  const platform::gdi::Rect place{3, 4, 5, 6};
};

TEST_F(ImageAnimation, TicksWalkTheFramesWithTheirDelaysUntilTheLastOne) {
  Show(ThreeFrames(false));
  EXPECT_TRUE(image->bAnimates());
  ASSERT_EQ(image->nAnimationStart(window, kTimer), kTimer);
  EXPECT_EQ(nTimersAfter(49), 0u);
  EXPECT_EQ(nTimersAfter(1), 1u) << "the first frame's 50 ms";
  // The tests call nAnimationTick themselves, as a window would on WM_TIMER. An id other than the
  // started one is refused and leaves the cell alone.
  EXPECT_EQ(image->nAnimationTick(kTimer + 1), 0) << "another timer";
  EXPECT_EQ(settings->nCurrentCell(), 0);
  // The update region is emptied here so that the rectangle read after the tick comes from the
  // tick alone.
  ValidateRect(window, nullptr);

  EXPECT_EQ(image->nAnimationTick(kTimer), 1);
  EXPECT_EQ(settings->nCurrentCell(), 1) << "the second frame";
  Rect dirty{};
  ASSERT_TRUE(UpdateRect(window, &dirty, false));
  EXPECT_TRUE(dirty == place);
  EXPECT_EQ(nTimersAfter(69), 1u);
  EXPECT_EQ(nTimersAfter(1), 2u) << "the second frame's 70 ms";

  EXPECT_EQ(image->nAnimationTick(kTimer), 1);
  EXPECT_EQ(settings->nCurrentCell(), 2);
  // The tick that finds no further frame still answers 1, since the timer was its own, but the
  // cell stays at 2. After it the id is no longer known and the next tick answers 0.
  EXPECT_EQ(image->nAnimationTick(kTimer), 1) << "the end of a file that does not loop";
  EXPECT_EQ(settings->nCurrentCell(), 2);
  EXPECT_EQ(nTimersAfter(1000), 2u) << "no timer after the end";
  EXPECT_EQ(image->nAnimationTick(kTimer), 0);
}

TEST_F(ImageAnimation, StopKillsTheTimerAndRewinds) {
  Show(ThreeFrames(false));
  ASSERT_EQ(image->nAnimationStart(window, kTimer), kTimer);
  EXPECT_EQ(image->nAnimationTick(kTimer), 1);
  image->AnimationStop();
  EXPECT_EQ(nTimersAfter(1000), 0u);
  EXPECT_EQ(image->nAnimationTick(kTimer), 0);
  // The tick before the stop had reached cell 1. Without the rewind this step would give 2.
  EXPECT_TRUE(image->bAnimationStep(0));
  EXPECT_EQ(settings->nCurrentCell(), 1) << "from the first frame again";
}

TEST_F(ImageAnimation, ReleasingTheImageKillsItsTimer) {
  // The looping file would keep its timer going, so silence afterwards can only come from the
  // release.
  Show(ThreeFrames(true));
  ASSERT_EQ(image->nAnimationStart(window, kTimer), kTimer);
  EXPECT_EQ(image->Release(), 0);
  image = nullptr;
  EXPECT_EQ(nTimersAfter(1000), 0u);
}

TEST_F(ImageAnimation, StepsFollowTheFilesLooping) {
  const struct {
    bool looping;
    // -1 stands for a step that answers false; the current cell is not compared then.
    std::vector<int32_t> cells;  // after each step; -1: ended
  } rows[] = {{false, {1, 2, -1}}, {true, {1, 2, 0, 1}}};
  for (const auto& row : rows) {
    // Both files share one settings object, yet the second must step to cell 1 first, wherever the
    // first left the cell.
    Show(ThreeFrames(row.looping));
    for (int32_t cell : row.cells) {
      EXPECT_EQ(image->bAnimationStep(0), cell >= 0) << row.looping;
      if (cell >= 0) EXPECT_EQ(settings->nCurrentCell(), cell) << row.looping;
    }
    EXPECT_EQ(image->Release(), 0);
    image = nullptr;
  }
}

TEST_F(ImageAnimation, APictureThatDoesNotAnimateStartsNoTimer) {
  Show(MakeBmp(24, 3, 2));
  EXPECT_FALSE(image->bAnimates());
  // The answer is 0 in place of the timer id.
  EXPECT_EQ(image->nAnimationStart(window, kTimer), 0u);
  EXPECT_EQ(nTimersAfter(1000), 0u);
}

}  // namespace
