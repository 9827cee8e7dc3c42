/*
 * Drives a real top-level window on the headless display backend through sent messages, injected
 * pointer actions and a test clock, and checks how the window and its event handler react. The
 * fixture starts the display and the controls library, has the factory make the window, opens it
 * and attaches an event log. A typical test sets a few fields on the window, sends a message, runs
 * the queue until idle and then reads the handle, the focus, a caption or the position. The window
 * object outlives its system window, so tables of rows can reopen it after a row has closed it.
 * Tests that involve a second thread pump messages before they join it.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "controls/objectmodel/application/Application.h"
#include "controls/objectmodel/factory/ControlFactory.h"
#include "controls/objectmodel/library/LibraryStart.h"
#include "controls/appearance/descriptions/StyleDesc.h"
#include "controls/lists/combo/ComboBox.h"
#include "controls/standard/button/Button.h"
#include "controls/standard/gauge/Gauge.h"
#include "controls/standard/edit/Edit.h"
#include "controls/standard/windowhandler/WindowEventHandler.h"
#include "controls/windows/events/EventCode.h"
#include "controls/windows/modal/MessagePumps.h"
#include "controls/windows/window/Window.h"
#include "platform/Clock.h"
#include "platform/display/Backend.h"
#include "platform/ui/Input.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Queue.h"
#include "platform/ui/ScrollBars.h"
#include "platform/ui/Shell.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Testing.h"
#include "platform/ui/Window.h"
#include "tests/controls/fields/TestKinds.h"
#include "tests/controls/windows/FakeContext.h"

namespace {

namespace ui = platform::ui;

// Numbers of the Win32 messages the tests send. kCloseCommand is no message: it travels as the
// wParam of kSysCommand.
constexpr uint32_t kSysCommand = 0x0112, kCloseCommand = 0xF060, kHotKey = 0x0312, kSize = 0x0005,
                   kVScroll = 0x0115, kLeftButtonDown = 0x0201, kMouseMove = 0x0200, kLeftButtonUp = 0x0202;

// Keeps the event codes in the order they ran, so a comparison with a whole vector checks order
// and count at once. Window and button hold a plain pointer to their log.
struct EventLog final : IEventObserver {
  void OnEvent(uint32_t event) noexcept override { events.push_back(event); }
  std::vector<uint32_t> events;
};

// Packs a point as mouse messages carry it: x in the low 16 bits, y in the high ones. At(200, 150)
// is 150 << 16 | 200, or 0x009600C8. The mask on x keeps the sign bits of a negative x out of y,
// and the shift is done unsigned so that a large y does not overflow a signed value.
int32_t At(int32_t x, int32_t y) { return int32_t(uint32_t(y) << 16 | (uint32_t(x) & 0xFFFF)); }

// A real window of kind 1, made by the factory as the library's start installs it.
class WindowHandler : public ::testing::Test {
 protected:
  // The order matters: the library starts on a running display, and the factory is asked for the
  // window once the library has started.
  void SetUp() override {
    ASSERT_TRUE(platform::display::StartDisplay(platform::display::BackendKind::kHeadless));
    ASSERT_EQ(nStartControlsLibrary(reinterpret_cast<void*>(0x7706)), 1);
    IFieldWindowPart* made = nullptr;
    ASSERT_EQ(nCreateObjectOfType(CWindow::kControlType, &made), 0);
    // The factory hands out the window-part interface; the field behind it has to be found first
    // and then cast to its concrete class.
    window = dynamic_cast<CWindow*>(pFieldOfInterface(made));
    ASSERT_TRUE(testkinds::bOpenTopLevel(window, {20, 20, 220, 170}));
    // Attached after the opening, so whatever events that ran are not in the log a test reads.
    window->pEventObserver = &log;
  }
  // Undoes the setup while the library is still up: the log is detached, the fields leave the
  // window, the window's reference goes, and the queue is then emptied so that nothing waits when
  // the library ends. The pending error code is taken so that it does not carry over into the next
  // test.
  void TearDown() override {
    if (button) button->nReleaseReference();
    window->pEventObserver = nullptr;
    window->ClearFields();
    window->nReleaseReference();
    ui::RunUntilIdle();
    testkinds::TakePendingCode();
    nEndControlsLibrary();
  }
  // Adds the one button the fixture looks after. The pointer stays in the button member and
  // TearDown releases it; a second call in the same test would overwrite it and leave the first
  // button unreleased. The name is what pszCountdownButton refers to, while the caption is the
  // text the countdown adds its seconds to.
  CButton* AddButton(const char16_t* name, const char16_t* caption) {
    IFieldWindowPart* part = nullptr;
    EXPECT_EQ(nCreateObjectOfType(CButton::kControlType, &part), 0);
    button = dynamic_cast<CButton*>(pFieldOfInterface(part));
    button->SetName(name);
    button->pszCaption = caption;
    // Name, caption and size are set before the system window is made from them.
    button->nDescWidth = 80, button->nDescHeight = 20;
    window->AddField(button);
    EXPECT_TRUE(button->bCreateFieldWindow(window->hWnd(), true, nullptr, nullptr));
    button->pEventObserver = &buttonLog;
    return button;
  }
  // Closed means that the system window is gone. The CWindow object itself stays usable, and
  // bOpenTopLevel gives it a new handle.
  bool bClosed() { return window->hWnd() == 0; }
  // Returns the answer of the window's message handling. Work that the handling leaves in the
  // queue is done by the RunUntilIdle that callers add.
  int32_t Send(uint32_t message, uint32_t wParam, int32_t lParam) {
    return ui::SendMessage(window->hWnd(), message, wParam, lParam);
  }

  CWindow* window = nullptr;
  CButton* button = nullptr;
  EventLog log, buttonLog;
};

TEST_F(WindowHandler, TheSystemCloseTheBackKeyAndMinimisingCloseTheWindow) {
  // Three messages that have to end in the same close. The Back key arrives as a hot key with its
  // key code 0x1B in the high word of lParam, which makes 0x001B0000; for the size message, wParam
  // 1 says minimised.
  struct Row {
    const char* what;
    uint32_t message, wParam;
    int32_t lParam;
  } rows[] = {{"system close", kSysCommand, kCloseCommand, 0},
              {"Back key", kHotKey, 0, int32_t(0x1Bu << 16)},
              {"minimised", kSize, 1, At(200, 150)}};
  for (const Row& row : rows) {
    if (bClosed()) ASSERT_TRUE(testkinds::bOpenTopLevel(window, {20, 20, 220, 170}));
    // Emptied for each row, since a close request logged by the row before would satisfy the
    // search below.
    log.events.clear();
    Send(row.message, row.wParam, row.lParam);
    ui::RunUntilIdle();
    EXPECT_TRUE(bClosed()) << row.what;
    EXPECT_NE(std::find(log.events.begin(), log.events.end(), CWindowEventHandler::kEventCloseRequest),
              log.events.end())
        << row.what << ": the close request runs its event";
  }
}

TEST_F(WindowHandler, APopupClosesWhenAnyOtherWindowTakesTheActivationButItsWaitingChild) {
  constexpr uint32_t kActivate = 0x0006;
  // A bare system window without a CWindow behind it stands for a window of another program.
  const ui::Hwnd foreign = ui::CreateWindow(0, u"STATIC", u"", ui::WS_POPUP, 0, 0, 10, 10, 0, 0, nullptr, nullptr);
  IFieldWindowPart* other = nullptr;
  ASSERT_EQ(nCreateObjectOfType(CWindow::kControlType, &other), 0);
  auto* second = dynamic_cast<CWindow*>(pFieldOfInterface(other));
  ASSERT_TRUE(testkinds::bOpenTopLevel(second, {0, 0, 50, 50}));
  // The rows give this rule: without the popup flag the window stays. A foreign taker closes an
  // enabled popup and spares a disabled one. A taker from the application closes the popup in both
  // conditions, unless it is the popup's own child and the popup is disabled, as when it waits for
  // that child.
  struct Row {
    const char* what;
    uint32_t popup;
    bool disabled, takerIsChild, foreignTaker, closes;
  } rows[] = {{"not a popup", 0, false, false, true, false},
              {"another program's window", 1, false, false, true, true},
              {"another program's window, the popup disabled", 1, true, false, true, false},
              {"another window of the application", 1, false, false, false, true},
              {"another window of the application, the popup disabled", 1, true, false, false, true},
              {"its child while the popup waits disabled", 1, true, true, false, false},
              {"its child, the popup enabled", 1, false, true, false, true}};
  for (const Row& row : rows) {
    if (bClosed()) ASSERT_TRUE(testkinds::bOpenTopLevel(window, {20, 20, 220, 170}));
    window->bPopup = row.popup;
    ui::EnableWindow(window->hWnd(), !row.disabled);
    // The parent link alone makes the second window a child here, and it is set anew for each row
    // because the window serves as a stranger in others.
    second->pParentWindow = row.takerIsChild ? window : nullptr;
    // wParam 0 says that the window loses the activation; lParam names the window that takes it.
    Send(kActivate, 0, int32_t(uint32_t(row.foreignTaker ? foreign : second->hWnd())));
    ui::RunUntilIdle();
    EXPECT_EQ(bClosed(), row.closes) << row.what;
    if (!bClosed()) ui::EnableWindow(window->hWnd(), true);
  }
  // The last row leaves the second window linked to the popup, so the link is cut before the
  // second window is destroyed and released.
  second->pParentWindow = nullptr;
  ui::DestroyWindow(foreign);
  second->DestroyOwnWindow();
  second->nReleaseReference();
}

TEST_F(WindowHandler, AFullScreenWindowHidesTheInputPanelButtonAgainWhenActivated) {
  constexpr uint32_t kActivate = 0x0006, kActive = 1;
  for (int32_t mode : {0, 3}) {
    window->nHandheldMode = mode;
    // Shows the button before each activation, so its state afterwards is the doing of the
    // activation: mode 3 hides it again, mode 0 leaves it shown.
    ui::ShellFullScreen(window->hWnd(), ui::SHFS_SHOWSIPBUTTON);
    Send(kActivate, kActive, 0);
    EXPECT_EQ(ui::bInputPanelButtonShown(), mode != 3) << "display mode " << mode;
  }
  // Mode 3 ran last and left the button hidden; button and mode are put back for what follows.
  ui::ShellFullScreen(window->hWnd(), ui::SHFS_SHOWSIPBUTTON);
  window->nHandheldMode = 0;
}

TEST_F(WindowHandler, AnotherThreadsCloseRequestClosesTheWindowOnItsOwnThread) {
  // The sending thread waits in SendMessage until the window's own thread has handled the message.
  // The pumping therefore has to come before the join: joining first would leave each thread
  // waiting for the other.
  std::thread other([&] { ui::SendMessage(window->hWnd(), CWindowEventHandler::kMsgCloseFromThread, 0, 0); });
  while (!bClosed()) ui::RunUntilIdle();
  other.join();
  EXPECT_TRUE(bClosed());
}

TEST_F(WindowHandler, TheRefocusMessageGivesTheFocusBackToTheCurrentField) {
  AddButton(u"OK", u"Valider");
  window->pCurrentField = button;
  // The focus starts on the window itself, so both outcomes can be told apart: it stays there
  // while refocusing is suppressed and moves to the button once it is not.
  ui::SetFocus(window->hWnd());
  window->pEventHandler()->bRefocusSuppressed = true;
  Send(CWindowEventHandler::kMsgRefocus, 0, 0);
  EXPECT_EQ(ui::GetFocus(), window->hWnd()) << "suppressed";
  window->pEventHandler()->bRefocusSuppressed = false;
  Send(CWindowEventHandler::kMsgRefocus, 0, 0);
  EXPECT_EQ(ui::GetFocus(), button->hWnd());
  // The window must not go on pointing at the button, which TearDown releases.
  window->pCurrentField = nullptr;
  // Activated when it was made, the window is the application's current one.
  EXPECT_EQ(Send(CWindowEventHandler::kMsgIsCurrentWindow, 0, 0), 1);
  // With no current window in the application, the same question is now answered with 0.
  pTheApplication()->SetCurrentWindow(nullptr);
  EXPECT_EQ(Send(CWindowEventHandler::kMsgIsCurrentWindow, 0, 0), 0);
}

TEST_F(WindowHandler, OtherSystemCommandsAndKeysLeaveTheWindowOpen) {
  Send(kSysCommand, 0xF020, 0);  // minimise command: the default procedure's
  // The same message as the Back key, with 0x0D in place of 0x1B in the high word: the key code
  // decides, not the arrival of a hot key.
  Send(kHotKey, 0, int32_t(0x0Du << 16));
  ui::RunUntilIdle();
  EXPECT_FALSE(bClosed());
}

TEST_F(WindowHandler, TheCountdownShowsTheSecondsLeftAndClicksTheDefaultButtonAtTheEnd) {
  // The test clock has to be in place before StartCountdown, so that the start and the later ticks
  // are read from the same clock. Time then moves by AdvanceClock and the test needs no real
  // waiting.
  platform::TestClock clock{0x01D0000000000000ull, 0};
  platform::ScopedClock scoped{clock};
  AddButton(u"OK", u"Valider");
  window->pszCountdownButton = u"OK";
  window->nCountdownDelay = 3000;
  window->StartCountdown();
  EXPECT_EQ(button->pszCaption, u"Valider (3)") << "the whole delay shows at the start";
  // With 3000 ms to go, the caption shows 3 at the start, 2 after 1000 ms and 1 after 2000 ms. At
  // 3000 ms nothing is left: the seconds disappear from the caption and the button is clicked.
  struct Step {
    uint32_t advance;
    const char16_t* caption;
  } steps[] = {{1000, u"Valider (2)"}, {1000, u"Valider (1)"}, {1000, u"Valider"}};
  for (const Step& step : steps) {
    ui::AdvanceClock(clock, step.advance);
    ui::RunUntilIdle();
    EXPECT_EQ(button->pszCaption, step.caption);
  }
  // Comparing the whole log proves exactly one click and no other event on the button.
  EXPECT_EQ(buttonLog.events, std::vector<uint32_t>{CButton::kEventClick});
  // An id of 0 means that no countdown timer is running.
  EXPECT_EQ(window->idCountdownTimer, 0u);
  EXPECT_FALSE(bClosed()) << "the button's code decides";
}

// A click on any button ends the countdown, also on one that leaves the
// focus where it was.
TEST_F(WindowHandler, AClickOnAButtonThatTakesNoFocusStopsTheCountdown) {
  platform::TestClock clock{0x01D0000000000000ull, 0};
  platform::ScopedClock scoped{clock};
  AddButton(u"OK", u"Valider");
  // The countdown is started afresh for each kind, because the click of the pass before has ended
  // it.
  for (int32_t kind : {2, 3, 4}) {
    SCOPED_TRACE(kind);
    button->nButtonKind = kind;
    window->pszCountdownButton = u"OK";
    window->nCountdownDelay = 3000;
    window->StartCountdown();
    // Without a running timer here, the check for 0 after the click would pass without proving
    // anything.
    ASSERT_NE(window->idCountdownTimer, 0u);
    // The point (5, 5) lies inside the 80 x 20 button, so press and release together make a click.
    ui::SendMessage(button->hWnd(), kLeftButtonDown, 1, At(5, 5));
    ui::SendMessage(button->hWnd(), kLeftButtonUp, 0, At(5, 5));
    EXPECT_EQ(window->idCountdownTimer, 0u);
    EXPECT_EQ(button->pszCaption, u"Valider") << "the caption loses the seconds";
  }
  // One click event for each of the three kinds. A countdown that had also run to its end would
  // have added a click of its own.
  EXPECT_EQ(buttonLog.events.size(), 3u);
}

// The loop's dispatch step drops the mouse move that follows a press on the
// window: a drag moves the window from the second move on, by the whole way.
TEST_F(WindowHandler, ThePressOnTheWindowDropsTheMouseMoveThatFollowsIt) {
  // Takes each waiting message and hands it to TranslateAndDispatch, the step under test. The loop
  // ends when the queue is empty, so the press and each move are handled separately.
  const auto pump = [] {
    for (ui::Message message{}; ui::PeekMessage(&message, 0, 0, 0, ui::PM_REMOVE);) TranslateAndDispatch(message);
  };
  // Two moves are injected in each row. After a press the first one is dropped and the spy counts
  // 1; without a press both arrive and it counts 2. In neither row has the window moved after the
  // first move.
  struct Row {
    const char* what;
    bool press;
    size_t movesDispatched;
    int32_t xAfterFirstMove;
  } rows[] = {{"moves after a press", true, 1, 20}, {"moves alone", false, 2, 20}};
  window->bMovableByDrag = 1;
  ui::MessageSpy spy;
  spy.Watch(window->hWnd());
  for (const Row& row : rows) {
    window->MoveTo(20, 20);
    ui::Point at{10, 10};
    // Pointer actions are injected in screen coordinates, so the point inside the window is
    // converted once, while the window stands at (20, 20).
    ui::ClientToScreen(window->hWnd(), &at);
    spy.Clear();
    if (row.press) ui::InjectPointer(ui::PointerAction::kDown, at);
    pump();
    ui::InjectPointer(ui::PointerAction::kMove, {at.x + 30, at.y + 20});
    pump();
    ui::Rect rect{};
    ui::WindowRect(window->hWnd(), &rect);
    EXPECT_EQ(rect.left, row.xAfterFirstMove) << row.what;
    ui::InjectPointer(ui::PointerAction::kMove, {at.x + 40, at.y + 25});
    pump();
    EXPECT_EQ(spy.Count(window->hWnd(), kMouseMove), row.movesDispatched) << row.what;
    ui::WindowRect(window->hWnd(), &rect);
    // The second move is 40 right and 25 down from the press, which takes the window from (20, 20)
    // to (60, 45). Measured from the dropped move it would have gone just 10 and 5.
    EXPECT_EQ(rect.left, row.press ? 60 : 20) << row.what;
    EXPECT_EQ(rect.top, row.press ? 45 : 20) << row.what;
    // Sent in the row without a press as well; in the other row it ends the drag before the next
    // row moves the window back.
    ui::InjectPointer(ui::PointerAction::kUp, {at.x + 40, at.y + 25});
    pump();
    EXPECT_FALSE(window->pEventHandler()->bDragging()) << row.what;
  }
}

TEST_F(WindowHandler, ATimedWindowWithoutDefaultButtonClosesWhenTheDelayEnds) {
  platform::TestClock clock{0x01D0000000000000ull, 0};
  platform::ScopedClock scoped{clock};
  // After one second 1500 ms are left, a whole second, and the window stays. After two seconds 500
  // ms are left, which count as 0 whole seconds, and the window is closed at that tick.
  window->nCountdownDelay = 2500;
  window->StartCountdown();
  ui::AdvanceClock(clock, 1000);
  ui::RunUntilIdle();
  EXPECT_FALSE(bClosed()) << "a second and a half is left";
  ui::AdvanceClock(clock, 1000);
  ui::RunUntilIdle();
  EXPECT_TRUE(bClosed());
}

TEST_F(WindowHandler, TheSecondsLeftAreSignedAndSurviveTheTickCountWrapping) {
  // Expected is the delay less the elapsed ticks, divided by 1000 and cut toward zero. From
  // 0xFFFFF000 to 0x1000 the counter wraps and 0x2000 = 8192 ticks pass, so 10000 - 8192 = 1808
  // gives 1. In the last row the elapsed 0xFFFFFFFF is a large count and not -1: 1000 - 4294967295
  // gives -4294966.
  struct Row {
    uint32_t start;
    int32_t delay;
    uint32_t now;
    int64_t seconds;
  } rows[] = {
      {1000, 3000, 1000, 3},        {1000, 3000, 2999, 1},          {1000, 3000, 3999, 0},
      {1000, 3000, 6000, -2},       {0xFFFFF000u, 10000, 0x1000, 1}, {0xFFFFFC18u, 5000, 0xBB8, 1},
      {0, 0x7FFFFFFF, 0, 2147483},  {0, 1000, 0xFFFFFFFFu, -4294966},
  };
  for (const Row& row : rows) {
    // The start is kept in a signed field; the cast carries the bits of a tick count above
    // 0x7FFFFFFF over unchanged.
    window->nCountdownStart = int32_t(row.start);
    window->nCountdownDelay = row.delay;
    EXPECT_EQ(window->nCountdownSecondsLeft(row.now), row.seconds) << row.start << " " << row.now;
  }
}

TEST_F(WindowHandler, AMovableWindowFollowsTheDragUntilTheButtonIsUp) {
  // The drag from (10, 10) to (40, 30) is 30 right and 20 down, so a movable window goes from (20,
  // 20) to (50, 40). A popup stays where it is even with the movable flag set.
  struct Row {
    const char* what;
    uint32_t movable, popup;
    int32_t x, y;
  } rows[] = {{"movable", 1, 0, 50, 40}, {"not movable", 0, 0, 20, 20}, {"popup", 1, 1, 20, 20}};
  for (const Row& row : rows) {
    window->MoveTo(20, 20);
    window->bMovableByDrag = row.movable;
    window->bPopup = row.popup;
    // These messages go straight to the window and not through the loop's dispatch step, so the
    // first move after the press already counts.
    Send(kLeftButtonDown, 1, At(10, 10));
    Send(kMouseMove, 1, At(40, 30));
    Send(kLeftButtonUp, 0, At(40, 30));
    Send(kMouseMove, 1, At(90, 90));  // after the release: no drag
    ui::Rect rect{};
    ui::WindowRect(window->hWnd(), &rect);
    EXPECT_EQ(rect.left, row.x) << row.what;
    EXPECT_EQ(rect.top, row.y) << row.what;
    EXPECT_FALSE(window->pEventHandler()->bDragging()) << row.what;
  }
  window->bPopup = 0;
  Send(kLeftButtonDown, 1, At(10, 10));
  // wParam 0 says that no button is held. The handler sees from this that the release went
  // elsewhere and gives up the drag.
  Send(kMouseMove, 0, At(40, 30));
  EXPECT_FALSE(window->pEventHandler()->bDragging()) << "a move without the button ends the drag";
}

// The scroll bar moves a window only while its scroll area is active: the
// window has scroll bars and code.
TEST_F(WindowHandler, ScrollingMovesByLinesAndPagesWithinTheRange) {
  FakeContext context;
  window->pCodeContext = &context;
  window->bScrollBars = 1;
  // The range of 500 less this height of 100 gives 400, the last position the rows reach.
  window->nClientHeight = 100;
  ui::SetScrollRange(window->hWnd(), ui::SB_VERT, 0, 500, false);
  // Each row starts from the position the row before left. A line is 10 and a page 80: 0, 10, 90,
  // then back to 80. A thumb at 1000 is held to 400, and a line up at 0 stays at 0. The
  // end-of-scroll code moves nothing.
  struct Row {
    uint32_t code;
    int32_t thumb;
    int32_t position;
  } rows[] = {{ui::SB_LINEDOWN, 0, 10}, {ui::SB_PAGEDOWN, 0, 90}, {ui::SB_LINEUP, 0, 80},
              {ui::SB_THUMBTRACK, 1000, 400}, {ui::SB_PAGEUP, 0, 320}, {ui::SB_TOP, 0, 0},
              {ui::SB_LINEUP, 0, 0}, {ui::SB_BOTTOM, 0, 400}, {ui::SB_ENDSCROLL, 0, 400}};
  for (const Row& row : rows) {
    // The scroll code travels in the low word and the thumb position in the high word.
    Send(kVScroll, uint32_t(row.thumb) << 16 | row.code, 0);
    EXPECT_EQ(ui::ScrollPosition(window->hWnd(), ui::SB_VERT), row.position) << row.code;
  }
  window->pCodeContext = nullptr;
  // Going to the top would set 0, so the unchanged 400 shows that the message was ignored.
  Send(kVScroll, ui::SB_TOP, 0);
  EXPECT_EQ(ui::ScrollPosition(window->hWnd(), ui::SB_VERT), 400) << "no code, no scroll area";
}

}  // namespace

namespace {

// A settings change reaches the handler in every display mode and goes on
// to the default handling: no event runs and the window stays as it is.
TEST_F(WindowHandler, ASettingsChangeGoesToTheShellAndOnToTheDefaultHandling) {
  constexpr uint32_t kSettingChange = 0x001A;
  // Checked first because the default handling alone would also leave the window open and run no
  // event; the rest of the test would then pass without the handler.
  ASSERT_NE(CWindowEventHandler::GetMessageHandler(kSettingChange), nullptr);
  for (int32_t mode : {0, 1}) {
    window->nHandheldMode = mode;
    EXPECT_EQ(Send(kSettingChange, 0, 0), 0) << mode;
    ui::RunUntilIdle();
    EXPECT_FALSE(bClosed()) << mode;
    EXPECT_TRUE(log.events.empty()) << mode;
  }
}

// The window's current plane, as the language sets it: an edit field of
// another plane is hidden and lets go of the pointer it held.
TEST_F(WindowHandler, AFieldLeavingTheShownPlaneIsHiddenAndLetsGoOfThePointer) {
  IFieldWindowPart* part = nullptr;
  ASSERT_EQ(nCreateObjectOfType(CEdit::kControlType, &part), 0);
  CField* edit = pFieldOfInterface(part);
  edit->SetName(u"EDT_P");
  edit->nDescWidth = 80, edit->nDescHeight = 20;
  window->AddField(edit);
  ASSERT_TRUE(edit->bCreateFieldWindow(window->hWnd(), true, nullptr, nullptr));
  // Changes the plane through the property, with a typed value, so the test takes the way a
  // program's own assignment takes.
  auto showPlane = [&](int32_t plane) {
    CTypedValue value;
    value.SetInt32(plane);
    window->SetProperty33(&value);
  };
  struct Row {
    const char* what;
    int32_t plane;
    bool hidden;
  } rows[] = {{"a field of every plane", 0, false}, {"a field of plane 2", 2, true}};
  for (const Row& row : rows) {
    // Plane 0 belongs to every plane, so this field stays visible and keeps the pointer when plane
    // 1 is shown; the field of plane 2 loses both.
    edit->nPlane = row.plane;
    showPlane(2);
    EXPECT_TRUE(ui::IsWindowVisible(edit->hWnd())) << row.what;
    // The pointer is captured while the field is still visible, so the change of plane has
    // something to release.
    ui::SetCapture(edit->hWnd());
    showPlane(1);
    EXPECT_EQ(!ui::IsWindowVisible(edit->hWnd()), row.hidden) << row.what;
    EXPECT_EQ(ui::GetCapture() != edit->hWnd(), row.hidden) << row.what;
    // In the first row the edit field still holds the pointer and must give it up before the next
    // row.
    ui::ReleaseCapture();
  }
  edit->nPlane = 2;
  showPlane(2);
  EXPECT_TRUE(ui::IsWindowVisible(edit->hWnd())) << "back in its plane it shows again";
  edit->nReleaseReference();
}

// A press held still on the window opens the window's context menu and
// starts no drag; a plain tap on a movable window starts the drag.
TEST_F(WindowHandler, APressHeldOnTheWindowOpensItsContextMenu) {
  constexpr uint32_t kContextMenu = 0x007B;
  window->bMovableByDrag = 1;
  window->pszBaseText9 = u"MENU_Window";
  ui::MessageSpy spy;
  spy.Watch(window->hWnd());
  ui::Point at{40, 40};
  ui::ClientToScreen(window->hWnd(), &at);
  // The last argument makes this a press that is held, which the tap sent further down is not.
  ui::InjectPointer(ui::PointerAction::kDown, at, true);
  ui::RunUntilIdle();
  EXPECT_EQ(spy.Count(window->hWnd(), kContextMenu), 1u);
  // A drag captures the pointer for the window, so the capture tells whether one has begun.
  EXPECT_NE(ui::GetCapture(), window->hWnd()) << "no drag after the menu";
  ui::InjectPointer(ui::PointerAction::kUp, at);
  ui::RunUntilIdle();
  spy.Clear();
  Send(kLeftButtonDown, 1, At(40, 40));
  EXPECT_EQ(spy.Count(window->hWnd(), kContextMenu), 0u) << "a tap that is no hold";
  EXPECT_EQ(ui::GetCapture(), window->hWnd()) << "the tap starts the drag";
  Send(kLeftButtonUp, 0, At(40, 40));
}

// The Back key of the field that has the focus: an edit field gets it
// through the shell, a combo box closes its open list, and neither closes
// the window.
TEST_F(WindowHandler, TheBackKeyGoesToAnEditFieldAndClosesTheListOfACombo) {
  // Makes a field of the given kind, adds it to the window and opens it. The caller keeps the
  // reference and releases it at the end of the test.
  auto make = [&](uint32_t kind, const char16_t* name) {
    IFieldWindowPart* part = nullptr;
    EXPECT_EQ(nCreateObjectOfType(kind, &part), 0);
    CField* field = pFieldOfInterface(part);
    field->SetName(name);
    field->nDescWidth = 80, field->nDescHeight = 20;
    window->AddField(field);
    EXPECT_TRUE(field->bCreateFieldWindow(window->hWnd(), true, nullptr, nullptr));
    return field;
  };
  constexpr int32_t kBack = int32_t(0x1Bu << 16);
  CField* edit = make(CEdit::kControlType, u"EDT_B");
  ui::MessageSpy spy;
  spy.Watch(edit->hWnd());
  ui::SetFocus(edit->hWnd());
  window->pCurrentField = edit;
  // The key is sent to the window and not to the field; the spy on the edit field then shows
  // whether it was passed on.
  Send(kHotKey, 0, kBack);
  ui::RunUntilIdle();
  EXPECT_EQ(spy.Count(edit->hWnd(), kHotKey), 1u) << "the shell hands the key to the edit field";
  EXPECT_FALSE(bClosed());
  auto* combo = dynamic_cast<CComboBox*>(make(CComboBox::kControlType, u"CMB_B"));
  ASSERT_NE(combo, nullptr);
  combo->InsertRow(u"Agen", 0);
  combo->InsertRow(u"Vannes", 1);
  // The list has to be open first, since closing it is what the Back key is expected to do here.
  ASSERT_TRUE(combo->bOpenDropDown(CComboBox::kOpenByProgram));
  window->pCurrentField = combo;
  Send(kHotKey, 0, kBack);
  ui::RunUntilIdle();
  EXPECT_FALSE(combo->bIsDroppedDown());
  EXPECT_FALSE(bClosed()) << "an open list closes, not the window";
  // Cleared before the references are released, so the window does not keep a current field that
  // may be gone.
  window->pCurrentField = nullptr;
  edit->nReleaseReference();
  combo->nReleaseReference();
}

// Progress reported from another thread: the status bar's gauge is made on
// the window's own thread, then shows the value.
TEST_F(WindowHandler, AGaugeAskedForByAnotherThreadIsMadeOnTheWindowsThread) {
  window->bStatusBar = 1;
  // Tells the pumping loop that UpdateGauge has returned. The window's thread has to keep handling
  // messages until then, because the gauge is made on it; joining the worker straight away would
  // stop that.
  std::atomic<bool> done{false};
  std::thread worker([&] {
    window->UpdateGauge(5, 10, u"Copie");
    done = true;
  });
  while (!done) ui::RunUntilIdle();
  worker.join();
  ASSERT_NE(window->pStatusGauge, nullptr);
  ASSERT_NE(window->pStatusGauge->hWnd(), 0u);
  EXPECT_EQ(ui::WindowThread(window->pStatusGauge->hWnd()), ui::WindowThread(window->hWnd()));
  // The gauge holds the reported 5 itself, not its share of the maximum of 10.
  EXPECT_EQ(static_cast<CGauge*>(window->pStatusGauge)->value, 5.0);
  window->EndGaugeMode();
}

// The first pointer move over a field repaints it for its hover look when
// its frame has one; a second move, or a field that takes no input, does not.
TEST_F(WindowHandler, TheFirstMoveOverAFieldRepaintsItsHoverLookOnce) {
  struct Row {
    const char* what;
    int32_t shape, states, state;
    bool repainted;
  } rows[] = {{"a frame whose first state is the hover look", CFrameStyle::kStateFirst, 4, CField::kActive, true},
              {"an image frame of four states", CFrameStyle::kImage, 4, CField::kActive, true},
              {"an image frame of one state image", CFrameStyle::kImage, 1, CField::kActive, false},
              {"a plain frame", CFrameStyle::kNone, 4, CField::kActive, false},
              {"a greyed field", CFrameStyle::kStateFirst, 4, CField::kGreyed, false}};
  // Each row gets a new edit field, because a field that is already hovered would not repaint on
  // its first move.
  for (const Row& row : rows) {
    IFieldWindowPart* part = nullptr;
    ASSERT_EQ(nCreateObjectOfType(CEdit::kControlType, &part), 0);
    auto* edit = dynamic_cast<CEdit*>(pFieldOfInterface(part));
    edit->nDescWidth = 80, edit->nDescHeight = 20;
    window->AddField(edit);
    ASSERT_TRUE(edit->bCreateFieldWindow(window->hWnd(), true, nullptr, nullptr));
    // The frame is changed in place after the field's window is made, so shape and number of
    // states are what set the active rows apart.
    CFrameStyle& frame = static_cast<CDescAppearance*>(edit->pAppearance)->Description->Frame;
    frame.nShape = row.shape, frame.nStateCount = row.states;
    edit->nState = row.state;
    for (int move = 0; move < 2; ++move) {
      // Reset before each move, so a repaint caused by the first one is not counted again for the
      // second.
      edit->nLastInvalidateFlags = 0;
      ui::SendMessage(edit->hWnd(), kMouseMove, 0, At(5, 5));
      EXPECT_EQ(edit->nLastInvalidateFlags == CField::kInvalidateBuffered, row.repainted && move == 0)
          << row.what << ", move " << move;
    }
    // Hovering is noted for active fields even when their frame has no look for it; the greyed
    // field is not marked as hovered.
    EXPECT_EQ(edit->bHovered(), row.state == CField::kActive) << row.what;
    edit->DestroyOwnWindow();
    window->ClearFields();
    edit->nReleaseReference();
  }
}

}  // namespace
