/*
 * Drives a real button in a window on the display backend and checks its events, its record
 * format, its mouse and keyboard behaviour, its answers to window messages and its pixels. The
 * Button fixture loads one button from a record, creates its window and attaches a click counter;
 * ButtonRecord tests start without a button and load their own records. Input goes in either as a
 * tap on the screen or as a message sent straight to the button, and results are read from the
 * visual state, the counter or a screenshot. Painting and queued input need RunUntilIdle before
 * anything is checked.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

#include "controls/appearance/descriptions/StateSetStyleDesc.h"
#include "controls/appearance/descriptions/StyleDesc.h"
#include "controls/objectmodel/component/MessageStrings.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/standard/button/Button.h"
#include "controls/standard/button/ButtonEventHandler.h"
#include "controls/windows/events/EventCode.h"
#include "platform/display/Backend.h"
#include "platform/display/Png.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Surface.h"
#include "platform/ui/Input.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Window.h"
#include "tests/controls/standard/StandardFixture.h"
#include "tools/fixturekit/StandardPartsWriter.h"

namespace standardtest {
namespace {

namespace ui = platform::ui;

constexpr uint32_t kLeftButtonDown = 0x0201, kLeftButtonUp = 0x0202, kMouseMove = 0x0200, kKeyDown = 0x0100,
                   kKeyUp = 0x0101, kGetText = 0x000D, kGetTextLength = 0x000E, kGetDialogCode = 0x0087;

struct ClickCounter final : IEventObserver {
  // Other events reach the observer too and must not count, so the tests can compare exact numbers
  // of clicks.
  void OnEvent(uint32_t event) noexcept override { clicks += event == CButton::kEventClick ? 1 : 0; }
  int clicks = 0;
};

// Packs a point as mouse messages carry it, y in the high half and x in the low: At(20, 5) is
// 0x00050014. The mask keeps the sign bits of a negative x out of y.
int32_t At(int32_t x, int32_t y) { return int32_t(uint32_t(y) << 16 | (uint32_t(x) & 0xFFFF)); }

class Button : public StandardTest {
 protected:
  void SetUp() override {
    StandardTest::SetUp();
    ASSERT_TRUE(bOpenTopLevel(window_, {0, 0, 200, 100}));
    // The part of five zero bytes carries no caption or kind, so the button starts as a plain one
    // and its text comes from the record's own caption, 7 characters long as the text tests
    // expect.
    const Bytes record = Record(CButton::kControlType, {0, 0, 0, 0, 0}, u"Valider", 1,
                                fixture::WriteStateSetDescRecord({}));
    // The cast proves that the factory made a CButton for the record and not just some field.
    button_ = dynamic_cast<CButton*>(Load({record}));
    ASSERT_NE(button_, nullptr) << "type 4 is made by the factory from library start";
    ASSERT_TRUE(button_->bCreateFieldWindow(window_->hWnd(), true, nullptr, nullptr));
    button_->pEventObserver = &counter_;
    // Drains the messages of the creation, so that a test starts from an idle queue.
    ui::RunUntilIdle();
  }
  void TearDown() override {
    // The counter belongs to this class and is destroyed before the base fixture's members, so the
    // button lets go of it first.
    button_->pEventObserver = nullptr;
    StandardTest::TearDown();
  }
  // Goes straight to the button's window with client coordinates, so a point outside the button
  // still arrives, which the drag steps rely on.
  int32_t Send(uint32_t message, uint32_t wParam, int32_t lParam) {
    return ui::SendMessage(button_->hWnd(), message, wParam, lParam);
  }
  // A point of the button on the screen.
  ui::Point Screen(int32_t x, int32_t y) {
    ui::Point point{x, y};
    ui::ClientToScreen(button_->hWnd(), &point);
    return point;
  }

  CButton* button_ = nullptr;
  ClickCounter counter_;
};

// A button names its kind in the messages about it, and takes the entry
// and click events only.
TEST_F(Button, ItsKindIsNamedAndItTakesTheEntryAndClickEvents) {
  EXPECT_EQ(button_->nTypeNameMessage(), 7265u);
  EXPECT_EQ(ComponentText(button_->nTypeNameMessage()), u"button");
  const struct {
    uint32_t event;
    bool held;
  } rows[] = {{14, true}, {18, true}, {15, false}, {17, false}, {0, false}};
  for (const auto& row : rows) {
    // An event is held only with second argument 0; the same events with 1 are all refused.
    EXPECT_EQ(button_->bInElementList(row.event, 0), row.held) << row.event;
    EXPECT_FALSE(button_->bInElementList(row.event, 1)) << row.event;
  }
}

using ButtonRecord = StandardTest;

// ButtonRecord is the plain StandardTest under another suite name: no button is loaded and no
// counter attached before the body runs.
TEST_F(ButtonRecord, AWindowDescriptionMakesItWithItsSevenStateLookAndItWritesItBackByteForByte) {
  fixture::StateSetDescSpec look;
  look.name = u"BTN";
  const Bytes record = Record(CButton::kControlType, fixture::ButtonPart({.caption = u"Valider", .kind = 3}), u"Valider",
                              1, fixture::WriteStateSetDescRecord(look));
  auto* button = dynamic_cast<CButton*>(Load({record}));
  ASSERT_NE(button, nullptr);
  EXPECT_TRUE(NoPendingError());
  EXPECT_EQ(button->pszCaption, u"Valider");
  EXPECT_EQ(button->Style().pszName, u"BTN");
  // Comparing the written bytes with the source record also catches a field that is read wrongly
  // and written back differently, which checks on single members would miss.
  EXPECT_EQ(Written(button), record);
}

// The button's own part: its kind from version 4, its toggle mode from 6;
// a kind outside 0..4 stays as read. The empty block of earlier writers
// reads as a plain button.
TEST_F(ButtonRecord, ItsPartGivesItsKindAndToggleModeByVersion) {
  struct Row {
    const char* what;
    Bytes part;
    int32_t kind;
    bool toggle;
  } rows[] = {
      {"version 3, no kind yet", fixture::ButtonPart({.version = 3, .caption = u"OK", .kind = 3}), 0, false},
      {"version 4", fixture::ButtonPart({.version = 4, .caption = u"OK", .kind = 3}), 3, false},
      {"version 12", fixture::ButtonPart({.caption = u"OK", .kind = 4, .toggle = 1}), 4, true},
      {"a kind outside 0..4", fixture::ButtonPart({.caption = u"OK", .kind = 7}), 7, false},
      {"the empty block", fixture::EmptyKindPart(), 0, false},
  };
  // The version decides which fields count: the version 3 part is given kind 3 but reads as kind
  // 0, and kind 7 is kept, so code that uses nButtonKind has to cope with values above 4.
  for (const Row& row : rows) {
    auto* button = dynamic_cast<CButton*>(
        Load({Record(CButton::kControlType, row.part, u"OK", 1, fixture::WriteStateSetDescRecord({}))}));
    ASSERT_NE(button, nullptr) << row.what;
    EXPECT_TRUE(NoPendingError()) << row.what;
    EXPECT_EQ(button->pszCaption, u"OK") << row.what;
    EXPECT_EQ(button->nButtonKind, row.kind) << row.what;
    EXPECT_EQ(button->bToggle, row.toggle) << row.what;
    // Takes the row's button out of the window, so the next record loads into an empty one. The
    // pointer is not used after this.
    window_->ClearFields();
  }
}

TEST_F(ButtonRecord, ADamagedPartLeavesAPendingErrorAndNoCrash) {
  const Bytes whole = fixture::ButtonPart({.caption = u"OK"});
  Bytes oneFieldShort = whole;
  oneFieldShort.resize(whole.size() - 4);  // no last reserved word; the extension says it is there
  // In a version 4 part the kind is the last field, so cutting 4 bytes below removes just that
  // while the version still announces it.
  const Bytes kindless = fixture::ButtonPart({.version = 4, .caption = u"OK"});
  struct Row {
    const char* what;
    Bytes part;
    uint32_t error;
  } rows[] = {
      {"one byte short", Bytes(whole.begin(), whole.end() - 1), kErrRecordOverrun},
      {"one field short", oneFieldShort, kErrRecordOverrun},
      {"version 4 without its kind", Bytes(kindless.begin(), kindless.end() - 4), kErrRecordOverrun},
      {"version 2", fixture::ButtonPart({.version = 2}), kErrDescriptionTooOld},
      {"version 104", fixture::ButtonPart({.version = 104}), kErrDescriptionTooNew},
  };
  for (const Row& row : rows) {
    // Clears a code left pending by an earlier row, so the one read after the load belongs to this
    // record.
    TakePendingCode();
    Load({Record(CButton::kControlType, row.part, u"OK", 1, fixture::WriteStateSetDescRecord({}))});
    EXPECT_EQ(TakePendingCode(), row.error) << row.what;
    window_->ClearFields();
  }
}

TEST_F(Button, ATapOnTheScreenClicksIt) {
  // A tap takes the whole way through screen coordinates and the queue, unlike Send, so finding
  // the button under the point is tested as well.
  ui::Tap(Screen(20, 5));
  ui::RunUntilIdle();
  EXPECT_EQ(counter_.clicks, 1);
  EXPECT_EQ(button_->nVisualState(), CButton::kNormal);
  // A capture left behind would keep sending pointer input to this button after the release.
  EXPECT_EQ(ui::GetCapture(), ui::Hwnd(0));
}

// A press starts a gesture that lasts until the release. Leaving the button shows kPressedOutside
// and coming back shows kPressed again, and only the place of the release decides whether it
// clicks. Without a press, a move merely hovers and a release changes nothing.
TEST_F(Button, EachLookFollowsThePointerAndOnlyAReleaseInsideClicks) {
  struct Step {
    uint32_t message;
    int32_t x, y;
    int32_t state;
  };
  struct Row {
    const char* what;
    std::vector<Step> steps;
    int clicks;
  } rows[] = {
      {"out and back in",
       {{kLeftButtonDown, 20, 5, CButton::kPressed},
        {kMouseMove, 300, 5, CButton::kPressedOutside},
        {kMouseMove, 25, 6, CButton::kPressed},
        {kLeftButtonUp, 25, 6, CButton::kNormal}},
       1},
      {"dragged out",
       {{kLeftButtonDown, 20, 5, CButton::kPressed},
        {kMouseMove, 20, 40, CButton::kPressedOutside},
        {kLeftButtonUp, 20, 40, CButton::kNormal}},
       0},
      {"hovered", {{kMouseMove, 20, 5, CButton::kHovered}, {kLeftButtonUp, 20, 5, CButton::kHovered}}, 0},
  };
  for (const Row& row : rows) {
    counter_.clicks = 0;
    // The hovered row ends in kHovered and not in kNormal, so each row sets its own starting look.
    button_->SetVisualState(CButton::kNormal);
    for (const Step& step : row.steps) {
      Send(step.message, 0, At(step.x, step.y));
      EXPECT_EQ(button_->nVisualState(), step.state) << row.what << ": " << step.message << " at " << step.x;
    }
    EXPECT_EQ(counter_.clicks, row.clicks) << row.what;
    EXPECT_EQ(ui::GetCapture(), ui::Hwnd(0)) << row.what;
  }
}

// The arrows move the focus to the next and back to the previous field.
TEST_F(ButtonRecord, TheArrowsMoveTheFocusToTheNextAndThePreviousField) {
  ASSERT_TRUE(bOpenTopLevel(window_, {0, 0, 200, 100}));
  const Bytes first = Record(CButton::kControlType, {0, 0, 0, 0, 0}, u"Un", 1, fixture::WriteStateSetDescRecord({}));
  const Bytes second = Record(CButton::kControlType, {0, 0, 0, 0, 0}, u"Deux", 2, fixture::WriteStateSetDescRecord({}));
  ASSERT_NE(Load({first, second}), nullptr);
  CField* one = window_->pFieldAt(0);
  CField* two = window_->pFieldAt(1);
  ASSERT_TRUE(one && two);
  for (CField* field : {one, two}) {
    ASSERT_TRUE(field->bCreateFieldWindow(window_->hWnd(), true, nullptr, nullptr));
    // Both fields are made tab stops before the focus is moved between them.
    field->SetTabStop(true);
  }
  ui::SetFocus(one->hWnd());
  // 0x27 is the virtual key code of the right arrow and 0x25, used below, that of the left.
  ui::SendMessage(one->hWnd(), kKeyDown, 0x27, 0);
  // The queue is drained before the focus is read, so a move that was posted and not made at once
  // counts too.
  ui::RunUntilIdle();
  EXPECT_EQ(ui::GetFocus(), two->hWnd());
  ui::SendMessage(two->hWnd(), kKeyDown, 0x25, 0);
  ui::RunUntilIdle();
  EXPECT_EQ(ui::GetFocus(), one->hWnd());
}

TEST_F(Button, TheSpaceBarClicksOnceAndAReleaseWithoutPressDoesNothing) {
  // A release may arrive without its press, for instance when the key went down in another window,
  // and must not click.
  Send(kKeyUp, ' ', 0);
  EXPECT_EQ(counter_.clicks, 0);
  Send(kKeyDown, ' ', 0);
  EXPECT_EQ(button_->nVisualState(), CButton::kPressed);
  // A held key sends further key downs. They must neither click nor end the press, so one release
  // gives one click.
  Send(kKeyDown, ' ', 0);  // the key repeats
  Send(kKeyUp, ' ', 0);
  EXPECT_EQ(counter_.clicks, 1);
  EXPECT_EQ(button_->nVisualState(), CButton::kNormal);
}

// The size counts the terminator: 4 leaves room for "Val" and its null and answers 3, and 1 holds
// only the null and answers 0. With size 0 not even a terminator may be written.
TEST_F(Button, TheTextRequestCopiesWhatTheBufferHoldsAndAnEmptyBufferNothing) {
  struct Row {
    uint32_t size;
    std::u16string text;
    int32_t answer;
  } rows[] = {{0, u"#######", 0}, {1, u"", 0}, {4, u"Val", 3}, {8, u"Valider", 7}, {100, u"Valider", 7}};
  for (const Row& row : rows) {
    // The buffer is refilled with # for each row, so text from an earlier row can't pass for a
    // fresh copy. Its 101 characters leave room for the largest size, 100.
    std::u16string buffer(8, u'#');
    buffer.resize(101, u'#');
    const int32_t answer = Send(kGetText, row.size, int32_t(uintptr_t(buffer.data())));
    EXPECT_EQ(answer, row.answer) << row.size;
    // For size 0 there is no terminator to stop at, so the first seven characters are compared
    // directly and must still be #.
    const std::u16string read = row.size == 0 ? buffer.substr(0, 7) : std::u16string(buffer.c_str());
    EXPECT_EQ(read, row.text) << row.size;
  }
  EXPECT_EQ(Send(kGetTextLength, 0, 0), 7);
}

TEST_F(Button, OnlyTheDefaultButtonAsksForEnter) {
  // Both answers share the button bit 0x2000 and the wishes for arrows, tab and all keys (0x7).
  // They differ in one bit: 0x20 marks a push button that is not the default, 0x10 the default
  // one.
  EXPECT_EQ(Send(kGetDialogCode, 0, 0), 0x2027);
  button_->bDefault = true;
  EXPECT_EQ(Send(kGetDialogCode, 0, 0), 0x2017);
}

TEST_F(Button, APartIsLaidOutFromItsBaseByFixedOrPerMilleItems) {
  // The part gives the origin and the size that per-mille items are taken from. With no flags the
  // base is simply shifted by (10, 20): left 10 + 4 = 14, bottom 20 + 300 = 320.
  const ui::Rect part{10, 20, 210, 120};  // 200 wide, 100 high
  const ui::Rect base{4, 100, 500, 300};
  struct Row {
    uint32_t flags;
    ui::Rect out;
  } rows[] = {
      {0, {14, 120, 510, 320}},
      {CButtonEventHandler::kProportionalTop, {14, 30, 510, 320}},
      {CButtonEventHandler::kProportionalTop | CButtonEventHandler::kProportionalHeight, {14, 30, 510, 50}},
      {CButtonEventHandler::kProportionalLeftAndWidth, {10, 120, 109, 320}},
      {CButtonEventHandler::kProportionalWidth, {14, 120, 113, 320}},
  };
  // Per-mille example: top 100 is a tenth of the height 100, so 20 + 10 = 30. The base width 496
  // gives 99 of 200, rounded down, so the right edge is 14 + 99 = 113, or 109 when the left is per
  // mille too and its 4 rounds to 0.
  for (const Row& row : rows) {
    const ui::Rect out = CButtonEventHandler::LayoutPart(part, base, row.flags);
    EXPECT_EQ(std::vector<int32_t>({out.left, out.top, out.right, out.bottom}),
              std::vector<int32_t>({row.out.left, row.out.top, row.out.right, row.out.bottom}))
        << row.flags;
  }
}

TEST_F(Button, ItPaintsItsBorderAndCaptionOnTheScreenshot) {
  button_->Style().Frame.nFrameColour = 0x000000FF;  // red, red in the low byte
  // The colour was written straight into the style, so the window and its children are invalidated
  // by hand to make them paint with it.
  ui::RedrawWindow(window_->hWnd(), nullptr, 0, ui::RDW_INVALIDATE | ui::RDW_ERASE | ui::RDW_ALLCHILDREN);
  ui::RunUntilIdle();
  // The process id in the name keeps test runs going on at the same time from overwriting each
  // other's picture.
  const std::string path = "/tmp/kp-button-" + std::to_string(getpid()) + ".png";
  ASSERT_TRUE(platform::display::WriteScreenshot(path));
  auto shot = platform::display::ReadPng(path);
  // Removed before the check below, so the file does not stay behind when it can't be read.
  unlink(path.c_str());
  ASSERT_NE(shot, nullptr);
  const ui::Point corner = Screen(0, 0);
  // The screenshot has red in the high byte, so the style's 0x000000FF is read back as 0xFF0000.
  EXPECT_EQ(shot->Read(corner.x, corner.y), 0xFF0000u) << "the border's top-left pixel";
  EXPECT_EQ(shot->Read(corner.x + 60, corner.y), 0xFF0000u) << "the border's top side";
  int inked = 0;
  // Starting 2 pixels in leaves the border out, so the black pixels counted are the caption's.
  for (int32_t y = 2; y < button_->nClientHeight - 2; ++y)
    for (int32_t x = 2; x < button_->nClientWidth - 2; ++x) inked += shot->Read(corner.x + x, corner.y + y) == 0 ? 1 : 0;
  EXPECT_GT(inked, 20) << "the caption";
}

// The caption is drawn in the text style of the button's visual state:
// red while normal, blue while pressed, as the state set gives them.
TEST_F(Button, ItsCaptionTakesTheTextStyleOfItsState) {
  // Text styles per state exist only in a state set, so the button's style must be of that type
  // before the colours can be set.
  auto* look = dynamic_cast<CStateSetStyleDesc*>(&button_->Style());
  ASSERT_NE(look, nullptr);
  look->States.pGetTextStyle(CButton::kNormal)->nFontColour = 0x000000FF;  // red in the low byte
  look->States.pGetTextStyle(CButton::kPressed)->nFontColour = 0x00FF0000;
  // Redraws, takes a screenshot and counts the pixels of exactly this colour in the button. The
  // checks inside are EXPECT because a fatal assertion can't be used in a function that returns a
  // value; a picture that can't be read counts as 0.
  auto inked = [&](uint32_t pixel) {
    ui::RedrawWindow(window_->hWnd(), nullptr, 0, ui::RDW_INVALIDATE | ui::RDW_ERASE | ui::RDW_ALLCHILDREN);
    ui::RunUntilIdle();
    const std::string path = "/tmp/kp-button-states-" + std::to_string(getpid()) + ".png";
    EXPECT_TRUE(platform::display::WriteScreenshot(path));
    auto shot = platform::display::ReadPng(path);
    unlink(path.c_str());
    int count = 0;
    const ui::Point corner = Screen(0, 0);
    for (int32_t y = 0; shot && y < button_->nClientHeight; ++y)
      for (int32_t x = 0; x < button_->nClientWidth; ++x) count += shot->Read(corner.x + x, corner.y + y) == pixel;
    return count;
  };
  EXPECT_GT(inked(0xFF0000), 20) << "normal: the caption in red";
  // The zero counts matter as much as the others: they show that the caption was not drawn in both
  // colours.
  EXPECT_EQ(inked(0x0000FF), 0);
  button_->SetVisualState(CButton::kPressed);
  EXPECT_GT(inked(0x0000FF), 20) << "pressed: the caption in blue";
  EXPECT_EQ(inked(0xFF0000), 0);
}

// A button draws its border and caption from its size: a resize repaints
// it whole, not only the strips it gains.
TEST_F(Button, AResizeRepaintsItWhole) {
  button_->ResizeTo(80, 30);
  ui::RunUntilIdle();
  const ui::Hdc dc = ui::ClientDc(button_->hWnd());
  const uint32_t marker = platform::gdi::Rgb(0, 255, 0);
  // The pixel (30, 0) lies inside both 80×30 and 100×40. A repaint of just the new strips, from x
  // 80 and from y 30, would leave the green there.
  platform::gdi::SetPixel(dc, 30, 0, marker);  // on the top side of the border
  button_->ResizeTo(100, 40);
  ui::RunUntilIdle();
  // Any other colour will do, since green is used by neither the border nor the caption and so
  // only survives where nothing was painted.
  EXPECT_NE(platform::gdi::GetPixel(dc, 30, 0), marker);
  ui::ReleaseDc(button_->hWnd(), dc);
}

}  // namespace
}  // namespace standardtest
