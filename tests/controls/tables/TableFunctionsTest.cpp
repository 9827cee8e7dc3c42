// The language functions on tables, called as the machine calls them, on
// an open window holding a table of two columns (NOM, VILLE) and a plain
// field: rows from one argument per column, rows and cells from texts,
// sorts by specifications, column searches, the hit test, column moves and
// the saved position, with their errors.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "common/errors/CXError.h"
#include "controls/objectmodel/application/Application.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/standard/edit/Edit.h"
#include "controls/standard/tablecolumn/TableColumn.h"
#include "controls/tables/table/Table.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Window.h"
#include "tests/controls/tables/TableWindowFixture.h"
#include "tests/controls/windows/functions/FunctionCallFixture.h"

namespace {

using namespace tablewindow;
using functioncalls::Argument;
using functioncalls::Caller;
using Texts = std::vector<std::u16string>;

// Codes that caller.nErrorCode() is compared with after a refused call; 0 stands for a call that
// left no error. Several failures share a code: kNotATable answers both for a control that is no
// table and for a name that nothing bears.
constexpr uint32_t kBrowsing = 10043, kBadRank = 10140, kNotATable = 10010, kNoSuchRow = 10015, kOutOfRange = 10055,
                   kBadMoveMode = 10403, kUnknownColumn = 10028, kBrowsingSort = 10029,
                   kSortNotText = 10030, kNotAColumn = 10035, kBadMode = 10042, kBadSavedState = 10420,
                   kNoSavedState = 10421;

// Each test starts from a fresh window whose table holds three rows, so a test may change rows,
// sorts and widths freely. Rows are indexed from 0 in the table's own methods but numbered from 1
// in the language calls; the expected values below depend on keeping the two apart.
class TableFunctions : public TableWindow {
 protected:
  // The calls name their table or column without a window, so the window just opened has to be
  // made the current one. A failed assertion here makes gtest skip the test body, which therefore
  // may use the table pointer without checking it.
  void SetUp() override {
    TableWindow::SetUp();
    table = OpenWith(STableOptions{}, {u"Dupont\tParis", u"Martin\tLyon", u"Bernard\tNantes"});
    ASSERT_NE(table, nullptr);
    pTheApplication()->SetCurrentWindow(windows.back());
  }
  // Syntax `syntax` of element `element` of the table topics.
  void Call(uint32_t element, uint32_t syntax, const std::vector<Argument>& arguments) {
    // The first row with this element number wins, and the return skips the failure below. When
    // neither list has the element, nothing is called and the caller still holds the previous
    // call's result, so the added failure is what reveals a wrong number.
    for (auto rows : {TableRowFunctionRows(), TableColumnFunctionRows()})
      for (const ControlsFunctionRow& row : rows)
        if (row.element == element) return caller.Call(row, syntax, arguments);
    ADD_FAILURE() << "no row for element " << element;
  }
  // The syntax of a call's argument count: the values' syntaxes follow
  // the fixed arguments' in count order.
  void CallWithValues(uint32_t element, uint32_t fixed, std::vector<Argument> arguments) {
    // With one fixed argument, {TABLE1, Petit, Nice} gives 3 - 1 = syntax 2, and the table's name
    // alone gives syntax 0. The subtraction is unsigned: fixed must not exceed the number of
    // arguments, or it wraps to a huge syntax.
    Call(element, uint32_t(arguments.size() - fixed), arguments);
  }
  // The pointer returned goes into an argument list and must outlive the call. It points into the
  // fixture's deque, so it stays good until the test ends, even when further values are added.
  CTypedValue* Text(const std::u16string& text) {
    values.emplace_back();
    values.back().SetString(text.c_str());
    return &values.back();
  }
  // Same storage and lifetime as Text. The sort tests use it where the kind of the value matters:
  // a number in place of a specification text is either an order on every column or an error.
  CTypedValue* Number(int32_t number) {
    values.emplace_back();
    values.back().SetInt32(number);
    return &values.back();
  }
  // Copies of the row texts, cells parted by tabs, in the table's present order; later changes to
  // the table do not alter a list already taken.
  Texts Rows() const {
    Texts rows;
    for (int32_t row = 0; row < table->nGetRowCount(); ++row) rows.push_back(*table->pszGetRowText(row));
    return rows;
  }
  int32_t Integer() const { return caller.Result().integer; }
  // Property 24 is read through a typed value. The answer starts at -1, so a value that yields no
  // integer cannot be mistaken for 0 (unmodified) or 1 (modified).
  int32_t Modified() const {
    CTypedValue out;
    table->GetProperty24(&out);
    int32_t answer = -1;
    out.nGetInt32(&answer);
    return answer;
  }

