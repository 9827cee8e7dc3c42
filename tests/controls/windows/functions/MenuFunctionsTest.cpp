// Menus built at run time as the machine calls the functions, on a window
// whose main menu and popup menu come from its description, opened on the
// headless display.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "common/values/CTypedValue.h"
#include "controls/objectmodel/application/Application.h"
#include "controls/objectmodel/component/FunctionRows.h"
#include "controls/windows/opening/OpenWindow.h"
#include "controls/windows/window/Window.h"
#include "platform/ui/Input.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Testing.h"
#include "platform/ui/Window.h"
#include "tests/controls/standard/menus/MenuFixture.h"
#include "tests/controls/windows/FakeContext.h"
#include "tests/controls/windows/WindowFixtures.h"
#include "tests/controls/windows/functions/FunctionCallFixture.h"

namespace {

using namespace menutest;
using functioncalls::Argument;
using functioncalls::Caller;
using functioncalls::RowOf;

// Calls the run-time menu functions by element number against a window with a main menu and one
// popup, then reads the menu objects to see where entries landed and which command numbers they
// got. The expected values rest on the starting state: File holds Open, a separator and Close, the
// main menu holds File, Save and Quit, and the highest command is 30000. Calls within a test build
// on each other, so the order of table rows matters. The later tests open the popup for real and
// answer it from a message spy, because the menu has to be tapped while it is showing. Two derived
// fixtures change the popup's command number before the window is built.
constexpr uint32_t kPopupMenu = 249, kInsertItems = 253, kInsertCopy = 360, kAddSubMenu = 363, kInsertSubMenu = 364, kAddSeparator = 365, kInsertSeparator = 366;
constexpr uint32_t kErrDotInName = 10125, kErrNameInUse = 10407, kErrNotInMenu = 10408, kErrNotAMenuItem = 10409, kErrBadPosition = 10410;

class MenuFunctions : public MenuSuite {
 protected:
  void SetUp() override {
    MenuSuite::SetUp();
    context_.table = kTable.entries;
    fixture::WindowSpec spec = windowfixtures::BasicWindow(7125);
    spec.mainMenu = menurecords::MenuRecord(MainMenu());
    MenuSpec popup;
    popup.item.name = u"MENU_Popup", popup.item.command = 0;
    // The number is read here, while the record is built, so a derived fixture has to set
    // popupCommand before it calls this SetUp.
    popup.items = {{false, Option(u"OPT_Copy", u"Copy", popupCommand)}};
    spec.popups = {menurecords::MenuRecord(popup)};
    spec.fieldList = windowfixtures::ListOf({});
    window_ = windowfixtures::pOpenFromSpec(spec, &context_);
    ASSERT_NE(window_, nullptr);
    platform::ui::RunUntilIdle();
    pTheApplication()->SetCurrentWindow(window_);
  }
  void TearDown() override {
    // The window is null when opening it failed. Otherwise it is taken from the application and
    // parted from the fixture's code context before it is destroyed, and the fixture's reference
    // is given up last, since the calls before it still use the object.
    if (window_) {
      pTheApplication()->SetCurrentWindow(nullptr);
      window_->pCodeContext = nullptr;
      window_->DestroyOwnWindow();
      window_->nReleaseReference();
    }
    MenuSuite::TearDown();
  }
  int32_t Call(uint32_t element, const std::vector<Argument>& arguments) {
    caller_.Call(RowOf(MenuFunctionRows(), element), 0, arguments);
    return caller_.Result().integer;
  }
  // Searches the main menu only, so popups are not found here. The outer cast gives null for a
  // plain option, which lets a test tell whether an option has become a sub-menu.
  CMenu* Menu(const char16_t* name) { return dynamic_cast<CMenu*>(dynamic_cast<CMenu*>(window_->MenuBar)->pFindByName(std::u16string(name))); }
  // The argument list holds a pointer to the value, so the caller's variable has to outlive the
  // call.
  static CTypedValue* Number(CTypedValue& value, int32_t n) {
    value.SetInt32(n);
    return &value;
  }

