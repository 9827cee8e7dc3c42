/*
 * Drives the context menus of fields through two test fields, a window and a control inside it,
 * using real menu handles and messages on a headless display. The window owns two named menus; the
 * control supplies automatic options and records what it is asked to show or run. Showing a menu
 * marks its field as the one whose options run, and a command then goes to the field first and to
 * the window second. The mark is held outside the fields and goes when the command has run, when
 * it is cleared or when its field ends.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/objectmodel/contextmenu/AutoFeatures.h"
#include "controls/objectmodel/contextmenu/ContextMenu.h"
#include "controls/objectmodel/contextmenu/MenuOptions.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Testing.h"
#include "platform/display/Backend.h"
#include "platform/gdi/Draw.h"
#include "platform/ui/Input.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Window.h"
#include "tests/controls/fields/TestKinds.h"

namespace {

namespace ui = platform::ui;
using namespace testkinds;

// A field with two automatic options; it records the menus it is asked to show.
class CMenuField final : public CTestField<kPlainKind> {
 public:
  bool bHasAutoOptions() noexcept override { return autoOptions; }
  void AddAutoOptions(ui::Hmenu menu) noexcept override {
    ui::AppendMenuItem(menu, ui::MF_STRING, 31904, u"Copy");
    ui::AppendMenuItem(menu, ui::MF_STRING, 31905, u"Paste");
  }
  // Records the captions instead of opening a popup, which would wait for input. The texts are
  // copied at once because the handle need not outlive the call.
  void TrackMenu(ui::Hmenu menu, int32_t x, int32_t y) noexcept override {
    shown.push_back(Items(menu));
    at = {x, y};
  }
  static std::vector<std::u16string> Items(ui::Hmenu menu) {
    std::vector<std::u16string> items;
    for (int32_t i = 0; i < ui::MenuItemCount(menu); ++i) {
      // A separator has no caption to compare, so it is recorded as "-" to keep its place in the
      // list.
      const bool separator = ui::MenuItemState(menu, uint32_t(i), ui::MF_BYPOSITION) & ui::MF_SEPARATOR;
      items.push_back(separator ? u"-" : ui::MenuItemText(menu, uint32_t(i), ui::MF_BYPOSITION));
    }
    return items;
  }
  // Records the command before judging it. A false answer lets the command go on to the window's
  // menus, so a command the field does not own appears in both lists.
  bool bRunCommand(uint32_t command) noexcept override {
    ran.push_back(command);
    return command == 31904 || command == 31905;
  }
  bool autoOptions = true;
  std::vector<uint32_t> ran;
  std::vector<std::vector<std::u16string>> shown;
  ui::Point at{};
};

// A window whose menu "Edit" holds two options.
class CMenuWindow final : public CTestField<kWindowKind>, public CWindowFieldList {
 public:
  CMenuWindow() {
    edit_ = ui::CreatePopupMenu();
    ui::AppendMenuItem(edit_, ui::MF_STRING, 100, u"Undo");
    ui::AppendMenuItem(edit_, ui::MF_STRING, 101, u"Redo");
    file_ = ui::CreatePopupMenu();
    ui::AppendMenuItem(file_, ui::MF_STRING, 200, u"&Open");
    ui::AppendMenuItem(file_, ui::MF_STRING, 201, u"Save && Clo&se");
  }
  // The fields are taken out while this object is still whole, because removing them calls back
  // into OwnerForgets.
  ~CMenuWindow() override {
    ClearFields();
    ui::DestroyMenu(edit_);
    ui::DestroyMenu(file_);
  }
  ui::Hmenu hFindNamedMenu(const std::u16string& name) noexcept override { return name == u"Edit" ? edit_ : 0; }
  // A command is recorded even when it is refused, which lets a test see that an unknown one got
  // this far.
  bool bRunMenuOption(CField* field, uint32_t command) noexcept override {
    ran.push_back(command);
    return field && (command == 100 || command == 101);
  }
  // Menu characters are looked up only in menus acknowledged here; a foreign handle such as 0x7777
  // gets the answer 0.
  bool bHoldsMenu(ui::Hmenu menu) noexcept override { return menu == edit_ || menu == file_; }
  // Ctrl+A is the shortcut of the second option of the file menu.
  int32_t nMenuOptionWithShortcut(ui::Hmenu menu, uint32_t code) noexcept override {
    return menu == file_ && code == 0x20000041u ? 1 : -1;
  }
  ui::Hmenu file_;
  std::vector<uint32_t> ran;

 protected:
  CField* pOwnerField() noexcept override { return this; }
  void OwnerLearns(CField* field) noexcept override { field->pWindow = this; }
  void OwnerForgets(CField* field) noexcept override { field->pWindow = nullptr; }

 private:
  ui::Hmenu edit_;
};

class ContextMenu : public KindsTest {
 protected:
  void SetUp() override {
    // The display backend has to run before the base fixture and the windows created below can use
    // it.
    ASSERT_TRUE(platform::display::StartDisplay(platform::display::BackendKind::kHeadless));
    KindsTest::SetUp();
    IFieldWindowPart* part = nullptr;
    ASSERT_EQ(nCreateFieldOfKind<CMenuWindow>(&part), 0);
    window_ = static_cast<CMenuWindow*>(pFieldOfInterface(part));
    ASSERT_TRUE(bOpenTopLevel(window_, {0, 0, 200, 150}));
    ASSERT_EQ(nCreateFieldOfKind<CMenuField>(&part), 0);
    field_ = static_cast<CMenuField*>(pFieldOfInterface(part));
    // The description is filled in before the window is created from it: 60 by 40 pixels at (20,
    // 20), which the centring test relies on.
    field_->nDescX = 20, field_->nDescY = 20, field_->nDescWidth = 60, field_->nDescHeight = 40;
    window_->AddField(field_);
    ASSERT_TRUE(field_->bCreateFieldWindow(window_->hWnd(), true, nullptr, nullptr));
  }
  void TearDown() override {
    // The control goes before the window it sits in, and both before the base fixture is torn
    // down.
    field_->nReleaseReference();
    window_->nReleaseReference();
    KindsTest::TearDown();
  }
  CMenuWindow* window_ = nullptr;
  CMenuField* field_ = nullptr;
};

TEST_F(ContextMenu, NamesChooseTheNamedTheAutomaticOrMergedOptions) {
  using Items = std::vector<std::u16string>;
  // A plus sign says on which side the automatic options go: "+Edit" puts Copy and Paste before
  // the named menu, "Edit+" puts them after it, with a separator between. A bare name replaces
  // them, and an unknown name yields nothing instead of falling back to them.
  struct Row {
    const char16_t* name;
    bool autoOptions;
    Items items;
  } rows[] = {
      {u"", true, {u"Copy", u"Paste"}},
      {u"", false, {}},
      {u"Edit", true, {u"Undo", u"Redo"}},
      {u"+Edit", true, {u"Copy", u"Paste", u"-", u"Undo", u"Redo"}},
      {u"Edit+", true, {u"Undo", u"Redo", u"-", u"Copy", u"Paste"}},
      {u"Unknown", true, {}},
      {u"<NO FAA MENU>", true, {}},
  };
  for (const Row& row : rows) {
    field_->pszBaseText9 = row.name;
    field_->autoOptions = row.autoOptions;
    const ui::Hmenu menu = pBuildContextMenu(field_, 0);
    // A null menu counts as an empty list, so the empty rows accept either no menu at all or one
    // without items.
    EXPECT_EQ(menu ? CMenuField::Items(menu) : Items{}, row.items) << std::string(row.name, row.name + 0);
    if (menu) ui::DestroyMenu(menu);
  }
}

// A table and an edit, each with an automatic option of its own.
template <uint32_t Kind>
class CAutoOptionField final : public CTestField<Kind> {
 public:
  bool bHasAutoOptions() noexcept override { return true; }
  void AddAutoOptions(ui::Hmenu menu) noexcept override {
    // The caption tells which field supplied the menu: the table, kind 9, adds Sort and the edit,
    // kind 2, adds Cut, under the same command number.
    ui::AppendMenuItem(menu, ui::MF_STRING, 31906, Kind == 9 ? u"Sort" : u"Cut");
  }
  void TrackMenu(ui::Hmenu menu, int32_t, int32_t) noexcept override { shown.push_back(CMenuField::Items(menu)); }
  std::vector<std::vector<std::u16string>> shown;
};

// A column of a table shows the table's menu unless it names its own; an
// edit column keeps its options while the table names no menu.
TEST_F(ContextMenu, AColumnOfATableShowsTheTablesMenu) {
  using Items = std::vector<std::u16string>;
  IFieldWindowPart* part = nullptr;
  ASSERT_EQ(nCreateFieldOfKind<CAutoOptionField<9>>(&part), 0);
  CField* table = pFieldOfInterface(part);
  ASSERT_EQ(nCreateFieldOfKind<CAutoOptionField<2>>(&part), 0);
  CField* edit = pFieldOfInterface(part);
  window_->AddField(table);
  // The edit is not added to the window's list but linked by hand, so the link is also removed by
  // hand before its release.
  edit->pWindow = window_;
  // The column's own name is tried first, then the table's name. With neither, a plain column
  // takes the table's automatic options (Sort), whereas the edit column keeps its own (Cut).
  struct Row {
    const char* what;
    CField* column;
    const char16_t *columnName, *tableName;
    Items items;
  } rows[] = {
      {"a column", field_, u"", u"", {u"Sort"}},
      {"a column naming its menu", field_, u"Edit", u"", {u"Undo", u"Redo"}},
      {"a column of a table naming its menu", field_, u"", u"Edit", {u"Undo", u"Redo"}},
      {"an edit column", edit, u"", u"", {u"Cut"}},
      {"an edit column of a table naming its menu", edit, u"", u"Edit", {u"Undo", u"Redo"}},
  };
  for (const Row& row : rows) {
    row.column->pContainerField = table;
    row.column->pszBaseText9 = row.columnName;
    table->pszBaseText9 = row.tableName;
    const ui::Hmenu menu = pBuildContextMenu(row.column, 0);
    EXPECT_EQ(menu ? CMenuField::Items(menu) : Items{}, row.items) << row.what;
    if (menu) ui::DestroyMenu(menu);
    // The link is undone after each row, so that no column still points to the table when the
    // table is released.
    row.column->pContainerField = nullptr;
  }
  // Shown, the table's menu runs its options on the table.
  field_->pContainerField = table;
  field_->pszBaseText9.clear();
  table->pszBaseText9.clear();
  // The request is made on the column, yet both the display and the mark go to the table;
  // otherwise a chosen option would run on the column.
  EXPECT_EQ(bShowContextMenuAt(field_, 5, 5), 1);
  EXPECT_EQ(static_cast<CAutoOptionField<9>*>(table)->shown, std::vector<Items>{{u"Sort"}});
  EXPECT_TRUE(field_->shown.empty());
  EXPECT_EQ(pCurrentOptionField(), table);
  ClearCurrentOption();
  field_->pContainerField = nullptr;
  edit->pWindow = nullptr;
  edit->nReleaseReference();
  table->nReleaseReference();
}

TEST_F(ContextMenu, TheContextMenuMessageShowsOrIsSuppressed) {
  field_->SetName(u"EDT_Note");
  field_->pszBaseText9 = u"+Edit";
  // 0x007B is WM_CONTEXTMENU, whose last argument packs the screen position: y in the high word
  // and x in the low word, here (50, 60).
  ui::SendMessage(field_->hWnd(), 0x007B, field_->hWnd(), (60 << 16) | 50);
  ASSERT_EQ(field_->shown.size(), 1u);
  EXPECT_EQ(field_->at.x, 50);
  EXPECT_EQ(field_->at.y, 60);
  EXPECT_EQ(pCurrentOptionField(), field_);
  EXPECT_EQ(CurrentOptionName(), u"EDT_Note");
  // No command follows the display, so the mark would otherwise stay on the field.
  ClearCurrentOption();
  field_->pszBaseText9 = u"<NO CONTEXT MENU>";
  ui::SendMessage(field_->hWnd(), 0x007B, field_->hWnd(), (60 << 16) | 50);
  EXPECT_EQ(field_->shown.size(), 1u) << "the marker suppresses the menu";
  // A true answer here means the gesture was dealt with although nothing was shown.
  EXPECT_TRUE(field_->bShowContextMenu(0, true)) << "and the hold gesture";
  // (-1, -1) is the centre of the field's window.
  field_->pszBaseText9 = u"";
  EXPECT_EQ(bShowContextMenuAt(field_, -1, -1), 1);
  // The field covers 60 by 40 pixels from (20, 20) in a window at the origin, so its centre is 20
  // + 30 = 50 and 20 + 20 = 40.
  EXPECT_EQ(field_->at.x, 50);
  EXPECT_EQ(field_->at.y, 40);
  ui::Hmenu automatic = field_->pGetAutoMenu();
  ASSERT_NE(automatic, 0u);
  EXPECT_EQ(ui::MenuItemCount(automatic), 2);
  ui::DestroyMenu(automatic);
}

TEST_F(ContextMenu, MenuCharactersBecomeShortcuts) {
  // Character 1 is what Ctrl+A produces, and it becomes letter code 0x41 with the flag 0x20000000.
  // Letters of either case become the upper-case code with 0x10000000, and a digit passes through
  // unchanged.
  EXPECT_EQ(nShortcutOfMenuChar(1), 0x20000041u);
  EXPECT_EQ(nShortcutOfMenuChar(u'a'), 0x10000041u);
  EXPECT_EQ(nShortcutOfMenuChar(u'Z'), 0x1000005Au);
  EXPECT_EQ(nShortcutOfMenuChar(u'5'), uint32_t(u'5'));
}

TEST_F(ContextMenu, CommandsReachTheFieldsOptionsThenTheWindowsMenus) {
  // Sets the mark that showing a menu would set, so that the command below can be seen to clear
  // it.
  field_->BeginMenuOption();
  EXPECT_EQ(ui::SendMessage(field_->hWnd(), ui::WM_COMMAND, 31905, 0), 0);
  EXPECT_EQ(field_->ran, std::vector<uint32_t>{31905});
  EXPECT_TRUE(window_->ran.empty()) << "the field's own option ran it";
  EXPECT_EQ(pCurrentOptionField(), nullptr) << "the running option is forgotten afterwards";
  EXPECT_EQ(CurrentOptionName(), u"");
  EXPECT_EQ(ui::SendMessage(field_->hWnd(), ui::WM_COMMAND, 101, 0), 0);
  EXPECT_EQ(window_->ran, std::vector<uint32_t>{101});
  // An unknown command goes on to the default processing.
  EXPECT_EQ(ui::SendMessage(field_->hWnd(), ui::WM_COMMAND, 555, 0), 0);
  // The window lists 555 because it records before it decides; the zero answer alone would not
  // tell a handled command from an unhandled one.
  EXPECT_EQ(window_->ran, (std::vector<uint32_t>{101, 555}));
}

TEST_F(ContextMenu, CommandsAboveTheWordAreRelayedToTheWindowTheyName) {
  ui::MessageSpy spy;
  spy.Watch(window_->hWnd());
  // 0x10005 does not fit in 16 bits, so it is not taken as an option number. It is passed on
  // unchanged as message 1741 to the window whose handle is in the last argument.
  ui::SendMessage(field_->hWnd(), ui::WM_COMMAND, 0x10005, int32_t(window_->hWnd()));
  ASSERT_EQ(spy.Count(window_->hWnd(), 1741), 1u);
  const auto entries = spy.Entries();
  EXPECT_EQ(entries.back().wParam, 0x10005u);
  // The spy accumulates messages, so the earlier relay must be dropped before zero can be
  // expected.
  spy.Clear();
  ui::SendMessage(field_->hWnd(), ui::WM_COMMAND, 0x10005, 0);
  EXPECT_EQ(spy.Count(window_->hWnd(), 1741), 0u) << "without a window: default processing";
  EXPECT_TRUE(field_->ran.empty());
}

TEST_F(ContextMenu, MenuCharactersFindMnemonicsThenShortcuts) {
  const int32_t file = int32_t(window_->file_);
  // The answer follows the WM_MENUCHAR convention: 2 in the high word means execute the item whose
  // position is in the low word. 'S' matches "Save && Clo&se" at position 1 through the single
  // ampersand, regardless of case. Character 1 has no mnemonic and is then found as a shortcut.
  // Zero means no match.
  struct Row {
    uint32_t character;
    int32_t menu;
    int32_t answer;
  } rows[] = {
      {u'o', file, (2 << 16) | 0},
      {u'S', file, (2 << 16) | 1},  // "&&" is no mnemonic, "&s" is
      {1, file, (2 << 16) | 1},     // Ctrl+A: the shortcut 0x20000041
      {u'x', file, 0},
      {u'o', 0x7777, 0},  // a menu the window does not hold
  };
  for (const Row& row : rows)
    EXPECT_EQ(ui::SendMessage(field_->hWnd(), ui::WM_MENUCHAR, row.character, row.menu), row.answer)
        << "character " << row.character;
}

TEST_F(ContextMenu, OptionsAreAddedUnlessTheirFeatureIsOff) {
  const ui::Hmenu menu = pNewAutoMenu(field_);
  // The switch is stored in the field's own FeaturesOff and covers a group of options, so turning
  // off 31941 also keeps 31996 out.
  ASSERT_TRUE(SetAutoFeatureDisabled(field_->FeaturesOff, 31941, true));
  EXPECT_FALSE(CAutoMenuOption::pAddOption(field_, menu, kErrPropertyReadOnly, 31996, true, 0, false))
      << "31996 shares the bit of 31941";
  // The false after the number greys the option and the final true checks it; both states are read
  // back below.
  EXPECT_TRUE(CAutoMenuOption::pAddOption(field_, menu, kErrPropertyReadOnly, 31904, false, 0, true));
  EXPECT_TRUE(CAutoMenuOption::pAddOptionWithText(field_, menu, kErrPropertyReadOnly, u"abcdefghijklmnopqrstuvwxyz",
                                                  31905, true, 0, false));
  // Three options were offered, but the one turned off left no gap: the accepted ones sit at
  // positions 0 and 1.
  ASSERT_EQ(ui::MenuItemCount(menu), 2);
  EXPECT_EQ(ui::MenuItemId(menu, 0), 31904);
  EXPECT_EQ(ui::MenuItemState(menu, 0, ui::MF_BYPOSITION) & (ui::MF_GRAYED | ui::MF_CHECKED),
            int32_t(ui::MF_GRAYED | ui::MF_CHECKED));
  // The inserted name is cut to its first 25 letters, a to y, and followed by three dots before it
  // goes into the message text.
  EXPECT_EQ(ui::MenuItemText(menu, 1, ui::MF_BYPOSITION), u"The property abcdefghijklmnopqrstuvwxy... is read-only.");
  ui::DestroyMenu(menu);
}

// An option naming a bitmap of the library's resources shows it before its
// caption in the popup; the other options show none.
TEST_F(ContextMenu, AnOptionsImageIsDrawnInThePopupBeforeItsCaption) {
  constexpr uint32_t kMoveMarker = 6821, kNoSuchBitmap = 999999;
  ui::MessageSpy spy;
  const ui::Hwnd owner = ui::CreateWindow(0, ui::MessageSpy::ClassName(), u"", ui::WS_POPUP | ui::WS_VISIBLE, 0, 0,
                                          200, 200, 0, 0, 0, nullptr);
  ASSERT_NE(owner, 0u);
  const ui::Hmenu menu = pNewAutoMenu(field_);
  EXPECT_TRUE(CAutoMenuOption::pAddOption(field_, menu, kErrPropertyReadOnly, 31904, true, kMoveMarker, false));
  EXPECT_TRUE(CAutoMenuOption::pAddOption(field_, menu, kErrPropertyReadOnly, 31905, true, 0, false));
  EXPECT_TRUE(CAutoMenuOption::pAddOption(field_, menu, kErrPropertyReadOnly, 31906, true, kNoSuchBitmap, false))
      << "a bitmap the library lacks leaves the option without image";
  int32_t marked[3] = {0, 0, 0};
  // TrackPopupMenu does not return while the popup is open, so the pixels are examined from inside
  // its loop, when the owner gets WM_ENTERIDLE. Returning no value leaves the message to its usual
  // processing.
  spy.SetHandler([&](const ui::MessageSpy::Entry& e) -> std::optional<int32_t> {
    if (e.message != ui::WM_ENTERIDLE) return std::nullopt;
    const ui::Hdc screen = ui::ClientDc(0);
    for (uint32_t row = 0; row < 3; ++row) {
      ui::Rect r{};
      if (!ui::MenuItemRect(owner, menu, row, &r)) continue;
      // The row's top left pixel serves as the background colour. Whatever differs from it within
      // the first 14 columns counts as part of an image, so captions must begin to the right of
      // that strip.
      const uint32_t background = platform::gdi::GetPixel(screen, r.left, r.top);
      for (int32_t y = r.top; y < r.bottom; ++y)
        for (int32_t x = r.left; x < r.left + 14; ++x) marked[row] += platform::gdi::GetPixel(screen, x, y) != background;
    }
    ui::ReleaseDc(0, screen);
    // Escape closes the popup without a choice; without it the tracking call would never return,
    // and with it the call answers 0.
    ui::Key(ui::VK_ESCAPE);
    return std::nullopt;
  });
  EXPECT_EQ(ui::TrackPopupMenu(menu, ui::TPM_RETURNCMD, 20, 20, owner), 0);
  EXPECT_GT(marked[0], 10) << "the marker's two triangles";
  EXPECT_EQ(marked[1], 0);
  EXPECT_EQ(marked[2], 0);
  ui::DestroyMenu(menu);
  ui::DestroyWindow(owner);
}

// A menu closed without a command leaves its field marked; the field's end
// takes the mark away with it.
TEST_F(ContextMenu, AFieldThatEndsIsNoLongerTheFieldWhoseOptionsRun) {
  IFieldWindowPart* part = nullptr;
  ASSERT_EQ(nCreateFieldOfKind<CMenuField>(&part), 0);
  CField* other = pFieldOfInterface(part);
  field_->BeginMenuOption();
  // This is the last reference, so the field ends here. It was never marked, so the mark set on
  // field_ must survive.
  other->nReleaseReference();
  EXPECT_EQ(pCurrentOptionField(), field_) << "another field's end keeps the mark";
  ASSERT_EQ(nCreateFieldOfKind<CMenuField>(&part), 0);
  other = pFieldOfInterface(part);
  // Marking the new field replaces the mark on field_, so nothing is marked once this field ends;
  // the mark does not go back to the earlier one.
  other->BeginMenuOption();
  other->nReleaseReference();
  EXPECT_EQ(pCurrentOptionField(), nullptr);
}

}  // namespace
