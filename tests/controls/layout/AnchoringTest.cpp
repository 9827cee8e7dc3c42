/*
 * Checks how fields follow their window when it grows or shrinks, and how moves and repaints are
 * gathered and then applied together. The fixture opens a 200x150 window on a headless display,
 * and Child puts fields in it whose described, current and base places agree. ResizeFields then
 * takes a growth counted from the base size, not from the last resize, and the tests compare the
 * real window rectangles with the expected ones. The scaling tests at the top cover the arithmetic
 * that turns a growth and a rate into a distance.
 */
#include <gtest/gtest.h>

#include <climits>

#include "common/charsets/NumberText.h"
#include "controls/objectmodel/layout/DeferredLayout.h"
#include "controls/objectmodel/layout/Scaling.h"
#include "platform/display/Backend.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Window.h"
#include "tests/controls/fields/TestKinds.h"

namespace {

namespace ui = platform::ui;
using namespace testkinds;

TEST(Scaling, RatesInThousandthsTruncateTowardZeroWithoutOverflow) {
  // The product needs more than 32 bits before the division: 2000000 × 3000 is 6000000000, which
  // gives 6000000. A result that does not fit is held at the nearest limit. 3 × 500 / 1000 is 1.5
  // and gives 1, and -1.5 gives -1.
  struct Row {
    int32_t growth, rate, scaled;
  } rows[] = {{3, 500, 1},         {-3, 500, -1},           {100, 1000, 100}, {100, 0, 0},
              {INT32_MAX, 1000, INT32_MAX}, {INT32_MAX, 2000, INT32_MAX}, {INT32_MIN, 2000, INT32_MIN},
              {2000000, 3000, 6000000}};
  for (const Row& row : rows) EXPECT_EQ(nScaleByRate(row.growth, row.rate), row.scaled) << row.growth << " " << row.rate;
}

TEST(Scaling, MulDivRoundsAndGivesMinusOneForAZeroDivisor) {
  // Unlike scaling by a rate, halves round away from zero: 3 × 1000 / 2000 is 1.5 and gives 2, and
  // -1.5 gives -2. A result too large for 32 bits gives -1, the same answer as a zero divisor.
  struct Row {
    int32_t number, numerator, denominator, result;
  } rows[] = {{20, 1000, 500, 40}, {3, 1000, 2000, 2},  {-3, 1000, 2000, -2}, {7, 1000, 0, -1},
              {0, 1000, 0, -1},    {INT32_MAX, 1000, 1, -1}, {INT32_MAX, 1000, 1000, INT32_MAX}};
  for (const Row& row : rows)
    EXPECT_EQ(nMulDiv(row.number, row.numerator, row.denominator), row.result) << row.number << "/" << row.denominator;
}

// Owns the window and the fields made for a test; the tests take fields out of lists but leave the
// last release to TearDown.
class Anchoring : public KindsTest {
 protected:
  void SetUp() override {
    // The display is started before the base fixture and before the window that needs it.
    ASSERT_TRUE(platform::display::StartDisplay(platform::display::BackendKind::kHeadless));
    KindsTest::SetUp();
    window_ = Make<CTestWindow>(kWindowKind);
    ASSERT_TRUE(bOpenTopLevel(window_, {0, 0, 200, 150}));
    // The reference size from which SetAnchorFlags measures growth: a width of 243 later counts as
    // 43.
    window_->nBaseWidth = 200, window_->nBaseHeight = 150;
  }
  void TearDown() override {
    // Fields are released before the window whose child windows they have.
    for (CField* field : made_) field->nReleaseReference();
    window_->nReleaseReference();
    KindsTest::TearDown();
  }
  // Makes a field whose base equals its starting place, so a growth of zero leaves it there. The
  // inset narrows only the window inside that rectangle, and the field stays in made_ for TearDown
  // to release.
  CPlainField* Child(ui::Rect rect, uint16_t flags, int32_t inset = 0) {
    CPlainField* field = Make();
    field->Appearance().inset = inset;
    field->nDescX = field->nX = field->nBaseX = rect.left;
    field->nDescY = field->nY = field->nBaseY = rect.top;
    field->nDescWidth = field->nBaseWidth = rect.Width();
    field->nDescHeight = field->nBaseHeight = rect.Height();
    field->wAnchorFlags = flags;
    window_->AddField(field);
    EXPECT_TRUE(field->bCreateFieldWindow(window_->hWnd(), true, nullptr, nullptr));
    made_.push_back(field);
    return field;
  }
  static ui::Rect WindowInParent(CField* field) {
    ui::Rect rect{};
    ui::WindowRect(field->hWnd(), &rect);
    // The rectangle is mapped from screen to parent coordinates as two points, its top left and
    // bottom right corners.
    ui::MapPoints(0, ui::ParentOf(field->hWnd()), reinterpret_cast<ui::Point*>(&rect), 2);
    return rect;
  }