  uint16_t popupCommand = 40;
  FakeContext context_;
  CWindow* window_ = nullptr;
  Caller caller_;
};

TEST_F(MenuFunctions, SeparatorsTakeTheNextCommandNumbersAndNamesOfTheirOwn) {
  // Results are positions counted from one: File starts with three entries, so the new ones are
  // fourth and fifth and sit at indexes 3 and 4.
  EXPECT_EQ(Call(kAddSeparator, {u"MENU_File"}), 4);
  EXPECT_EQ(Call(kAddSeparator, {u"MENU_File"}), 5);
  ASSERT_EQ(caller_.nErrorCode(), 0u);
  CMenu* file = Menu(u"MENU_File");
  ASSERT_EQ(file->Items.size(), 5u);
  EXPECT_TRUE(file->Items[3]->bSeparator);
  EXPECT_EQ(file->Items[3]->wCommand, 30001) << "the window's last command is 30000";
  EXPECT_EQ(std::u16string(file->Items[3]->pszGetName()), u"_sep_30001_");
  EXPECT_EQ(std::u16string(file->Items[4]->pszGetName()), u"_sep_30002_");
}

TEST_F(MenuFunctions, ASubMenuGoesBeforeTheItemNamedAndItsNameMustBeNew) {
  CTypedValue before;
  before.SetString(u"OPT_Save");
  // The place may be a name or a number in the same typed value. Save is second in the main menu,
  // so the new sub-menu takes position 2 and Save moves to 3.
  EXPECT_EQ(Call(kInsertSubMenu, {u"MENU_Main", u"MENU_Edit", u"&Edit", &before}), 2);
  CMenu* main = dynamic_cast<CMenu*>(window_->MenuBar);
  ASSERT_EQ(main->Items.size(), 4u);
  ASSERT_NE(main->Items[1]->pAsMenu(), nullptr);
  EXPECT_EQ(main->Items[1]->Caption, u"&Edit");
  EXPECT_EQ(std::u16string(main->Items[1]->pszGetName()), u"MENU_Edit");
  EXPECT_EQ(Call(kAddSubMenu, {u"MENU_Main", u"MENU_Edit", u"Again"}), -1);
  EXPECT_EQ(caller_.nErrorCode(), kErrNameInUse);
  // The refused call has added nothing: still the three original entries and Edit.
  EXPECT_EQ(main->Items.size(), 4u);
  EXPECT_EQ(Call(kAddSubMenu, {u"MENU_Edit", u"MENU_Deep", u"Deep"}), 1) << "a sub-menu added at run time takes entries";
}

TEST_F(MenuFunctions, PlacesArePositionsFromOneOrTheEndOrAnItemOfTheMenu) {
  CTypedValue place;
  const struct {
    int32_t position;
    int32_t result;
    uint32_t error;
  } rows[] = {{0, -1, kErrBadPosition}, {-4, -1, kErrBadPosition}, {-1, 4, 0}, {-2, 5, 0}, {-3, 6, 0},
              {1, 1, 0},              {7, 7, 0},                   {8, 8, 0},  {99, 10, 0}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.position);
    EXPECT_EQ(Call(kInsertSeparator, {u"MENU_File", Number(place, row.position)}), row.result);
    EXPECT_EQ(caller_.nErrorCode(), row.error);
  }
  CTypedValue before;
  before.SetString(u"OPT_Close");
  // Close began third and was pushed to fourth by the row that inserted at position 1; the
  // separator takes that place.
  EXPECT_EQ(Call(kInsertSeparator, {u"MENU_File", &before}), 4);
  before.SetString(u"OPT_None");
  EXPECT_EQ(Call(kInsertSeparator, {u"MENU_File", &before}), -1);
  EXPECT_EQ(caller_.nErrorCode(), kErrNotInMenu);
}