  // Points to the table of the window opened last; a test that opens another window must assign it
  // again, as the calendar test does.
  CTable* table = nullptr;
  Caller caller;
  // A deque, because adding at its end leaves the addresses of earlier elements valid. A vector
  // could move them while an argument list is still being built from several Text calls.
  std::deque<CTypedValue> values;
};

TEST_F(TableFunctions, ARowIsAddedFromOneArgumentPerColumn) {
  const struct {
    std::vector<Argument> arguments;
    std::u16string row;
  } cases[] = {
      {{u"TABLE1"}, u"\t"},                                                   // no values
      {{u"TABLE1", Text(u"Petit")}, u"Petit\t"},                              // one short
      {{u"TABLE1", Text(u"Petit"), Text(u"Nice")}, u"Petit\tNice"},           // one each
      {{u"TABLE1", Text(u"Petit"), Text(u"Nice"), Text(u"France")}, u"Petit\tNice"},  // one too many
  };
  // The function answers the new row's number counted from 1. With three rows at the start the
  // first call answers 4, and the row is then read at index 3, hence the count - 1 below.
  int32_t count = table->nGetRowCount();
  for (const auto& c : cases) {
    CallWithValues(38, 1, c.arguments);
    EXPECT_EQ(caller.nErrorCode(), 0u);
    EXPECT_EQ(Integer(), ++count);
    EXPECT_EQ(*table->pszGetRowText(count - 1), c.row);
  }
  // A refused call answers 0, which is no row number, and must leave the table's row count alone.
  CallWithValues(38, 1, {u"BTN_OK", Text(u"x")});
  EXPECT_EQ(caller.nErrorCode(), kNotATable);
  EXPECT_EQ(Integer(), 0);
  EXPECT_EQ(table->nGetRowCount(), count);
}

TEST_F(TableFunctions, ARowIsInsertedAtItsLanguageRow) {
  // Language row n lands at index n - 1: row 3 of a, b, c goes to index 2, before c. Row 0 acts as
  // row 1, and rows 4 and 5 both go to the end.
  const struct {
    int32_t row;
    int32_t index;
  } cases[] = {{0, 0}, {1, 0}, {3, 2}, {4, 3}, {5, 4}};
  for (const auto& c : cases) {
    // Each case starts again from three rows, otherwise the rows inserted by earlier cases would
    // shift the expected index.
    table->DeleteAll();
    for (const char16_t* row : {u"a\t1", u"b\t2", u"c\t3"}) table->nAddRowFromText(row);
    CallWithValues(76, 2, {u"TABLE1", c.row, Text(u"new"), Text(u"0")});
    EXPECT_EQ(caller.nErrorCode(), 0u);
    ASSERT_EQ(table->nGetRowCount(), 4) << c.row;
    // For row 5 the table gives index 4, but four rows end at index 3, so the minimum brings the
    // expectation back to the last row.
    EXPECT_EQ(*table->pszGetRowText(std::min(c.index, 3)), u"new\t0") << c.row;
  }
  // Row -1: before the current row, or at the end without one.
  table->SetCurrentAndSelect(1);
  // The last case left a, b, c, new, with index 1 now current. The new row takes index 1 and
  // pushes b down; its second cell is empty because one value was given for two columns.
  CallWithValues(76, 2, {u"TABLE1", -1, Text(u"here")});
  EXPECT_EQ(*table->pszGetRowText(1), u"here\t");
  Call(76, 0, {u"BTN_OK"});
  EXPECT_EQ(caller.nErrorCode(), kNotATable);
}

// A row the program adds or inserts marks the table it fills modified.
TEST_F(TableFunctions, ARowAddedOrInsertedMarksTheTableModified) {
  const std::pair<uint32_t, std::vector<Argument>> calls[] = {
      {38, {u"TABLE1", Text(u"Petit")}}, {76, {u"TABLE1", 1, Text(u"Petit")}}};
  for (const auto& [element, arguments] : calls) {
    // The first call leaves the flag set on this same table. Without the reset, the second pass
    // would succeed even if inserting marked nothing.
    table->SetModified(false);
    EXPECT_EQ(Modified(), 0) << element;
    CallWithValues(element, element == 38 ? 1 : 2, arguments);
    ASSERT_EQ(caller.nErrorCode(), 0u) << element;
    EXPECT_EQ(Modified(), 1) << element;
  }
}

TEST_F(TableFunctions, ARowIsModifiedFromArgumentsOnlyWhenItExists) {
  // The cases build on one another: the row changed by the second is still changed in the third
  // and fourth. Rows 0 and 4 do not exist, and the call then changes nothing and reports no error,
  // unlike the modification from a text, which answers kNoSuchRow.
  const struct {
    int32_t row;
    Texts rows;
  } cases[] = {
      {0, {u"Dupont\tParis", u"Martin\tLyon", u"Bernard\tNantes"}},
      {1, {u"x\ty", u"Martin\tLyon", u"Bernard\tNantes"}},
      {3, {u"x\ty", u"Martin\tLyon", u"x\ty"}},
      {4, {u"x\ty", u"Martin\tLyon", u"x\ty"}},
  };
  for (const auto& c : cases) {
    CallWithValues(94, 2, {u"TABLE1", c.row, Text(u"x"), Text(u"y")});
    EXPECT_EQ(caller.nErrorCode(), 0u) << c.row;
    EXPECT_EQ(Rows(), c.rows) << c.row;
  }
  // Columns without a value are emptied, not kept: Martin, Lyon becomes "only" with an empty town.
  CallWithValues(94, 2, {u"TABLE1", 2, Text(u"only")});
  EXPECT_EQ(*table->pszGetRowText(1), u"only\t");
}

TEST_F(TableFunctions, ALineOrACellIsModifiedFromAText) {
  // The name decides how much is replaced: the table's name takes the text as a whole row, a
  // column's name takes it as that column's cell and leaves the other cells alone. The row number
  // comes last.
  Call(145, 1, {u"TABLE1", u"a\tb", 2});
  EXPECT_EQ(*table->pszGetRowText(1), u"a\tb");
  Call(145, 1, {u"VILLE", u"Brest", 3});
  EXPECT_EQ(*table->pszGetRowText(2), u"Bernard\tBrest");
  const struct {
    std::vector<Argument> arguments;
    uint32_t error;
  } failures[] = {
      {{u"TABLE1", u"z", 4}, kNoSuchRow},
      {{u"VILLE", u"z", 0}, kNoSuchRow},
      {{u"BTN_OK", u"z", 1}, kNotATable},
      {{u"NOWHERE", u"z", 1}, kNotATable},
  };
  for (const auto& f : failures) {
    Call(145, 1, f.arguments);
    EXPECT_EQ(caller.nErrorCode(), f.error);
  }
  // Holds just the two successful changes, so none of the four failures wrote its "z" anywhere.
  EXPECT_EQ(Rows(), (Texts{u"Dupont\tParis", u"a\tb", u"Bernard\tBrest"}));
}

TEST_F(TableFunctions, SpecificationsSortTheRowsAndTheSortIsKept) {
  // A leading minus sorts descending; a plus or no sign sorts ascending.
  Call(58, 1, {u"TABLE1", Text(u"-NOM")});
  EXPECT_EQ(caller.nErrorCode(), 0u);
  EXPECT_EQ(caller.Result().integer, 1);
  EXPECT_EQ(Rows(), (Texts{u"Martin\tLyon", u"Dupont\tParis", u"Bernard\tNantes"}));
  // A kept sort places an added row.
  CallWithValues(38, 1, {u"TABLE1", Text(u"Leroy"), Text(u"Metz")});
  // Descending by name, Leroy falls between Martin and Dupont, so the answer is row 2 and not the
  // end of the table, row 4.
  EXPECT_EQ(Integer(), 2);
  Call(58, 2, {u"TABLE1", Text(u"+VILLE"), Text(u"NOM")});
  EXPECT_EQ(Rows(), (Texts{u"Martin\tLyon", u"Leroy\tMetz", u"Bernard\tNantes", u"Dupont\tParis"}));
  // One text of specifications, its first naming a column.
  Call(58, 0, {u"-VILLE\tNOM"});
  EXPECT_EQ(caller.nErrorCode(), 0u);
  EXPECT_EQ(Rows(), (Texts{u"Dupont\tParis", u"Bernard\tNantes", u"Leroy\tMetz", u"Martin\tLyon"}));
  // In a single text the first name also has to locate the table, so an unknown one gives
  // kNotAColumn, while an unknown name after it gives kUnknownColumn. The third specification
  // being a number is refused before any sorting.
  const struct {
    uint32_t syntax;
    std::vector<Argument> arguments;
    uint32_t error;
  } failures[] = {
      {1, {u"TABLE1", Text(u"PAYS")}, kUnknownColumn},
      {2, {u"TABLE1", Text(u"NOM"), Number(3)}, kSortNotText},
      {1, {u"BTN_OK", Text(u"NOM")}, kNotATable},
      {0, {u"PAYS\tNOM"}, kNotAColumn},
      {0, {u"NOM\tPAYS"}, kUnknownColumn},
  };
  for (const auto& f : failures) {
    Call(58, f.syntax, f.arguments);
    EXPECT_EQ(caller.nErrorCode(), f.error);
    EXPECT_EQ(Integer(), 0) << "a failed sort answers false";
  }
  // Still the order of the last successful sort: a list with one bad specification is refused
  // whole, even when its first column is valid.
  EXPECT_EQ(Rows(), (Texts{u"Dupont\tParis", u"Bernard\tNantes", u"Leroy\tMetz", u"Martin\tLyon"}));
}

TEST_F(TableFunctions, SortingEveryColumnRepeatsOrForgetsTheKeptSort) {
  Call(58, 1, {u"TABLE1", Text(u"VILLE")});
  // Puts the rows out of order, Paris, Nantes, Lyon back to front, so that the next call has
  // something to restore.
  table->SwapRows(0, 2);
  Call(58, 1, {u"TABLE1", Number(1)});  // the kept sort again
  EXPECT_EQ(Rows(), (Texts{u"Martin\tLyon", u"Bernard\tNantes", u"Dupont\tParis"}));
  Call(58, 1, {u"TABLE1", Number(0)});  // forgotten: rows stay
  EXPECT_FALSE(table->savedSort.present);
  EXPECT_EQ(table->sortColumn, -1);
  CallWithValues(38, 1, {u"TABLE1", Text(u"Adam"), Text(u"Agen")});
  // Agen would come first under the old sort by town. Landing at row 4, the end, shows that the
  // sort is really forgotten.
  EXPECT_EQ(Integer(), 4);
  Call(58, 1, {u"-TABLE1", Number(1)});  // every column, descending
  EXPECT_EQ(Rows(), (Texts{u"Martin\tLyon", u"Dupont\tParis", u"Bernard\tNantes", u"Adam\tAgen"}));
  Call(58, 0, {u"TABLE1"});  // the table's name alone: the kept sort
  EXPECT_EQ(caller.nErrorCode(), 0u);
  Call(58, 1, {u"BTN_OK", Number(1)});
  EXPECT_EQ(caller.nErrorCode(), kNotATable);
}

TEST_F(TableFunctions, ABrowsingTableSortsOnOneColumnOnly) {
  // The mode is set directly on the table and put back before the rows are compared; two columns
  // are what the refusal is about, and the rows must stay unsorted.
  table->fillMode = CTable::kFillBrowse;
  Call(58, 2, {u"TABLE1", Text(u"NOM"), Text(u"VILLE")});
  EXPECT_EQ(caller.nErrorCode(), kBrowsingSort);
  table->fillMode = CTable::kFillByProgram;
  EXPECT_EQ(Rows(), (Texts{u"Dupont\tParis", u"Martin\tLyon", u"Bernard\tNantes"}));
}

TEST_F(TableFunctions, AColumnIsSearchedByKindFromAStartRow) {
  // A second name starting with "Dup" and a second Paris, so that a search with a start row can
  // find a later match than one from the top.
  table->nAddRowFromText(u"Dupuis\tParis");
  // The third argument picks the kind of match, 0 for a prefix and 1 for the whole text; the
  // fourth is the start row, itself included. "martin" finding Martin shows that case is ignored.
  // No match answers -1 without an error.
  const struct {
    std::vector<Argument> arguments;
    uint32_t syntax;
    int32_t row;
  } cases[] = {
      {{u"NOM", Text(u"martin")}, 0, 2},             // whole text by default
      {{u"NOM", Text(u"mart")}, 0, -1},
      {{u"NOM", Text(u"Dup"), 0}, 1, 1},             // prefix
      {{u"NOM", Text(u"Dup"), 0, 2}, 2, 4},          // from row 2
      {{u"VILLE", Text(u"Paris"), 1, 4}, 2, 4},      // the last row
      {{u"VILLE", Text(u"Paris"), 1, 5}, 2, -1},     // past it
      {{u"VILLE", Text(u"Paris"), 1, 0}, 2, 1},      // 0 counts as 1
  };
  for (const auto& c : cases) {
    Call(72, c.syntax, c.arguments);
    EXPECT_EQ(caller.nErrorCode(), 0u);
    EXPECT_EQ(Integer(), c.row);
  }
  // The answer -1 is the same as for a text not found; the error code tells the two apart.
  Call(72, 0, {u"TABLE1", Text(u"x")});
  EXPECT_EQ(caller.nErrorCode(), kNotAColumn);
  EXPECT_EQ(Integer(), -1);
}

TEST_F(TableFunctions, TheHitTestGivesTheRowAndColumnUnderAPoint) {
  // Index 1 in both directions is the second row and second column, so the hit test answers 2 for
  // each. The centre of the cell keeps the point clear of its borders.
  const platform::ui::Rect cell = table->GetCellRect(1, 1);
  const int32_t x = (cell.left + cell.right) / 2, y = (cell.top + cell.bottom) / 2;
  Call(95, 0, {u"TABLE1", 1, x, y});
  EXPECT_EQ(Integer(), 2);
  Call(95, 0, {u"TABLE1", 2, x, y});
  EXPECT_EQ(Integer(), 2);
  // Over the header no row lies under the point.
  Call(95, 0, {u"TABLE1", 1, x, 2});
  EXPECT_EQ(Integer(), -1);
  Call(95, 0, {u"TABLE1", 2, x, 2});
  EXPECT_EQ(Integer(), -1);
  // The second argument asks for the row (1) or the column (2); another value is refused.
  Call(95, 0, {u"TABLE1", 7, x, y});
  EXPECT_EQ(caller.nErrorCode(), kBadMode);
}

TEST_F(TableFunctions, AColumnMovesToADisplayPosition) {
  // Positions count from 1, while displayOrder lists column indexes from left to right: VILLE,
  // index 1, moved to the first place gives {1, 0}.
  Call(146, 0, {u"TABLE1", u"VILLE", 1});
  EXPECT_EQ(table->displayOrder, (std::vector<int32_t>{1, 0}));
  Call(146, 0, {u"TABLE1", u"VILLE", 9});  // past the end: the last place
  EXPECT_EQ(table->displayOrder, (std::vector<int32_t>{0, 1}));
  Call(146, 0, {u"TABLE1", u"PAYS", 1});
  EXPECT_EQ(caller.nErrorCode(), kUnknownColumn);
}

// Each line gives one column its title, its width in widths of "E" and
// its alignment; a missing line, or an empty one, empties the title and
// takes the width to 0, held at the column's minimum width; a line of one
// piece changes the title alone.
TEST_F(TableFunctions, TheColumnsTakeTheirTitlesWidthsAndAlignmentsFromAText) {
  // Widths in the text are multiples of this, so the expectations hold whatever font the table
  // uses.
  const int32_t unit = table->nTextWidth(u"E");
  ASSERT_GT(unit, 0);
  CTableColumn* name = table->pGetColumn(0);
  CTableColumn* town = table->pGetColumn(1);
  const int32_t least = name->nMinimumWidth();
  // Both columns must share one minimum, since the cases use a single value for either.
  ASSERT_EQ(town->nMinimumWidth(), least);
  // The cases follow each other, and what a line leaves out is kept. "N" keeps the width 3 and
  // alignment of the case before; "Z" is no alignment and leaves the 1 set by "C". " 3x" reads as
  // 3, "-4" is held at the minimum, and 2147483647 at the maximum instead of overflowing when
  // multiplied. G, C and D give 0, 1 and 2.
  struct Case {
    const char16_t* text;
    const char16_t *nameTitle, *townTitle;
    int32_t nameWidth, townWidth, nameAlignment, townAlignment;
  } cases[] = {
      {u"Name\t10\tD\r\nTown\t5\tC", u"Name", u"Town", 10 * unit, 5 * unit, 2, 1},
      {u"Nom\t 3x\tG", u"Nom", u"", 3 * unit, least, 0, 1},      // one line short
      {u"N\r\nT\t7\tZ\r\nExtra\t9", u"N", u"T", 3 * unit, 7 * unit, 0, 1},  // one line too many
      {u"\r\nVille\t-4", u"", u"Ville", least, least, 0, 1},
      {u"A\t2147483647\r\nB\t+2", u"A", u"B", CTableColumn::kMaximumWidth, 2 * unit, 0, 1},
  };
  for (const Case& c : cases) {
    Call(81, 0, {u"TABLE1", c.text});
    EXPECT_EQ(caller.nErrorCode(), 0u);
    EXPECT_EQ(name->title, c.nameTitle);
    EXPECT_EQ(town->title, c.townTitle);
    EXPECT_EQ(name->nWidth(), c.nameWidth) << name->title.size();
    EXPECT_EQ(town->nWidth(), c.townWidth) << town->title.size();
    EXPECT_EQ(name->options[0], c.nameAlignment);
    EXPECT_EQ(town->options[0], c.townAlignment);
  }
  Call(81, 0, {u"BTN_OK", u"Name"});
  EXPECT_EQ(caller.nErrorCode(), kNotATable);
}

TEST_F(TableFunctions, ThePositionIsRestoredFromAGivenOrTheKeptText) {
  Call(391, 0, {u"TABLE1"});
  EXPECT_EQ(caller.nErrorCode(), kNoSavedState);
  Call(391, 1, {u"TABLE1", u"not a position"});
  EXPECT_EQ(caller.nErrorCode(), kBadSavedState);
  table->SetCurrentAndSelect(2);
  std::u16string text;
  // The table builds the text itself, so the test does not depend on its format.
  ASSERT_TRUE(table->BuildPositionText(&text));
  // Moves away from the saved row first; otherwise the caret would be at 2 whether or not anything
  // was restored.
  table->SetCurrentAndSelect(0);
  Call(391, 1, {u"TABLE1", text});
  EXPECT_EQ(caller.nErrorCode(), 0u);
  EXPECT_EQ(table->nCaretRow(), 2);
}

TEST_F(TableFunctions, EditingACellStartsWithTheTextGiven) {
  table->SetCurrentAndSelect(1);
  // Row -1 means the current row, index 1 here. The text given replaces Lyon in the row at once,
  // while the edit is still open.
  Call(221, 2, {u"VILLE", -1, u"Brest"});
  EXPECT_EQ(caller.nErrorCode(), 0u);
  EXPECT_EQ(table->editing, 1);
  EXPECT_EQ(table->editColumn, 1);
  EXPECT_EQ(*table->pszGetRowText(1), u"Martin\tBrest");
  Call(221, 0, {u"PAYS"});
  EXPECT_EQ(caller.nErrorCode(), kNotAColumn);
}

TEST_F(TableFunctions, ARowMovesOrSwapsBetweenRowsThatExist) {
  // Mode 0 moves a row and shifts those between; 0x80000000 swaps two. From Martin, Bernard,
  // Dupont, swapping 3 and 1 gives Dupont, Bernard, Martin, where a move would have given Dupont,
  // Martin, Bernard. The answer is the row's new number, or 0 on failure. Row 0 and a row past the
  // end have different errors.
  const struct {
    int32_t from, to, mode, result;
    uint32_t error;
    Texts rows;
  } cases[] = {
      {1, 3, 0, 3, 0, {u"Martin\tLyon", u"Bernard\tNantes", u"Dupont\tParis"}},
      {3, 1, int32_t(0x80000000), 1, 0, {u"Dupont\tParis", u"Bernard\tNantes", u"Martin\tLyon"}},
      {0, 1, 0, 0, kOutOfRange, {u"Dupont\tParis", u"Bernard\tNantes", u"Martin\tLyon"}},
      {1, 4, 0, 0, kNoSuchRow, {u"Dupont\tParis", u"Bernard\tNantes", u"Martin\tLyon"}},
      {1, 2, 3, 0, kBadMoveMode, {u"Dupont\tParis", u"Bernard\tNantes", u"Martin\tLyon"}},
  };
  for (const auto& c : cases) {
    Call(358, 1, {u"TABLE1", c.from, c.to, c.mode});
    EXPECT_EQ(Integer(), c.result) << c.from << " to " << c.to;
    EXPECT_EQ(caller.nErrorCode(), c.error);
    EXPECT_EQ(Rows(), c.rows);
  }
  table->fillMode = CTable::kFillBrowse;
  Call(358, 0, {u"TABLE1", 1, 2});
  EXPECT_EQ(caller.nErrorCode(), kBrowsing);
  table->fillMode = CTable::kFillByProgram;
}

// The destination named by a direction keyword (its case counts, as in the
// list's own moves); the cases follow each other.
TEST_F(TableFunctions, ARowMovesToTheRowADirectionNames) {
  const Texts start = Rows(), moved = {u"Martin\tLyon", u"Bernard\tNantes", u"Dupont\tParis"};
  // The page keywords are expected to reach the first and last row, which needs a page at least as
  // long as the three rows.
  ASSERT_GE(table->nVisibleRows(), 3);
  // A keyword that is unknown, in the wrong case, or leading beyond an end leaves the row in place
  // and answers its own number without an error. The fifth case swaps rows 2 and 1, which undoes
  // the fourth and brings back the starting order.
  const struct {
    int32_t from;
    const char16_t* direction;
    int32_t mode, result;
    Texts rows;
  } cases[] = {
      {1, u"tdDernier", 0, 3, moved},
      {3, u"tdPremier", 0, 1, start},
      {1, u"TDSUIVANT", 0, 1, start},
      {1, u"tdSuivant", 0, 2, {u"Martin\tLyon", u"Dupont\tParis", u"Bernard\tNantes"}},
      {2, u"tdPrecedent", int32_t(0x80000000), 1, start},
      {1, u"tdPrecedent", 0, 1, start},
      {3, u"tdSuivant", 0, 3, start},
      {1, u"tdPageSuivante", 0, 3, moved},
      {3, u"tdPagePrecedente", 0, 1, start},
      {3, u"tdAilleurs", 0, 3, start},
      {4, u"tdPremier", 0, 0, start},
  };
  for (const auto& c : cases) {
    // Syntax 3 takes a mode after the keyword, syntax 2 has none; a mode of 0 in the table above
    // stands for leaving it out.
    Call(358, c.mode ? 3 : 2, c.mode ? std::vector<Argument>{u"TABLE1", c.from, c.direction, c.mode}
                                     : std::vector<Argument>{u"TABLE1", c.from, c.direction});
    // Copies three characters to a narrow string, enough for the message since the keywords are
    // plain ASCII.
    EXPECT_EQ(Integer(), c.result) << c.from << " " << std::string(c.direction, c.direction + 3);
    EXPECT_EQ(caller.nErrorCode(), c.result ? 0u : kNoSuchRow);
    EXPECT_EQ(Rows(), c.rows) << c.from;
  }
  Call(358, 2, {u"TABLE1", 0, u"tdPremier"});
  EXPECT_EQ(caller.nErrorCode(), kOutOfRange);
  table->fillMode = CTable::kFillBrowse;
  Call(358, 2, {u"TABLE1", 1, u"tdDernier"});
  EXPECT_EQ(caller.nErrorCode(), kBrowsing);
  table->fillMode = CTable::kFillByProgram;
  Call(358, 2, {u"BTN_OK", 1, u"tdDernier"});
  EXPECT_EQ(caller.nErrorCode(), kNotATable);
}

// A table showing a variable writes a left row into its element; a row
// the program added has none: the write fails with 10068 pending and
// the row keeps its change.
TEST_F(TableFunctions, ARowWithoutElementOfTheVariableIsNotWritten) {
  table->linkedFile = u":gtTowns";
  table->fillMode = CTable::kFillVariable;
  ASSERT_TRUE(table->bShowsVariable());
  table->SetCurrentRow(1);
  ASSERT_TRUE(table->bWriteCellText(0, 1, u"Moreau"));
  // The change has to fall in the current row, because that is the row the write below tries to
  // store.
  EXPECT_TRUE(table->bCurrentRowNeedsWriting());
  EXPECT_FALSE(table->WriteCurrentRow(0));
  CXError error;
  ASSERT_TRUE(bTakePendingErrorInto(&error));
  EXPECT_EQ(error.nCode, 10068u);
  EXPECT_TRUE(table->bCurrentRowNeedsWriting()) << "the change is kept";
  table->fillMode = CTable::kFillByProgram;
  EXPECT_FALSE(table->bShowsVariable()) << "a table the program fills writes nothing";
  // The link and the unwritten change are both still there; the fill mode alone makes the same
  // call succeed.
  EXPECT_TRUE(table->WriteCurrentRow(0));
  table->linkedFile.clear();
}

TEST_F(TableFunctions, ARowIsScrolledToTheTop) {
  // Brings the table to 23 rows, more than enough below row 10 for it to stand at the top.
  for (int32_t n = 0; n < 20; ++n) table->nAddRowFromText(u"row\t" + std::u16string(1, char16_t(u'a' + n)));
  // Language row 10 is index 9 at the top; 0 and negative numbers scroll to the first row without
  // an error.
  const struct {
    int32_t row, first;
  } cases[] = {{10, 9}, {1, 0}, {0, 0}, {-5, 0}};
  for (const auto& c : cases) {
    Call(79, 0, {u"TABLE1", c.row});
    EXPECT_EQ(caller.nErrorCode(), 0u);
    EXPECT_EQ(table->nFirstVisibleRow(), c.first) << c.row;
  }
  // Past the last row: as far as the rows go.
  Call(79, 0, {u"TABLE1", 99});
  // The exact stop depends on how many rows fit in the window, so it is only bounded: beyond index
  // 9 and below the row count.
  EXPECT_GT(table->nFirstVisibleRow(), 9);
  EXPECT_LT(table->nFirstVisibleRow(), table->nGetRowCount());
  Call(79, 0, {u"BTN_OK", 1});
  EXPECT_EQ(caller.nErrorCode(), kNotATable);
}

TEST_F(TableFunctions, OnlyATableLinkedToAFileMakesASelectedRowCurrent) {
  // This table is filled by the program, so the call is refused with the same code that a browsing
  // table gives to a row move.
  Call(257, 0, {u"TABLE1", 1});
  EXPECT_EQ(caller.nErrorCode(), kBrowsing);
}

// A predefined action given to a column is run by the column's control:
// an edit column's editor switches its kept input history.
TEST_F(TableFunctions, APredefinedActionOnAColumnIsRunByItsControl) {
  auto* editor = dynamic_cast<CEdit*>(table->pGetColumn(0)->pCell());
  ASSERT_NE(editor, nullptr);
  // The action toggles the setting, so the test compares with the earlier value and not with a
  // fixed one.
  const uint32_t kept = editor->bRememberHistory;
  // These functions are in a list that the fixture's Call does not search, hence the direct loop.
  for (const ControlsFunctionRow& row : FieldCommandFunctionRows())
    if (row.element == 259) caller.Call(row, 0, {u"NOM", 31939});
  EXPECT_EQ(caller.nErrorCode(), 0u);
  EXPECT_NE(editor->bRememberHistory, kept) << "the editor took the action";
  for (const ControlsFunctionRow& row : FieldCommandFunctionRows())
    if (row.element == 259) caller.Call(row, 0, {u"NOWHERE", 31939});
  EXPECT_EQ(caller.nErrorCode(), 10063u);
}

// The keys the drop-down calendar gets once its modal run has started.
std::vector<uint32_t> gCalendarKeys;

// Runs as a timer callback inside the calendar's own message loop. The timer is stopped first, as
// it would otherwise fire again. The keys go to the popup's child window, one after another since
// SendMessage waits for each; with no popup, nothing is sent.
void PressCalendarKeys(ui::Hwnd, uint32_t, uint32_t id, uint32_t) {
  ui::KillTimer(0, id);
  const ui::Hwnd popup = ui::FindTopLevelWindow(u"KelvaraCalendarPopup", u"");
  const ui::Hwnd shown = popup ? ui::RelatedWindow(popup, ui::GW_CHILD) : 0;
  for (uint32_t key : gCalendarKeys)
    if (shown) ui::SendMessage(shown, ui::WM_KEYDOWN, key, 0);
}

// A date column's calendar opens over the cell of the row in edit; a
// table not in edit opens none; a column of texts has none (10414).
TEST_F(TableFunctions, ADateColumnsCalendarOpensOnTheRowInEdit) {
  STableOptions options;
  options.firstInputKind = CEdit::kDate;
  table = OpenWith(options, {u"20081215\tParis"});
  ASSERT_NE(table, nullptr);
  pTheApplication()->SetCurrentWindow(windows.back());
  // The timer must be set before the call: an open calendar holds the call until it closes, so
  // keys sent afterwards would come too late. Its callback takes no data of ours, so the keys
  // travel in a global.
  const auto open = [this](const char16_t* column) {
    gCalendarKeys = {ui::VK_RIGHT, ui::VK_RETURN};
    ui::SetTimer(0, 0, 10, PressCalendarKeys);
    for (const ControlsFunctionRow& row : FieldCommandFunctionRows())
      if (row.element == 368) caller.Call(row, 0, {column});
    ui::RunUntilIdle();
  };
  auto* editor = dynamic_cast<CEdit*>(table->pGetColumn(0)->pCell());
  ASSERT_NE(editor, nullptr);
  open(u"NOM");
  EXPECT_EQ(caller.nErrorCode(), 0u);
  EXPECT_EQ(table->editing, 0) << "no edit started";
  table->SetCurrentAndSelect(0);
  ASSERT_TRUE(table->bStartEdit(CTable::kByKey));
  ui::RunUntilIdle();
  open(u"NOM");
  EXPECT_EQ(caller.nErrorCode(), 0u);
  // Right moves one day on from 20081215 and Return accepts, which gives 20081216 in the editor.
  CTypedValue value;
  editor->GetProperty1(&value);
  EXPECT_EQ(CTableColumn::TextOf(value), u"20081216") << "the calendar gave its date to the cell's editor";
  open(u"VILLE");
  EXPECT_EQ(caller.nErrorCode(), 10414u);
}

}  // namespace

