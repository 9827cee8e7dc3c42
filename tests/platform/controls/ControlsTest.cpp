/*
 * Drives the built-in controls the way a program and its user would, by messages and by taps, and
 * checks their answers and the notifications that reach the parent. The fixture's spy_ records the
 * messages, so tests clear it just before the action they count. Taps and typed text are followed
 * by RunUntilIdle(), which lets the queued input and painting happen before the results are read.
 * Where the parent has to answer a message, the test gives spy_ a handler.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/controls/Button.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/CommonControls.h"
#include "platform/controls/Dialog.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/Static.h"
#include "platform/ui/Input.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Metrics.h"
#include "platform/ui/Paint.h"
#include "tests/platform/ui/UiFixture.h"

namespace platform::ui {
namespace {

class ControlsTest : public UiTest {
 protected:
  // The parent is a popup without a border at the origin, so positions in it equal screen
  // positions and a tap can use the same numbers as a child's rectangle.
  ControlsTest() {
    parent_ = Make(WS_POPUP | WS_VISIBLE, {0, 0, 200, 200});
    RunUntilIdle();
  }
  // Counts the WM_COMMAND messages to parent_ since the last spy_.Clear(). The low word of wParam
  // holds the control's id and the high word the notification code.
  size_t Commands(uint32_t id, uint32_t code) {
    size_t count = 0;
    for (const auto& e : spy_.Entries())
      if (e.window == parent_ && e.message == WM_COMMAND && (e.wParam & 0xFFFF) == id && (e.wParam >> 16) == code)
        ++count;
    return count;
  }
  Hwnd parent_;
};

TEST_F(ControlsTest, SystemClassesAreFoundWithoutAModule) {
  for (const char16_t* name : {u"EDIT", u"STATIC", u"BUTTON", u"LISTBOX", u"ComboBox", u"ComboLBox",
                               u"msctls_statusbar32", u"msctls_progress32", u"ToolbarWindow32", u"Dialog"})
    EXPECT_TRUE(FindWindowClass(nullptr, name, nullptr)) << std::string(name, name + 1);
}

TEST_F(ControlsTest, TapOnAButtonClicksIt) {
  Hwnd button = Make(WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, {10, 10, 90, 30}, parent_, 0, u"BUTTON", 5);
  RunUntilIdle();
  spy_.Clear();
  Tap({20, 20});
  RunUntilIdle();
  EXPECT_EQ(Commands(5, BN_CLICKED), 1u);
  EXPECT_EQ(SendMessage(button, BM_GETCHECK, 0, 0), static_cast<int32_t>(BST_CHECKED));
  Drag({20, 20}, {150, 150});  // released outside: no click
  RunUntilIdle();
  EXPECT_EQ(Commands(5, BN_CLICKED), 1u);
  EXPECT_EQ(SendMessage(button, WM_GETDLGCODE, 0, 0), static_cast<int32_t>(DLGC_BUTTON));
}

TEST_F(ControlsTest, DefaultButtonStyleAnswersItsDialogCode) {
  Hwnd button = Make(WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, {10, 10, 90, 30}, parent_, 0, u"BUTTON", 6);
  EXPECT_TRUE(SendMessage(button, WM_GETDLGCODE, 0, 0) & DLGC_UNDEFPUSHBUTTON);
  SendMessage(button, BM_SETSTYLE, BS_DEFPUSHBUTTON, 1);
  EXPECT_TRUE(SendMessage(button, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON);
}

TEST_F(ControlsTest, StaticNotifiesTaps) {
  // A static control reports clicks only with SS_NOTIFY.
  Make(WS_CHILD | WS_VISIBLE | SS_NOTIFY, {10, 10, 90, 30}, parent_, 0, u"STATIC", 8);
  RunUntilIdle();
  spy_.Clear();
  Tap({15, 15});
  RunUntilIdle();
  EXPECT_EQ(Commands(8, STN_CLICKED), 1u);
}

// LBS_SORT puts the rows in the order apple, fig, pear whatever the order of adding, so fig is row
// 1 and pear row 2. The exact search ignores case, and a start of -1 makes it cover the whole
// list.
TEST_F(ControlsTest, ListBoxKeepsRowsSortedAndSelects) {
  Hwnd list = Make(WS_CHILD | WS_VISIBLE | LBS_NOTIFY | LBS_SORT | WS_VSCROLL, {0, 0, 100, 60}, parent_, 0,
                   u"LISTBOX", 9);
  for (const char16_t* text : {u"pear", u"apple", u"fig"}) SendMessage(list, LB_ADDSTRING, 0, ToLParam(text));
  EXPECT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), 3);
  char16_t text[16] = {};
  SendMessage(list, LB_GETTEXT, 0, ToLParam(text));
  EXPECT_EQ(std::u16string(text), u"apple");
  EXPECT_EQ(SendMessage(list, LB_FINDSTRINGEXACT, static_cast<uint32_t>(-1), ToLParam(u"FIG")), 1);
  SendMessage(list, LB_SETITEMDATA, 2, 77);
  EXPECT_EQ(SendMessage(list, LB_GETITEMDATA, 2, 0), 77);
  RunUntilIdle();
  spy_.Clear();
  int32_t height = SendMessage(list, LB_GETITEMHEIGHT, 0, 0);
  // One row height plus 2 lands just inside the second row, fig.
  Tap({5, height + 2});
  RunUntilIdle();
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 1);
  EXPECT_EQ(Commands(9, LBN_SELCHANGE), 1u);
  // With three rows, index 5 is out of range and nothing is deleted.
  EXPECT_EQ(SendMessage(list, LB_DELETESTRING, 5, 0), LB_ERR);
}

TEST_F(ControlsTest, ComboDropsItsListAndTakesAChoice) {
  Hwnd combo = Make(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, {10, 10, 110, 30}, parent_, 0, u"ComboBox", 11);
  SendMessage(combo, CB_ADDSTRING, 0, ToLParam(u"one"));
  SendMessage(combo, CB_ADDSTRING, 0, ToLParam(u"two"));
  // The record carries its own size, which has to be set before the call.
  ComboBoxInfoRecord info{sizeof(info)};
  ASSERT_TRUE(ComboBoxInfo(combo, &info));
  EXPECT_EQ(info.item_, 0u);
  ASSERT_NE(info.list, 0u);
  char16_t name[16] = {};
  WindowClassName(info.list, name, 16);
  EXPECT_EQ(std::u16string(name), u"ComboLBox");
  spy_.Clear();
  SendMessage(combo, CB_SHOWDROPDOWN, 1, 0);
  EXPECT_EQ(Commands(11, CBN_DROPDOWN), 1u);
  EXPECT_EQ(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0), 1);
  EXPECT_TRUE(IsWindowVisible(info.list));
  RunUntilIdle();
  Rect listRect;
  WindowRect(info.list, &listRect);
  // The list opens directly under the combo box, whose bottom edge is at 30.
  EXPECT_EQ(listRect.top, 30);
  int32_t height = SendMessage(combo, CB_GETITEMHEIGHT, 0, 0);
  // One pixel past the top edge, one row height to skip "one", and 2 more to land inside "two".
  Tap({listRect.left + 5, listRect.top + 1 + height + 2});
  RunUntilIdle();
  EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 1);
  EXPECT_EQ(Commands(11, CBN_SELCHANGE), 1u);
  EXPECT_EQ(Commands(11, CBN_CLOSEUP), 1u);
  EXPECT_EQ(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0), 0);
  EXPECT_EQ(WindowTextOf(combo), u"two");
}

TEST_F(ControlsTest, DropDownComboHasAChildEdit) {
  Hwnd combo = Make(WS_CHILD | WS_VISIBLE | CBS_DROPDOWN, {10, 10, 110, 30}, parent_, 0, u"ComboBox", 12);
  ComboBoxInfoRecord info{sizeof(info)};
  ASSERT_TRUE(ComboBoxInfo(combo, &info));
  ASSERT_NE(info.item_, 0u);
  EXPECT_EQ(ParentOf(info.item_), combo);
  SetFocus(info.item_);
  spy_.Clear();
  TypeText(u"x");
  RunUntilIdle();
  EXPECT_EQ(Commands(12, CBN_EDITCHANGE), 1u);
  EXPECT_EQ(WindowTextOf(combo), u"x");
  SendMessage(combo, CB_SETEDITSEL, 0, MakeLParam(0, 1));
  // Both start at 5, a position the one-character text cannot have, so the 1 read below must have
  // been written by the message.
  uint32_t start = 5, end = 5;
  SendMessage(combo, CB_GETEDITSEL, reinterpret_cast<uintptr_t>(&start), ToLParam(&end));
  EXPECT_EQ(end, 1u);
}

TEST_F(ControlsTest, OwnerDrawnStatusPartAsksTheParent) {
  Hwnd status = CreateStatusWindow(WS_VISIBLE, u"ready", parent_, 13);
  ASSERT_NE(status, 0u);
  // The values are right edges; -1 extends the last part to the end of the bar.
  int32_t parts[] = {100, -1};
  SendMessage(status, SB_SETPARTS, 2, ToLParam(parts));
  // The low bits choose part 1. With SBT_OWNERDRAW the last argument is no text but a value for
  // the owner, which comes back as itemData.
  SendMessage(status, SB_SETTEXTW, 1 | SBT_OWNERDRAW, 1234);
  bool drawn = false;
  spy_.SetHandler([&](const MessageSpy::Entry& e) -> std::optional<int32_t> {
    if (e.message != WM_DRAWITEM) return std::nullopt;
    // The step through uint32_t keeps an address with its top bit set from being sign-extended
    // when it is widened.
    const auto* item = reinterpret_cast<const DrawItemStruct*>(static_cast<uintptr_t>(static_cast<uint32_t>(e.lParam)));
    drawn = drawn || (item->itemId == 1 && item->itemData == 1234 && item->item == status);
    return 1;
  });
  RunUntilIdle();
  EXPECT_TRUE(drawn);
  // For an owner-drawn part the message returns the stored value instead of a text length.
  EXPECT_EQ(SendMessage(status, SB_GETTEXTW, 1, 0), 1234);
  DestroyWindow(status);
}

TEST_F(ControlsTest, ProgressPositionsStayInRange) {
  Hwnd bar = Make(WS_CHILD | WS_VISIBLE | PBS_SMOOTH, {0, 0, 100, 10}, parent_, 0, PROGRESS_CLASS);
  SendMessage(bar, PBM_SETRANGE32, 10, 20);
  // PBM_SETPOS returns the position before the change: the new range 10 to 20 had already pulled
  // the bar up to 10. The requested 50 is then cut to 20.
  EXPECT_EQ(SendMessage(bar, PBM_SETPOS, 50, 0), 10);
  EXPECT_EQ(SendMessage(bar, PBM_GETPOS, 0, 0), 20);
  SendMessage(bar, PBM_SETSTEP, 3, 0);
  SendMessage(bar, PBM_SETPOS, 15, 0);
  SendMessage(bar, PBM_STEPIT, 0, 0);
  EXPECT_EQ(SendMessage(bar, PBM_GETPOS, 0, 0), 18);
  // A wParam of 1 asks for the lower limit, 0 would ask for the upper.
  EXPECT_EQ(SendMessage(bar, PBM_GETRANGE, 1, 0), 10);
}

TEST_F(ControlsTest, CommandBarButtonsSendTheirCommands) {
  Hwnd bar = CreateCommandBar(nullptr, parent_, 20);
  ASSERT_NE(bar, 0u);
  ToolButton button{0, 300, TBSTATE_ENABLED, TBSTYLE_BUTTON, {}, 0, ToLParam(u"Go")};
  EXPECT_EQ(SendMessage(bar, TB_INSERTBUTTONW, 0, ToLParam(&button)), 1);
  EXPECT_EQ(SendMessage(bar, TB_BUTTONCOUNT, 0, 0), 1);
  Rect r;
  SendMessage(bar, TB_GETITEMRECT, 0, ToLParam(&r));
  RunUntilIdle();
  spy_.Clear();
  Tap({r.left + 3, r.top + 3});
  RunUntilIdle();
  EXPECT_EQ(Commands(300, 0), 1u);
  // Only the state is marked as valid, and its value 0 drops TBSTATE_ENABLED. The message finds
  // the button by its command id 300, whereas TB_DELETEBUTTON below takes an index.
  ToolButtonInfo info{sizeof(info), TBIF_STATE, 0, 0, 0, 0, 0, 0, nullptr, 0};
  SendMessage(bar, TB_SETBUTTONINFOW, 300, ToLParam(&info));
  EXPECT_EQ(SendMessage(bar, TB_ISBUTTONENABLED, 300, 0), 0);
  EXPECT_EQ(SendMessage(bar, TB_DELETEBUTTON, 0, 0), 1);
  EXPECT_EQ(CommandBarHeight(bar), SystemMetric(SM_CYMENU));
}

TEST_F(ControlsTest, CommandBarMeasuresAnOwnerDrawnButtonOnceUntilItOrItsOwnerChanges) {
  Hwnd bar = CreateCommandBar(nullptr, parent_, 20);
  Hmenu menu = CreateMenu();
  // For an MF_OWNERDRAW item the text argument carries the item's data, here 77, and is not read
  // as a string.
  ASSERT_TRUE(AppendMenuItem(menu, MF_OWNERDRAW, 310, reinterpret_cast<const char16_t*>(uintptr_t{77})));
  spy_.SetHandler([](const MessageSpy::Entry& e) -> std::optional<int32_t> {
    if (e.message != WM_MEASUREITEM) return std::nullopt;
    reinterpret_cast<MeasureItemStruct*>(static_cast<uintptr_t>(static_cast<uint32_t>(e.lParam)))->itemWidth = 50;
    return 1;
  });
  ASSERT_TRUE(InsertCommandBarMenu(bar, menu, 0));
  // Asks for the button's rectangle and then repaints, so that both layout and drawing get the
  // chance to measure.
  const auto layOut = [&] {
    Rect r;
    SendMessage(bar, TB_GETITEMRECT, 0, ToLParam(&r));
    InvalidateRect(bar, nullptr, false);
    RunUntilIdle();
    return r.Width();
  };
  // The changes pile up on the same bar. Each is made before the spy is cleared, so the single
  // WM_MEASUREITEM expected over three layouts has to come from the first layout after the change,
  // and the other two must reuse the width of 50.
  const struct {
    const char* change;
    std::function<void(Hwnd)> make;
    size_t measures;
  } cases[] = {
      {"none", [](Hwnd) {}, 1},
      {"the button", [](Hwnd b) {
         ToolButtonInfo info{sizeof(info), TBIF_LPARAM, 0, 0, 0, 0, 0, 0, nullptr, 0};
         SendMessage(b, TB_SETBUTTONINFOW, 310, ToLParam(&info));
       }, 1},
      {"the owner", [&](Hwnd b) { SetParent(b, Make(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100})); }, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.change);
    c.make(bar);
    spy_.Clear();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(layOut(), 50);
    size_t measures = 0;
    for (const auto& e : spy_.Entries()) measures += e.message == WM_MEASUREITEM;
    EXPECT_EQ(measures, c.measures);
  }
  DestroyWindow(bar);
  DestroyMenu(menu);
}

}  // namespace
}  // namespace platform::ui
