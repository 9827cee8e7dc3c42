// Rows the program adds, inserts and replaces in a table of two columns
// on an open window: the split of a row's text, the sorted place of a row
// while the table keeps a sort, the kept sort repeated and forgotten, and
// the searches of a column.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/objectmodel/application/Application.h"
#include "controls/tables/table/Table.h"
#include "tests/controls/tables/TableWindowFixture.h"

namespace {

using namespace tablewindow;
using Texts = std::vector<std::u16string>;

// Opens a table from rows written as texts with a tab between the columns, changes it through its
// own methods, and compares the answers and the rows read back with literal texts. The result
// depends on the sort the table holds at that moment: a kept sort decides where an added row goes,
// while a table without one takes it at the end. This state passes from one step of a test to the
// next, so the steps can't be reordered, and the row numbers expected count the rows that earlier
// steps added.
class TableRowChanges : public TableWindow {
 protected:
  CTable* Open(const Texts& rows) { return OpenWith(STableOptions{}, rows); }
  // Copies the row texts from the top down, so that one comparison checks the whole table, order
  // included.
  static Texts Rows(CTable* table) {
    Texts rows;
    for (int32_t row = 0; row < table->nGetRowCount(); ++row) rows.push_back(*table->pszGetRowText(row));
    return rows;
  }
  // Makes one string value per text. The list may be shorter than the table's columns, as where a
  // row is replaced with a single value.
  static CTable::RowValues Values(const Texts& texts) {
    CTable::RowValues values(texts.size());
    for (size_t i = 0; i < texts.size(); ++i) values[i].SetString(texts[i].c_str());
    return values;
  }
  // kSortSaves is what makes rows added later go to their sorted place. Sorting with flags of 0
  // leaves savedSort.present false.
  static void KeepSortOn(CTable* table, bool ascending) {
    table->SortRows({{0, ascending}}, CTable::kSortSaves);
  }
};

TEST_F(TableRowChanges, ARowTextGivesOneTextPerColumn) {
  CTable* table = Open({});
  ASSERT_NE(table, nullptr);
  const struct {
    std::u16string text;
    Texts cells;
  } cases[] = {
      {u"Dupont\tParis", {u"Dupont", u"Paris"}},
      {u"Dupont", {u"Dupont", u""}},                  // one piece short
      {u"Dupont\tParis\tFrance", {u"Dupont", u"Paris"}},  // one piece too many
      {u"", {u"", u""}},
      {u"\t", {u"", u""}},
      {u"\tParis", {u"", u"Paris"}},
  };
  for (const auto& c : cases) {
    const CTable::RowValues values = table->ParseRowText(c.text);
    // Two values whatever the number of pieces, since the table has two columns; the loop below
    // indexes both.
    ASSERT_EQ(values.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
      // A missing piece gives an empty text, not a null value.
      EXPECT_FALSE(values[i].bIsNull());
      EXPECT_EQ(CTableColumn::TextOf(values[i]), c.cells[i]) << std::string(c.text.begin(), c.text.end());
    }
    std::vector<STableCell> cells;
    // Made into cells and joined again, the values carry the tab even where the text had none:
    // Dupont alone comes back as Dupont, a tab and an empty text.
    ASSERT_NE(table->pMakeRowCellsFromValues(values, cells), nullptr);
    EXPECT_EQ(CTable::CellsText(cells), c.cells[0] + u"\t" + c.cells[1]);
  }
}

TEST_F(TableRowChanges, TheTrimOptionTakesTheTrailingSpacesOffAddedTexts) {
  CTable* table = Open({});
  ASSERT_NE(table, nullptr);
  // The option belongs to the application, not to the table, so it is switched off before the last
  // row, which then keeps its two spaces. Each column is trimmed on its own and at its end only:
  // the space before Paris stays.
  pTheApplication()->bTrimTrailingBlanks = true;
  table->nAddRowFromText(u"Dupont  \t Paris ");
  table->nAddRow(Values({u"Martin   ", u"Lyon"}), 0);
  pTheApplication()->bTrimTrailingBlanks = false;
  table->nAddRowFromText(u"Petit  \tNice");
  EXPECT_EQ(Rows(table), (Texts{u"Dupont\t Paris", u"Martin\tLyon", u"Petit  \tNice"}));
}

TEST_F(TableRowChanges, ARowGoesToItsSortedPlaceWhileTheTableKeepsItsSort) {
  // Ascending, the rows are 1, 3, 5: 4 goes to row 2, and 3 goes to row 1, ahead of its equal.
  // Descending, they are 5, 3, 1: 4 goes to row 1 and 0 to row 3, the end.
  const struct {
    bool ascending;
    std::u16string added;
    int32_t row;
  } cases[] = {
      {true, u"4", 2}, {true, u"0", 0}, {true, u"6", 3}, {true, u"3", 1}, {true, u"1", 0}, {true, u"5", 2},
      {false, u"4", 1}, {false, u"6", 0}, {false, u"0", 3}, {false, u"3", 1},
  };
  CTable* table = Open({});
  ASSERT_NE(table, nullptr);
  for (const auto& c : cases) {
    // The sort kept by the case before has to go first, or it would also place the three starting
    // rows.
    table->ForgetSavedSort(0);
    table->DeleteAll();
    for (const char16_t* row : {u"1\ta", u"3\tb", u"5\tc"}) table->nAddRowFromText(row);
    KeepSortOn(table, c.ascending);
    EXPECT_EQ(table->nAddRowFromText(c.added + u"\tnew"), c.row) << std::string(c.added.begin(), c.added.end());
    EXPECT_EQ(*table->pszGetRowText(c.row), c.added + u"\tnew");
    EXPECT_EQ(table->nGetRowCount(), 4);
  }
}

TEST_F(TableRowChanges, AnEqualKeyGoesBeforeTheEqualRowTheHalvingMeets) {
  CTable* table = Open({u"1\ta", u"3\tb", u"3\tc", u"3\td", u"5\te"});
  ASSERT_NE(table, nullptr);
  // The halving meets row 2 first; a second key decides between the
  // equal rows.
  const std::vector<CTable::SSortKey> one{{0, true}}, two{{0, true}, {1, true}};
  // With one key row 2 is already equal, so the answer is 2, although row 1 is equal too.
  EXPECT_EQ(table->nSortedPosition(one, Values({u"3", u""})), 2);
  // For bb, row 2 holds c and is greater while row 1 holds b and is smaller, so the place is 2. cc
  // falls between c and d at 3, and a goes before b at 1.
  EXPECT_EQ(table->nSortedPosition(two, Values({u"3", u"bb"})), 2);
  EXPECT_EQ(table->nSortedPosition(two, Values({u"3", u"cc"})), 3);
  EXPECT_EQ(table->nSortedPosition(two, Values({u"3", u"a"})), 1);
  // The values come after row 1 and before row 2; a descending key turns
  // the answer round.
  const std::vector<CTable::SSortKey> downward{{0, true}, {1, false}};
  EXPECT_EQ(table->nCompareRowWithKeys(two, Values({u"3", u"bb"}), 1), 1);
  EXPECT_EQ(table->nCompareRowWithKeys(two, Values({u"3", u"bb"}), 2), -1);
  EXPECT_EQ(table->nCompareRowWithKeys(downward, Values({u"3", u"bb"}), 1), -1);
  EXPECT_EQ(table->nCompareRowWithKeys(two, Values({u"3", u"b"}), 1), 0);
  // Rows 0 to 4 exist, so 5 and -1 are both out of range. Their answer of -1 can't be told from
  // that of values that come before the row.
  EXPECT_EQ(table->nCompareRowWithKeys(two, Values({u"3", u"bb"}), 5), -1);
  EXPECT_EQ(table->nCompareRowWithKeys(two, Values({u"3", u"bb"}), -1), -1);
  // The row against the values answers the other way round, but for a row
  // that does not exist.
  EXPECT_EQ(table->nCompareRowWithValues(two, Values({u"3", u"bb"}), 1), -1);
  EXPECT_EQ(table->nCompareRowWithValues(two, Values({u"3", u"bb"}), 2), 1);
  EXPECT_EQ(table->nCompareRowWithValues(downward, Values({u"3", u"bb"}), 1), 1);
  EXPECT_EQ(table->nCompareRowWithValues(two, Values({u"3", u"b"}), 1), 0);
  EXPECT_EQ(table->nCompareRowWithValues(two, Values({u"3", u"bb"}), 5), -1);
  KeepSortOn(table, true);
  // The kept sort overrules the position asked for: 0 is given, but the row goes to 2, where the
  // halving meets an equal key.
  EXPECT_EQ(table->nInsertRowFromText(u"3\tnew", 0), 2);
  EXPECT_EQ(*table->pszGetRowText(2), u"3\tnew");
}

TEST_F(TableRowChanges, AppendingIgnoresTheSortWhenAskedAndForgetsAnUnkeptSort) {
  CTable* table = Open({u"5\ta", u"1\tb"});
  ASSERT_NE(table, nullptr);
  KeepSortOn(table, true);
  EXPECT_EQ(table->sortColumn, 0);
  // The sorted rows are 1, 5. A 0 put after them breaks the order, so the table no longer names a
  // sort column.
  EXPECT_EQ(table->nAddRowFromText(u"0\tlast", CTable::kAddIgnoresSort), 2);
  EXPECT_EQ(table->sortColumn, -1);
  // This sorts the rows to 0, 1, 5 without keeping the sort, so the 2 added next goes to the end
  // at row 3 instead of between 1 and 5.
  table->SortRows({{0, true}}, 0);
  EXPECT_FALSE(table->savedSort.present);
  EXPECT_EQ(table->nAddRowFromText(u"2\tend"), 3);
  EXPECT_EQ(table->sortColumn, -1);
  EXPECT_EQ(table->nAddEmptyRow(0), 4);
  EXPECT_EQ(*table->pszGetRowText(4), u"\t");
}

// The search box searches the sort column: a row kept in the sort leaves
// it open, an append that forgets the sort column closes it.
TEST_F(TableRowChanges, AnAppendClosesTheSearchBox) {
  CTable* table = Open({u"5\ta", u"1\tb"});
  ASSERT_NE(table, nullptr);
  ASSERT_TRUE(table->bOpenSearchBox(0));
  ASSERT_TRUE(table->searchBoxShown);
  // No sort was asked for, yet 3 goes between 1 and 5: opening the box on column 0 has sorted the
  // rows and kept that sort.
  EXPECT_EQ(table->nAddRowFromText(u"3\tc"), 1);
  EXPECT_TRUE(table->searchBoxShown);
  EXPECT_EQ(table->nAddRowFromText(u"0\td", CTable::kAddIgnoresSort), 3);
  EXPECT_FALSE(table->searchBoxShown);
  EXPECT_EQ(table->sortColumn, -1);
}

TEST_F(TableRowChanges, AnEmptyRowAnswersTheRowItWentTo) {
  CTable* table = Open({u"5\ta", u"1\tb"});
  ASSERT_NE(table, nullptr);
  KeepSortOn(table, true);
  EXPECT_EQ(table->nAddEmptyRow(0), 0) << "an empty text sorts first";
  EXPECT_EQ(*table->pszGetRowText(0), u"\t");
  EXPECT_EQ(table->nAddEmptyRow(CTable::kAddIgnoresSort), 3);
}

TEST_F(TableRowChanges, ModifyingReplacesOnlyRowsThatExist) {
  CTable* table = Open({u"a\t1", u"b\t2", u"c\t3"});
  ASSERT_NE(table, nullptr);
  // A row outside 0 to 2 answers -1 and leaves the table as it was; otherwise the answer is the
  // row itself.
  const struct {
    int32_t row, answer;
  } cases[] = {{-1, -1}, {0, 0}, {2, 2}, {3, -1}};
  for (const auto& c : cases) EXPECT_EQ(table->nModifyRowText(u"x\ty", c.row), c.answer) << c.row;
  EXPECT_EQ(Rows(table), (Texts{u"x\ty", u"b\t2", u"x\ty"}));
  // A column given no value gets an empty cell.
  EXPECT_EQ(table->nModifyRow(Values({u"only"}), 1), 1);
  EXPECT_EQ(*table->pszGetRowText(1), u"only\t");
}

TEST_F(TableRowChanges, TheKeptSortIsRepeatedOrForgottenAndGivesItsText) {
  CTable* table = Open({u"b\t2", u"a\t2", u"c\t1"});
  ASSERT_NE(table, nullptr);
  // The second column descending puts both 2s before the 1, then the first column ascending puts a
  // before b.
  table->SortRows({{1, false}, {0, true}}, CTable::kSortSaves | CTable::kSortKeepsKeys);
  EXPECT_EQ(Rows(table), (Texts{u"a\t2", u"b\t2", u"c\t1"}));
  std::u16string text;
  EXPECT_TRUE(table->bSortStateText(&text));
  // The column names stand in the order of the keys with a tab between them, and a minus marks a
  // descending key.
  EXPECT_EQ(text, u"-VILLE\tNOM");
  // Rows moved out of order come back to the kept sort.
  table->SwapRows(0, 2);
  // The direction passed here, ascending, has no say while a sort is kept: the second column still
  // runs downward.
  table->SortAll(1, true);
  EXPECT_EQ(Rows(table), (Texts{u"a\t2", u"b\t2", u"c\t1"}));
  table->SortAll(0, true);
  EXPECT_FALSE(table->savedSort.present);
  EXPECT_EQ(table->sortColumn, -1);
  // Emptied by hand so that no keys are left to make a text from. The text still holds the earlier
  // answer, so the check below also shows that a false answer clears it.
  table->multiSort.clear();
  EXPECT_FALSE(table->bSortStateText(&text));
  EXPECT_EQ(text, u"");
  // Without a kept sort, every column in the direction given.
  table->SortAll(1, false);
  EXPECT_EQ(Rows(table), (Texts{u"c\t1", u"b\t2", u"a\t2"}));
  table->multiSort.clear();
  // With the keys and the kept sort gone, the text comes from the sort column and its direction,
  // which ForgetSavedSort(0) leaves in place.
  table->ForgetSavedSort(0);
  EXPECT_TRUE(table->bSortStateText(&text));
  EXPECT_EQ(text, u"-NOM");
}

TEST_F(TableRowChanges, ASortSnapshotSortsTheRowsAgainOnTheSortColumnFirst) {
  CTable* table = Open({u"b\t2", u"a\t2", u"c\t1"});
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->pTakeSortSnapshot(), nullptr) << "no sort column";
  table->SortRows({{1, false}, {0, true}}, CTable::kSortSaves);
  // The sort column turned ascending: the snapshot's first key follows it.
  table->sortDirection = 1;
  CTable::SSortSnapshot* snapshot = table->pTakeSortSnapshot();
  ASSERT_NE(snapshot, nullptr);
  ASSERT_EQ(snapshot->keys.size(), 2u);
  EXPECT_EQ(snapshot->keys[0].column, 1);
  EXPECT_TRUE(snapshot->keys[0].ascending);
  // The swap leaves c, b, a. The snapshot sorts the second column upward, which puts c with its 1
  // first, and its second key then puts a before b.
  table->SwapRows(0, 2);
  // Applying also frees the snapshot, so the pointer must not be used again before a new one is
  // taken.
  table->ApplyAndFreeSortSnapshot(snapshot);
  EXPECT_EQ(Rows(table), (Texts{u"c\t1", u"a\t2", u"b\t2"}));
  EXPECT_TRUE(table->savedSort.present) << "the applied sort stays kept";
  table->ApplyAndFreeSortSnapshot(nullptr);
  // Without a kept sort the snapshot is the sort column alone.
  table->ForgetSavedSort(0);
  snapshot = table->pTakeSortSnapshot();
  ASSERT_NE(snapshot, nullptr);
  EXPECT_EQ(snapshot->keys.size(), 1u);
  table->ApplyAndFreeSortSnapshot(snapshot);
  table->DeleteAll();
  EXPECT_EQ(table->pTakeSortSnapshot(), nullptr) << "no rows";
}