TEST_F(MenuFunctions, AnOptionNamedAsTheMenuBecomesASubMenu) {
  // Save is a plain option at first. It keeps its place and name, and the new sub-menu is its
  // first entry, hence the 1.
  EXPECT_EQ(Call(kAddSubMenu, {u"OPT_Save", u"MENU_Formats", u"Formats"}), 1);
  CMenu* main = dynamic_cast<CMenu*>(window_->MenuBar);
  ASSERT_NE(main->Items[1]->pAsMenu(), nullptr);
  EXPECT_EQ(std::u16string(main->Items[1]->pszGetName()), u"OPT_Save");
  EXPECT_EQ(Call(kAddSeparator, {u"OPT_Copy"}), 1) << "an option of the popup menu";
}

// The window's main menu or a sub-menu by its name; one past the last
// option is the empty text, without error.
TEST_F(MenuFunctions, TheOptionsOfAMenuAreNamedByTheirRank) {
  const struct {
    const char16_t* menu;
    int32_t index;
    const char16_t* name;
    uint32_t error;
  } cases[] = {
      {u"", 1, u"MENU_File", 0},     {u"", 3, u"OPT_Quit", 0},        {u"", 4, u"", 0},
      {u"", 0, u"", 10055},          {u"", 5, u"", 10055},            {u"MENU_File", 3, u"OPT_Close", 0},
      {u"MENU_File", 4, u"", 0},     {u"MENU_None", 1, u"", 10409},
  };
  for (const auto& c : cases) {
    caller_.Call(RowOf(MenuFunctionRows(), 208), 0, {c.menu, c.index});
    EXPECT_EQ(caller_.Result().text, c.name) << c.index;
    EXPECT_EQ(caller_.nErrorCode(), c.error) << c.index;
  }
}

TEST_F(MenuFunctions, AnUnknownMenuIsNotAMenuItem) {
  EXPECT_EQ(Call(kAddSeparator, {u"MENU_None"}), -1);
  EXPECT_EQ(caller_.nErrorCode(), kErrNotAMenuItem);
  EXPECT_NE(caller_.Message().find(u"Inconnu"), std::u16string::npos);
  // Without a current window even a menu that exists gets the same error as an unknown one.
  pTheApplication()->SetCurrentWindow(nullptr);
  EXPECT_EQ(Call(kAddSeparator, {u"MENU_File"}), -1) << "only the current window's menus";
  EXPECT_EQ(caller_.nErrorCode(), kErrNotAMenuItem);
}

TEST_F(MenuFunctions, APopupMenusItemsAreCopiedWithNewCommandNumbers) {
  const struct {
    const char16_t* target;
    int32_t position;
    size_t index;
  } rows[] = {{u"", 1, 1}, {u"", -5, 0}, {u"", 99, 5}, {u"MENU_File", -1, 3}, {u"OPT_Save", 0, 0}};
  uint16_t command = 30001;
  for (const auto& row : rows) {
    SCOPED_TRACE(&row - rows);
    caller_.Call(RowOf(MenuFunctionRows(), kInsertItems), 1, {row.target, u"MENU_Popup", int32_t(row.position)});
    EXPECT_EQ(caller_.nErrorCode(), 0u);
    CMenu* target = *row.target ? Menu(row.target) : dynamic_cast<CMenu*>(window_->MenuBar);
    ASSERT_NE(target, nullptr);
    ASSERT_LT(row.index, target->Items.size());
    EXPECT_EQ(target->Items[row.index]->Caption, u"Copy");
    // The popup has a single option, so each row uses up exactly one number, from 30001 to 30005.
    EXPECT_EQ(target->Items[row.index]->wCommand, command++);
  }
  const size_t count = dynamic_cast<CMenu*>(window_->MenuBar)->Items.size();
  caller_.Call(RowOf(MenuFunctionRows(), kInsertItems), 0, {u"", u"MENU_File"});
  EXPECT_EQ(dynamic_cast<CMenu*>(window_->MenuBar)->Items.size(), count) << "the source must be a popup menu";
}

