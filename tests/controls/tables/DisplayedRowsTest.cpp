// The rows a table of two edit columns shows besides its data rows on an
// open window: the add-row placeholder after them, and the calculation
// rows a read of their cells switches on.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/values/TypeCodes.h"
#include "controls/standard/tablecolumn/TableColumn.h"
#include "controls/tables/table/Table.h"
#include "tests/controls/tables/MachineValues.h"
#include "tests/controls/tables/TableWindowFixture.h"

namespace {

using namespace tablewindow;

class DisplayedRows : public TableWindow {
 protected:
  void SetUp() override {
    TableWindow::SetUp();
    machine_.Bind();
  }
  void TearDown() override {
    machine_.Unbind();
    TableWindow::TearDown();
  }
  MachineValues machine_;
  static std::u16string CellOf(CTable* table, int32_t column, int32_t row) {
    CTypedValue value;
    table->GetCellValue(column, row, &value);
    return CTableColumn::TextOf(value);
  }
  // The count a calculation row's cell holds.
  static int32_t CountOf(CTable* table, int32_t column) { return WholeTotal(table, column, CTable::kCountRow); }
  // A total's number: sums are kept in their column's type, averages
  // of whole numbers as reals.
  static double NumberOf(CTable* table, int32_t column, int32_t row) {
    CTypedValue value;
    table->GetCellValue(column, row, &value);
    int32_t whole = 0;
    if (value.nLowType() == kTypeInt32 && value.nGetInt32(&whole) == 0) return whole;
    EXPECT_EQ(value.nLowType(), kTypeReal64);
    uint8_t data[kTypedValueDataSize] = {};
    double number = -1;
    if (value.nGetRaw(data) == 0) std::memcpy(&number, data, sizeof number);
    return number;
  }
};

TEST_F(DisplayedRows, ThePlaceholderFollowsTheRowsInTheInputModes) {
  const struct {
    int32_t selectionMode;
    int32_t shown;
  } cases[] = {{0, 3}, {1, 3}, {2, 3}, {3, 4}, {4, 4}, {5, 4}};
  CTable* table = OpenTable(4);
  ASSERT_NE(table, nullptr);
  for (const auto& c : cases) {
    table->storedSelectionMode = c.selectionMode;
    EXPECT_EQ(table->nDisplayedRowCount(), c.shown) << c.selectionMode;
    EXPECT_EQ(table->bIsAddRowPlaceholder(3), c.shown == 4) << c.selectionMode;
    EXPECT_FALSE(table->bIsAddRowPlaceholder(2));
    EXPECT_FALSE(table->bIsAddRowPlaceholder(-1));
  }
}

TEST_F(DisplayedRows, ThePlaceholderHasNoCellsAndTheSpareValue) {
  CTable* table = OpenTable(3);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->pGetRowCells(3), nullptr);
  EXPECT_EQ(table->pCellValue(0, 3), &table->spareCellValue);
  EXPECT_EQ(table->pCellValue(-1, 3), nullptr);
  EXPECT_EQ(CellOf(table, 1, 3), u"");
  std::vector<STableCell>* cells = table->pGetRowCells(1);
  ASSERT_NE(cells, nullptr);
  ASSERT_EQ(cells->size(), 2u);
  EXPECT_EQ(CTableColumn::TextOf((*cells)[0].value), u"Martin");
  EXPECT_EQ(CTableColumn::TextOf((*cells)[1].value), u"Lyon");
  EXPECT_EQ(table->pGetRowCells(4), nullptr);
}

TEST_F(DisplayedRows, ThePlaceholderNeedsItsOptionAndAColumnTakingInput) {
  CTable* table = OpenTable(4);
  ASSERT_NE(table, nullptr);
  table->addRowPlaceholder = 0;
  EXPECT_EQ(table->nDisplayedRowCount(), 3);
  EXPECT_FALSE(table->bIsEmpty());
  table->addRowPlaceholder = 1;
  for (int32_t c = 0; c < table->nColumnCount(); ++c) table->pGetColumn(c)->pCell()->nState = CField::kReadOnly;
  EXPECT_FALSE(table->bShowsAddRowPlaceholder());
  EXPECT_EQ(table->nDisplayedRowCount(), 3);
}

