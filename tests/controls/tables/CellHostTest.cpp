// What the controls in a table's columns ask of the table on an open
// window: the row being painted, a value taken into a cell, the focus
// moved among them, the rows' offsets and redraws.
#include <gtest/gtest.h>

#include "controls/objectmodel/contextmenu/ContextMenu.h"
#include "controls/tables/table/Table.h"
#include "platform/ui/Paint.h"
#include "tests/controls/tables/TableWindowFixture.h"

namespace {

using namespace tablewindow;

using CellHost = TableWindow;

TEST_F(CellHost, ThePaintingTestsAnswerOnlyForTheRowBeingPainted) {
  CTable* table = OpenTable(4);
  ASSERT_NE(table, nullptr);
  table->SetCurrentAndSelect(1);
  ASSERT_TRUE(table->bStartEdit(CTable::kByKey));
  ui::RunUntilIdle();
  table->SetRowFlags(2, 0x80);
  table->Invalidate(nullptr, 0);
  ui::UpdateWindow(table->hWnd());
  // Painting is over: no row is being painted.
  EXPECT_EQ(table->paintingRow, -1);
  EXPECT_FALSE(table->bPaintingGreyedRow());
  EXPECT_FALSE(table->bPaintingEditedRow(1));
  EXPECT_FALSE(table->bPaintingRememberedRow());
  table->paintingRow = 2;
  EXPECT_TRUE(table->bPaintingGreyedRow());
  EXPECT_FALSE(table->bPaintingEditedRow(2));
  table->paintingRow = 1;
  EXPECT_FALSE(table->bPaintingGreyedRow());
  EXPECT_TRUE(table->bPaintingEditedRow(1));
  table->SetHotRow(1);
  EXPECT_TRUE(table->bPaintingRememberedRow());
  table->paintingRow = 0;
  EXPECT_FALSE(table->bPaintingGreyedRow());
  EXPECT_FALSE(table->bPaintingEditedRow(0));
  EXPECT_FALSE(table->bPaintingRememberedRow());
  table->paintingRow = -1;
}

// A gauge cell written by a loop that runs no messages shows its progress
// at once; another cell waits for the next painting.
TEST_F(CellHost, AWrittenGaugeCellIsPaintedAtOnce) {
  STableOptions options;
  options.gaugeColumn = true;
  CTable* table = OpenWith(options, {u"Dupont\tParis\t10", u"Martin\tLyon\t20"});
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->pGetColumn(2)->nCellKind(), CTableColumn::kGaugeCell);
  ui::RunUntilIdle();
  ui::Rect pending{};
  ASSERT_FALSE(ui::UpdateRect(table->hWnd(), &pending, false));
  CTypedValue value;
  value.SetInt32(60);
  ASSERT_TRUE(table->pGetColumn(2)->bWriteCellValue(1, &value));
  EXPECT_FALSE(ui::UpdateRect(table->hWnd(), &pending, false)) << "painted";
  value.SetString(u"Nantes");
  ASSERT_TRUE(table->pGetColumn(1)->bWriteCellValue(1, &value));
  EXPECT_TRUE(ui::UpdateRect(table->hWnd(), &pending, false)) << "waits";
  ui::RunUntilIdle();
}

TEST_F(CellHost, AValueTakenIntoACellGoesThroughItsColumnAndNotIntoThePlaceholder) {
  CTable* table = OpenTable(4);
  ASSERT_NE(table, nullptr);
  ASSERT_TRUE(table->bIsAddRowPlaceholder(3));
  CTypedValue value;
  value.SetString(u"Lille");
  EXPECT_EQ(table->bSetCellValue(1, 2, &value), 1);
  EXPECT_EQ(*table->pszGetRowText(2), u"Bernard\tLille");
  EXPECT_EQ(table->pWritableCellValue(1, 3), nullptr);
  EXPECT_NE(table->pCellValue(1, 3), nullptr);
  EXPECT_EQ(table->bSetCellValue(1, 3, &value), 0);
  EXPECT_EQ(table->nGetRowCount(), 3);
  EXPECT_EQ(table->bSetCellValue(5, 0, &value), 0);
  EXPECT_EQ(table->bSetCellValue(-1, 0, &value), 0);
}

TEST_F(CellHost, AFieldsValueAndTheMissingColour) {
  CTable* table = OpenTable(4);
  ASSERT_NE(table, nullptr);
  CTypedValue value;
  EXPECT_FALSE(table->GetFieldValue(nullptr, &value));
  EXPECT_TRUE(table->GetFieldValue(Button(), &value));
  EXPECT_FALSE(value.bIsNull());
  EXPECT_EQ(table->GetNoColour(&value), &value);
  int32_t colour = 0;
  value.nGetInt32(&colour);
  EXPECT_EQ(uint32_t(colour), 0xFBADC0DEu);
}