TEST_F(TableRowChanges, AResizedCellArrayKeepsItsCellsAndAddsEmptyTexts) {
  std::vector<STableCell> cells(3);
  int32_t marker = 0;
  for (int32_t c = 0; c < 3; ++c) {
    cells[size_t(c)].value.SetInt32(c + 10);
    // The address of a local makes a pointer that is easy to recognise. The cells don't own it:
    // two of them still hold it when the array is freed.
    cells[size_t(c)].attributes = &marker;
    cells[size_t(c)].fitWord = 2;
  }
  CTable::ResizeCellArray(cells, 5);
  ASSERT_EQ(cells.size(), 5u);
  for (int32_t c = 0; c < 3; ++c) {
    int32_t number = 0;
    EXPECT_EQ(cells[size_t(c)].value.nGetInt32(&number), 0);
    EXPECT_EQ(number, c + 10);
    EXPECT_EQ(cells[size_t(c)].attributes, &marker);
    EXPECT_EQ(cells[size_t(c)].fitWord, 2);
  }
  // Nothing of the old cells may spread into the new ones: no marker pointer, and a fitWord of 0
  // rather than 2.
  for (size_t c = 3; c < 5; ++c) {
    EXPECT_EQ(cells[c].value.nType(), 110);
    EXPECT_EQ(cells[c].attributes, nullptr);
    EXPECT_EQ(cells[c].fitWord, 0);
  }
  CTable::ResizeCellArray(cells, 2);
  EXPECT_EQ(cells.size(), 2u);
  CTable::FreeCellArray(cells);
  // The capacity drops to 0 and not just the size, so the storage itself is given back.
  EXPECT_EQ(cells.capacity(), 0u);
}

