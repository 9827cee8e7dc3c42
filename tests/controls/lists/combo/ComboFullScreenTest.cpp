// On a Smartphone a combo's drop-down is a window over the whole screen
// that hosts its list: the keys and the stylus move in the list there, and
// "OK", Enter or a tap on a row choose the row and close it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/lists/combo/ComboBox.h"
#include "controls/lists/combo/FullScreenDropDown.h"
#include "controls/lists/listbox/ListBox.h"
#include "controls/standard/menus/Menu.h"
#include "controls/windows/events/EventCode.h"
#include "platform/display/DeviceProfile.h"
#include "platform/ui/Input.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Metrics.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Testing.h"
#include "platform/ui/Window.h"
#include "tests/controls/windows/FormWindowFixture.h"
#include "tools/fixturekit/ComboDescriptionWriter.h"
#include "tools/fixturekit/ListBoxDescriptionWriter.h"
#include "tools/fixturekit/StandardPartsWriter.h"

namespace {

using namespace windowfixtures;
namespace ui = platform::ui;
namespace display = platform::display;

constexpr uint32_t kF4 = 0x73;

// Builds the description from the inside out: the rows go into the list record, the list record
// into the combo part, and that part into the field record. The list has a record of its own,
// named after the combo with "_LIST" added, so two combos in one window need different names.
Bytes CityCombo(const std::u16string& name = u"CMB_City", int32_t y = 10, int32_t rank = 0) {
  fixture::ListBoxPartSpec rows;
  rows.initialRows = u"Paris\r\nParme\r\nLyon";
  fixture::FieldRecordSpec list;
  list.kind = CListBox::kControlType;
  list.appearance = fixture::DefaultAppearanceRecord(list.kind);
  list.base.name = name + u"_LIST";
  list.kindPart = fixture::ListBoxPart(rows);
  fixture::ComboPartSpec combo;
  combo.listRecord = fixture::FieldRecord(list);
  // The description asks for the full-screen drop-down on each platform; whether one is made then
  // depends on the device profile the test opens with.
  combo.fullScreenDrop = 1;
  fixture::FieldRecordSpec record;
  record.kind = CComboBox::kControlType;
  record.base.name = name;
  record.caption = u"&City";
  record.tabIndex = rank;
  record.order = rank + 1;
  record.base.x = 10, record.base.y = y, record.base.width = 120, record.base.height = 22;
  record.kindPart = fixture::ComboPart(combo);
  return fixture::FieldRecord(record);
}

// Keeps the event codes in the order they arrive. Tests clear the vector just before the action
// they look at, so that earlier events do not count.
struct Events final : IEventObserver {
  void OnEvent(uint32_t event) noexcept override { seen.push_back(event); }
  std::vector<uint32_t> seen;
};

class ComboFullScreen : public FormWindowTest {
 protected:
  // The profile is set before the window is loaded, because the combo makes its full-screen window
  // together with its own window. Changing the platform after this call would come too late for
  // that.
  void OpenOn(display::PlatformType platform) {
    display::DeviceProfile profile = display::DefaultDeviceProfile();
    profile.platform = platform;
    display::SetDeviceProfile(profile);
    fixture::WindowSpec spec = FormWindow();
    // The second combo gives Tab somewhere to go and the Escape button gives that key something to
    // press, so a key that leaked out of the open list would show.
    spec.fieldList = ListOf({CityCombo(), CityCombo(u"CMB_Town", 50, 1),
                             ButtonRecord(u"BTN_Cancel", 2, 90, ui::VK_ESCAPE)});
    window = Loaded(spec);
    ASSERT_TRUE(Open(window, false));
    ui::RunUntilIdle();
    combo = dynamic_cast<CComboBox*>(window->pFindField(u"CMB_City"));
    ASSERT_NE(combo, nullptr);
    // Attached after the opening has settled, so the events of the opening itself are not
    // recorded.
    combo->pEventObserver = &events;
    cancel = window->pFindField(u"BTN_Cancel");
    ASSERT_NE(cancel, nullptr);
    cancel->pEventObserver = &cancelLog;
  }
  // The observers are members of this fixture and are detached before the base class takes the
  // window down. The null checks cover a test that stopped before the fields were found. The
  // device profile is shared by the whole process, so the default goes back for the next test.
  void TearDown() override {
    if (combo) combo->pEventObserver = nullptr;
    display::SetDeviceProfile(display::DefaultDeviceProfile());
    if (cancel) cancel->pEventObserver = nullptr;
    FormWindowTest::TearDown();
  }
  void OpenByKey() {
    ASSERT_TRUE(combo->bTakeFocus(CField::kReasonUser, nullptr));
    ui::RunUntilIdle();
    // Taking the focus may run events too; they are dropped here so that only those caused by F4
    // remain.
    events.seen.clear();
    ui::Key(kF4);
    ui::RunUntilIdle();
  }
  static void Press(uint32_t key) {
    ui::Key(key);
    ui::RunUntilIdle();
  }
  int32_t Value() {
    CTypedValue value;
    combo->GetProperty1(&value);
    int32_t number = -99;
    value.nGetInt32(&number);
    return number;
  }
  bool Seen(uint32_t event) const {
    for (uint32_t seen : events.seen)
      if (seen == event) return true;
    return false;
  }