TEST_F(CellHost, FocusingTheTableItselfChangesNothingAndAnEditorTakesTheFocusInEdit) {
  CTable* table = OpenTable(4);
  ASSERT_NE(table, nullptr);
  table->SetCurrentAndSelect(1);
  ASSERT_TRUE(table->bStartEdit(CTable::kByKey));
  ui::RunUntilIdle();
  const ui::Hwnd before = ui::GetFocus();
  table->FocusCellControl(table);
  table->FocusCellControl(nullptr);
  EXPECT_EQ(ui::GetFocus(), before);
  table->FocusCellControl(table->pEditorOf(1));
  EXPECT_EQ(ui::GetFocus(), Editor(table, 1));
}

TEST_F(CellHost, RowsOfTheDefaultHeightGiveNoOffsetsAndOwnHeightsTheCurrentRows) {
  CTable* table = OpenTable(4);
  ASSERT_NE(table, nullptr);
  int32_t x = -7, difference = -7;
  EXPECT_EQ(table->nCurrentRowOffsets(&x, &difference), 0);
  EXPECT_EQ(x, table->nFixedAreaWidth() - table->nHorizontalOffset());
  EXPECT_EQ(difference, 0);
  table->variableRowHeights = 1;
  table->SetCurrentRow(-1);
  EXPECT_EQ(table->nCurrentRowOffsets(&x, &difference), 1);
  table->SetCurrentRow(1);
  EXPECT_EQ(table->nCurrentRowOffsets(&x, &difference), table->nRowHeightOf(1));
  EXPECT_EQ(difference, table->nRowHeightOf(1) - table->nGetDefaultRowHeight());
  table->variableRowHeights = 0;
}

TEST_F(CellHost, ARectangleIsInvalidatedInEveryVisibleRow) {
  CTable* table = OpenTable(4);
  ASSERT_NE(table, nullptr);
  ui::UpdateWindow(table->hWnd());
  ui::ValidateRect(table->hWnd(), nullptr);
  table->InvalidateInRows({2, 1, 6, 3}, 0);
  ui::Rect dirty{};
  ASSERT_TRUE(ui::UpdateRect(table->hWnd(), &dirty, false));
  const int32_t first = table->nFirstVisibleRow(), last = first + table->nVisibleRows() - 1;
  EXPECT_EQ(dirty.left, table->GetTableRowRect(first).left + 2);
  EXPECT_EQ(dirty.top, table->GetTableRowRect(first).top + 1);
  EXPECT_EQ(dirty.bottom, table->GetTableRowRect(last).top + 3);
}

TEST_F(CellHost, TheHostsReferenceAndContextMenuOfAWindowInside) {
  CTable* table = OpenTable(4);
  ASSERT_NE(table, nullptr);
  const uint32_t count = table->nReferenceCount();
  EXPECT_EQ(table->AddRefHost(), count + 1);
  table->nReleaseReference();
  EXPECT_EQ(table->nReferenceCount(), count);
  EXPECT_EQ(table->pGetCellPainter(nullptr, nullptr, 0), table->pPainter());
  // The editor's window inside the table asks for its menu through the
  // table's window; an editor without one shows nothing.
  CField* editor = table->pEditorOf(0);
  ASSERT_NE(editor, nullptr);
  editor->pszBaseText9 = kNoContextMenu;
  EXPECT_EQ(ui::SendMessage(table->hWnd(), CTable::kContextMenuMessage, editor->hWnd(), 0), 0);
  EXPECT_EQ(table->pGetContainer(), windows.back());
}

}  // namespace

namespace {

using namespace tablewindow;

using RowTextComparison = TableWindow;

TEST_F(RowTextComparison, RowsCompareOnTheTextsTheirColumnShows) {
  CTable* table = OpenWith({}, {u"dupont\tParis", u"Martin\tparis", u"Bernard\tNantes"});
  ASSERT_NE(table, nullptr);
  struct Case {
    int32_t a, b, column, alwaysInput, expected;
  };
  const Case cases[] = {
      {0, 1, 0, 0, -1}, {1, 0, 0, 0, 1}, {0, 1, 1, 0, 0},  // case ignored
      {0, 1, 0, 1, 1},  {0, 1, 1, 1, -1},                  // binary: lower case after upper
      {0, 0, 5, 0, 0},                                     // no such column
  };
  for (const Case& c : cases) {
    table->alwaysInput = c.alwaysInput;
    EXPECT_EQ(table->nCompareRowsByText(c.a, c.b, c.column), c.expected) << c.a << c.b << c.column << c.alwaysInput;
  }
  table->alwaysInput = 0;
  // A plain edit column sorts on its values.
  EXPECT_FALSE(table->bSortsOnDisplayedText(0));
}

}  // namespace
