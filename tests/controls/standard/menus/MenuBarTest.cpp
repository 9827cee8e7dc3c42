/*
 * Opens a complete window description on the headless display and checks the main menu's bar and
 * the popup menu from the tap down to the code that runs. A test gets its window from the fixture,
 * which loads both menus from records and keeps the window for the tear-down. It then taps a bar
 * button or sends the window a command, and reads back the events and the current object that the
 * fake context recorded. Events are compared from a mark taken after the window has opened, so
 * what opening itself runs does not count.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "common/values/CTypedValue.h"
#include "controls/objectmodel/contextmenu/ContextMenu.h"
#include "controls/windows/opening/OpenWindow.h"
#include "platform/controls/CommonControls.h"
#include "platform/display/DeviceProfile.h"
#include "platform/display/Png.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Objects.h"
#include "platform/ui/Input.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Window.h"
#include "tests/controls/standard/menus/MenuFixture.h"
#include "tests/controls/windows/FakeContext.h"
#include "tests/controls/windows/WindowFixtures.h"

namespace menutest {
namespace {

namespace ui = platform::ui;

// A real window description whose main menu and popup menu are read by the
// library's own menu kind, opened on the headless display.
class MenuBar : public MenuSuite {
 protected:
  // The table goes into the context after the base set-up and before a test opens a window,
  // because the window is opened with this context.
  void SetUp() override {
    MenuSuite::SetUp();
    context_.table = kTable.entries;
  }
  // The windows go before the base fixture is torn down. Each loses its code context first, so
  // that closing it has no context to run code in, and then gives up the reference that the test
  // held.
  void TearDown() override {
    for (CWindow* window : windows_) {
      window->pCodeContext = nullptr;
      window->DestroyOwnWindow();
      window->nReleaseReference();
    }
    MenuSuite::TearDown();
  }
  // Builds the description, opens it and returns the window, or null after a failed opening, so
  // callers assert on the result before using it. The popup menu holds one option with command 40,
  // which the tests use to reach it. With withFields false the field list is emptied and no field
  // kind has to be registered; a test that passes true registers the creator first.
  CWindow* Opened(int32_t handheldMode = 1, bool withFields = false) {
    fixture::WindowSpec spec = windowfixtures::BasicWindow(7125);
    spec.handheldMode = handheldMode;
    spec.title = u"Orders";
    spec.statusBar = 0;
    spec.mainMenu = menurecords::MenuRecord(MainMenu());
    MenuSpec popup;
    popup.item.name = u"MENU_Popup", popup.item.command = 0;
    popup.items = {{false, Option(u"OPT_Copy", u"Copy", 40)}};
    spec.popups = {menurecords::MenuRecord(popup)};
    if (!withFields) spec.fieldList = windowfixtures::ListOf({});
    CWindow* window = windowfixtures::pOpenFromSpec(spec, &context_);
    EXPECT_EQ(TakePendingCode(), 0u);
    // A window recorded here is released by the tear-down. A test that releases its window itself
    // must take it out of this list, or the reference is given back twice.
    if (window) windows_.push_back(window);
    // Messages left over from opening are handled now, so they cannot add events after a test has
    // taken its mark.
    ui::RunUntilIdle();
    return window;
  }
  // The cast gives null both when the window has no menu and when the menu is of another class, so
  // one check covers the two.
  static CMenu* MainOf(CWindow* window) { return dynamic_cast<CMenu*>(window->MenuBar); }
  // The screen centre of a bar button.
  static ui::Point ButtonCentre(ui::Hwnd bar, uint32_t index) {
    // The button's rectangle is relative to the bar and the bar's is in screen coordinates, so the
    // sum gives the point to tap. A button from 40 to 80 on a bar whose left edge is at 10 gives x
    // = 10 + 60 = 70.
    ui::Rect button{}, barRect{};
    EXPECT_TRUE(ui::SendMessage(bar, ui::TB_GETITEMRECT, index, int32_t(reinterpret_cast<uintptr_t>(&button))));
    ui::WindowRect(bar, &barRect);
    return {barRect.left + (button.left + button.right) / 2, barRect.top + (button.top + button.bottom) / 2};
  }
  // The events run since the mark.
  std::vector<uint32_t> EventsSince(size_t mark) const {
    // The mark is the size of the event list at an earlier moment, so the list may only grow in
    // between. A mark equal to the present size gives an empty result.
    return std::vector<uint32_t>(context_.events.begin() + std::ptrdiff_t(mark), context_.events.end());
  }

  FakeContext context_;
  std::vector<CWindow*> windows_;
};

TEST_F(MenuBar, ARealDescriptionLoadsItsMenusAndShowsTheBar) {
  CWindow* window = Opened();
  ASSERT_NE(window, nullptr);
  CMenu* main = MainOf(window);
  ASSERT_NE(main, nullptr) << "the main menu is the library's menu, not a stand-in";
  EXPECT_EQ(main->bPopup, 0);
  ASSERT_EQ(window->PopupMenus.size(), 1u);
  ASSERT_TRUE(ui::IsWindow(window->hMenuBar));
  EXPECT_TRUE(ui::IsWindowVisible(window->hMenuBar));
  // Three items on a device of version 5 or later: the three hidden
  // template buttons follow the real ones.
  ASSERT_EQ(ui::SendMessage(window->hMenuBar, ui::TB_BUTTONCOUNT, 0, 0), 6);
  const std::u16string captions[] = {u"File", u"Save", u"Quit"};
  for (uint32_t i = 0; i < 3; ++i) {
    ui::ToolButtonInfo info{};
    char16_t text[32] = {};
    info.size = sizeof info, info.mask = ui::TBIF_TEXT, info.text = text, info.textSize = 32;
    // The button is asked for by its command and not by its index, so this also proves that the
    // bar's buttons carry the commands of the menu's items.
    const uint32_t command = main->Items[i]->wCommand;
    ui::SendMessage(window->hMenuBar, ui::TB_GETBUTTONINFOW, command, int32_t(reinterpret_cast<uintptr_t>(&info)));
    EXPECT_EQ(std::u16string(text), captions[i]) << i;
  }
  EXPECT_EQ(main->Items[0]->Caption, u"File") << "the bar caption loses its ampersand in the item too";
  EXPECT_TRUE(ui::IsMenu(main->Native().hGetHandle()));
  // The handle is copied because the window sets its own to zero when it is destroyed. The
  // tear-down calls DestroyOwnWindow again on this window, so that call has to bear being
  // repeated.
  const ui::Hwnd bar = window->hMenuBar;
  window->DestroyOwnWindow();
  EXPECT_FALSE(ui::IsWindow(bar)) << "the bar goes with its window";
  EXPECT_EQ(window->hMenuBar, 0u);
}

// Mode 0 still loads the main menu; it is the bar that is left out. The check on the menu keeps
// the test from passing merely because no menu was read.
TEST_F(MenuBar, AWindowOutsideHandheldModeOneHasNoBar) {
  CWindow* window = Opened(0);
  ASSERT_NE(window, nullptr);
  ASSERT_NE(MainOf(window), nullptr);
  EXPECT_EQ(window->hMenuBar, 0u);
}

TEST_F(MenuBar, AMenuThatOutlivesItsWindowKnowsNoWindow) {
  CWindow* window = Opened();
  ASSERT_NE(window, nullptr);
  CMenu* main = MainOf(window);
  // This extra reference keeps the menu alive past its window. The window is then taken off the
  // fixture's list and released by hand, in the same order as the tear-down does it.
  main->nAddReference();
  windows_.clear();
  window->pCodeContext = nullptr;
  window->DestroyOwnWindow();
  window->nReleaseReference();
  // The link to the window must be cut at each level: in the menu itself, in its option and in an
  // option of its sub-menu. A pointer left behind at any depth would lead to a destroyed window.
  EXPECT_EQ(main->pWindow, nullptr);
  EXPECT_EQ(main->Items[1]->pWindow, nullptr);
  EXPECT_EQ(main->Items[0]->pAsMenu()->Items[0]->pWindow, nullptr);
  const size_t mark = context_.events.size();
  main->Items[1]->Run(main->Items[1]);
  EXPECT_EQ(EventsSince(mark).size(), 0u) << "nothing runs without a window";
  main->nReleaseReference();
}

TEST_F(MenuBar, ABarItemsNewCaptionShowsOnItsButton) {
  CWindow* window = Opened();
  ASSERT_NE(window, nullptr);
  CTypedValue caption;
  caption.SetString(u"Store");
  // Save, with command 20, is shown in two places: the bar's button and the entry in the native
  // menu. The new caption has to reach both, so both are read back by command.
  MainOf(window)->Items[1]->SetProperty5(&caption);
  ui::ToolButtonInfo info{};
  char16_t text[32] = {};
  info.size = sizeof info, info.mask = ui::TBIF_TEXT, info.text = text, info.textSize = 32;
  ui::SendMessage(window->hMenuBar, ui::TB_GETBUTTONINFOW, 20, int32_t(reinterpret_cast<uintptr_t>(&info)));
  EXPECT_EQ(std::u16string(text), u"Store");
  EXPECT_EQ(ui::MenuItemText(MainOf(window)->Native().hGetHandle(), 20, ui::MF_BYCOMMAND), u"Store");
}

TEST_F(MenuBar, TappingABarButtonRunsTheOptionsSelectionCode) {
  CWindow* window = Opened();
  ASSERT_NE(window, nullptr);
  CMenuItem* save = MainOf(window)->Items[1];
  const size_t mark = context_.events.size();
  ui::Tap(ButtonCentre(window->hMenuBar, 1));
  ui::RunUntilIdle();
  // Comparing the whole list, and not just looking for the event, also fails when one tap runs the
  // code twice.
  EXPECT_EQ(EventsSince(mark), std::vector<uint32_t>{CMenuItem::kSelectionEvent});
  EXPECT_EQ(context_.currentObject, save->pInterfaceObject()) << "the option's code runs with the option as its object";
  EXPECT_EQ(save->pRunFor, nullptr);
}

TEST_F(MenuBar, TheCurrentFieldTakesTheFocusBackAfterAnOption) {
  // Fields are created while the window opens, so the creator must be registered before that. It
  // is withdrawn straight after, ahead of the assertions, because a failing one leaves the test at
  // once and would leave the creator registered.
  SetKindCreator(testkinds::kPlainKind, nCreateFieldOfKind<testkinds::CPlainField>);
  CWindow* window = Opened(1, true);
  SetKindCreator(testkinds::kPlainKind, nullptr);
  ASSERT_NE(window, nullptr);
  CField* field = window->pFieldAt(0);
  ASSERT_NE(field, nullptr);
  ASSERT_TRUE(field->hWnd());
  window->pCurrentField = field;
  // The focus is put on the window itself, away from the field. The last check can then pass only
  // if handling the command moved it.
  ui::SetFocus(window->hWnd());
  ui::SendMessage(window->hWnd(), ui::WM_COMMAND, 20, 0);
  EXPECT_EQ(ui::GetFocus(), field->hWnd());
}

TEST_F(MenuBar, ACommandOfTheLibrarysRangeGoesBackToTheWindow) {
  CWindow* window = Opened();
  ASSERT_NE(window, nullptr);
  ui::MessageSpy spy;
  // The spy has to watch before the tap, since it reports just the messages that arrive from then
  // on. The third button, Quit, carries command 30000: no event may run, yet the command must
  // still arrive at the window.
  spy.Watch(window->hWnd());
  const size_t mark = context_.events.size();
  ui::Tap(ButtonCentre(window->hMenuBar, 2));
  ui::RunUntilIdle();
  EXPECT_TRUE(EventsSince(mark).empty()) << "no code runs for command 30000";
  bool seen = false;
  for (const auto& entry : spy.Entries()) seen |= entry.message == ui::WM_COMMAND && entry.wParam == 30000;
  EXPECT_TRUE(seen);
}

TEST_F(MenuBar, ASubMenuOpensAboveItsButtonAndItsOptionRuns) {
  CWindow* window = Opened();
  ASSERT_NE(window, nullptr);
  CMenu* file = MainOf(window)->Items[0]->pAsMenu();
  ASSERT_NE(file, nullptr);
  ui::MessageSpy spy;
  spy.Watch(window->hWnd());
  bool tapped = false;
  ui::Rect close{};
  std::shared_ptr<platform::gdi::Surface> screen;
  // While the sub-menu is open the window gets idle messages, and the first one is used to act
  // inside it: copy the screen, find the third entry and tap it. The flag keeps later idle
  // messages from tapping again. The copy comes before the tap, as the tap closes the menu, and
  // the entry's rectangle is read while the menu is still shown.
  spy.SetHandler([&](const ui::MessageSpy::Entry& entry) -> std::optional<int32_t> {
    if (entry.message != ui::WM_ENTERIDLE || tapped) return std::nullopt;
    tapped = true;
    screen = platform::display::ScreenCopy();
    EXPECT_TRUE(ui::MenuItemRect(window->hWnd(), file->Native().hGetHandle(), 2, &close));
    ui::Tap({(close.left + close.right) / 2, (close.top + close.bottom) / 2});
    return 0;
  });
  const size_t mark = context_.events.size();
  ui::Tap(ButtonCentre(window->hMenuBar, 0));
  ui::RunUntilIdle();
  ASSERT_TRUE(tapped) << "the sub-menu was shown";
  ui::Rect bar{};
  ui::WindowRect(window->hMenuBar, &bar);
  // The one pixel of tolerance lets the menu's lower edge overlap the bar's upper edge.
  EXPECT_LE(close.bottom, bar.top + 1) << "it opens above the bar";
  EXPECT_EQ(EventsSince(mark), std::vector<uint32_t>{CMenuItem::kSelectionEvent});
  EXPECT_EQ(context_.currentObject, file->Items[2]->pInterfaceObject());

  // The open menu above the bar, as the screen showed it.
  ASSERT_TRUE(screen);
  const std::string golden = std::string(KP_SOURCE_DIR) + "/tests/controls/standard/menus/goldens/open-menu.png";
  // With the variable set, the picture just taken replaces the golden one before it is read, so
  // the comparison below then checks the picture against itself. Look at the new picture before
  // keeping it.
  if (std::getenv("KP_UPDATE_GOLDENS")) ASSERT_TRUE(platform::display::WritePng(*screen, golden));
  std::shared_ptr<platform::gdi::Surface> expected = platform::display::ReadPng(golden);
  ASSERT_TRUE(expected);
  // Equal sizes are asserted first, because the loops read both pictures with the bounds of the
  // one on screen.
  ASSERT_EQ(expected->Width(), screen->Width());
  ASSERT_EQ(expected->Height(), screen->Height());
  int32_t differing = 0;
  for (int32_t y = 0; y < screen->Height(); ++y)
    for (int32_t x = 0; x < screen->Width(); ++x) differing += screen->Read(x, y) != expected->Read(x, y);
  if (differing) platform::display::WritePng(*screen, "/tmp/kp-open-menu-actual.png");
  EXPECT_EQ(differing, 0);
}

TEST_F(MenuBar, APopupMenusCommandRunsItsOption) {
  CWindow* window = Opened();
  ASSERT_NE(window, nullptr);
  auto* popup = dynamic_cast<CMenu*>(window->PopupMenus[0]);
  ASSERT_NE(popup, nullptr);
  const size_t mark = context_.events.size();
  // The command is sent straight to the window without showing the popup menu. The mark stays
  // where it is for the whole test, so the sizes below add up: 1 after this command, still 1 after
  // the unknown and the hidden one, and 2 once the option is visible again.
  ui::SendMessage(window->hWnd(), ui::WM_COMMAND, 40, 0);
  EXPECT_EQ(EventsSince(mark), std::vector<uint32_t>{CMenuItem::kSelectionEvent});
  EXPECT_EQ(context_.currentObject, popup->Items[0]->pInterfaceObject());
  ui::SendMessage(window->hWnd(), ui::WM_COMMAND, 999, 0);
  EXPECT_EQ(EventsSince(mark).size(), 1u) << "an unknown command runs nothing";
  popup->Items[0]->SetVisibleFlag(false);
  ui::SendMessage(window->hWnd(), ui::WM_COMMAND, 40, 0);
  EXPECT_EQ(EventsSince(mark).size(), 1u) << "a hidden option's command runs nothing";
  popup->Items[0]->SetVisibleFlag(true);
  ui::SendMessage(window->hWnd(), ui::WM_COMMAND, 40, 0);
  EXPECT_EQ(EventsSince(mark).size(), 2u);
}

TEST_F(MenuBar, TheWindowFindsItsPopupMenusByNameAndItsElementsById) {
  CWindow* window = Opened();
  ASSERT_NE(window, nullptr);
  CMenu* popup = dynamic_cast<CMenu*>(window->PopupMenus[0]);
  ASSERT_NE(popup, nullptr);
  // The plain search ignores case but takes the name as it stands, so a plus sign makes it fail.
  // The loose search accepts a plus at either end, yet still wants the whole name: MENU_Pop does
  // not find MENU_Popup. An empty name and a lone plus find nothing.
  struct Case {
    const char16_t* name;
    bool loose, found;
  } cases[] = {{u"MENU_Popup", false, true}, {u"menu_popup", false, true}, {u"+MENU_Popup", false, false},
               {u"+MENU_Popup", true, true},  {u"MENU_Popup+", true, true},  {u"MENU_Pop", true, false},
               {u"", true, false},            {u"+", true, false}};
  for (const Case& c : cases) {
    CMenu* found = c.loose ? window->pFindPopupMenuLoose(c.name) : window->pFindPopupMenu(c.name);
    EXPECT_EQ(found, c.found ? popup : nullptr) << std::string(c.name, c.name + std::char_traits<char16_t>::length(c.name));
  }
  EXPECT_EQ(window->pFindMenuElementById(20), MainOf(window)->Items[1]) << "the main menu's option";
  EXPECT_EQ(window->pFindMenuElementById(40), popup->Items[0]) << "else the popup menu's";
  EXPECT_EQ(window->pFindMenuElementById(999), nullptr);
  // The highest command at first is that of Quit in the main menu. The option inserted next lies
  // in the popup menu with 31000, so the answer changes only if both menus are searched.
  EXPECT_EQ(window->nHighestCommandId(), 30000);
  popup->pInsertChild(u"Paste", 31000, false, -1);
  EXPECT_EQ(window->nHighestCommandId(), 31000) << "the popup menus count too";
}

// Property 136: an option's full name goes through its menus up to the
// window.
TEST_F(MenuBar, AnOptionsFullNameHoldsItsMenusAndItsWindow) {
  CWindow* window = Opened();
  ASSERT_NE(window, nullptr);
  CMenu* main = MainOf(window);
  // A name without text comes back as a null pointer and is turned into an empty string, so a
  // missing name shows up as a failed comparison and not as a crash.
  const auto fullName = [](CMenuItem* item) {
    CTypedValue name;
    item->GetProperty136(&name);
    const char16_t* text = nullptr;
    name.nGetTextW(&text);
    return std::u16string(text ? text : u"");
  };
  EXPECT_EQ(fullName(main->Items[0]->pAsMenu()->Items[0]), u"WIN_Main.MENU_Main.MENU_File.OPT_Open");
  EXPECT_EQ(fullName(main), u"WIN_Main.MENU_Main") << "a top menu's common full name";
  CMenuItem* lone = main->Items[1];
  // DeleteItem takes the item out of its menu, and this reference keeps it alive so that its name
  // can still be read. With no menu above it, the name shrinks to the item's own.
  lone->nAddReference();
  main->DeleteItem(1);
  EXPECT_EQ(fullName(lone), u"OPT_Save") << "an item without menu";
  lone->nReleaseReference();
}

TEST_F(MenuBar, AFieldsContextMenuNamedAfterAPopupMenuTakesItsOptions) {
  SetKindCreator(testkinds::kPlainKind, nCreateFieldOfKind<testkinds::CPlainField>);
  CWindow* window = Opened(1, true);
  SetKindCreator(testkinds::kPlainKind, nullptr);
  ASSERT_NE(window, nullptr);
  ASSERT_FALSE(window->Fields.empty());
  EXPECT_EQ(window->hFindNamedMenu(u"MENU_Other"), 0u);
  const ui::Hmenu named = window->hFindNamedMenu(u"MENU_Popup");
  ASSERT_NE(named, 0u);
  EXPECT_EQ(ui::MenuItemCount(named), 1);
  CField* field = window->Fields[0];
  // The field's text holds the name of a popup menu, and building the context menu looks that name
  // up in the window. The entry keeps command 40, so choosing it takes the same path as the popup
  // menu's own option.
  field->pszBaseText9 = u"MENU_Popup";
  const ui::Hmenu menu = pBuildContextMenu(field, 0);
  ASSERT_NE(menu, 0u);
  ASSERT_EQ(ui::MenuItemCount(menu), 1);
  EXPECT_EQ(ui::MenuItemId(menu, 0), 40) << "the option's command, which the window runs";
  // The menu built for the field is the caller's to destroy.
  ui::DestroyMenu(menu);
}

TEST_F(MenuBar, AMenuCharacterFindsTheOptionOfItsMnemonicOrShortcut) {
  CWindow* window = Opened();
  ASSERT_NE(window, nullptr);
  auto* popup = dynamic_cast<CMenu*>(window->PopupMenus[0]);
  // The popup menu now holds Copy, Paste and Select all at positions 0, 1 and 2. Paste is found by
  // the letter after its ampersand; Select all has no ampersand and is found by its shortcut key.
  popup->pInsertChild(u"&Paste", 41, false, -1);
  popup->pInsertChild(u"Select all", 42, false, -1)->nShortcutKey = 0x10000000u + 'A';
  ASSERT_TRUE(popup->bBuildNativeDefault());
  const int32_t handle = int32_t(popup->Native().hGetHandle());
  struct Case {
    char16_t character;
    int32_t answer;
  };
  // An answer holds 2 in its high word and the entry's position in its low word, so p gives 2 and
  // 1, and a gives 2 and 2. Both letters are lower case while the caption and the shortcut have
  // capitals, so case does not matter. Zero means that no entry matches.
  const Case cases[] = {{u'p', 2 << 16 | 1}, {u'a', 2 << 16 | 2}, {u'z', 0}};
  for (const Case& c : cases)
    EXPECT_EQ(ui::SendMessage(window->hWnd(), ui::WM_MENUCHAR, c.character, handle), c.answer) << char(c.character);
  EXPECT_EQ(ui::SendMessage(window->hWnd(), ui::WM_MENUCHAR, u'p', 0x7777), 0) << "a menu the window does not hold";
}

TEST_F(MenuBar, OnASmartphoneTheFirstTwoVisibleItemsAreTheSoftKeys) {
  platform::display::DeviceProfile profile = platform::display::DefaultDeviceProfile();
  profile.platform = platform::display::PlatformType::kSmartphone;
  platform::display::SetDeviceProfile(profile);
  // The default profile comes back when the test is left, also through a failed assertion.
  // Otherwise the tests that follow would run on a Smartphone.
  struct Restore {
    ~Restore() { platform::display::SetDeviceProfile(platform::display::DefaultDeviceProfile()); }
  } restore;
  // The profile must be in place by now, since the bar's form is decided while the window opens:
  // two soft keys here, where the default device gets six buttons.
  CWindow* window = Opened();
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(ui::IsWindow(window->hMenuBar));
  EXPECT_EQ(ui::SendMessage(window->hMenuBar, ui::TB_BUTTONCOUNT, 0, 0), 2);
  // The soft keys have commands of their own, 1001 and 1002, in place of those of the items. Their
  // captions are the items' texts with the ampersand kept, unlike on the button bar.
  const std::pair<uint32_t, std::u16string> keys[] = {{1001, u"&File"}, {1002, u"Save"}};
  for (const auto& [command, caption] : keys) {
    ui::ToolButtonInfo info{};
    char16_t text[32] = {};
    info.size = sizeof info, info.mask = ui::TBIF_TEXT | ui::TBIF_STATE, info.text = text, info.textSize = 32;
    ui::SendMessage(window->hMenuBar, ui::TB_GETBUTTONINFOW, command, int32_t(reinterpret_cast<uintptr_t>(&info)));
    EXPECT_EQ(std::u16string(text), caption) << command;
    EXPECT_EQ(info.state, ui::TBSTATE_ENABLED) << command;
  }
  const size_t mark = context_.events.size();
  ui::SendMessage(window->hWnd(), ui::WM_COMMAND, 1002, int32_t(window->hMenuBar));
  EXPECT_EQ(EventsSince(mark), std::vector<uint32_t>{CMenuItem::kSelectionEvent});
  EXPECT_EQ(context_.currentObject, MainOf(window)->Items[1]->pInterfaceObject()) << "soft key 2 is Save";
}

}  // namespace
}  // namespace menutest
