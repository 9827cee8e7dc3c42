#include <gtest/gtest.h>

#include <vector>

#include "controls/appearance/kinetic/KineticScroller.h"
#include "platform/Clock.h"
#include "platform/Threads.h"
#include "platform/display/Backend.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Testing.h"

namespace {

using platform::gdi::Point;

// A list that scrolls vertically, one unit per pixel, with a pull edge of
// 40 pixels and, when asked, horizontal swipes.
struct ListTarget final : IKineticTarget, IPullEdge {
  bool bCanScrollX() noexcept override { return false; }
  double dUnitsPerPixelX(Point, KineticSwipeInfo*) noexcept override { return 1.0; }
  bool bScrollX(int32_t, bool) noexcept override { return false; }
  bool bCanScrollY() noexcept override { return true; }
  double dUnitsPerPixelY() noexcept override { return 1.0; }
  bool bScrollY(int32_t dy, bool dragging) noexcept override {
    (dragging ? dragged : flicked) += dy;
    flickSteps += dragging ? 0 : 1;
    return true;
  }
  bool bScrollXY(int32_t, int32_t, bool) noexcept override { return false; }
  bool bSwipeEnabled() noexcept override { return swipes; }
  void Swipe(const KineticSwipeInfo&, int32_t amount) noexcept override { swiped.push_back(amount); }
  void SwipeFeedback(const KineticSwipeInfo&) noexcept override { ++feedbacks; }
  bool bGetPullEdge(IPullEdge** edge, int32_t) noexcept override {
    *edge = this;
    return pullEdge;
  }
  bool bAvailable() noexcept override { return true; }
  int32_t nMaxPull() noexcept override { return 40; }
  void SetPull(int32_t n) noexcept override { pulls.push_back(n); }
  bool bBeginPull() noexcept override { return true; }
  void Armed() noexcept override { ++armed; }
  void Trigger(int32_t*) noexcept override { ++triggered; }
  void Release() noexcept override { ++released; }

  bool swipes = false, pullEdge = false;
  int32_t dragged = 0, flicked = 0, flickSteps = 0, feedbacks = 0, armed = 0, triggered = 0, released = 0;
  std::vector<int32_t> swiped, pulls;
};

class KineticScroller : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(platform::display::StartDisplay(platform::display::BackendKind::kHeadless));
    clock_.SetAdvancesOnSleep(true);
  }
  void Wait(uint32_t ms) { platform::ui::AdvanceClock(clock_, ms); }
  uint32_t Now() { return platform::TickCount(); }
  // Down at (x, y0), a move to y1 after 100 ms, up at y2 100 ms later.
  void Stroke(int32_t x, int32_t y0, int32_t y1, int32_t x2, int32_t y2) {
    scroller_.Begin(x, y0);
    Wait(100);
    scroller_.bTrack(x, y1);
    Wait(100);
    scroller_.Release(x2, y2);
  }

  platform::TestClock clock_{0, 1000 * platform::kFileTicksPerMillisecond};
  platform::ScopedClock installed_{clock_};
  ListTarget target_;
  CKineticScroller scroller_{&target_};
};

TEST_F(KineticScroller, ATapNeverFlicks) {
  scroller_.Begin(100, 100);
  Wait(1);
  EXPECT_TRUE(scroller_.bTrack(100, 97));
  scroller_.Release(100, 60);
  EXPECT_EQ(target_.flickSteps, 0);
  EXPECT_EQ(scroller_.nSampleCount(), 0u);
  EXPECT_FALSE(scroller_.bTrack(100, 50)) << "no gesture runs";
}

TEST_F(KineticScroller, TheVelocityComesFromTheNewestSampleAtLeastAHundredMillisecondsOld) {
  const uint32_t start = Now();
  scroller_.Begin(0, 200);
  Wait(10), scroller_.bTrack(0, 180);
  Wait(10), scroller_.bTrack(0, 160);
  Wait(100), scroller_.bTrack(0, 100);
  double vx = 1, vy = 1;
  ASSERT_TRUE(scroller_.bComputeVelocity(start + 125, {0, 95}, &vx, &vy));
  EXPECT_EQ(vx, 0);
  EXPECT_DOUBLE_EQ(vy, 65.0 / 105.0) << "the sample of 160 at 20 ms";
  CKineticScroller same(&target_);
  same.Begin(0, 200);
  EXPECT_FALSE(same.bComputeVelocity(Now(), {0, 100}, &vx, &vy)) << "released at the reference tick";
  EXPECT_EQ(vy, 0);
}

