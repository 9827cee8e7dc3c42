/*
 * Checks how a table keeps its columns when they are added, moved, inserted, swapped or deleted,
 * and how it finds them by name, linked item or place. Each test starts from a new table with the
 * columns A to D. Two numberings run side by side: a column's number, which pGetColumn takes, and
 * its place in displayOrder, which lists those numbers as shown. A move changes only displayOrder,
 * a swap changes only the numbers, and an insertion or deletion adjusts both. Shown() reads the
 * names through displayOrder, so it checks that the two still agree.
 */
#include <gtest/gtest.h>

#include "controls/standard/tablecolumn/TableColumn.h"
#include "controls/tables/table/Table.h"
#include "tests/controls/fields/TestKinds.h"

namespace {

using namespace testkinds;

class ColumnOrder : public KindsTest {
 protected:
  void SetUp() override {
    KindsTest::SetUp();
    table_ = Make<CTable>(CTable::kControlType);
    ASSERT_NE(table_, nullptr);
    for (const char16_t* name : {u"A", u"B", u"C", u"D"}) ASSERT_NE(table_->pAddColumn(name, 3), nullptr);
  }
  void TearDown() override {
    // The fixture owns the reference Make returned and gives it up before the base class tears
    // down.
    table_->nReleaseReference();
    KindsTest::TearDown();
  }
  // The names in display order.
  std::u16string Shown() {
    std::u16string names;
    // With the order {3, 0, 1, 2} this gives "DABC".
    for (int32_t number : table_->displayOrder) names += table_->pGetColumn(number)->Name();
    return names;
  }
  CTable* table_ = nullptr;
};

TEST_F(ColumnOrder, AddedColumnsAreTitledWithTheirNamesAndFoundIgnoringCase) {
  EXPECT_EQ(table_->nColumnCount(), 4);
  EXPECT_EQ(table_->pGetColumn(2)->title, u"C");
  EXPECT_EQ(table_->pGetColumn(2)->pTable(), table_);
  EXPECT_EQ(table_->pFindColumnByName(u"c"), table_->pGetColumn(2));
  EXPECT_EQ(table_->nFindColumnIndex(u"E"), -1);
  EXPECT_EQ(table_->pFindColumnByName(u"E"), nullptr);
  // Valid numbers run from 0 to 3; one past either end gives null.
  EXPECT_EQ(table_->pGetColumn(4), nullptr);
  EXPECT_EQ(table_->pGetColumn(-1), nullptr);
}

TEST_F(ColumnOrder, ADialogKindColumnGetsAStaticTextCell) {
  CTableColumn* column = table_->pCreateColumn(u"X", 40);
  ASSERT_NE(column, nullptr);
  EXPECT_EQ(column->nCellKind(), CTableColumn::kStaticCell);
  // pCreateColumn hands its reference to the caller, who must release it; the columns pAddColumn
  // puts in the table are not released by the tests.
  column->nReleaseReference();
}

TEST_F(ColumnOrder, AnIndexedNameAnswersToItsBaseName) {
  table_->pAddColumn(u"Prix[2]", 3);
  // The new column has number 4 and answers both to its full name and to the part before the
  // bracket, whatever the case.
  EXPECT_EQ(table_->nFindColumnIndex(u"PRIX"), 4);
  EXPECT_EQ(table_->nFindColumnIndex(u"prix[2]"), 4);
  EXPECT_EQ(table_->pGetColumn(4)->BaseName(), u"Prix");
}

TEST_F(ColumnOrder, MovingAColumnLandsItBesideTheTarget) {
  // The side depends on the direction: A moved right to C lands after it (BCAD), D moved left to B
  // lands before it (ADBC). A column moved onto itself, or to a target that does not exist, leaves
  // the order alone.
  const struct {
    int32_t target, source;
    const char16_t* shown;
  } cases[] = {{2, 0, u"BCAD"}, {1, 3, u"ADBC"}, {0, 0, u"ABCD"}, {5, 0, u"ABCD"}};
  for (const auto& c : cases) {
    table_->displayOrder = {0, 1, 2, 3};
    table_->MoveColumnInOrder(c.target, c.source);
    EXPECT_EQ(Shown(), c.shown) << c.target << " " << c.source;
  }
}

TEST_F(ColumnOrder, DeletingAColumnRenumbersTheOrderAndTheStoredNumbers) {
  table_->MoveColumnInOrder(0, 3);  // D A B C
  table_->fillColumn = 2;
  table_->resizedColumn = 1;
  // The order is {3, 0, 1, 2} before this. Number 1 is taken out and the numbers above it drop by
  // one, which gives {2, 0, 1}. Stored numbers follow the same rule: fillColumn goes from 2 to 1,
  // and resizedColumn, which named the deleted column, becomes -1.
  table_->DeleteColumn(1);
  EXPECT_EQ(table_->nColumnCount(), 3);
  EXPECT_EQ(table_->displayOrder, (std::vector<int32_t>{2, 0, 1}));
  EXPECT_EQ(Shown(), u"DAC");
  EXPECT_EQ(table_->fillColumn, 1);
  EXPECT_EQ(table_->resizedColumn, -1);
  // Number 1 is now C, the column fillColumn has followed since the first deletion.
  table_->DeleteColumn(1);
  EXPECT_EQ(table_->fillColumn, -1) << "the fill column itself went";
  table_->DeleteColumn(7);
  EXPECT_EQ(table_->nColumnCount(), 2) << "a number outside the range does nothing";
}

TEST_F(ColumnOrder, DeletingAColumnForgetsTheSavedSortAndKeepsTheSortColumn) {
  table_->nAddRowFromText(u"x\ty\tz\tw");
  table_->SortRows({{2, true}}, CTable::kSortSaves);
  ASSERT_TRUE(table_->savedSort.present);
  const int32_t sorted = table_->sortColumn;
  // The sort key is column 2, not the deleted one, yet the whole saved sort is dropped.
  table_->DeleteColumn(0);
  EXPECT_FALSE(table_->savedSort.present);
  EXPECT_TRUE(table_->savedSort.keys.empty());
  EXPECT_EQ(table_->sortColumn, sorted) << "not renumbered here";
}

TEST_F(ColumnOrder, InsertingAColumnShiftsTheNumbersAfterIt) {
  // N takes number 1, so B, C and D become 2, 3 and 4. Their entries in displayOrder are raised to
  // match, and N is shown just before B.
  ASSERT_NE(table_->pInsertColumn(u"N", 3, 1), nullptr);
  EXPECT_EQ(table_->nColumnCount(), 5);
  EXPECT_EQ(table_->pGetColumn(1)->Name(), u"N");
  EXPECT_EQ(table_->displayOrder, (std::vector<int32_t>{0, 1, 2, 3, 4}));
  EXPECT_EQ(Shown(), u"ANBCD");
}

TEST_F(ColumnOrder, SwappingColumnsKeepsTheSortColumnOnItsColumn) {
  table_->sortColumn = 0;
  CTableColumn* a = table_->pGetColumn(0);
  // A goes to number 2 and C to 0, and sortColumn follows A. As displayOrder still reads 0, 1, 2,
  // 3, the table now shows C, B, A, D.
  table_->SwapColumns(0, 2);
  EXPECT_EQ(table_->pGetColumn(2), a);
  EXPECT_EQ(table_->sortColumn, 2);
  EXPECT_EQ(table_->displayOrder, (std::vector<int32_t>{0, 1, 2, 3})) << "a swap leaves the order";
}

// Each column keeps its cells: the texts and a cell's own state go with it.
TEST_F(ColumnOrder, SwappedColumnsTakeTheirCellsInEveryRow) {
  // The third row gives a text for its first column only; after the swap it reads as four cells,
  // the three others empty.
  for (const char16_t* row : {u"a1\tb1\tc1\td1", u"a2\tb2\tc2\td2", u"a3"}) table_->nAddRowFromText(row);
  ASSERT_EQ(table_->nGetRowCount(), 3);
  table_->SetCellState(1, 0, 4);
  table_->SwapColumns(0, 2);
  const struct {
    int32_t row;
    const char16_t* text;
  } cases[] = {{0, u"c1\tb1\ta1\td1"}, {1, u"c2\tb2\ta2\td2"}, {2, u"\t\ta3\t"}};
  for (const auto& c : cases) EXPECT_EQ(*table_->pszGetRowText(c.row), c.text) << c.row;
  EXPECT_EQ(table_->nCellState(1, 2), 4);
  // The state moved with its cell, and -1 is the answer for a cell with no state of its own.
  EXPECT_EQ(table_->nCellState(1, 0), -1);
}

TEST_F(ColumnOrder, GeneratedColumnsAreNotStoredAndGoFirst) {
  table_->pGetColumn(1)->link.flags = CTableColumn::kGeneratedLink;
  table_->pGetColumn(3)->link.flags = CTableColumn::kGeneratedLink;
  EXPECT_EQ(table_->nCountStoredColumns(), 2);
  // The index counts stored columns only, from 0: with B and D generated, 1 is C, although its
  // column number is 2.
  EXPECT_EQ(table_->pNthStoredColumn(1)->Name(), u"C");
  EXPECT_EQ(table_->pNthStoredColumn(2), nullptr);
  table_->RemoveGeneratedColumns();
  EXPECT_EQ(Shown(), u"AC");
}

TEST_F(ColumnOrder, ColumnsAreFoundByTheirLinkedItem) {
  table_->pGetColumn(2)->link = {5, u"Société", 0};
  int32_t index = -1;
  // The item name matches without regard to case or accents, but the source number must match too.
  // The index is optional, and the next calls pass null for it.
  EXPECT_EQ(table_->pFindColumnByItem(u"SOCIETE", 5, &index), table_->pGetColumn(2));
  EXPECT_EQ(index, 2);
  EXPECT_EQ(table_->pFindColumnByItem(u"SOCIETE", 6, nullptr), nullptr) << "another source";
  EXPECT_EQ(table_->pFindColumnByItem(u"", 5, nullptr), nullptr);
}

TEST_F(ColumnOrder, JoinedTitlesSpanTheVisibleColumnsThatFollow) {
  // The widths are 20, 40, 60 and 80.
  for (int32_t c = 0; c < 4; ++c) table_->pGetColumn(c)->SetWidth(20 * (c + 1));
  table_->pGetColumn(0)->titleFlags = CTableColumn::kJoinedTitle;
  table_->pGetColumn(1)->titleFlags = CTableColumn::kJoinedTitle;
  table_->pGetColumn(1)->visible = 0;
  table_->pGetColumn(3)->titleFlags = CTableColumn::kNoTitleWidth;
  // A's title is joined, so the span goes on to B; B is hidden and adds 0 but is joined as well,
  // so C adds its 60. C is not joined and ends the span at 80.
  EXPECT_EQ(table_->nTitleGroupWidth(0), 20 + 0 + 60) << "a hidden column adds nothing";
  EXPECT_EQ(table_->nTitleGroupWidth(2), 60);
  // D is 80 wide, but its flag makes its title count for nothing; a column that does not exist
  // gives 0 too.
  EXPECT_EQ(table_->nTitleGroupWidth(3), 0);
  EXPECT_EQ(table_->nTitleGroupWidth(9), 0);
}

TEST_F(ColumnOrder, FindInColumnOrderAnswersZeroForAnAbsentNumber) {
  EXPECT_EQ(table_->nFindInColumnOrder(3), 3);
  // 0 is also the place of the first column shown, so this answer alone does not tell whether the
  // number is in the order.
  EXPECT_EQ(table_->nFindInColumnOrder(9), 0);
  CTable* empty = Make<CTable>(CTable::kControlType);
  EXPECT_EQ(empty->nFindInColumnOrder(0), 0);
  empty->nReleaseReference();
}

}  // namespace