  CTestWindow* window_ = nullptr;
  std::vector<CField*> made_;
};

// The field at (10, 20) 50x30 in a window that grows by (dx, dy).
TEST_F(Anchoring, ATableOfAnchorsAndGrowthsGivesThePositions) {
  // In the row for everything, x is 10 + 40 = 50 and the width 50 + 40 × 500 / 1000 = 70, so right
  // is 120; y is 50 and the height 30 + 15 = 45, so bottom is 95. Limits apply to the grown width:
  // 50 + 40 is held at 70, and 50 - 20 is raised to 45. With 0x2008 the width loses the 10 it
  // would have gained, giving 40.
  struct Row {
    const char* what;
    uint16_t flags;
    int32_t rateX, rateW, rateY, rateH, minW, maxW;
    int32_t dx, dy;
    ui::Rect expected;
  } rows[] = {
      {"no anchors", 0, 1000, 1000, 1000, 1000, 0, INT32_MAX, 40, 30, {10, 20, 60, 50}},
      {"x follows", 0x4, 1000, 1000, 1000, 1000, 0, INT32_MAX, 40, 30, {50, 20, 100, 50}},
      {"y follows by half", 0x1, 1000, 1000, 500, 1000, 0, INT32_MAX, 40, 3, {10, 21, 60, 51}},
      {"y follows by half, shrinking", 0x1, 1000, 1000, 500, 1000, 0, INT32_MAX, 40, -3, {10, 19, 60, 49}},
      {"width grows", 0x8, 1000, 1000, 1000, 1000, 0, INT32_MAX, 40, 30, {10, 20, 100, 50}},
      {"width grows within a maximum", 0x8, 1000, 1000, 1000, 1000, 0, 70, 40, 30, {10, 20, 80, 50}},
      {"width never below its minimum", 0x8, 1000, 1000, 1000, 1000, 45, INT32_MAX, -20, 0, {10, 20, 55, 50}},
      {"height grows", 0x2, 1000, 1000, 1000, 1000, 0, INT32_MAX, 40, 30, {10, 20, 60, 80}},
      {"width grows and shrinks: the shrink wins", 0x2008, 1000, 1000, 1000, 1000, 0, INT32_MAX, 10, 0,
       {10, 20, 50, 50}},
      {"everything", 0xF, 1000, 500, 1000, 500, 0, INT32_MAX, 40, 30, {50, 50, 120, 95}},
      {"a zero rate moves nothing", 0x4, 0, 1000, 1000, 1000, 0, INT32_MAX, 40, 30, {10, 20, 60, 50}},
  };
  for (const Row& row : rows) {
    CPlainField* field = Child({10, 20, 60, 50}, row.flags);
    field->nAnchorRateX = row.rateX, field->nAnchorRateWidth = row.rateW;
    field->nAnchorRateY = row.rateY, field->nAnchorRateHeight = row.rateH;
    field->nMinWidth = row.minW, field->nMaxWidth = row.maxW;
    window_->ResizeFields(window_->hWnd(), row.dx, row.dy, true);
    const ui::Rect got = WindowInParent(field);
    EXPECT_EQ(got.left, row.expected.left) << row.what;
    EXPECT_EQ(got.top, row.expected.top) << row.what;
    EXPECT_EQ(got.right, row.expected.right) << row.what;
    EXPECT_EQ(got.bottom, row.expected.bottom) << row.what;
    EXPECT_EQ(field->nWidth, row.expected.Width()) << row.what;
    // Taken out of the list so that the next row's resize does not reach it; the reference in
    // made_ remains.
    window_->bRemoveField(field);
    field->DestroyOwnWindow();
  }
}

// Before anchoring, every field takes its place from its window, anchored
// or not.
TEST_F(Anchoring, EveryFieldRecordsItsPositionFirst) {
  CPlainField* still = Child({10, 20, 60, 50}, 0);
  CPlainField* moving = Child({30, 40, 50, 60}, 0x4);
  // The wrong coordinates must be replaced from the window: the field without anchors reads back
  // 10 and 20, and the anchored one reads 30 before its growth of 40 makes it 70.
  still->nX = still->nY = 0;  // stale
  moving->nX = 0;
  window_->ResizeFields(window_->hWnd(), 40, 0, true);
  EXPECT_EQ(still->nX, 10);
  EXPECT_EQ(still->nY, 20);
  EXPECT_EQ(moving->nX, 70);
  EXPECT_EQ(WindowInParent(moving).left, 70);
}

// A framed field moves and grows as its outer rectangle: its window stays
// inside its frame.
TEST_F(Anchoring, AFramedFieldsWindowStaysInsideItsFrame) {
  // With an inset of 3 the outer rectangle starts at 10 and the window at 13. After the growth the
  // outer left is 50 and the window's 53, while the outer right is 140 and the window's 137.
  CPlainField* field = Child({10, 20, 60, 50}, 0xF, 3);
  EXPECT_EQ(WindowInParent(field).left, 13);
  window_->ResizeFields(window_->hWnd(), 40, 30, true);
  const ui::Rect got = WindowInParent(field);
  EXPECT_EQ(got.left, 53);
  EXPECT_EQ(got.top, 53);
  EXPECT_EQ(got.right, 10 + 40 + 50 + 40 - 3);
  EXPECT_EQ(got.bottom, 20 + 30 + 30 + 30 - 3);
  EXPECT_EQ(field->CurrentRect().left, 50);
  EXPECT_EQ(field->CurrentRect().top, 50);
  // Growth is counted from the base, so a repeated 40 must not add up to 80.
  window_->ResizeFields(window_->hWnd(), 40, 30, true);
  EXPECT_EQ(WindowInParent(field).left, 53) << "the same growth again moves nothing";
}

TEST_F(Anchoring, DeferredAndDirectResizesGiveTheSamePlaces) {
  CPlainField* field = Child({10, 20, 60, 50}, 0xF);
  // The growths differ so that the direct pass has work to do: the field goes back from left 50 to
  // left 30, because 20 replaces the earlier 40.
  for (bool deferred : {true, false}) {
    window_->ResizeFields(window_->hWnd(), deferred ? 40 : 20, 10, deferred);
    const ui::Rect got = WindowInParent(field);
    const int32_t dx = deferred ? 40 : 20;
    EXPECT_EQ(got.left, 10 + dx);
    EXPECT_EQ(got.right, 10 + dx + 50 + dx);
    EXPECT_EQ(got.top, 30);
  }
}

TEST_F(Anchoring, StartAndEndSeparatorsGiveTheGrowth) {
  CPlainField* start = Child({0, 40, 200, 44}, 0x1);
  CPlainField* end = Child({0, 100, 200, 104}, 0x1);
  end->nAnchorRateY = 500;
  start->nAnchorRateY = 0;
  // A field between the two separators takes the growth of the end one
  // less the start one's.
  CPlainField* between = Child({10, 50, 60, 90}, CField::kAnchorGrowHeight | CField::kAnchorSeparatorsY);
  between->pSepStartY = start;
  between->pSepEndY = end;
  start->wAnchorFlags |= CField::kAnchorSeparatorNoOwnPosition;
  end->wAnchorFlags |= CField::kAnchorSeparatorNoOwnPosition;
  int32_t growth[2] = {};
  // The first entry is the growth in width and the second the growth in height.
  between->GetGrowthForParentDelta(0, 40, growth);
  EXPECT_EQ(growth[1], 20);  // end moves 40 × 500 / 1000, start 0
  EXPECT_EQ(growth[0], 0);
  // The height goes from 40 to 60, the 20 worked out above.
  window_->ResizeFields(window_->hWnd(), 0, 40, true);
  EXPECT_EQ(between->nHeight, 60);
  // A separator that goes away is forgotten.
  between->ForgetSeparator(end);
  EXPECT_EQ(between->pSepEndY, nullptr);
  EXPECT_EQ(between->pSepStartY, start);
}

// Setting anchoring flags on a grown window keeps the field where it is,
// whatever the rate: the reference gives up the share anchoring adds back.
TEST_F(Anchoring, SettingTheFlagsKeepsTheFieldInPlaceAtEveryRate) {
  window_->nWidth = 243, window_->nHeight = 167;  // grown by (43, 17)
  // At rate 500 the share of 43 is 21, so the base becomes -11 and the resize adds 21 back to
  // reach 10. Both steps must truncate alike, or the field would shift by one; the odd rates 499,
  // 999 and 1001 would show that. A negative rate moves the base the other way, to 53.
  for (int32_t rate : {0, 1, 499, 500, 999, 1000, 1001, 2000, -1000}) {
    SCOPED_TRACE(rate);
    CPlainField* field = Child({10, 20, 60, 50}, 0);
    field->nAnchorRateX = field->nAnchorRateWidth = field->nAnchorRateY = field->nAnchorRateHeight = rate;
    field->SetAnchorFlags(0xF);
    EXPECT_EQ(field->nBaseX, 10 - nScaleByRate(43, rate));
    EXPECT_EQ(field->nBaseHeight, 30 - nScaleByRate(17, rate));
    window_->ResizeFields(window_->hWnd(), 43, 17, true);
    const ui::Rect got = WindowInParent(field);
    EXPECT_EQ(got.left, 10);
    EXPECT_EQ(got.top, 20);
    EXPECT_EQ(got.Width(), 50);
    EXPECT_EQ(got.Height(), 30);
  }
  // Flags in common with the old ones rebase nothing; upper bits stay.
  CPlainField* field = Child({10, 20, 60, 50}, 0x1);
  field->wAnchorFlags |= 0x4000;
  // Bit 0x1 is set before and after, so the base stays as it was even though 0x2 is new. The field
  // ends with 0x4000 and 0x3 together.
  field->SetAnchorFlags(0x3);
  EXPECT_EQ(field->nBaseY, 20);
  EXPECT_EQ(field->nBaseHeight, 30);
  EXPECT_EQ(field->wAnchorFlags, 0x4003);
}

TEST_F(Anchoring, ResizingClampsNegativeSizesAndMovesRepaint) {
  CPlainField* field = Child({10, 20, 60, 50}, 0);
  // A negative width becomes 0, while the height given with it is still taken.
  field->ResizeTo(-5, 10);
  EXPECT_EQ(field->nWidth, 0);
  EXPECT_EQ(field->nHeight, 10);
  field->ResizeTo(70, 40);
  EXPECT_EQ(WindowInParent(field).right, 80);
  field->MoveTo(30, 35);
  EXPECT_EQ(WindowInParent(field).left, 30);
  EXPECT_EQ(field->nX, 30);
}

TEST_F(Anchoring, AFieldParkedInAScrollingPaneStaysParked) {
  class CPane final : public CWindowFieldList {
   public:
    bool bIsScrollingPane() noexcept override { return true; }
  } pane;
  CPlainField* field = Child({10, 20, 60, 50}, 0x4);
  // The field leaves the window's list before it joins the pane's, so only one list holds it.
  window_->bRemoveField(field);
  pane.AddField(field);
  // Puts the window far outside the pane; the size arguments are ignored because of SWP_NOSIZE.
  ui::SetWindowPosition(field->hWnd(), 0, -4000, -4000, 0, 0, ui::SWP_NOSIZE | ui::SWP_NOZORDER);
  // The recorded x now disagrees with the parked window. Anchoring by 30 from here would bring it
  // to 40 if the pane were not recognised as a scrolling one.
  field->nX = 10;
  field->AnchorToParent(nullptr, window_->hWnd(), 30, 0, nullptr);
  EXPECT_EQ(WindowInParent(field).left, -4000);
  // The pane is a local and the field outlives it, so the field is taken out before the pane ends.
  pane.bRemoveField(field);
}

class DeferredLayout : public Anchoring {};

TEST_F(DeferredLayout, EmptyRectanglesAndTheDesktopRecordNothing) {
  CDeferredLayout layout;
  // This rectangle has a height but no width, which is enough to count as empty.
  layout.Add(CDeferredLayout::kInvalidate, window_->hWnd(), {10, 10, 10, 20});
  layout.Add(CDeferredLayout::kInvalidate, ui::DesktopWindow(), {0, 0, 5, 5});
  layout.Add(CDeferredLayout::kInvalidate, 0, {0, 0, 5, 5});
  EXPECT_TRUE(layout.Entries().empty());
  // The same kind of entry with a real window and area is kept, so the drops above come from their
  // arguments.
  layout.Add(CDeferredLayout::kInvalidate, window_->hWnd(), {0, 0, 5, 5});
  EXPECT_EQ(layout.Entries().size(), 1u);
}

TEST_F(DeferredLayout, MoveKeepsTheSizeAndInvalidationReachesGrandchildren) {
  CPlainField* child = Child({10, 20, 110, 70}, 0);
  CPlainField* grandchild = Make();
  grandchild->nDescX = 5, grandchild->nDescY = 5, grandchild->nDescWidth = 20, grandchild->nDescHeight = 10;
  // Created inside the child's window and not through Child, which would make it a direct child of
  // the top window.
  ASSERT_TRUE(grandchild->bCreateFieldWindow(child->hWnd(), true, nullptr, nullptr));
  made_.push_back(grandchild);
  // Works off the painting pending from creation, so the update area found later comes from Apply.
  ui::RunUntilIdle();
  CDeferredLayout layout;
  layout.Add(CDeferredLayout::kMoveTo, child->hWnd(), {30, 40, 130, 90});
  layout.Add(CDeferredLayout::kInvalidateDescendants, window_->hWnd(), {0, 0, 200, 150});
  layout.Apply();
  EXPECT_EQ(WindowInParent(child).left, 30);
  EXPECT_EQ(WindowInParent(child).top, 40);
  EXPECT_EQ(WindowInParent(child).Width(), 100);
  ui::Rect update{};
  // The grandchild has no entry of its own; its area is pending because the entry for the top
  // window reaches down to it.
  EXPECT_TRUE(ui::UpdateRect(grandchild->hWnd(), &update, false));
  EXPECT_EQ(update.Width(), 20);
  EXPECT_EQ(grandchild->nLastInvalidateFlags, CField::kFirstInvalidateFlags) << "only entry windows are marked";
  EXPECT_EQ(child->nLastInvalidateFlags, 512u);
}

}  // namespace
