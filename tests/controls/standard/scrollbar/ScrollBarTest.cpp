/*
 * Checks a scroll bar field from its defaults and its record to the mouse, keys and messages that
 * move it. Open builds a vertical bar with range 0 to 200 and page 20, then attaches two
 * listeners: events_ counts what the bar tells its own observer, notices_ records the scroll
 * messages its window gets. Send hands messages straight to the bar's window, so presses and timer
 * ticks take effect in the order written. Tests that work on a bar without Open keep it in a local
 * variable and leave bar_ null.
 */
#include <gtest/gtest.h>

#include <vector>

#include "common/values/CTypedValue.h"
#include "controls/appearance/descriptions/InsetStyleDesc.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/objectmodel/interaction/MessageHook.h"
#include "controls/standard/scrollbar/ScrollBar.h"
#include "controls/windows/events/EventCode.h"
#include "platform/ui/Input.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Metrics.h"
#include "platform/ui/Queue.h"
#include "platform/ui/ScrollBars.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Window.h"
#include "tests/controls/standard/StandardFixture.h"

namespace standardtest {
namespace {

namespace ui = platform::ui;

constexpr uint32_t kLeftButtonDown = 0x0201, kLeftButtonUp = 0x0202, kMouseMove = 0x0200, kKeyDown = 0x0100;

// The window's WM_VSCROLL notices, as (code, position).
struct ScrollNotices final : IMessageHookTarget {
  // The low word of wParam is the scroll code, the high word the position, so code 3 at 22 comes
  // as 0x00160003. Returning false only watches: the message is not claimed.
  bool bSeesMessage(uint32_t message, uint32_t wParam, int32_t) noexcept override {
    if (message == ui::WM_VSCROLL || message == ui::WM_HSCROLL) notices.push_back({wParam & 0xFFFF, wParam >> 16});
    return false;
  }
  void MouseNotification(uintptr_t, uint32_t, uint32_t, int32_t) noexcept override {}
  void Notification(uint32_t, uint32_t, int32_t) noexcept override {}
  int32_t nCommand(uint32_t, int32_t) noexcept override { return 0; }
  void MoveNotification(uint32_t, int32_t) noexcept override {}
  void Shutdown() noexcept override {}
  // The fixture holds this object as a member, so a release must not delete it.
  void Release() noexcept override {}
  std::vector<std::pair<uint32_t, uint32_t>> notices;
};

struct Events final : IEventObserver {
  void OnEvent(uint32_t event) noexcept override {
    scrolls += event == CScrollBar::kEventScroll ? 1 : 0;
    ends += event == CScrollBar::kEventEndScroll ? 1 : 0;
  }
  int scrolls = 0, ends = 0;
};

struct BarSpec {
  int32_t version = 4;
  // In the record's order. The tests meet 0 again as the minimum, 200 as the maximum, 20 as the
  // page and 400 as the repeat delay.
  int32_t words[6] = {1, 0, 200, 20, 400, 70};
  int32_t lineStep = 1;
};

// Writes as much as the version holds: 2 ends after the six words, 3 adds one word, 4 adds a sized
// sub-record that is empty, and 5 puts the line step in it. A step set with version 4 is therefore
// not written.
Bytes BarPart(const BarSpec& spec) {
  Bytes out;
  Put(out, {uint32_t(spec.version)});
  for (int32_t word : spec.words) Put(out, {uint32_t(word)});
  if (spec.version >= 3) Put(out, {0});
  if (spec.version >= 4) {
    Bytes rest;
    if (spec.version >= 5) Put(rest, {uint32_t(spec.lineStep)});
    const Bytes sized = Sized(rest);
    out.insert(out.end(), sized.begin(), sized.end());
  }
  return out;
}

// Packs x into the low word and y into the high one; the mask keeps a negative x out of y. (5,
// 1000) gives 0x03E80005.
int32_t At(int32_t x, int32_t y) { return int32_t(uint32_t(y) << 16 | (uint32_t(x) & 0xFFFF)); }

class ScrollBar : public StandardTest {
 protected:
  // A bar's field record: its appearance is the inset description.
  static Bytes BarRecord(const Bytes& part) {
    return Record(CScrollBar::kControlType, part, u"Label", 1, fixture::WriteInsetStyleDescRecord({}));
  }
  // A vertical bar 20 x 200 in a window, range 0..200, page 20.
  void Open(const BarSpec& spec = {}, const fixture::InsetStyleDescSpec& looks = {}) {
    ASSERT_TRUE(bOpenTopLevel(window_, {0, 0, 200, 240}));
    fixture::FieldRecordSpec record;
    record.kind = CScrollBar::kControlType;
    record.base.name = u"BAR";
    record.tabStop = 0;
    record.order = 1;
    record.base.x = 10, record.base.y = 10, record.base.width = 20, record.base.height = 200;
    record.appearance = fixture::WriteInsetStyleDescRecord(looks);
    record.kindPart = BarPart(spec);
    bar_ = dynamic_cast<CScrollBar*>(Load({fixture::FieldRecord(record)}));
    ASSERT_NE(bar_, nullptr) << "type 18 is made by the factory from library start";
    ASSERT_TRUE(bar_->bCreateFieldWindow(window_->hWnd(), true, nullptr, nullptr));
    ui::RunUntilIdle();
    bar_->Relayout();
    // Attached last, so what the making and the layout of the window send is not counted.
    bar_->pEventObserver = &events_;
    window_->AttachMessageHook(&notices_, 0);
  }
  void TearDown() override {
    // bar_ is null in tests that did not call Open. Both listeners are members of this class,
    // destroyed before the base class's members, so they come off before the base tears down.
    if (bar_) bar_->pEventObserver = nullptr;
    window_->DetachMessageHook();
    StandardTest::TearDown();
  }
  int32_t Send(uint32_t message, uint32_t wParam, int32_t lParam) {
    return ui::SendMessage(bar_->hWnd(), message, wParam, lParam);
  }
  CScrollBar* bar_ = nullptr;
  ScrollNotices notices_;
  Events events_;
};

TEST_F(ScrollBar, AFreshBarHasItsDefaultsAndTheSecondTypeMakesOneToo) {
  for (uint32_t kind : {CScrollBar::kControlType, CScrollBar::kSecondControlType}) {
    IFieldWindowPart* made = nullptr;
    ASSERT_EQ(nCreateObjectOfType(kind, &made), 0);
    auto* bar = dynamic_cast<CScrollBar*>(made);
    ASSERT_NE(bar, nullptr) << kind;
    EXPECT_EQ(bar->nGetControlType(), CScrollBar::kControlType);
    EXPECT_EQ(bar->minimum, 1);
    EXPECT_EQ(bar->maximum, 100);
    EXPECT_EQ(bar->page, 10);
    EXPECT_EQ(bar->position, 1);
    EXPECT_EQ(bar->lineStep, 1);
    bar->SetRange(50, 10, 0);
    EXPECT_EQ(bar->maximum, 51) << "a maximum below the minimum becomes the minimum + 1";
    EXPECT_EQ(bar->page, 1) << "a page of 0 is 1";
    // The settings keep -1 for a time that was not given, while the times in use fall back to
    // defaults, so the two pairs of fields differ.
    bar->SetRepeatTimes(0, -4);
    EXPECT_EQ(bar->repeatDelaySetting, -1);
    EXPECT_EQ(bar->repeatIntervalSetting, -1);
    EXPECT_EQ(bar->repeatDelay, int32_t(ui::kDoubleTapMs));
    EXPECT_EQ(bar->repeatInterval, 32);
    bar->nReleaseReference();
  }
}

TEST_F(ScrollBar, ItsRecordRoundTripsAndADamagedOneLeavesAPendingError) {
  for (int32_t step : {1, 3}) {
    BarSpec spec;
    // Both round trips are byte for byte, so the version written follows the step: 4 with the step
    // of 1, 5 with the step of 3.
    spec.version = step == 1 ? 4 : 5;
    spec.lineStep = step;
    const Bytes record = BarRecord(BarPart(spec));
    auto* bar = dynamic_cast<CScrollBar*>(Load({record}));
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(NoPendingError());
    EXPECT_EQ(bar->lineStep, step);
    EXPECT_EQ(bar->maximum, 200);
    EXPECT_EQ(bar->repeatDelay, 400);
    EXPECT_EQ(Written(bar), record) << "the line step stays in the sub-record, where it is read";
    window_->ClearFields();
  }
  BarSpec v2, v3, tooOld, tooNew;
  v2.version = 2, v3.version = 3, tooOld.version = 1, tooNew.version = 104;
  const Bytes whole = BarPart({});
  struct Row {
    const char* what;
    Bytes part;
    uint32_t error;
  } rows[] = {
      {"version 2", BarPart(v2), 0},
      {"version 3", BarPart(v3), 0},
      {"version 1", BarPart(tooOld), kErrDescriptionTooOld},
      {"version 104", BarPart(tooNew), kErrDescriptionTooNew},
      {"one byte short", Bytes(whole.begin(), whole.end() - 1), kErrRecordOverrun},
      {"one field short", Bytes(whole.begin(), whole.end() - 4), kErrRecordOverrun},
  };
  for (const Row& row : rows) {
    // Empties the pending error first, so that the code read after the load is this row's own.
    TakePendingCode();
    Load({BarRecord(row.part)});
    EXPECT_EQ(TakePendingCode(), row.error) << row.what;
    window_->ClearFields();
  }
}

// The field's size reaches its description: the inner frame lies inside
// the captioned frame's content, set in by the margins.
TEST_F(ScrollBar, ItsDescriptionsInnerFrameFollowsTheFieldsSize) {
  fixture::InsetStyleDescSpec looks;
  looks.base.frame.frame = fixture::FrameOfShape(5);
  looks.base.frame.caption = 0;
  looks.horizontalMargin = 3, looks.verticalMargin = 2;
  Open({}, looks);
  auto* appearance = dynamic_cast<CDescAppearance*>(bar_->pAppearance);
  ASSERT_NE(appearance, nullptr);
  auto* inset = dynamic_cast<CInsetStyleDesc*>(appearance->Description);
  ASSERT_NE(inset, nullptr);
  // Neither size is the 20 x 200 the bar opened with, so the frames must follow each move. At 30 x
  // 100 with a border of b, the inner frame runs from b + 3 to 27 - b across and from b + 2 to 98
  // - b down.
  for (const ui::Rect size : {ui::Rect{0, 0, 30, 100}, ui::Rect{0, 0, 24, 150}}) {
    ASSERT_TRUE(ui::MoveWindow(bar_->hWnd(), 10, 10, size.right, size.bottom, true));
    ui::RunUntilIdle();
    ui::Rect outer{}, inner{};
    inset->Frame.GetOuterRect(&outer);
    EXPECT_EQ(outer.right, size.right);
    EXPECT_EQ(outer.bottom, size.bottom);
    inset->InnerFrame.GetRect(&inner);
    const int32_t border = inset->Frame.nBorderWidth();
    EXPECT_GT(border, 0);
    EXPECT_EQ(inner.left, border + 3);
    EXPECT_EQ(inner.top, border + 2);
    EXPECT_EQ(inner.right, size.right - border - 3);
    EXPECT_EQ(inner.bottom, size.bottom - border - 2);
  }
}

TEST_F(ScrollBar, TheThumbsPixelAndThePositionForItShareOneLength) {
  Open();
  ASSERT_GE(bar_->thumbLength, CScrollBar::kSmallestThumb);
  // A pixel holds this many positions at most: a thumb's pixel gives its
  // position back to within them, at every place of the travel.
  const int32_t free = bar_->nClientHeight - 2 * bar_->arrowSize - bar_->thumbLength;
  // The travel left to the thumb is the height less both arrows and the thumb itself. The division
  // drops its remainder, hence the + 1: 180 steps over 130 pixels would give 1 + 1 = 2 positions
  // at most.
  const int32_t perPixel = bar_->scrollSteps / free + 1;
  for (int32_t position = 0; position <= 200; position += 7) {
    bar_->SetPosition(position);
    const int32_t back = bar_->PositionForPoint({5, bar_->thumbOffset});
    // The way back may fall short of the position, but it must not pass it.
    EXPECT_LE(back, position) << position << " at " << bar_->thumbOffset;
    EXPECT_LE(position - back, perPixel) << position << " at " << bar_->thumbOffset;
  }
  bar_->SetPosition(200);
  EXPECT_EQ(bar_->thumbOffset + bar_->thumbLength, bar_->nClientHeight - bar_->arrowSize)
      << "the last position puts the thumb against the second arrow";
  bar_->nClientHeight = 6;
  bar_->Relayout();
  EXPECT_EQ(bar_->thumbLength, 0) << "a bar shorter than 7 pixels has no thumb";
}

TEST_F(ScrollBar, ArrowsStepALineAndRepeatTheTrackStepsAPageAndTheWindowIsTold) {
  Open();
  // Two pixels above the lower edge lie on the second arrow.
  const int32_t bottom = bar_->nClientHeight - 2;
  Send(kLeftButtonDown, 0, At(5, bottom));
  EXPECT_EQ(bar_->position, 1);
  EXPECT_TRUE(bar_->timerRunning);
  Send(ui::WM_TIMER, CScrollBar::kRepeatTimer, 0);
  EXPECT_EQ(bar_->position, 2) << "the repeat while the pointer stays on the arrow";
  Send(kLeftButtonUp, 0, At(5, bottom));
  EXPECT_FALSE(bar_->timerRunning);
  EXPECT_EQ(events_.scrolls, 2);
  EXPECT_EQ(events_.ends, 1);
  using Notice = std::pair<uint32_t, uint32_t>;
  // Each notice carries the position after the step. The end comes once, at the release, with the
  // position unchanged.
  EXPECT_EQ(notices_.notices, (std::vector<Notice>{{CScrollBar::kLineDown, 1}, {CScrollBar::kLineDown, 2},
                                                  {CScrollBar::kEndScroll, 2}}));
  notices_.notices.clear();
  // Five pixels past the thumb is bare track: one page from position 2 gives 2 + 20 = 22.
  Send(kLeftButtonDown, 0, At(5, bar_->thumbOffset + bar_->thumbLength + 5));
  Send(kLeftButtonUp, 0, At(5, bar_->thumbOffset + bar_->thumbLength + 5));
  EXPECT_EQ(bar_->position, 22) << "a page after the thumb";
  EXPECT_EQ(notices_.notices.front(), (Notice{CScrollBar::kPageDown, 22}));
}

TEST_F(ScrollBar, TheThumbIsDraggedAndTheWindowFollowsIt) {
  Open();
  // The thumb is held 3 pixels in, so its leading edge is the pointer's place less 3.
  const int32_t grab = bar_->thumbOffset + 3;
  Send(kLeftButtonDown, 0, At(5, grab));
  EXPECT_EQ(bar_->tracking, CScrollBar::kTrackThumb);
  Send(kMouseMove, 1, At(5, grab + 40));
  const int32_t dragged = bar_->position;
  EXPECT_GT(dragged, 20);
  EXPECT_EQ(bar_->PositionForPoint({5, grab + 40 - 3}), dragged) << "the thumb's leading edge under the pointer";
  Send(kMouseMove, 1, At(5, 1000));
  EXPECT_EQ(bar_->position, 200) << "beyond the end, the last position";
  Send(kLeftButtonUp, 0, At(5, 1000));
  // Two moves, the final position and the end make at least four notices; the check also keeps
  // size() - 2 from wrapping.
  ASSERT_GE(notices_.notices.size(), 4u);
  EXPECT_EQ(notices_.notices[notices_.notices.size() - 2].first, uint32_t(CScrollBar::kThumbPosition));
  EXPECT_EQ(notices_.notices.back().first, uint32_t(CScrollBar::kEndScroll));
}

// A press borrows the capture: the window that held it gets it back at
// the release, or when the capture is released to no window meanwhile.
TEST_F(ScrollBar, TheReleaseGivesTheCaptureBackToTheWindowThatHeldIt) {
  Open();
  const int32_t bottom = bar_->nClientHeight - 2;
  ui::SetCapture(window_->hWnd());
  Send(kLeftButtonDown, 0, At(5, bottom));
  EXPECT_EQ(ui::GetCapture(), bar_->hWnd());
  Send(kLeftButtonUp, 0, At(5, bottom));
  EXPECT_EQ(ui::GetCapture(), window_->hWnd()) << "given back at the release";
  ui::SetCapture(window_->hWnd());
  Send(kLeftButtonDown, 0, At(5, bottom));
  ui::ReleaseCapture();
  EXPECT_EQ(ui::GetCapture(), window_->hWnd()) << "a capture released to no window goes back";
  // Frees the capture the window got back, so that the next press finds no holder.
  ui::ReleaseCapture();
  Send(kLeftButtonDown, 0, At(5, bottom));
  Send(kLeftButtonUp, 0, At(5, bottom));
  EXPECT_EQ(ui::GetCapture(), 0u) << "no holder before the press, none after";
  EXPECT_EQ(bar_->previousCapture, 0u);
}

TEST_F(ScrollBar, ItsWindowsVerticalStyleBitFollowsTheOrientation) {
  Open();
  EXPECT_TRUE(ui::WindowWord(bar_->hWnd(), ui::GWL_STYLE) & ui::SBS_VERT) << "made vertical";
  // Property 60 is true for vertical. The style bit is read from the live window, so a change kept
  // only in the field would fail.
  CTypedValue across;
  across.SetBoolean(false);
  bar_->SetProperty60(&across);
  EXPECT_FALSE(ui::WindowWord(bar_->hWnd(), ui::GWL_STYLE) & ui::SBS_VERT);
  EXPECT_EQ(bar_->arrowSize, ui::SystemMetric(ui::SM_CXHSCROLL));
  CTypedValue down;
  down.SetBoolean(true);
  bar_->SetProperty60(&down);
  EXPECT_TRUE(ui::WindowWord(bar_->hWnd(), ui::GWL_STYLE) & ui::SBS_VERT);
}

TEST_F(ScrollBar, KeysAndScrollMessagesScrollByTheirCode) {
  Open();
  // Each row starts where the one before ended: 0 + 20 = 20, + 1 = 21, the end at 200, - 20 = 180,
  // - 1 = 179, then 0, where VK_LEFT has nowhere to go.
  struct Row {
    uint32_t key;
    int32_t position;
  } keys[] = {{ui::VK_NEXT, 20}, {ui::VK_DOWN, 21}, {ui::VK_END, 200}, {ui::VK_PRIOR, 180}, {ui::VK_UP, 179},
              {ui::VK_HOME, 0}, {ui::VK_LEFT, 0}};
  ASSERT_EQ(bar_->position, 0) << "the description's empty value puts it at the minimum";
  for (const Row& row : keys) {
    Send(kKeyDown, row.key, 0);
    EXPECT_EQ(bar_->position, row.position) << row.key;
  }
  Send(ui::WM_VSCROLL, CScrollBar::kThumbTrack | 50u << 16, 0);
  EXPECT_EQ(bar_->position, 50) << "the high word while the maximum fits in it";
  CTypedValue big;
  big.SetInt32(100000);
  bar_->SetProperty57(&big);
  // A maximum of 100000 does not fit in the 16 bits of the high word, so the 7 sent there is
  // passed over and the pointer's place counts; this move sets it. At half of a height of 200 that
  // would be 100 * 100000 / 200 = 50000.
  Send(kMouseMove, 0, At(5, bar_->nClientHeight / 2));
  Send(ui::WM_VSCROLL, CScrollBar::kThumbTrack | 7u << 16, 0);
  EXPECT_EQ(bar_->position, int32_t(int64_t(bar_->nClientHeight / 2) * 100000 / bar_->nClientHeight))
      << "a wider maximum takes the position under the pointer";
  CTypedValue low;
  // Here the maximum becomes equal to the minimum, while SetRange in the first test made it the
  // minimum + 1.
  low.SetInt32(300000);
  bar_->SetProperty56(&low);
  EXPECT_EQ(bar_->maximum, 300000) << "a minimum above the maximum raises it";
}

}  // namespace
}  // namespace standardtest