TEST_F(TableRowChanges, AValueIsFoundInAColumnByItsSearchKind) {
  CTable* table = Open({u"Bernard\t1", u"Dupont\t2", u"Martin\t3", u"Dupont\t4"});
  ASSERT_NE(table, nullptr);
  CTypedValue dupont, missing, cat;
  dupont.SetString(u"Dupont");
  missing.SetString(u"Zola");
  cat.SetString(u"Cat");
  // The third argument is the search kind, the last the row to start from. Kind 1 wants an equal
  // text: from row 2 it passes over Martin and finds the second Dupont at 3. A start at 4, past
  // the last row, finds nothing.
  EXPECT_EQ(table->nFindValueInColumn(dupont, 0, 1, 0), 1);
  EXPECT_EQ(table->nFindValueInColumn(dupont, 0, 1, 2), 3);
  EXPECT_EQ(table->nFindValueInColumn(missing, 0, 1, 0), -1);
  EXPECT_EQ(table->nFindValueInColumn(dupont, 0, 1, 4), -1);
  EXPECT_EQ(table->nFindValueInColumn(dupont, 0, 3, 2), 2);
  // Not sorted on the column: the first row below the value.
  EXPECT_EQ(table->nFindValueInColumn(cat, 0, 0, 0), 0);
  // The rows become Bernard, Dupont, Dupont, Martin. The same call for Cat now answers 1 instead
  // of 0, so kind 0 depends on the sort column even when the sort is not kept.
  table->SortRows({{0, true}}, 0);
  // Sorted on it: the first row not smaller.
  EXPECT_EQ(table->nFindValueInColumn(cat, 0, 0, 0), 1);
}

