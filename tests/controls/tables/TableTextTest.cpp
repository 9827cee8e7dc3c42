// A table's cells copied with Ctrl+C, as a person copies them: the
// selected rows in the order they were selected, their cells in display
// order with tabs, hidden columns left out, a password column's cells
// empty, and a horizontal table's lines running along its columns.
#include <gtest/gtest.h>

#include <string>

#include "controls/standard/edit/Edit.h"
#include "controls/standard/tablecolumn/TableColumn.h"
#include "controls/tables/table/Table.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/Input.h"
#include "platform/ui/Testing.h"
#include "tests/controls/tables/TableWindowFixture.h"

namespace {

using namespace tablewindow;

// Checks the text a three-row table of names and towns gives up, by keyboard and by direct calls.
// Copied() drives the real Ctrl+C path and reads the clipboard back, while the other tests call
// the table's text methods and compare what they return. Tests open their own window through the
// TableWindow base, so changes to column order, visibility or password flags stay within one
// opening. Columns are addressed by creation index throughout, even after a move has changed the
// display order.
constexpr uint32_t kKeyC = 'C';

class TableText : public TableWindow {
 protected:
  // Replaces the clipboard text before sending the keys, so a copy that did nothing cannot pass on
  // the text of the previous case. The table needs the focus first, because the chord goes through
  // injected keyboard input and not to a given window.
  std::u16string Copied(CTable* table) {
    ui::PutClipboardText(0, u"");
    ui::SetFocus(table->hWnd());
    Chord(ui::VK_CONTROL, kKeyC);
    std::u16string text;
    EXPECT_TRUE(ui::ClipboardText(0, &text));
    return text;
  }
};

TEST_F(TableText, CtrlCCopiesTheSelectedRowsAsTheTableShowsThem) {
  struct Case {
    const char* what;
    int32_t horizontal;
    bool moved, hidden, password;
    const char16_t* copied;
  } cases[] = {
      {"rows in selection order", 0, false, false, false, u"Bernard\tNantes\r\nDupont\tParis"},
      {"cells in display order", 0, true, false, false, u"Nantes\tBernard\r\nParis\tDupont"},
      {"a hidden first column leaves no empty cell", 0, true, true, false, u"Bernard\r\nDupont"},
      {"a password column copies empty cells", 0, false, false, true, u"\tNantes\r\n\tParis"},
      {"a horizontal table gives a line per column", 1, false, false, false, u"Bernard\tDupont\r\nNantes\tParis"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    STableOptions options;
    options.multipleSelection = 1;
    options.horizontal = c.horizontal;
    CTable* table = OpenWith(options, {u"Dupont\tParis", u"Martin\tLyon", u"Bernard\tNantes"});
    ASSERT_NE(table, nullptr);
    if (c.moved) table->MoveColumnInOrder(0, 1);
    // Index 1 is still the town column after the move, although it is now displayed first. Hiding
    // it therefore leaves the names, with no leading tab in the lines.
    if (c.hidden) table->pGetColumn(1)->SetVisible(false);
    if (c.password) dynamic_cast<CEdit*>(table->pGetColumn(0)->pCell())->bPassword = 1;
    // Row 2 is selected before row 0, so Bernard's line must come before Dupont's; a copy in table
    // order would give the reverse.
    table->SetCurrentAndSelect(2);
    table->AddToSelection(0);
    EXPECT_EQ(Copied(table), c.copied);
  }
}

TEST_F(TableText, TheContentColumnAndRowTextsFollowTheirOptions) {
  CTable* table = OpenTable(4);
  ASSERT_NE(table, nullptr);
  table->MoveColumnInOrder(0, 1);
  std::u16string text;
  table->GetContentText(text, CTable::kCopyOptions);
  EXPECT_EQ(text, u"Paris\tDupont\r\nLyon\tMartin\r\nNantes\tBernard");
  // Column 1 by creation index is the towns, now displayed first; an index read as a display
  // position would give the names.
  table->GetColumnText(1, text);
  EXPECT_EQ(text, u"Paris\r\nLyon\r\nNantes");
  CTypedValue value;
  ASSERT_TRUE(table->GetRowValueText(1, &value, false));
  EXPECT_EQ(CTableColumn::TextOf(value), u"Martin\tLyon") << "a row's value keeps the creation order";
  EXPECT_FALSE(table->GetRowValueText(3, &value, false));
}

TEST_F(TableText, TheCopiedCellIsTheContextCellOrTheSelectedTextOfItsEditor) {
  CTable* table = OpenTable(4);
  ASSERT_NE(table, nullptr);
  std::u16string text;
  table->contextColumn = -1;
  table->GetContextCellText(&text);
  EXPECT_EQ(text, u"");
  table->contextRow = 1, table->contextColumn = 1;
  table->GetContextCellText(&text);
  EXPECT_EQ(text, u"Lyon");
  table->SetCurrentAndSelect(1);
  ui::SetFocus(table->hWnd());
  ui::Key(kF2);
  ui::RunUntilIdle();
  ASSERT_EQ(table->editing, 1);
  table->contextColumn = 0;
  // The range runs from 1 up to but not including 3, so "Martin" yields "ar". The empty range 2 to
  // 2 below selects nothing, and the answer falls back to the whole cell.
  ui::SendMessage(Editor(table, 0), ui::EM_SETSEL, 1, 3);
  table->GetContextCellText(&text);
  EXPECT_EQ(text, u"ar") << "the editor's selected characters";
  ui::SendMessage(Editor(table, 0), ui::EM_SETSEL, 2, 2);
  table->GetContextCellText(&text);
  EXPECT_EQ(text, u"Martin");
  dynamic_cast<CEdit*>(table->pGetColumn(0)->pCell())->bPassword = 1;
  table->GetContextCellText(&text);
  EXPECT_EQ(text, u"") << "a password cell copies nothing";
}

TEST_F(TableText, ACalculationRowShowsItsOwnCells) {
  CTable* table = OpenTable(4);
  ASSERT_NE(table, nullptr);
  // The band holds the calculation rows' cells.
  table->calculationRows = 1;
  STableCalculationRow* sum = table->pCalculationRow(CTable::kSumRow);
  CTable::ResizeCellArray(sum->cells, table->nColumnCount());
  sum->cells[1].value.SetString(u"42");
  CTypedValue value;
  table->GetCellDisplayValue(CTable::kSumRow, 1, &value);
  EXPECT_EQ(CTableColumn::TextOf(value), u"42");
  // The same value object still holds "42" from the call before, so an empty text here also shows
  // that the call overwrites it.
  table->GetCellDisplayValue(CTable::kSumRow, 0, &value);
  EXPECT_EQ(CTableColumn::TextOf(value), u"");
  table->GetCellDisplayValue(2, 0, &value);
  EXPECT_EQ(CTableColumn::TextOf(value), u"Bernard");
  ASSERT_TRUE(table->GetRowValueText(2, &value, true));
  EXPECT_EQ(CTableColumn::TextOf(value), u"Bernard\tNantes");
}

}  // namespace