TEST_F(DisplayedRows, BoundRowsWhoseInputIsOnlyCheckBoxesHaveNoPlaceholder) {
  STableOptions options;
  options.checkColumn = true;
  CTable* table = OpenWith(options, {u"Dupont\tParis\t1"});
  ASSERT_NE(table, nullptr);
  for (int32_t c = 0; c < 2; ++c) table->pGetColumn(c)->pCell()->nState = CField::kReadOnly;
  EXPECT_TRUE(table->bShowsAddRowPlaceholder());  // the program's rows
  table->fillMode = CListBox::kFillMemory;
  EXPECT_FALSE(table->bShowsAddRowPlaceholder());
  table->fillMode = CListBox::kFillByProgram;
}

TEST_F(DisplayedRows, AnEmptyTableMayShowOnlyThePlaceholder) {
  CTable* table = OpenWith(STableOptions{}, {});
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->nDisplayedRowCount(), 1);
  EXPECT_TRUE(table->bIsEmpty());
  EXPECT_TRUE(table->bIsAddRowPlaceholder(0));
  table->nAddRowFromText(u"Dupont\tParis");
  EXPECT_FALSE(table->bIsEmpty());
  EXPECT_TRUE(table->bIsAddRowPlaceholder(1));
}

// The placeholder is painted as a row after the last one: its parity's
// background and its grid lines, no text; a band that follows the rows
// comes after it.
TEST_F(DisplayedRows, ThePlaceholderIsPaintedAsAnEmptyRow) {
  CTable* table = OpenWith(STableOptions{}, {u"Dupont\tParis"});
  ASSERT_NE(table, nullptr);
  ASSERT_TRUE(table->bIsAddRowPlaceholder(1));
  ui::RedrawWindow(table->hWnd(), nullptr, 0, ui::RDW_INVALIDATE | ui::RDW_UPDATENOW);
  ui::RunUntilIdle();
  ui::Point origin{0, 0};
  ui::ClientToScreen(table->hWnd(), &origin);
  std::shared_ptr<platform::gdi::Surface> screen = platform::display::ScreenCopy();
  auto pixel = [&](int32_t x, int32_t y) { return screen->Read(origin.x + x, origin.y + y) & 0xFFFFFF; };
  const platform::ui::Rect placeholder = table->GetTableRowRect(1);
  EXPECT_EQ(pixel(40, placeholder.top + 3), 0xFFFFE8u) << "the odd rows' background";
  EXPECT_EQ(pixel(89, placeholder.top + 3), 0xC0C0C0u) << "the column line";
  EXPECT_EQ(pixel(40, placeholder.bottom - 1), 0xC0C0C0u) << "the row line";
  table->calculationRows = 1;
  table->bandSeparate = 0;
  table->pGetColumn(1)->calculationBits = 2;
  EXPECT_EQ(table->CalculationBandRect().top, placeholder.bottom);
}

TEST_F(DisplayedRows, ReadingACountCellBuildsTheBandWithoutShowingIt) {
  CTable* table = OpenWith(STableOptions{}, {u"1\ta", u"3\t", u"x\tc"});
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->calculationRows, 0);
  EXPECT_EQ(CountOf(table, 1), 2);
  EXPECT_EQ(table->calculationRows, 1);
  const CTableColumn* column = table->pGetColumn(1);
  EXPECT_EQ(column->calculationBits, 2u);
  EXPECT_EQ(column->hiddenCalculationBits, 2u);
  EXPECT_TRUE(table->calculation[1].flags & CTable::kCalculationActive);
  EXPECT_FALSE(table->calculation[0].flags & CTable::kCalculationActive);
  EXPECT_FALSE(table->bHasShownColumnCalculation());
  EXPECT_EQ(table->nDisplayedRowCountWithCalc(), table->nDisplayedRowCount());
  // A second read keeps the band; a new row is counted.
  table->nAddRowFromText(u"5\tNantes");
  EXPECT_EQ(CountOf(table, 1), 3);
  EXPECT_EQ(column->calculationBits, 2u);
  EXPECT_FALSE(table->bIsAddRowPlaceholder(CTable::kSumRow));
  EXPECT_FALSE(table->bIsRowBeingAdded(CTable::kSumRow));
}