TEST_F(TableRowChanges, AColumnIsSearchedByTextModeOrByHalving) {
  // The rows are given in the order of their first column, which a search by halving depends on.
  CTable* table = Open({u"Bernard\t1", u"Dupont\t2", u"Dupuis\t3", u"Martin\t4"});
  ASSERT_NE(table, nullptr);
  CTypedValue dup, dupont, petit;
  dup.SetString(u"dup");
  dupont.SetString(u"DUPONT");
  petit.SetString(u"Petit");
  // With flags 0 a text matches the start of a cell in either case: dup finds Dupont, and Dupuis
  // from row 2. 1 asks for the whole text, 4 for the same case. The cases with 7 answer the
  // starting row itself if it exists. 0x8001 finds the equal row or -1, while 0x4001 answers the
  // first row after the value: 2 for DUPONT, and 4, the row count, for Petit.
  const struct {
    const CTypedValue* value;
    uint32_t flags;
    int32_t start, row;
  } cases[] = {
      {&dup, 0, 0, 1},      {&dup, 0, 2, 2},      {&dup, 0, 3, -1},     {&dup, 1, 0, -1},
      {&dupont, 1, 0, 1},   {&dup, 4, 0, -1},     {&dup, 7, 3, 3},      {&dup, 7, 4, -1},
      {&petit, 2, 0, -1},
      {&dupont, 0x8001, 0, 1}, {&petit, 0x8001, 0, -1}, {&dupont, 0x4001, 0, 2}, {&petit, 0x4001, 0, 4},
  };
  for (const auto& c : cases)
    EXPECT_EQ(table->nFindInColumn(*c.value, 0, c.flags, c.start), c.row) << c.flags << " from " << c.start;
  // The columns are 0 and 1; a search of a column that doesn't exist finds nothing.
  EXPECT_EQ(table->nFindInColumn(dup, 2, 0, 0), -1);
}

}  // namespace
