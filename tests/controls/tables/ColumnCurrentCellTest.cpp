// A column's cell in its table's current row: its place on the screen and
// its value as text.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "common/values/CTypedValue.h"
#include "controls/objectmodel/language/PropertyAccessors.h"
#include "controls/standard/tablecolumn/TableColumn.h"
#include "controls/tables/table/Table.h"
#include "platform/ui/Window.h"
#include "tests/controls/tables/TableWindowFixture.h"

namespace {

using namespace tablewindow;
namespace ui = platform::ui;

using ColumnCurrentCell = TableWindow;

// GetCellScreenRect is given no row: it works on the table's current row and answers false when
// that is -1. The expected rectangle is built separately, from the cell's place in the table's
// client area moved by the screen position of the client origin.
TEST_F(ColumnCurrentCell, TheCellOfTheCurrentRowIsPlacedOnTheScreenClippedToTheTable) {
  CTable* table = OpenTable(0);
  ASSERT_NE(table, nullptr);
  CTableColumn* ville = table->pGetColumn(1);
  ui::Rect rect{};
  table->SetCurrentRow(-1);
  EXPECT_FALSE(ville->GetCellScreenRect(&rect)) << "no current row, no cell";
  table->SetCurrentRow(1);
  ASSERT_TRUE(ville->GetCellScreenRect(&rect));
  // GetCellRect wants the column's place in the display order, so the column number 1 is
  // translated first; the two differ once columns have been moved.
  const ui::Rect cell = table->GetCellRect(1, table->nFindInColumnOrder(1));
  ui::Point origin{0, 0};
  ui::ClientToScreen(table->hWnd(), &origin);
  EXPECT_EQ(rect.left, origin.x + cell.left);
  EXPECT_EQ(rect.top, origin.y + cell.top);
  EXPECT_EQ(rect.bottom, origin.y + cell.bottom);
  // The clipping is worked out in client coordinates, before the origin is added; adding it first
  // would compare a screen position with a width.
  EXPECT_EQ(rect.right, origin.x + std::min(cell.right, table->nTableWidth()));

  // At 400 the cell's own right edge lies past the table's, so the clipped side of the minimum
  // above is now the one tested.
  ville->SetWidth(400);
  ASSERT_TRUE(ville->GetCellScreenRect(&rect));
  EXPECT_EQ(rect.right, origin.x + table->nTableWidth()) << "a cell wider than the table stops at its edge";
}

// The full name the language reads (property 136): a cell field is named
// by its table's current row, a field of the window by the window.
TEST_F(ColumnCurrentCell, FullNamesGiveTheWindowAndTheTablesRow) {
  CTable* table = OpenTable(0);
  ASSERT_NE(table, nullptr);
  // Reads property 136 as text. The characters are copied into the returned string because the
  // value they are read from is local to the lambda; a null text reads as empty.
  auto fullName = [](CField* field) {
    CTypedValue out;
    EXPECT_TRUE(bGetProperty(field, 136, &out, nullptr));
    const char16_t* text = nullptr;
    out.nGetTextW(&text);
    return std::u16string(text ? text : u"");
  };
  const std::u16string window = table->pWindow->pszGetName();
  EXPECT_EQ(fullName(table), window + u".TABLE1");
  CField* cell = table->pGetColumn(1)->pCell();
  ASSERT_NE(cell, nullptr);
  table->SetCurrentRow(1);
  // The row in brackets counts from 1: current row 1 gives [2], and no current row (-1) gives [0].
  EXPECT_EQ(fullName(cell), window + u".TABLE1[2]." + cell->pszGetName());
  table->SetCurrentRow(-1);
  EXPECT_EQ(fullName(cell), window + u".TABLE1[0]." + cell->pszGetName()) << "no current row";
  EXPECT_EQ(fullName(table->pWindow), window);
}

TEST_F(ColumnCurrentCell, TheCurrentValueIsWrittenAsText) {
  CTable* table = OpenTable(0);
  ASSERT_NE(table, nullptr);
  table->SetCurrentRow(1);
  // The sink starts with text of its own to show that WriteCurrentValue appends to it. It is
  // cleared before the second call, so that an empty sink means nothing was written.
  std::u16string sink = u"> ";
  table->pGetColumn(0)->WriteCurrentValue(&sink);
  EXPECT_EQ(sink, u"> Martin");
  table->SetCurrentRow(-1);
  sink.clear();
  table->pGetColumn(0)->WriteCurrentValue(&sink);
  EXPECT_EQ(sink, u"");
}


TEST_F(ColumnCurrentCell, AColumnGreyedByTheLanguageTakesNoInput) {
  CTable* table = OpenTable(4);
  ASSERT_NE(table, nullptr);
  // Input is allowed at first, so the refusals below come from the values set through property 22:
  // 4 and 2 each stop input, and 0 in between restores it.
  ASSERT_TRUE(table->bColumnCanEdit(1, 0));
  CTypedValue state;
  state.SetInt32(4);
  EXPECT_TRUE(bSetProperty(table->pGetColumn(1), 22, &state, nullptr));
  EXPECT_FALSE(table->bColumnCanEdit(1, 0));
  state.SetInt32(0);
  EXPECT_TRUE(bSetProperty(table->pGetColumn(1), 22, &state, nullptr));
  EXPECT_TRUE(table->bColumnCanEdit(1, 0));
  state.SetInt32(2);
  EXPECT_TRUE(bSetProperty(table->pGetColumn(1), 22, &state, nullptr));
  EXPECT_FALSE(table->bColumnCanEdit(1, 0)) << "a hidden column takes no input";
  // Hiding through property 22 also clears the column's own visible field, so code that reads that
  // field sees the change.
  EXPECT_EQ(table->pGetColumn(1)->visible, 0);
}

TEST_F(ColumnCurrentCell, TheCellBeingEditedAnswersTheTextTypedSoFar) {
  CTable* table = OpenTable(4);
  ASSERT_NE(table, nullptr);
  table->SetCurrentAndSelect(1);
  ASSERT_TRUE(table->bStartEditAt(1, CTable::kByKey));
  ui::RunUntilIdle();
  // Selecting from 0 to -1 takes the editor's whole text, so the typed town replaces "Lyon" and is
  // not added to it.
  ui::SendMessage(Editor(table, 1), ui::EM_SETSEL, 0, -1);
  ui::TypeText(u"Brest");
  ui::RunUntilIdle();
  // The stored row must still hold "Lyon" here; otherwise the value read below could come from the
  // row and would prove nothing about the editor.
  ASSERT_EQ(*table->pszGetRowText(1), u"Martin\tLyon") << "not written yet";
  CTableColumn* ville = table->pGetColumn(1);
  CTypedValue value;
  ville->GetCellValue(1, &value);
  EXPECT_EQ(CTableColumn::TextOf(value), u"Brest");
  ville->GetCellValue(0, &value);
  EXPECT_EQ(CTableColumn::TextOf(value), u"Paris") << "other rows answer their stored value";
  table->pGetColumn(0)->GetCellValue(1, &value);
  EXPECT_EQ(CTableColumn::TextOf(value), u"Martin") << "so does the row's other column";
}

TEST_F(ColumnCurrentCell, AHiddenColumnsEditorTakesNoInputUntilItIsShownAgain) {
  CTable* table = OpenTable(4);
  ASSERT_NE(table, nullptr);
  CTableColumn* ville = table->pGetColumn(1);
  ASSERT_NE(table->pEditorOf(1), nullptr);
  // The handle is read once and checked after both changes of property 73: hiding disables this
  // same window, and showing enables it again.
  const ui::Hwnd editor = table->pEditorOf(1)->hWnd();
  ASSERT_TRUE(ui::IsWindowEnabled(editor));
  CTypedValue flag;
  flag.SetBoolean(0);
  EXPECT_TRUE(bSetProperty(ville, 73, &flag, nullptr));
  EXPECT_FALSE(ui::IsWindowEnabled(editor));
  flag.SetBoolean(1);
  EXPECT_TRUE(bSetProperty(ville, 73, &flag, nullptr));
  EXPECT_TRUE(ui::IsWindowEnabled(editor));
}
}  // namespace
