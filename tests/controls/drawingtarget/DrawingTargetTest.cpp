/*
 * Drives a drawing target against a real field in a headless window and checks which invalidations
 * reach that field. A test clock that moves only when told makes the burst limit exact: ten calls
 * pass, and an eleventh within twenty milliseconds stops the target. bFieldInvalid is the probe
 * after a call, and it also resets the field for the next one. The last test leaves the fixture's
 * own target aside and checks that the language gate hands out the shared one.
 */
#include <gtest/gtest.h>

#include "controls/objectmodel/drawingtarget/DrawingTarget.h"
#include "controls/objectmodel/gate/LanguageProxy.h"
#include "platform/display/Backend.h"
#include "platform/ui/Paint.h"
#include "tests/controls/fields/TestKinds.h"

namespace {

namespace ui = platform::ui;
using namespace testkinds;

// A drawing object that counts what the target does with it.
class CCountingDrawing final : public IDrawingObject {
 public:
  void Attach(uint32_t argument) noexcept override { attachedWith = argument; }
  void Release() noexcept override { ++releases; }
  uint32_t attachedWith = 0;
  int releases = 0;
};

class DrawingTargetTest : public KindsTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(platform::display::StartDisplay(platform::display::BackendKind::kHeadless));
    KindsTest::SetUp();
    window_ = Make<CTestWindow>(kWindowKind);
    ASSERT_TRUE(bOpenTopLevel(window_, {0, 0, 200, 150}));
    field_ = Make();
    field_->nDescX = 10, field_->nDescY = 10, field_->nDescWidth = 50, field_->nDescHeight = 30;
    window_->AddField(field_);
    ASSERT_TRUE(field_->bCreateFieldWindow(window_->hWnd(), true, nullptr, nullptr));
    ui::RunUntilIdle();
  }
  void TearDown() override {
    // Detached first, while the field the target points to still exists.
    target_.DetachDrawing(false);
    field_->nReleaseReference();
    window_->nReleaseReference();
    KindsTest::TearDown();
  }
  // Reports whether the field awaits painting and then validates it, so a second call tells only
  // what happened since the first.
  bool bFieldInvalid() {
    ui::Rect rect{};
    const bool invalid = ui::UpdateRect(field_->hWnd(), &rect, false);
    ui::ValidateRect(field_->hWnd(), nullptr);
    return invalid;
  }
  // Must stay declared before scoped, which is built from it; members are constructed in order and
  // destroyed in reverse.
  platform::TestClock clock{0x01D0000000000000ull, 0};
  platform::ScopedClock scoped{clock};
  CTestWindow* window_ = nullptr;
  CPlainField* field_ = nullptr;
  CDrawingTarget target_;
};

TEST_F(DrawingTargetTest, ABurstWithinTwentyMillisecondsRepaintsOnceAndStops) {
  target_.SetTargetField(field_);
  const ui::Rect dot{1, 1, 2, 2};
  for (int i = 0; i < 10; ++i) {
    target_.InvalidateTarget(&dot);
    EXPECT_TRUE(bFieldInvalid()) << "invalidation " << i + 1 << " passes";
    EXPECT_EQ(field_->nLastInvalidateFlags, CDrawingTarget::kDirectInvalidateFlags);
  }
  // No time passes during the ten calls above, so the eleventh comes 19 ms after the first, just
  // inside the limit.
  ui::AdvanceClock(clock, 19);
  target_.InvalidateTarget(&dot);
  EXPECT_TRUE(target_.bStopped());
  EXPECT_TRUE(bFieldInvalid()) << "the eleventh repaints the whole field once";
  EXPECT_EQ(field_->nLastInvalidateFlags, 0u);
  target_.InvalidateTarget(&dot);
  EXPECT_FALSE(bFieldInvalid()) << "nothing passes once stopped";
  // Detaching with the field releases it; without one the guard resets.
  target_.DetachDrawing(false);
  EXPECT_FALSE(target_.bIsDrawing());
  target_.DetachDrawing(false);
  EXPECT_FALSE(target_.bStopped());
}

TEST_F(DrawingTargetTest, AnEleventhTwentyMillisecondsLaterIsPassedOn) {
  target_.SetTargetField(field_);
  const ui::Rect dot{1, 1, 2, 2};
  for (int i = 0; i < 10; ++i) target_.InvalidateTarget(&dot);
  // At exactly 20 ms the burst is over, so further calls pass on and the target does not stop.
  ui::AdvanceClock(clock, 20);
  for (int i = 0; i < 5; ++i) {
    // Clears what the earlier calls left, so that the check below sees this invalidation alone.
    ui::ValidateRect(field_->hWnd(), nullptr);
    target_.InvalidateTarget(&dot);
    EXPECT_FALSE(target_.bStopped());
    EXPECT_TRUE(bFieldInvalid());
  }
}

TEST_F(DrawingTargetTest, ATargetDeviceTakesTheInvalidationsAndTheDrawingObjectIsHeld) {
  target_.SetTargetField(field_);
  target_.SetTargetDevice(ui::Hdc(0x1234));
  EXPECT_EQ(target_.pGetSurfaceDevice(), ui::Hdc(0x1234));
  target_.InvalidateTarget(nullptr);
  EXPECT_FALSE(bFieldInvalid()) << "a target device keeps invalidations back";
  // Lives on the stack: Release here just counts, so the target cannot delete it.
  CCountingDrawing drawing;
  EXPECT_FALSE(target_.bTargetFlag());
  target_.AttachDrawing(&drawing, 7);
  EXPECT_EQ(drawing.attachedWith, 7u);
  EXPECT_TRUE(target_.bTargetFlag());
  EXPECT_TRUE(target_.bIsTarget(field_));
  target_.DetachDrawing(true);
  EXPECT_EQ(drawing.releases, 1);
  EXPECT_FALSE(target_.bIsTarget(field_));
  EXPECT_TRUE(bFieldInvalid()) << "dropping the drawing repaints the field";
}

TEST_F(DrawingTargetTest, TheGateHandsOutTheApplicationsTarget) {
  CLanguageProxy* gate = CLanguageProxy::pCreate();
  ASSERT_NE(gate, nullptr);
  EXPECT_EQ(gate->pGetDrawingTarget(), &TheDrawingTarget());
  gate->Destroy();
}

}  // namespace
