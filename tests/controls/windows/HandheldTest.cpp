/*
 * Opens windows from descriptions on different handheld platforms and checks what the system then
 * shows: sizes and styles, the menu bar and its buttons, the input panel's button, the task bar
 * and a changed title. A test usually sets the platform in the device profile, installs the real
 * menu kind if the menu matters, then loads a description, opens the window and reads the result
 * back from its system window. Platform and menu kind come before the load, so that loading and
 * opening both see them. The device profile outlives a single test, so the fixture keeps a copy
 * and restores it.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "common/heapstrings/HeapString.h"
#include "controls/objectmodel/application/Application.h"
#include "controls/objectmodel/savedstate/SavedState.h"
#include "controls/standard/menus/MenuKind.h"
#include "controls/windows/events/EventCode.h"
#include "controls/windows/modal/MessagePumps.h"
#include "controls/windows/opening/OpenWindow.h"
#include "platform/controls/CommonControls.h"
#include "platform/display/Backend.h"
#include "platform/display/DeviceProfile.h"
#include "platform/display/Png.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Objects.h"
#include "platform/ui/Paint.h"
#include "controls/objectmodel/windows/HwndMap.h"
#include "controls/windows/window/Window.h"
#include "platform/Threads.h"
#include "platform/ui/Input.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Metrics.h"
#include "platform/ui/Queue.h"
#include "platform/ui/ScrollBars.h"
#include "platform/ui/Shell.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Window.h"
#include "tests/controls/standard/menus/MenuRecords.h"
#include "tests/controls/windows/FakeContext.h"
#include "tests/controls/windows/OpeningFixture.h"
#include "tests/controls/windows/WindowFixtures.h"

namespace {

namespace ui = platform::ui;
using namespace windowfixtures;

// Each test may run on another device platform; the device's profile comes
// back after it.
class Handheld : public WindowOpening {
 protected:
  // The profile is restored before the base class tears down, so that teardown, like its setup,
  // runs on the device's own platform, and the next test does not inherit a platform chosen here.
  // This also happens when an ASSERT ends a test early.
  void TearDown() override {
    platform::display::SetDeviceProfile(kept_);
    WindowOpening::TearDown();
  }
  // Starts from the kept profile, not the current one, so that only the platform differs from the
  // device's own profile, however often a test calls this in a loop. Windows loaded and opened
  // afterwards see the new platform, so call it before Loaded.
  void UsePlatform(platform::display::PlatformType type) {
    platform::display::DeviceProfile profile = kept_;
    profile.platform = type;
    platform::display::SetDeviceProfile(profile);
  }
  // A window in handheld mode 1 with the main menu of the real menu kind.
  static fixture::WindowSpec MenuWindow() {
    // The menu record is written for the real menu kind, so a test calls InstallMenuKind before it
    // loads this description. The popups are emptied to leave the main menu as the only menu.
    fixture::WindowSpec spec = BasicWindow(7126);
    spec.handheldMode = 1;
    spec.mainMenu = menurecords::MenuRecord(menurecords::MainMenu());
    spec.popups = {};
    return spec;
  }
  // Read when the fixture object is built, which googletest does anew for each test and before its
  // body runs, so it holds the profile from before any UsePlatform call of that test.
  const platform::display::DeviceProfile kept_ = platform::display::CurrentDeviceProfile();
};

// Runs on the device's own platform, as it never calls UsePlatform. Mode 0 must keep the described
// width of 120, mode 1 must get the screen's width, and mode 3 must cover the screen from corner
// to corner. For mode 1 only the width is checked, so its height is left open here.
TEST_F(Handheld, AHandheldWindowTakesTheScreenWhenShown) {
  const int32_t width = ui::SystemMetric(ui::SM_CXSCREEN), height = ui::SystemMetric(ui::SM_CYSCREEN);
  struct Case {
    int32_t mode;
    bool wholeScreen;
  } cases[] = {{0, false}, {1, false}, {3, true}};
  for (const Case& c : cases) {
    fixture::WindowSpec spec = BasicWindow(7125);
    spec.handheldMode = c.mode;
    // With no client width described, the base size of 120 x 100 is the one the mode 0 case
    // expects to find on the window.
    spec.clientWidth = 0;
    spec.base.width = 120, spec.base.height = 100;
    CWindow* window = Loaded(spec);
    ASSERT_TRUE(Open(window, false));
    ui::Rect rect{};
    ui::WindowRect(window->hWnd(), &rect);
    if (c.wholeScreen) {
      EXPECT_EQ(rect.left, 0) << c.mode;
      EXPECT_EQ(rect.top, 0) << c.mode;
      EXPECT_EQ(rect.Width(), width) << c.mode;
      EXPECT_EQ(rect.Height(), height) << c.mode;
    } else if (c.mode == 0) {
      EXPECT_EQ(rect.Width(), 120) << "a window without handheld mode keeps its size";
    } else {
      EXPECT_EQ(rect.Width(), width) << "the shell sizes the dialog to the screen's width";
    }
    // Each round destroys its window, so that the next mode is measured without an earlier window
    // still on the screen.
    window->DestroyOwnWindow();
  }
}

// Both rounds open the same mode 1 description and differ only in the platform, so a difference in
// the caption can come only from the device.
TEST_F(Handheld, OnAStandardShellDeviceAHandheldWindowLosesItsCaptionAndLeavesTheTaskBarRoom) {
  struct Case {
    platform::display::PlatformType platform;
    bool caption;
  };
  const Case cases[] = {{platform::display::PlatformType::kPocketPc, true},
                        {platform::display::PlatformType::kStandardShell, false}};
  for (const Case& c : cases) {
    UsePlatform(c.platform);
    fixture::WindowSpec spec = BasicWindow(7126);
    spec.handheldMode = 1;
    CWindow* window = Loaded(spec);
    ASSERT_TRUE(Open(window, false));
    const uint32_t style = ui::WindowWord(window->hWnd(), ui::GWL_STYLE);
    // WS_CAPTION is a mask of two style bits, one of which is WS_BORDER, so the test compares with
    // the whole mask. A check for non-zero would take a window with a mere border for one with a
    // caption.
    EXPECT_EQ((style & ui::WS_CAPTION) == ui::WS_CAPTION, c.caption) << int(c.platform);
    if (!c.caption) {
      ui::Rect rect{};
      ui::WindowRect(window->hWnd(), &rect);
      // The expected height is the screen's less 26: on a screen 320 high the window would be 294
      // high. The last test places its task bar window at y 294 with a height of 26, which fits
      // the same numbers.
      EXPECT_EQ(rect.Height(), ui::SystemMetric(ui::SM_CYSCREEN) - 26) << "the task bar keeps its room";
    }
    window->DestroyOwnWindow();
  }
}

// Two fields show two effects of the bar. EDT_Top has no anchor and must move down by the bar's
// height, while EDT_Low is anchored to the bottom and must keep its distance to that edge.
TEST_F(Handheld, OnAStandardShellDeviceTheFieldsGoBelowTheCommandBar) {
  UsePlatform(platform::display::PlatformType::kStandardShell);
  InstallMenuKind();  // the real menu: its bar is a command bar here
  fixture::WindowSpec spec = BasicWindow(7126);
  spec.handheldMode = 1;
  spec.mainMenu = menurecords::MenuRecord(menurecords::MainMenu());
  spec.popups = {};
  fixture::FieldRecordSpec field;
  field.kind = testkinds::kPlainKind;
  field.appearance = testkinds::AppearancePart(0);
  field.base.name = u"EDT_Top";
  field.base.x = 10, field.base.y = 5, field.base.width = 60, field.base.height = 20;
  // The copy keeps kind, appearance, x and size, so the two fields differ only in name, y and
  // anchor.
  fixture::FieldRecordSpec low = field;
  low.base.name = u"EDT_Low";
  low.base.y = 120;
  low.anchorFlags = CField::kAnchorMoveY;  // keeps its distance to the bottom
  spec.fieldList = ListOf({fixture::FieldRecord(field), fixture::FieldRecord(low)});
  CWindow* window = Loaded(spec);
  ASSERT_TRUE(Open(window, false));
  ASSERT_NE(window->hMenuBar, 0u);
  // The height is asked from the bar itself, so the expectations hold for any bar height. The
  // check for more than 0 matters, because with a bar of height 0 the shifted and the described
  // place would be the same and the test would prove nothing.
  const int32_t bar = ui::CommandBarHeight(window->hMenuBar);
  ASSERT_GT(bar, 0);
  CField* top = window->pFindField(u"EDT_Top");
  // The described place itself is changed, not just the system window: a field described at y 5
  // under a bar 24 high has nDescY and nBaseY 29. Anchoring measures from nBaseY, so a base left
  // at 5 would lose the shift at the next resize.
  EXPECT_EQ(top->nDescY, 5 + bar);
  EXPECT_EQ(top->nBaseY, 5 + bar) << "anchors start from the shifted place";
  ui::Rect rect{};
  ui::WindowRect(top->hWnd(), &rect);
  // WindowRect answers in screen coordinates. Mapping the rectangle as two points, its top left
  // and bottom right corners, from the screen (0) to the window gives client coordinates, in which
  // the field's y is described.
  ui::MapPoints(0, window->hWnd(), reinterpret_cast<ui::Point*>(&rect), 2);
  EXPECT_EQ(rect.top, 5 + bar) << "the field's window is below the bar";
  ui::Rect client{}, lowRect{};
  ui::ClientRect(window->hWnd(), &client);
  ui::WindowRect(window->pFindField(u"EDT_Low")->hWnd(), &lowRect);
  ui::MapPoints(0, window->hWnd(), reinterpret_cast<ui::Point*>(&lowRect), 2);
  // The field's top was described 60 above the bottom of a client area 180 high and must still be
  // 60 above it in the opened window. If the bar's height counted both as a shift and as growth, a
  // bar of 24 would push the field down once too often and leave 36.
  EXPECT_EQ(client.Height() - lowRect.top, 180 - 120) << "the bar's room is not the window's growth";
  window->DestroyOwnWindow();
}

// Shown, the command bar spans the screen and carries the Done and close
// buttons of the window's caption.
TEST_F(Handheld, TheCommandBarTakesTheCaptionsButtonsWhenTheWindowIsShown) {
  // The main menu is the same in each round, so the number of buttons can change only with the
  // Done button and the system menu of the description.
  UsePlatform(platform::display::PlatformType::kStandardShell);
  InstallMenuKind();
  struct Case {
    uint32_t doneButton, systemMenu;
    int32_t added;
  } cases[] = {{0, 0, 0}, {1, 0, 1}, {0, 1, 1}, {1, 1, 2}};
  // The first case asks for neither button, so its count is the menu's own share and becomes the
  // baseline for the others; the row {0, 0, 0} must therefore stay first. If the menu alone gave 2
  // buttons, the last row would expect 4.
  int32_t menuButtons = -1;
  for (const Case& c : cases) {
    SCOPED_TRACE(&c - cases);
    fixture::WindowSpec spec = MenuWindow();
    spec.doneButton = c.doneButton, spec.systemMenu = c.systemMenu;
    CWindow* window = Loaded(spec);
    ASSERT_TRUE(Open(window, false));
    const ui::Hwnd bar = window->hMenuBar;
    ASSERT_NE(bar, 0u);
    const int32_t buttons = ui::SendMessage(bar, ui::TB_BUTTONCOUNT, 0, 0);
    if (menuButtons < 0) menuButtons = buttons;
    EXPECT_EQ(buttons, menuButtons + c.added);
    ui::Rect rect{};
    ui::WindowRect(bar, &rect);
    EXPECT_EQ(rect.Width(), ui::SystemMetric(ui::SM_CXSCREEN));
    EXPECT_TRUE(ui::IsWindowVisible(bar));
    window->DestroyOwnWindow();
  }
}

// A mnemonic typed while the command bar has the focus reaches the window:
// the bar is hooked once shown, and the hook goes with the bar.
TEST_F(Handheld, TheCommandBarPassesMenuMnemonicsToItsWindow) {
  UsePlatform(platform::display::PlatformType::kStandardShell);
  InstallMenuKind();
  CWindow* window = Loaded(MenuWindow());
  ASSERT_TRUE(Open(window, false));
  // The handle is kept in a local so that the bar can still be asked about once the window has
  // been destroyed.
  const ui::Hwnd bar = window->hMenuBar;
  ASSERT_NE(bar, 0u);
  // The entry in the handle map shows that the bar is hooked. It must be gone after the
  // destruction below, since the system may give the same handle to another window, which would
  // then be taken for this bar.
  EXPECT_NE(pObjectFromHwnd(bar), nullptr);
  const int32_t menu = int32_t(window->hGetMenu());
  ASSERT_NE(menu, 0);
  // The window's own answer serves as the reference: the bar must return the same value for the
  // same message. That it is not 0 is checked first, because two zeros would also be equal if
  // neither of them knew the mnemonic.
  const int32_t direct = ui::SendMessage(window->hWnd(), ui::WM_MENUCHAR, u'f', menu);
  EXPECT_NE(direct, 0) << "F is the mnemonic of the first option";
  EXPECT_EQ(ui::SendMessage(bar, ui::WM_MENUCHAR, u'f', menu), direct);
  // A letter that is no mnemonic gives 0 through the bar as well, so the bar passes on a real
  // answer and not a fixed one.
  EXPECT_EQ(ui::SendMessage(bar, ui::WM_MENUCHAR, u'z', menu), 0);
  window->DestroyOwnWindow();
  EXPECT_FALSE(ui::IsWindow(bar));
  EXPECT_EQ(pObjectFromHwnd(bar), nullptr);
}

// The main menu goes with the system window on devices of the standard
// shell only; a bare window, or a main menu without items, has none.
TEST_F(Handheld, TheMainMenuIsTheWindowsMenuOnAStandardShellDeviceOnly) {
  // Two handles are compared: MenuOf asks the system which menu belongs to the window, hGetMenu
  // asks the window object. In the Pocket PC row the object has a menu and the system window has
  // none, so a caller must not take one for the other.
  InstallMenuKind();
  menurecords::MenuSpec empty;
  empty.item.name = u"MENU_Main", empty.item.caption = u"", empty.item.command = 0;
  struct Case {
    platform::display::PlatformType platform;
    bool items, bare;
    bool menu;
  } cases[] = {{platform::display::PlatformType::kStandardShell, true, false, true},
               {platform::display::PlatformType::kStandardShell, false, false, false},
               {platform::display::PlatformType::kStandardShell, true, true, false},
               {platform::display::PlatformType::kPocketPc, true, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(&c - cases);
    UsePlatform(c.platform);
    fixture::WindowSpec spec = BasicWindow(7126);
    spec.mainMenu = menurecords::MenuRecord(c.items ? menurecords::MainMenu() : empty);
    spec.popups = {};
    CWindow* window = Loaded(spec);
    ASSERT_NE(window, nullptr);
    // Set between load and open, because the menu is given to the system window while that window
    // is being made.
    window->bBareWindow = c.bare;
    ASSERT_TRUE(Open(window, false));
    const ui::Hmenu menu = ui::MenuOf(window->hWnd());
    EXPECT_EQ(menu != 0, c.menu);
    EXPECT_EQ(window->hGetMenu() != 0, c.items && !c.bare);
    if (c.menu) EXPECT_EQ(menu, window->hGetMenu());
    window->DestroyOwnWindow();
  }
}

// The styles follow the menu and the device: a menu of items brings the
// system menu along with a caption box; a handheld window of the standard
// shell with a menu of items has no done button in its caption; a
// Smartphone's handheld window is no popup until the first window is shown
// (the thin border of the described window makes the others popups).
TEST_F(Handheld, TheStylesFollowTheMainMenuAndTheDevice) {
  using platform::display::PlatformType;
  // The styles are asked from ComputeStyles directly, without opening a window for each row. Each
  // row describes systemMenu as 0, so a system menu style can come only from the menu items
  // together with a minimize or maximize box.
  InstallMenuKind();
  menurecords::MenuSpec empty;
  empty.item.name = u"MENU_Main", empty.item.caption = u"", empty.item.command = 0;
  struct Case {
    const char* what;
    PlatformType platform;
    int32_t mode;
    bool items;
    uint32_t systemMenu, minimizeBox, maximizeBox, doneButton;
    bool noticePending;
    bool systemMenuStyle, popup, doneInCaption;
  } cases[] = {
      {"a menu and a minimize box", PlatformType::kPocketPc, 0, true, 0, 1, 0, 0, false, true, true, false},
      {"a menu and a maximize box", PlatformType::kPocketPc, 0, true, 0, 0, 1, 0, false, true, true, false},
      {"a menu without caption boxes", PlatformType::kPocketPc, 0, true, 0, 0, 0, 0, false, false, true, false},
      {"a box without menu items", PlatformType::kPocketPc, 0, false, 0, 1, 0, 0, false, false, true, false},
      {"standard shell, done button, menu", PlatformType::kStandardShell, 1, true, 0, 0, 0, 1, false, false, true,
       false},
      {"standard shell, done button, no items", PlatformType::kStandardShell, 1, false, 0, 0, 0, 1, false, false,
       true, true},
      {"Smartphone before the first window", PlatformType::kSmartphone, 1, false, 0, 0, 0, 0, true, false, false,
       false},
      {"Smartphone after it", PlatformType::kSmartphone, 1, false, 0, 0, 0, 0, false, false, true, false},
      {"Smartphone without handheld mode", PlatformType::kSmartphone, 0, false, 0, 0, 0, 0, true, false, true,
       false},
  };
  // The host state belongs to the application, not to a window, so a value left in it would reach
  // the windows of later rows and tests.
  ApplicationHostState& host = pTheApplication()->Host();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UsePlatform(c.platform);
    fixture::WindowSpec spec = BasicWindow(7126);
    spec.handheldMode = c.mode;
    spec.mainMenu = menurecords::MenuRecord(c.items ? menurecords::MainMenu() : empty);
    spec.popups = {};
    spec.systemMenu = c.systemMenu, spec.minimizeBox = c.minimizeBox, spec.maximizeBox = c.maximizeBox;
    spec.doneButton = c.doneButton;
    CWindow* window = Loaded(spec);
    ASSERT_NE(window, nullptr);
    // Set only around ComputeStyles and cleared right after, so that the Open below and the next
    // row do not run with it. Of the two Smartphone rows that set it, only the one in mode 1 loses
    // the popup style; in mode 0 it changes nothing.
    host.noticePending = c.noticePending;
    uint32_t style = 0, exStyle = 0;
    window->ComputeStyles(&style, &exStyle);
    host.noticePending = false;
    EXPECT_EQ((style & ui::WS_SYSMENU) != 0, c.systemMenuStyle);
    EXPECT_EQ((style & ui::WS_POPUP) != 0, c.popup);
    EXPECT_EQ((exStyle & ui::WS_EX_CAPTIONOKBTN) != 0, c.doneInCaption);
    // The loop variable is a reference into the array, so this comparison picks out the first row.
    // That row alone is opened, to show that the computed system menu style reaches the real
    // window.
    if (&c == cases) {
      ASSERT_TRUE(Open(window, false));
      EXPECT_NE(ui::WindowWord(window->hWnd(), ui::GWL_STYLE) & ui::WS_SYSMENU, 0u) << "the window is made so";
      window->DestroyOwnWindow();
    }
  }
}

// A Smartphone window in handheld mode 1 shows its menu bar; in every other
// mode it still gets one, out of sight, that carries the soft keys.
TEST_F(Handheld, OnASmartphoneEveryWindowGetsAMenuBarOnlyMode1ShowsIt) {
  // All four modes share one description and menu, and each must produce a bar; only its place
  // tells mode 1 from the others.
  UsePlatform(platform::display::PlatformType::kSmartphone);
  InstallMenuKind();
  for (int32_t mode : {0, 1, 2, 3}) {
    SCOPED_TRACE(mode);
    fixture::WindowSpec spec = BasicWindow(7126);
    spec.handheldMode = mode;
    spec.mainMenu = menurecords::MenuRecord(menurecords::MainMenu());
    spec.popups = {};
    CWindow* window = Loaded(spec);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(Open(window, false));
    ASSERT_NE(window->hMenuBar, 0u);
    ui::Rect bar{};
    ui::WindowRect(window->hMenuBar, &bar);
    if (mode == 1) {
      EXPECT_GE(bar.left, 0) << "the bar is on the screen";
    } else {
      // These are screen coordinates: a bar 176 wide at -2000 ends at -1824, well left of the
      // screen, though it still exists as a window.
      EXPECT_EQ(bar.left, -2000);
      EXPECT_EQ(bar.top, -2000);
      EXPECT_EQ(bar.Width(), 176);
      EXPECT_EQ(bar.Height(), 20);
    }
    window->DestroyOwnWindow();
  }
}

// The menu bar's custom drawing notice: the bar draws itself on a device of
// the standard shell only.
TEST_F(Handheld, TheMenuBarsCustomDrawingIsSkippedOutsideTheStandardShell) {
  // The description uses mode 1 so that a menu bar exists on both platforms, as the notice must
  // name that bar as its sender.
  InstallMenuKind();
  struct Row {
    platform::display::PlatformType platform;
    int32_t answer;
  } rows[] = {{platform::display::PlatformType::kPocketPc, 4}, {platform::display::PlatformType::kStandardShell, 0}};
  for (const Row& row : rows) {
    UsePlatform(row.platform);
    CWindow* window = Loaded(MenuWindow());
    ASSERT_TRUE(Open(window, false));
    ASSERT_NE(window->hMenuBar, 0u);
    ui::NotifyHeader header{window->hMenuBar, 0, ui::NM_CUSTOMDRAW};
    const auto word = int32_t(reinterpret_cast<uintptr_t>(&header));
    EXPECT_EQ(ui::SendMessage(window->hWnd(), ui::WM_NOTIFY, 0, word), row.answer);
    // The same header with another code gets 0 on both platforms, so the answer 4 belongs to the
    // custom drawing notice and not to every notice from the bar.
    header.code = -723;
    EXPECT_EQ(ui::SendMessage(window->hWnd(), ui::WM_NOTIFY, 0, word), 0);
    window->DestroyOwnWindow();
  }
}

// On a device of the standard shell a full-screen window hides the task bar;
// the bar comes back when the last full-screen window of its chain goes.
// A child in mode 2 hides the input panel's button; handing the activation
// back to a modal parent in mode 1 shows it again, and a parent in another
// mode does not.
TEST_F(Handheld, AParentInMode1GetsTheInputPanelButtonBackFromItsChild) {
  // The child has mode 2 in both rounds and only the parent's mode changes, so the button's state
  // after the activation is handed back depends on the parent alone.
  UsePlatform(platform::display::PlatformType::kPocketPc);
  for (const int32_t parentMode : {1, 2}) {
    fixture::WindowSpec spec = BasicWindow(7127);
    spec.handheldMode = parentMode;
    CWindow* parent = Loaded(spec);
    ASSERT_TRUE(Open(parent, false));
    spec.handheldMode = 2;
    CWindow* child = Loaded(spec);
    child->pParentWindow = parent;
    ASSERT_TRUE(Open(child, false));
    ASSERT_FALSE(ui::bInputPanelButtonShown()) << "mode 2 hides it";
    // The parent's modal run waits for the child.
    parent->bRunsModally = 1;
    child->GiveBackActivation();
    EXPECT_EQ(ui::bInputPanelButtonShown(), parentMode == 1) << parentMode;
    // The round with a parent in mode 2 ends with the button hidden. The button is shared by the
    // whole shell, so it is shown again here for whatever runs next.
    ui::ShellFullScreen(parent->hWnd(), ui::SHFS_SHOWSIPBUTTON);
    // The child is unlinked first, so that its destruction does not act on the parent a second
    // time after the result has been read.
    child->pParentWindow = nullptr;
    child->DestroyOwnWindow();
    parent->DestroyOwnWindow();
  }
}

// On a Smartphone a handheld child window is hidden and shown again for its
// new title to reach the shell; other windows only change their text.
TEST_F(Handheld, ASmartphonesHandheldChildIsShownAgainWithItsNewTitle) {
  using platform::display::PlatformType;
  // The first row meets all three conditions, a Smartphone, handheld mode and a parent, and each
  // other row drops exactly one of them. The 2 messages are one WM_SHOWWINDOW for hiding and one
  // for showing.
  struct Case {
    const char* what;
    PlatformType platform;
    int32_t mode;
    bool child;
    size_t showMessages;
  } cases[] = {{"a Smartphone's handheld child", PlatformType::kSmartphone, 1, true, 2},
               {"a Pocket PC's handheld child", PlatformType::kPocketPc, 1, true, 0},
               {"a Smartphone's handheld window without parent", PlatformType::kSmartphone, 1, false, 0},
               {"a Smartphone's child without handheld mode", PlatformType::kSmartphone, 0, true, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UsePlatform(c.platform);
    fixture::WindowSpec spec = BasicWindow(7127);
    CWindow* parent = Loaded(spec);
    ASSERT_TRUE(Open(parent, false));
    spec.handheldMode = c.mode;
    CWindow* window = Loaded(spec);
    // Linked before the opening, so that the window is already a child when its system window is
    // made.
    if (c.child) window->pParentWindow = parent;
    ASSERT_TRUE(Open(window, false));
    // The spy starts after the opening, so the message from first showing the window is not
    // counted with those of the title change.
    ui::MessageSpy spy;
    spy.Watch(window->hWnd());
    window->SetTitle(u"Orders");
    EXPECT_EQ(spy.Count(window->hWnd(), ui::WM_SHOWWINDOW), c.showMessages);
    EXPECT_TRUE(ui::IsWindowVisible(window->hWnd()));
    EXPECT_EQ(window->pszTitle, u"Orders");
    EXPECT_EQ(parent->byFlags & CField::kFlagFrozen, 0) << "the parent is no longer frozen";
    window->pParentWindow = nullptr;
    window->DestroyOwnWindow();
    parent->DestroyOwnWindow();
  }
}

// The task bar must stay hidden as long as one full-screen window of the parent chain is left, so
// the windows go one by one and the bar is checked after each.
TEST_F(Handheld, TheTaskBarComesBackWhenTheLastFullScreenWindowGoes) {
  UsePlatform(platform::display::PlatformType::kStandardShell);
  ui::WindowClassSpec taskBarClass{};
  taskBarClass.procedure = ui::DefaultWindowProc;
  taskBarClass.className = u"HHTaskBar";
  ui::RegisterWindowClass(taskBarClass);
  // The test makes its own visible window of the task bar's class, before any full-screen window
  // opens, so that there is something to hide and show. It spans y 294 to 320.
  const ui::Hwnd taskBar =
      ui::CreateWindow(0, u"HHTaskBar", u"", ui::WS_POPUP | ui::WS_VISIBLE, 0, 294, 240, 26, 0, 0, nullptr, nullptr);
  ASSERT_NE(taskBar, 0u);
  fixture::WindowSpec spec = BasicWindow(7126);
  spec.handheldMode = 3;
  CWindow* parent = Loaded(spec);
  ASSERT_TRUE(Open(parent, false));
  ui::ShowWindow(parent->hWnd(), ui::SW_SHOW);
  EXPECT_FALSE(ui::IsWindowVisible(taskBar)) << "a full-screen window hides the task bar";
  CWindow* child = Loaded(spec);
  child->pParentWindow = parent;
  ASSERT_TRUE(Open(child, false));
  // The child still has its parent link here, since the link is how the remaining full-screen
  // window is found. It is cut only afterwards, before the parent goes.
  child->DestroyOwnWindow();
  EXPECT_FALSE(ui::IsWindowVisible(taskBar)) << "its full-screen parent is still there";
  child->pParentWindow = nullptr;
  parent->DestroyOwnWindow();
  EXPECT_TRUE(ui::IsWindowVisible(taskBar));
  ui::DestroyWindow(taskBar);
}

}  // namespace