namespace {

constexpr uint32_t kCloneElement = 196;

// Code running on another thread copies a column: the table makes the copy
// on its own thread, the copy's editor window with it.
TEST_F(TableFunctions, AColumnCopiedFromAnotherThreadIsMadeOnTheTablesThread) {
  // The flag is the one variable both threads touch at the same time. The name and error are
  // written before it is set and read after the join.
  std::atomic<bool> done{false};
  std::u16string name;
  uint32_t error = 0;
  // The other thread uses its own caller, leaving the fixture's untouched. Meanwhile this thread
  // has to keep handling messages: the copy is made here, so joining at once would leave each
  // thread waiting for the other.
  std::thread other([&] {
    Caller far;
    far.Call(functioncalls::RowOf(FieldChangeFunctionRows(), kCloneElement), 0, {u"NOM", u"NOM_Copy"});
    name = far.Result().text;
    error = far.nErrorCode();
    done = true;
  });
  while (!done) ui::RunUntilIdle();
  other.join();
  EXPECT_EQ(error, 0u);
  EXPECT_EQ(name, u"NOM_Copy");
  ASSERT_EQ(table->nColumnCount(), 3);
  EXPECT_EQ(table->pGetColumn(2)->Name(), u"NOM_Copy");
  CField* editor = table->pEditorOf(2);
  ASSERT_NE(editor, nullptr);
  ASSERT_NE(editor->hWnd(), 0u);
  // A window belongs to the thread that created it, so equal threads prove where the copy's editor
  // was made.
  EXPECT_EQ(ui::WindowThread(editor->hWnd()), ui::WindowThread(table->hWnd()));
}

}  // namespace