TEST_F(MenuFunctions, ACopyOfAnOptionRunsItsCodeAndGoesBeforeTheNextOption) {
  CMenu* file = Menu(u"MENU_File");
  CMenuItem* open = file->Items[0];
  int marker = 0;
  // The marker only lends a distinct address; it shows that the copy takes over the owner along
  // with the code number and the value.
  open->pCodeOwner = &marker;
  open->nCodeNumber = 77;
  open->Value.SetInt32(5);
  // Without a place, the copy skips the separator after Open and goes in front of Close: Open,
  // separator, Reopen, Close.
  caller_.Call(RowOf(MenuFunctionRows(), kInsertCopy), 0, {u"OPT_Open", u"OPT_Reopen", u"Reopen"});
  EXPECT_EQ(caller_.Result().integer, 3) << "after the separator, before Close";
  ASSERT_EQ(file->Items.size(), 4u);
  CMenuItem* copy = file->Items[2];
  EXPECT_EQ(copy->Caption, u"Reopen");
  EXPECT_EQ(std::u16string(copy->pszGetName()), u"OPT_Reopen");
  EXPECT_EQ(copy->wCommand, 30001);
  EXPECT_EQ(copy->pCodeOwner, &marker);
  EXPECT_EQ(copy->nCodeNumber, 77u);
  int32_t value = 0;
  copy->Value.nGetInt32(&value);
  EXPECT_EQ(value, 5);
  caller_.Call(RowOf(MenuFunctionRows(), kInsertCopy), 0, {u"OPT_Close", u"OPT_Last", u"Last"});
  EXPECT_EQ(caller_.Result().integer, 5) << "nothing after the last option: the end";
  CTypedValue before;
  before.SetString(u"OPT_Open");
  // Syntax 1 adds the place, which overrides the search for the next option: the copy goes before
  // Open, at position 1, though its source is the last entry.
  caller_.Call(RowOf(MenuFunctionRows(), kInsertCopy), 1, {u"OPT_Close", u"OPT_First", u"First", &before});
  EXPECT_EQ(caller_.Result().integer, 1);
}

TEST_F(MenuFunctions, ACopyOfASubMenuCopiesItsOptionsWithFurtherNumbers) {
  caller_.Call(RowOf(MenuFunctionRows(), kInsertCopy), 0, {u"MENU_File", u"MENU_Again", u"Again"});
  EXPECT_EQ(caller_.Result().integer, 2);
  CMenu* again = Menu(u"MENU_Again");
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->wCommand, 30001);
  ASSERT_EQ(again->Items.size(), 3u);
  EXPECT_EQ(again->Items[0]->Caption, u"Open");
  // The copied sub-menu takes 30001 itself, and its three entries the numbers up to 30004, the
  // separator included.
  EXPECT_EQ(again->Items[2]->wCommand, 30004);
}

TEST_F(MenuFunctions, ACopyIsRefusedItsNameOrASourceThatIsNoOption) {
  const struct {
    const char16_t* source;
    const char16_t* name;
    uint32_t error;
  } rows[] = {{u"OPT_Open", u"OPT.Open", kErrDotInName},
              {u"OPT_Open", u"OPT_Close", kErrNameInUse},
              {u"OPT_None", u"OPT_New", kErrNotAMenuItem},
              {window_->pszGetName(), u"OPT_New", kErrNotAMenuItem}};
  for (const auto& row : rows) {
    SCOPED_TRACE(&row - rows);
    caller_.Call(RowOf(MenuFunctionRows(), kInsertCopy), 0, {row.source, row.name, u"New"});
    EXPECT_EQ(caller_.Result().integer, -1);
    EXPECT_EQ(caller_.nErrorCode(), row.error);
  }
  EXPECT_EQ(Menu(u"MENU_File")->Items.size(), 3u);
}

