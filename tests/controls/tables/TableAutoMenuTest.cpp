// The automatic context menu of a table of two edit columns: its copy
// items follow the cell under the menu's point and the selection, and
// each puts its text on the clipboard.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/tables/table/Table.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/Input.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Window.h"
#include "tests/controls/tables/TableWindowFixture.h"

namespace {

using namespace tablewindow;

class TableAutoMenu : public TableWindow {
 protected:
  CTable* Open(int32_t horizontal = 0) {
    STableOptions options;
    options.multipleSelection = 1;
    options.horizontal = horizontal;
    return OpenWith(options, {u"Dupont\tParis", u"Martin\tLyon", u"Bernard\tNantes"});
  }
  // The automatic menu's items ("!" before a disabled one), opened over a
  // point (screen coordinates); the list's own items, which have no
  // caption text, are left out.
  static std::vector<std::u16string> MenuAt(CTable* table, ui::Point point) {
    ui::SetCursorPosition(point.x, point.y);
    const ui::Hmenu menu = table->pGetAutoMenu();
    std::vector<std::u16string> items;
    for (int32_t i = 0; menu && i < ui::MenuItemCount(menu); ++i) {
      const bool disabled = ui::MenuItemState(menu, uint32_t(i), ui::MF_BYPOSITION) & ui::MF_GRAYED;
      const std::u16string caption = ui::MenuItemText(menu, uint32_t(i), ui::MF_BYPOSITION);
      if (!caption.empty()) items.push_back((disabled ? u"!" : u"") + caption);
    }
    if (menu) ui::DestroyMenu(menu);
    return items;
  }
  static std::u16string Copied(CTable* table, uint32_t command) {
    EXPECT_TRUE(table->bRunCommand(command));
    std::u16string text;
    EXPECT_TRUE(ui::ClipboardText(table->hWnd(), &text));
    return text;
  }
};

TEST_F(TableAutoMenu, TheCopiesFollowTheCellUnderThePointAndTheSelection) {
  CTable* table = Open();
  ASSERT_NE(table, nullptr);
  table->SetCurrentAndSelect(0);
  table->AddToSelection(2);
  EXPECT_EQ(MenuAt(table, CellCentre(table, 1, 1)),
            (std::vector<std::u16string>{u"Cut the selected rows", u"Copy \"Lyon\"", u"Copy the selected rows", u"Copy the whole column",
                                         u"Copy the whole table", u"!Paste"}));
  EXPECT_EQ(table->contextRow, 1);
  EXPECT_EQ(table->contextColumn, 1);
  EXPECT_EQ(Copied(table, CTable::kCommandCopyCell), u"Lyon");
  EXPECT_EQ(Copied(table, CTable::kCommandCopySelected), u"Dupont\tParis\r\nBernard\tNantes");
  EXPECT_EQ(Copied(table, CTable::kCommandCopyColumn), u"Paris\r\nLyon\r\nNantes");
  EXPECT_EQ(Copied(table, CTable::kCommandCopyAll), u"Dupont\tParis\r\nMartin\tLyon\r\nBernard\tNantes");
}

// Below the rows there is no cell: no cell or column copy; without a
// selected row the row copy is there but disabled.
TEST_F(TableAutoMenu, BelowTheRowsOnlyTheRowsAndTheTableAreCopied) {
  CTable* table = Open();
  ASSERT_NE(table, nullptr);
  table->ClearSelectionMarks();
  const ui::Rect last = table->GetCellRect(2, 0);
  ui::Point below{(last.left + last.right) / 2, last.bottom + 8};
  ui::ClientToScreen(table->hWnd(), &below);
  EXPECT_EQ(MenuAt(table, below),
            (std::vector<std::u16string>{u"!Cut the selected rows", u"!Copy the row", u"Copy the whole table", u"!Paste"}));
  EXPECT_EQ(table->contextColumn, -1);
  table->SetCurrentAndSelect(1);
  EXPECT_EQ(MenuAt(table, below),
            (std::vector<std::u16string>{u"Cut the selected rows", u"Copy the row", u"Copy the whole table", u"!Paste"}));
}

// The selected rows go to the clipboard and leave the table, the rows
// between them staying.
TEST_F(TableAutoMenu, CutTakesTheSelectedRowsOut) {
  CTable* table = Open();
  ASSERT_NE(table, nullptr);
  table->SetCurrentAndSelect(2);
  table->AddToSelection(0);
  std::u16string selected;
  table->GetSelectionText(selected, CTable::kCopyOptions);
  EXPECT_EQ(Copied(table, CTable::kCommandCut), selected);
  ASSERT_EQ(table->nGetRowCount(), 1);
  EXPECT_EQ(*table->pszGetRowText(0), u"Martin\tLyon");
  EXPECT_TRUE(table->SelectedRows().size() <= 1u);
}

// After a cut the row at the place of the first row cut is selected (the
// last row when that place is past the end), and current when the current
// row was among those cut.
TEST_F(TableAutoMenu, CutSelectsTheRowThatTakesThePlaceOfTheRowsCut) {
  const struct {
    std::vector<int32_t> selected;  // the current row first
    int32_t current;                // the current row after the cut
    std::u16string selectedText;    // the selected row after the cut
  } cases[] = {
      {{4, 3}, 2, u"Moreau\tLille"},  // the last two: the new last row
      {{1, 3}, 1, u"Moreau\tLille"},  // the row now at index 1
  };
  for (const auto& c : cases) {
    STableOptions options;
    options.multipleSelection = 1;
    CTable* table = OpenWith(options, {u"Dupont\tParis", u"Martin\tLyon", u"Moreau\tLille", u"Bernard\tNantes",
                                       u"Petit\tBrest"});
    ASSERT_NE(table, nullptr);
    table->SetCurrentAndSelect(c.selected[0]);
    table->AddToSelection(c.selected[1]);
    ASSERT_TRUE(table->bRunCommand(CTable::kCommandCut));
    ASSERT_EQ(table->nGetRowCount(), 3);
    EXPECT_EQ(table->nCaretRow(), c.current);
    const std::vector<int32_t> selected = table->SelectedRows();
    ASSERT_EQ(selected.size(), 1u);
    EXPECT_EQ(*table->pszGetRowText(selected[0]), c.selectedText);
  }
}

// Paste goes into the editor of the cell in edit under the menu's point:
// it is grayed without a row in edit, over a cell of another column and
// with nothing on the clipboard.
TEST_F(TableAutoMenu, PasteGoesIntoTheEditorOfTheCellInEdit) {
  CTable* table = Open();
  ASSERT_NE(table, nullptr);
  table->SetCurrentAndSelect(1);
  ASSERT_TRUE(ui::PutClipboardText(table->hWnd(), u"Rennes"));
  EXPECT_EQ(MenuAt(table, CellCentre(table, 1, 1)).back(), u"!Paste") << "no row in edit";
  ASSERT_TRUE(table->bStartEditAt(1, CTable::kByKey));
  ASSERT_NE(table->pEditorOf(1), nullptr);
  ui::SetWindowText(table->pEditorOf(1)->hWnd(), u"");
  EXPECT_EQ(MenuAt(table, CellCentre(table, 1, 1)).back(), u"Paste");
  EXPECT_TRUE(table->bRunCommand(CTable::kCommandPaste));
  EXPECT_EQ(ui::WindowTextOf(table->pEditorOf(1)->hWnd()), u"Rennes");
  ASSERT_TRUE(ui::OpenClipboard(table->hWnd()));
  ui::EmptyClipboard();
  ui::CloseClipboard();
  EXPECT_EQ(MenuAt(table, CellCentre(table, 1, 1)).back(), u"!Paste") << "an empty clipboard";
}

// In a horizontal table the rows are columns: the captions say so.
TEST_F(TableAutoMenu, AHorizontalTableCopiesColumnsAndLines) {
  CTable* table = Open(1);
  ASSERT_NE(table, nullptr);
  table->SetCurrentAndSelect(0);
  EXPECT_EQ(MenuAt(table, CellCentre(table, 0, 1)),
            (std::vector<std::u16string>{u"Cut the selected rows", u"Copy \"Paris\"", u"Copy the column", u"Copy the whole line",
                                         u"Copy the whole table", u"!Paste"}));
  table->AddToSelection(1);
  EXPECT_EQ(MenuAt(table, CellCentre(table, 0, 1))[2], u"Copy the selected columns");
}

}  // namespace