TEST_F(DisplayedRows, SumsAndAveragesTakeTheCellsHoldingNumbers) {
  CTable* table = OpenWith(STableOptions{}, {u"1\ta", u"3\tb", u"x\tc", u"\td"});
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(NumberOf(table, 0, CTable::kSumRow), 4.0);
  // Every text present counts in a text column's average, read as an
  // integer ("x" as 0); the empty cell does not.
  EXPECT_DOUBLE_EQ(NumberOf(table, 0, CTable::kAverageRow), 4.0 / 3);
  EXPECT_EQ(CountOf(table, 0), 3);
  // A changed cell is taken at the next read; a text column's sum is kept
  // as an integer, its texts read as integers.
  ASSERT_TRUE(table->bWriteCellText(0, 2, u" 8,5"));
  EXPECT_EQ(NumberOf(table, 0, CTable::kSumRow), 12);
  EXPECT_EQ(CountOf(table, 0), 3);
}

// A check box column counts its ticked cells only; an average without a
// number keeps its sum of 0.
TEST_F(DisplayedRows, ACheckBoxColumnCountsItsTickedCells) {
  STableOptions options;
  options.checkColumn = true;
  CTable* table = OpenWith(options, {u"Dupont\tParis\t1", u"Martin\tLyon\t0", u"Petit\t\t1", u"Durand\t\t"});
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(CountOf(table, 2), 2);
  EXPECT_EQ(CountOf(table, 1), 2);
  EXPECT_EQ(NumberOf(table, 1, CTable::kAverageRow), 0.0);
}

// Sums and averages take part for every column that does not hold texts:
// a check box column shows the sum of its ticks, a text column none.
TEST_F(DisplayedRows, ASumIsShownForAColumnThatHoldsNoTexts) {
  STableOptions options;
  options.checkColumn = true;
  CTable* table = OpenWith(options, {u"Dupont\tParis\t1", u"Martin\tLyon\t0", u"Petit\t\t1"});
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(NumberOf(table, 1, CTable::kSumRow), 0.0);
  EXPECT_FALSE(table->calculation[0].flags & CTable::kCalculationActive);
  EXPECT_EQ(NumberOf(table, 2, CTable::kSumRow), 2.0);
  EXPECT_TRUE(table->calculation[0].flags & CTable::kCalculationActive);
  CTableColumn* text = table->pGetColumn(1);
  CTableColumn* ticks = table->pGetColumn(2);
  text->hiddenCalculationBits = 0;
  EXPECT_FALSE(table->bTotalsRowShown(0));
  ticks->hiddenCalculationBits = 0;
  EXPECT_TRUE(table->bTotalsRowShown(0));
}

TEST_F(DisplayedRows, AShownCalculationCountsTheBandWithTheRows) {
  CTable* table = OpenTable(3);
  ASSERT_NE(table, nullptr);
  CTypedValue value;
  table->GetCellValue(0, CTable::kCountRow, &value);
  table->pGetColumn(0)->hiddenCalculationBits = 0;
  EXPECT_TRUE(table->bHasShownColumnCalculation());
  table->bandSeparate = 0;
  EXPECT_EQ(table->nDisplayedRowCountWithCalc(), table->nDisplayedRowCount() + 3);
  table->pGetColumn(0)->visible = 0;
  EXPECT_FALSE(table->bHasShownColumnCalculation());
}

TEST_F(DisplayedRows, AChangedRowPostsOneRefreshOfTheBand) {
  CTable* table = OpenTable(3);
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(CountOf(table, 1), 3);
  ui::MessageSpy spy;
  spy.Watch(table->hWnd());
  table->nAddRowFromText(u"Durand\tBrest");
  table->nAddRowFromText(u"Petit\tNice");
  EXPECT_EQ(table->recomputePending, 1);
  ui::RunUntilIdle();
  EXPECT_EQ(spy.Count(table->hWnd(), CTable::kMsgTotalsRefresh), 1u);
  EXPECT_EQ(table->recomputePending, 0);
  int32_t count = -1;
  ASSERT_EQ(table->calculation[1].cells.at(1).value.nGetInt32(&count), 0);
  EXPECT_EQ(count, 5);
}