// Where the popup's first option shows while it is open (the top left
// corner of its screen rectangle); the popup is then closed by a tap beside
// it. A window is watched by one spy only.
class PopupWatch {
 public:
  PopupWatch(CWindow* window, CMenu* menu) {
    namespace ui = platform::ui;
    spy_.Watch(window->hWnd());
    spy_.SetHandler([this, window, menu](const ui::MessageSpy::Entry& entry) -> std::optional<int32_t> {
      // WM_ENTERIDLE reaches the owner while the menu waits for input, so this runs inside the
      // call that opened the popup. Once a corner is noted, further idle messages pass through
      // unhandled.
      if (entry.message != ui::WM_ENTERIDLE || corner_) return std::nullopt;
      ui::Rect rect{};
      if (ui::MenuItemRect(window->hWnd(), menu->Native().hGetHandle(), 0, &rect)) corner_ = ui::Point{rect.left, rect.top};
      // Tapped even when the rectangle could not be read; otherwise the popup would stay open and
      // the opening call would not return.
      ui::Tap({2, 2});
      return 0;
    });
  }
  // None when no popup opened.
  std::optional<platform::ui::Point> Corner(const std::function<void()>& open) {
    // Forgets the corner of the previous popup, so that one watch can serve several openings and
    // an empty result means this one showed nothing.
    corner_.reset();
    open();
    platform::ui::RunUntilIdle();
    return corner_;
  }

 private:
  platform::ui::MessageSpy spy_;
  std::optional<platform::ui::Point> corner_;
};

TEST_F(MenuFunctions, APopupMenuOpensAtAPointOfTheWindowOrAtThePointer) {
  namespace ui = platform::ui;
  CMenu* popup = dynamic_cast<CMenu*>(window_->PopupMenus.at(0));
  PopupWatch watch(window_, popup);
  const auto open = [&](uint32_t syntax, const std::vector<Argument>& arguments) {
    return watch.Corner([&] { caller_.Call(RowOf(MenuFunctionRows(), kPopupMenu), syntax, arguments); });
  };
  ui::Point client{30, 40};
  ui::ClientToScreen(window_->hWnd(), &client);
  const auto atPoint = open(3, {u"MENU_Popup", int32_t(30), int32_t(40)});
  ASSERT_TRUE(atPoint);
  // The pointer is set off from the first point by 50 and 20. Comparing the two corners cancels
  // whatever border lies between a popup's origin and its first option.
  ui::SetCursorPosition(client.x + 50, client.y + 20);
  const auto atPointer = open(3, {u"MENU_Popup", int32_t(-1), int32_t(-1)});
  ASSERT_TRUE(atPointer);
  EXPECT_EQ(atPointer->x - atPoint->x, 50) << "the pointer is 50 to the right of the point";
  EXPECT_EQ(atPointer->y - atPoint->y, 20);
  EXPECT_FALSE(open(0, {})) << "the window names no context menu";
  window_->pszBaseText9 = u"MENU_Popup";
  EXPECT_TRUE(open(0, {})) << "the window's own context menu";
  EXPECT_FALSE(open(1, {u"MENU_File"})) << "a sub-menu of the main menu is no popup menu";
}

// The code names a menu, a menu's option or a popup menu as it names a
// field: the window's search for its child finds them.
TEST_F(MenuFunctions, TheCodeFindsTheWindowsMenusAndTheirOptionsByName) {
  constexpr uint32_t kFindChild = 1;
  CMenu* main = dynamic_cast<CMenu*>(window_->MenuBar);
  CMenu* popup = dynamic_cast<CMenu*>(window_->PopupMenus.at(0));
  struct Case {
    const char16_t* name;
    ILanguageObject* found;
  } cases[] = {
      {u"OPT_Open", main->pFindByName(u"OPT_Open")},
      {u"menu_file", Menu(u"MENU_File")},
      {u"MENU_Main", main},
      {u"MENU_Popup", popup},
      {u"OPT_Copy", popup->pFindByName(u"OPT_Copy")},
      {u"FI_MenuHKelvaraHelp", window_},
      {u"fi_menuhkelvarahelp", window_},
      {u"OPT_Nowhere", nullptr},
      {u"", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name, c.name + std::char_traits<char16_t>::length(c.name)));
    EXPECT_EQ(window_->pFindByName(c.name, kFindChild), c.found);
  }
  // Guards the table itself: had the menu lookups given null, a failed window search would have
  // matched them.
  EXPECT_NE(cases[0].found, nullptr);
  EXPECT_NE(cases[4].found, nullptr);
}