  CWindow* window = nullptr;
  CComboBox* combo = nullptr;
  CField* cancel = nullptr;
  Events events;
  std::vector<std::u16string> clicks;
  EventLog cancelLog{&clicks, u"BTN_Cancel"};
};

TEST_F(ComboFullScreen, TheListOpensOverTheWholeScreenAndOkChoosesItsCurrentRow) {
  OpenOn(display::PlatformType::kSmartphone);
  CFullScreenDropDown* drop = combo->pFullScreenWindow;
  ASSERT_NE(drop, nullptr) << "made with the combo's window";
  CListBox* list = combo->pListPart();
  EXPECT_EQ(ui::ParentOf(list->hWnd()), drop->hWnd()) << "the list part lives in it";
  EXPECT_EQ(list->pWindow, window) << "its code and data context stay the combo's window's";
  EXPECT_FALSE(ui::IsWindowVisible(drop->hWnd()));
  EXPECT_EQ(combo->nButtonWidth, 26);
  auto* menu = dynamic_cast<CMenu*>(drop->MenuBar);
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(menu->Items.size(), 1u);
  EXPECT_EQ(menu->Items[0]->Caption, u"OK");
  EXPECT_EQ(menu->Items[0]->wCommand, CFullScreenDropDown::kCommandOk);
  // Property 1 counts rows from 1, while the list's current row counts from 0: value 1 here is the
  // current row 0 checked after the opening.
  ASSERT_EQ(Value(), 1);

  OpenByKey();
  ASSERT_TRUE(combo->bIsDroppedDown());
  EXPECT_TRUE(Seen(CComboBox::kEventBeforeOpen));
  EXPECT_TRUE(ui::IsWindowVisible(drop->hWnd()));
  ui::Rect screen{}, client{}, rows{};
  // The handheld shell keeps its bars: the window spans the screen's width.
  ui::WindowRect(drop->hWnd(), &screen);
  EXPECT_EQ(screen.left, 0);
  EXPECT_EQ(screen.Width(), ui::SystemMetric(ui::SM_CXSCREEN));
  ui::ClientRect(drop->hWnd(), &client);
  ui::WindowRect(list->hWnd(), &rows);
  EXPECT_EQ(rows.Width(), client.Width()) << "the list fills the window";
  EXPECT_EQ(rows.Height(), client.Height());
  EXPECT_EQ(ui::GetFocus(), list->hWnd());
  EXPECT_EQ(list->nGetValidCurrentRow(), 0) << "the selected row is current";

  Press(ui::VK_DOWN);
  EXPECT_EQ(list->nGetValidCurrentRow(), 1);
  EXPECT_EQ(Value(), 1) << "moving in the list chooses nothing yet";
  events.seen.clear();
  // Sends the command that the "OK" menu item carries, as checked above, straight to the
  // drop-down's window instead of tapping the menu.
  ui::SendMessage(drop->hWnd(), ui::WM_COMMAND, CFullScreenDropDown::kCommandOk, 0);
  ui::RunUntilIdle();
  EXPECT_FALSE(combo->bIsDroppedDown());
  EXPECT_FALSE(ui::IsWindowVisible(drop->hWnd()));
  EXPECT_EQ(Value(), 2);
  EXPECT_EQ(combo->DisplayedRowText(), u"Parme") << "the closed field shows the choice";
  EXPECT_TRUE(Seen(CComboBox::kEventAfterClose)) << "a choice in the window closes with the event";
  EXPECT_TRUE(Seen(CComboBox::kEventSelection));
  EXPECT_TRUE(combo->bOwnsWindow(ui::GetFocus())) << "the focus is back in the combo";

  OpenByKey();
  ASSERT_TRUE(combo->bIsDroppedDown());
  // The list opens again on the row chosen last, index 1. One Down moves it to index 2, which
  // Enter turns into value 3.
  EXPECT_EQ(list->nGetValidCurrentRow(), 1);
  Press(ui::VK_DOWN);
  Press(ui::VK_RETURN);
  EXPECT_FALSE(combo->bIsDroppedDown()) << "Enter chooses as OK does";
  EXPECT_EQ(Value(), 3);
}

TEST_F(ComboFullScreen, ATapOnARowChoosesIt) {
  OpenOn(display::PlatformType::kSmartphone);
  CListBox* list = combo->pListPart();
  OpenByKey();
  ASSERT_TRUE(combo->bIsDroppedDown());
  const ui::Rect row = list->GetRowRect(2);
  // Five pixels in from the left and halfway down the row at index 2. The rectangle is in the
  // list's client coordinates, so the point is converted to screen ones before the tap.
  ui::Point point{row.left + 5, (row.top + row.bottom) / 2};
  ui::ClientToScreen(list->hWnd(), &point);
  ui::Tap(point);
  ui::RunUntilIdle();
  EXPECT_FALSE(combo->bIsDroppedDown());
  EXPECT_EQ(Value(), 3);
  EXPECT_TRUE(Seen(CComboBox::kEventSelection));
}

// The keys of the open list are the full-screen window's: Tab and the
// shortcuts of the window behind it do not reach that window.
TEST_F(ComboFullScreen, TheKeysOfTheOpenListStayInIt) {
  OpenOn(display::PlatformType::kSmartphone);
  OpenByKey();
  ASSERT_TRUE(combo->bIsDroppedDown());
  Press(ui::VK_TAB);
  EXPECT_EQ(ui::GetFocus(), combo->pListPart()->hWnd());
  EXPECT_TRUE(combo->bIsDroppedDown());
  // Escape neither closes the full-screen list nor reaches the button behind it.
  Press(ui::VK_ESCAPE);
  EXPECT_TRUE(clicks.empty()) << "the cancel button behind is not pressed";
  EXPECT_TRUE(combo->bIsDroppedDown());
}

TEST_F(ComboFullScreen, TheWindowGoesWithTheCombosWindow) {
  OpenOn(display::PlatformType::kSmartphone);
  ASSERT_NE(combo->pFullScreenWindow, nullptr);
  // The handle is copied first, since the combo's pointer to the window is null after the
  // destruction and the handle could no longer be asked for.
  const ui::Hwnd drop = combo->pFullScreenWindow->hWnd();
  ASSERT_TRUE(ui::IsWindow(drop));
  combo->DestroyOwnWindow();
  ui::RunUntilIdle();
  EXPECT_EQ(combo->pFullScreenWindow, nullptr);
  EXPECT_FALSE(ui::IsWindow(drop));
}

TEST_F(ComboFullScreen, ElsewhereTheNativeListIsTheDropDown) {
  OpenOn(display::PlatformType::kPocketPc);
  EXPECT_EQ(combo->pFullScreenWindow, nullptr);
  // Without a full-screen window the list part uses the combo's native list window as its own,
  // although the description still has the full-screen option on.
  EXPECT_EQ(combo->pListPart()->hWnd(), combo->hNativeList());
  OpenByKey();
  EXPECT_TRUE(combo->bIsDroppedDown());
  EXPECT_TRUE(ui::IsWindowVisible(combo->hNativeList()));
}

}  // namespace
