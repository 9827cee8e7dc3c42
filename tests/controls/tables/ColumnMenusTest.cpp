// The context menus of a table of two edit columns on a window holding a
// popup menu "MENU_Cell": the menu a column's editor names, alone or
// merged with the table's automatic options, and the names that show
// nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/objectmodel/contextmenu/ContextMenu.h"
#include "controls/standard/menus/Menu.h"
#include "controls/standard/menus/MenuKind.h"
#include "controls/windows/events/EventCode.h"
#include "controls/tables/table/Table.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Testing.h"
#include "tests/controls/standard/menus/MenuRecords.h"
#include "tests/controls/tables/TableWindowFixture.h"

namespace {

using namespace tablewindow;
using Captions = std::vector<std::u16string>;

// This number is given to the popup's option and must stay outside the commands the table runs
// itself, since a later test expects bOnCommand to refuse it.
constexpr uint16_t kCellCommand = 41;

class ColumnMenus : public TableWindow {
 protected:
  // The window's menus are the library's own.
  void SetUp() override {
    TableWindow::SetUp();
    InstallMenuKind();
  }
  // The menu records are set before OpenTable, which opens the window they belong to. Row 0 is
  // then selected; its first cell holds the "Dupont" quoted in the automatic copy caption.
  CTable* Open() {
    menurecords::MenuSpec popup;
    popup.item.name = u"MENU_Cell", popup.item.command = 0;
    popup.items = {{false, menurecords::Option(u"OPT_Detail", u"Detail", kCellCommand)}};
    windowMenus = {menurecords::MenuRecord(menurecords::MainMenu()), menurecords::MenuRecord(popup)};
    CTable* table = OpenTable(4);
    if (table) table->SetCurrentAndSelect(0);
    return table;
  }
  // The menu name sits in pszBaseText9 of the column's cell field, not of the column. The table
  // has a field of the same name, which governs the whole table.
  static void NameMenu(CTable* table, int32_t column, const std::u16string& name) {
    table->pGetColumn(column)->pCell()->pszBaseText9 = name;
  }
  // The items of a menu ("-" a separator), the menu destroyed; empty for none.
  static Captions ItemsOf(ui::Hmenu menu) {
    Captions items;
    for (int32_t i = 0; menu && i < ui::MenuItemCount(menu); ++i) {
      const uint32_t state = uint32_t(ui::MenuItemState(menu, uint32_t(i), ui::MF_BYPOSITION));
      const std::u16string caption = ui::MenuItemText(menu, uint32_t(i), ui::MF_BYPOSITION);
      // Separators are recognised before the caption is looked at, because items with an empty
      // caption are left out of the list.
      if (state & ui::MF_SEPARATOR) items.push_back(u"-");
      else if (!caption.empty()) items.push_back(caption);
    }
    // The handle belongs to this function once passed in, so callers must not use the menu
    // afterwards.
    if (menu) ui::DestroyMenu(menu);
    return items;
  }
  static Captions ColumnMenu(CTable* table, int32_t column) {
    // pGetColumnPopupMenu takes a column but no row, so the pointer is first put over the column's
    // cell in row 0, the row the expected captions speak of.
    ui::SetCursorPosition(CellCentre(table, 0, column).x, CellCentre(table, 0, column).y);
    return ItemsOf(table->pGetColumnPopupMenu(column));
  }
};

TEST_F(ColumnMenus, AColumnNamesItsMenuAloneOrMergedWithTheAutomaticOptions) {
  CTable* table = Open();
  ASSERT_NE(table, nullptr);
  const Captions automatic{u"Cut the selected rows", u"Copy \"Dupont\"", u"Copy the row", u"Copy the whole column",
                           u"Copy the whole table", u"Paste"};
  // The place of the plus sign decides the merge. A name without one shows that menu alone, and an
  // empty name or one that no menu bears gives nothing, not the automatic options.
  const struct {
    std::u16string name;
    Captions items;
  } cases[] = {
      {u"", {}},
      {u"MENU_Cell", {u"Detail"}},
      {u"MENU_None", {}},
      {u"+MENU_Cell", [&] {
         // A leading plus puts the automatic options first, then a separator, then the named menu.
         Captions items = automatic;
         items.push_back(u"-");
         items.push_back(u"Detail");
         return items;
       }()},
      {u"MENU_Cell+", [&] {
         // A trailing plus reverses this: "Detail", a separator, then the automatic options.
         Captions items{u"Detail", u"-"};
         items.insert(items.end(), automatic.begin(), automatic.end());
         return items;
       }()},
  };
  for (const auto& c : cases) {
    NameMenu(table, 0, c.name);
    EXPECT_EQ(ColumnMenu(table, 0), c.items) << std::string(c.name.begin(), c.name.end());
  }
  // The table has only columns 0 and 1; a number past them gives no menu.
  EXPECT_EQ(ColumnMenu(table, 5), Captions{});
}

TEST_F(ColumnMenus, TheTablesNoMenuNamesDropTheColumnMenus) {
  CTable* table = Open();
  ASSERT_NE(table, nullptr);
  // This name would give a merged menu by itself, so an empty result below can only come from the
  // name set on the table.
  NameMenu(table, 0, u"+MENU_Cell");
  // The order of the names matters: the loop leaves kNoAutoMenu on the table, and the check after
  // it depends on that.
  for (const char16_t* name : {kNoContextMenu, kNoAutoMenu}) {
    table->pszBaseText9 = name;
    EXPECT_EQ(ColumnMenu(table, 0), Captions{});
  }
  // With no automatic menu the table's own handling has nothing to show.
  EXPECT_EQ(ItemsOf(pBuildContextMenu(table, 0)), Captions{});
}

TEST_F(ColumnMenus, AColumnWithNoContextMenuShowsNothingOverItsCells) {
  CTable* table = Open();
  ASSERT_NE(table, nullptr);
  NameMenu(table, 1, kNoContextMenu);
  const ui::Point cell = CellCentre(table, 1, 1);
  // The window's context-menu message reaches the table; no menu opens.
  constexpr uint32_t kContextMenuMessage = 0x007B;
  // The screen position is packed with y in the high word and x in the low one: x 50 and y 30 give
  // 30 * 65536 + 50 = 1966130. The message is sent, not posted, so it has been handled when the
  // call returns.
  ui::SendMessage(table->hWnd(), kContextMenuMessage, table->hWnd(),
                  int32_t((uint32_t(cell.y) << 16) | (uint32_t(cell.x) & 0xFFFF)));
  // The row and column under the pointer are recorded even though no menu is shown.
  EXPECT_EQ(table->contextRow, 1);
  EXPECT_EQ(table->contextColumn, 1);
}

TEST_F(ColumnMenus, TheTableRunsItsOwnCommandsAndLeavesTheOthers) {
  CTable* table = Open();
  ASSERT_NE(table, nullptr);
  // No context-menu message has come in to record a cell, so the test fills in the context cell
  // itself before running the copy command.
  table->contextColumn = 0;
  table->contextRow = 0;
  EXPECT_TRUE(table->bOnCommand(CTable::kCommandCopyCell));
  // False means the table did not take the command, which leaves it to other handlers.
  EXPECT_FALSE(table->bOnCommand(kCellCommand));
}

// Records the events an option runs.
struct SOptionRuns final : IEventObserver {
  void OnEvent(uint32_t event) noexcept override { runs += event == CMenuItem::kSelectionEvent ? 1 : 0; }
  int32_t runs = 0;
};

TEST_F(ColumnMenus, AShortcutOfAVisibleColumnsMenuRunsWhileTheTableHasTheFocus) {
  CTable* table = Open();
  ASSERT_NE(table, nullptr);
  // The window was given the main menu first and the popup second, yet the popup is at 0 here:
  // PopupMenus does not count the main menu.
  auto* popup = dynamic_cast<CMenu*>(windows.back()->PopupMenus.at(0));
  ASSERT_NE(popup, nullptr);
  constexpr uint32_t kF5 = 0x74;
  CMenuItem* option = popup->pInsertChild(u"Refresh", 60, false, -1);
  ASSERT_NE(option, nullptr);
  option->nShortcutKey = kF5;
  SOptionRuns observer;
  option->pEventObserver = &observer;
  ui::SetFocus(table->hWnd());
  ui::Key(kF5);
  ui::RunUntilIdle();
  // The same key is pressed three times while one condition changes: no column names the menu (0
  // runs), column 1 names it (1 run), column 1 is hidden (still 1).
  EXPECT_EQ(observer.runs, 0) << "no column names the menu";
  NameMenu(table, 1, u"MENU_Cell");
  ui::Key(kF5);
  ui::RunUntilIdle();
  EXPECT_EQ(observer.runs, 1);
  table->pGetColumn(1)->visible = 0;
  ui::Key(kF5);
  ui::RunUntilIdle();
  EXPECT_EQ(observer.runs, 1) << "a hidden column's menu";
  // The observer is a local of this test while the option belongs to the window's menu, so it is
  // detached before it goes out of scope.
  option->pEventObserver = nullptr;
}

}  // namespace