// The popup's option has the command number of the main menu's Open.
class SharedCommandMenu : public MenuFunctions {
 protected:
  void SetUp() override {
    namespace ui = platform::ui;
    // 11 is also the command of Open in the main menu, so the number alone can't tell which option
    // was chosen. It must be set before the base SetUp builds the popup.
    popupCommand = 11;
    MenuFunctions::SetUp();
    popup_ = dynamic_cast<CMenu*>(window_->PopupMenus.at(0));
    spy_.Watch(window_->hWnd());
    spy_.SetHandler([this](const ui::MessageSpy::Entry& entry) -> std::optional<int32_t> {
      if (entry.message != ui::WM_ENTERIDLE || tapped_) return std::nullopt;
      tapped_ = true;
      ui::Rect rect{};
      EXPECT_TRUE(ui::MenuItemRect(window_->hWnd(), popup_->Native().hGetHandle(), 0, &rect));
      // The middle of the option's rectangle chooses it; the point 2, 2 lies beside the popup and
      // closes it without a choice.
      ui::Tap(option_ ? ui::Point{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2} : ui::Point{2, 2});
      return 0;
    });
  }
  // Opens the popup through the language and taps its option, or beside it.
  void ChooseFromPopup(bool option) {
    // Both flags are set before the call, because the spy reads them while the popup is open.
    // Clearing tapped_ also lets the handler answer once more.
    option_ = option, tapped_ = false;
    caller_.Call(RowOf(MenuFunctionRows(), kPopupMenu), 3, {u"MENU_Popup", int32_t(30), int32_t(40)});
    platform::ui::RunUntilIdle();
    EXPECT_TRUE(tapped_) << "the popup was shown";
  }
  void Command(uint32_t command) {
    // Sent rather than posted, so the option's code has run when this returns. The high word of
    // the first parameter is zero, as for a command from a menu.
    platform::ui::SendMessage(window_->hWnd(), platform::ui::WM_COMMAND, command, 0);
  }
  // Whether the option's code ran last.
  bool bRanLast(CMenuItem* option) const { return context_.currentObject == option->pInterfaceObject(); }

  CMenu* popup_ = nullptr;
  platform::ui::MessageSpy spy_;
  bool option_ = false, tapped_ = false;
};

TEST_F(SharedCommandMenu, TheChosenOptionOfAPopupRunsNotTheMainMenusOptionOfItsNumber) {
  CMenuItem* copy = popup_->Items.at(0);
  CMenuItem* open = Menu(u"MENU_File")->Items.at(0);
  ChooseFromPopup(true);
  EXPECT_TRUE(bRanLast(copy));
  // Choosing Copy used up the pending popup, so the same number now falls to the main menu's Open.
  Command(11);
  EXPECT_TRUE(bRanLast(open)) << "the chosen option's command took the popup";
  ChooseFromPopup(false);
  Command(11);
  EXPECT_TRUE(bRanLast(open)) << "a popup closed without a choice is forgotten";
  // A pending popup claims the next command of its number. BeginMenuOption drops that claim, so 11
  // runs Open; set again without it, the same command runs Copy.
  window_->SetPendingPopup(popup_);
  window_->BeginMenuOption();
  Command(11);
  EXPECT_TRUE(bRanLast(open)) << "a context menu's options run, not the popup's";
  window_->SetPendingPopup(popup_);
  Command(11);
  EXPECT_TRUE(bRanLast(copy));
}

class LastCommandMenu : public MenuFunctions {
 protected:
  void SetUp() override {
    // The highest command that fits in fifteen bits, 32767. The next number is taken after the
    // window's highest, popups included, so a new entry would need 32768 and is refused.
    popupCommand = 0x7FFF;
    MenuFunctions::SetUp();
  }
};

TEST_F(LastCommandMenu, NoEntryTakesACommandPastFifteenBits) {
  EXPECT_EQ(Call(kAddSeparator, {u"MENU_File"}), -1);
  // The refusal comes without a half-made entry: File keeps its original three.
  EXPECT_EQ(Menu(u"MENU_File")->Items.size(), 3u);
}

}  // namespace