TEST_F(KineticScroller, TheFlickLastsByTheVelocityAndTravelsHalfItsDistance) {
  struct Row {
    double v;
    int32_t duration;
  } rows[] = {{0.3, 0}, {0.5, 1459}, {1.2, 2850}, {0.0, -5154}};
  for (const Row& row : rows) EXPECT_EQ(CKineticScroller::nFlickDuration(row.v), row.duration) << row.v;
  const uint32_t before = Now();
  Stroke(0, 4000, 3880, 0, 3760);  // 120 px in 100 ms: 1.2 px/ms, the fastest
  EXPECT_GE(Now() - before, 200u + 2850u);
  EXPECT_LE(Now() - before, 200u + 2850u + 20u);
  EXPECT_NEAR(target_.flicked, 1710, 3);
  EXPECT_GT(target_.flickSteps, 10);
  target_.flicked = 0;
  Stroke(0, 4000, 3960, 0, 3930);  // 0.3 px/ms
  EXPECT_EQ(target_.flicked, 0) << "too slow to flick";
}

TEST_F(KineticScroller, AFlickEndsUnderAClockThatStandsStill) {
  clock_.SetAdvancesOnSleep(false);
  Stroke(0, 4000, 3950, 0, 3900);  // 0.5 px/ms: a flick of 1459 ms
  EXPECT_EQ(target_.flickSteps, 0) << "no time passed, so nothing moved, and the release returned";
}

TEST_F(KineticScroller, AStylusDownStopsTheFlick) {
  ASSERT_TRUE(platform::ui::PostThreadMessage(platform::CurrentThreadId(), CKineticScroller::kLeftButtonDown, 0, 0));
  Stroke(0, 4000, 3880, 0, 3760);
  EXPECT_EQ(target_.flickSteps, 0);
  platform::ui::Message message{};
  EXPECT_TRUE(platform::ui::PeekMessage(&message, 0, 0, 0, platform::ui::PM_REMOVE)) << "the press is left queued";
}

TEST_F(KineticScroller, ASwipeOfSixteenUnitsIsHandedOnAndFifteenFallsThrough) {
  target_.swipes = true;
  scroller_.Begin(100, 100);
  Wait(100);
  EXPECT_TRUE(scroller_.bTrack(90, 100));
  EXPECT_EQ(target_.feedbacks, 1);
  Wait(100);
  scroller_.Release(85, 100);
  EXPECT_TRUE(target_.swiped.empty()) << "15 units";
  scroller_.Begin(100, 100);
  Wait(100);
  scroller_.bTrack(90, 100);
  Wait(100);
  scroller_.Release(84, 100);
  ASSERT_EQ(target_.swiped.size(), 1u);
  EXPECT_EQ(target_.swiped[0], 16);
}

TEST_F(KineticScroller, APullShowsTheEdgeArmsAtItsMaximumAndTriggersOnRelease) {
  target_.pullEdge = true;
  scroller_.Begin(0, 0);
  scroller_.bTrack(0, 10);
  scroller_.bTrack(0, 50);
  EXPECT_EQ(scroller_.nPullState(), CKineticScroller::kArmed);
  scroller_.bTrack(0, 60);
  EXPECT_EQ(target_.pulls, (std::vector<int32_t>{10, 40}));
  EXPECT_EQ(target_.armed, 1);
  const uint32_t before = Now();
  scroller_.Release(0, 60);
  EXPECT_EQ(target_.triggered, 1);
  EXPECT_GE(Now() - before, CKineticScroller::kPullShownFor) << "kept shown for 500 ms";
  EXPECT_EQ(target_.pulls.back(), 0);
  EXPECT_EQ(target_.dragged, 0) << "a pull does not scroll";

  target_.pulls.clear();
  scroller_.Begin(0, 0);
  scroller_.bTrack(0, 10);
  scroller_.Release(0, 10);
  EXPECT_EQ(target_.pulls, (std::vector<int32_t>{10, 0})) << "released before armed: hidden";
  EXPECT_EQ(target_.released, 1);
  EXPECT_EQ(target_.triggered, 1);
}

TEST_F(KineticScroller, AnArmedPullEndsUnderAClockThatStandsStill) {
  clock_.SetAdvancesOnSleep(false);
  target_.pullEdge = true;
  scroller_.Begin(0, 0);
  scroller_.bTrack(0, 50);
  scroller_.bTrack(0, 60);
  ASSERT_EQ(scroller_.nPullState(), CKineticScroller::kArmed);
  scroller_.Release(0, 60);
  EXPECT_EQ(target_.triggered, 1);
  EXPECT_EQ(target_.pulls.back(), 0) << "the edge is hidden after its wait";
}

TEST_F(KineticScroller, WithoutATargetNothingHappens) {
  CKineticScroller idle(nullptr);
  idle.Begin(0, 0);
  KineticSwipeInfo swipe;
  EXPECT_FALSE(idle.bTrack(0, 50));
  EXPECT_FALSE(idle.bStep({0, 50}, true));
  EXPECT_FALSE(idle.bDetectSwipe({50, 0}, &swipe));
  EXPECT_FALSE(idle.bPull({0, 50}));
  idle.Release(0, 50);
  EXPECT_EQ(idle.nPullState(), CKineticScroller::kNoPull);
}

}  // namespace