TEST_F(DisplayedRows, SuspendedCalculationsKeepTheirValuesUntilTheyRunAgain) {
  CTable* table = OpenTable(3);
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(CountOf(table, 0), 3);
  CTypedValue running;
  running.SetBoolean(0);
  table->SetProperty130(&running);
  table->GetProperty130(&running);
  int32_t answer = -1;
  ASSERT_EQ(running.nGetInt32(&answer), 0);
  EXPECT_EQ(answer, 0);
  table->nAddRowFromText(u"Durand\tBrest");
  ui::RunUntilIdle();
  EXPECT_EQ(CountOf(table, 0), 3);
  running.SetBoolean(1);
  table->SetProperty130(&running);
  int32_t count = -1;
  ASSERT_EQ(table->calculation[1].cells.at(0).value.nGetInt32(&count), 0);
  EXPECT_EQ(count, 4);
}

TEST_F(DisplayedRows, NewAndChangedRowsTakeTheirValuesThroughCellArrays) {
  CTable* table = OpenTable(3);
  ASSERT_NE(table, nullptr);
  CTable::RowValues one(1);
  one[0].SetString(u"Durand");
  std::vector<STableCell> cells;
  // The value, then an empty text for the column given none.
  ASSERT_EQ(table->pFillRowCells(one, -1, cells), &cells);
  EXPECT_EQ(CTable::CellsText(cells), u"Durand\t");
  ASSERT_EQ(table->pFillRowCells(one, 1, cells), &cells);
  EXPECT_EQ(CTable::CellsText(cells), u"Durand\t");
  ASSERT_EQ(table->pCopyCellArray(table->pGetRowCells(1), cells), &cells);
  EXPECT_EQ(CTable::CellsText(cells), u"Martin\tLyon");
  cells[0].value.SetString(u"Durand");
  EXPECT_EQ(table->pFillRowCells(one, 7, cells), nullptr);
  std::vector<STableCell> copy;
  EXPECT_EQ(table->pCopyCellArray(nullptr, copy), nullptr);
  ASSERT_EQ(table->pCopyCellArray(&cells, copy), &copy);
  EXPECT_EQ(CTable::CellsText(copy), u"Durand\tLyon");
  EXPECT_EQ(copy[0].attributes, nullptr);
  // A null value is stored as an empty text.
  CTable::RowValues two(2);
  two[0].SetString(u"Petit");
  two[1].SetType(kTypeOwnWideText | kTypeNullBit);
  EXPECT_EQ(table->nModifyRow(two, 0), 0);
  EXPECT_EQ(*table->pszGetRowText(0), u"Petit\t");
}

}  // namespace

namespace {

// The program's modes 0, 1 and 2 stand for 5, 3 and 4; leaving multiple
// selection clears the marks, and the placeholder follows the new mode.
TEST_F(DisplayedRows, ASelectionModeSetByTheProgramTakesItsInputModeAndItsPlaceholder) {
  const struct {
    int32_t given, stored, shown;
    bool marksKept;  // the two rows selected in mode 4 stay selected
  } cases[] = {{0, 5, 4, false}, {1, 3, 4, false}, {2, 4, 4, true}, {4, 4, 4, true}, {7, 7, 3, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.given);
    CTable* table = OpenTable(4);
    ASSERT_NE(table, nullptr);
    table->multipleSelection = 1;
    table->SelectRowIfSelectable(0, 0);
    table->AddToSelection(2);
    ASSERT_TRUE(table->bIsRowSelected(2));
    table->selectionOverride = 1;
    table->SetSelectionMode(c.given);
    EXPECT_EQ(table->storedSelectionMode, c.stored);
    EXPECT_EQ(table->selectionMode, c.stored);
    EXPECT_EQ(table->selectionOverride, 0);
    EXPECT_EQ(table->bIsRowSelected(2), c.marksKept);
    EXPECT_EQ(table->nDisplayedRowCount(), c.shown);
    windows.back()->DestroyOwnWindow();
    ui::RunUntilIdle();
  }
}

// Without the placeholder's option the rows end with the last data row.
TEST_F(DisplayedRows, ThePlaceholderOptionTakesThePlaceholderAwayAndBack) {
  CTable* table = OpenTable(3);
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->nDisplayedRowCount(), 4);
  table->SetAddRowPlaceholderOption(0);
  EXPECT_EQ(table->nDisplayedRowCount(), 3);
  EXPECT_FALSE(table->bIsAddRowPlaceholder(3));
  table->SetAddRowPlaceholderOption(1);
  EXPECT_EQ(table->nDisplayedRowCount(), 4);
  EXPECT_TRUE(table->bIsAddRowPlaceholder(3));
}

}  // namespace
