/*
 * Checks how a list box keeps its selection, its caret row and the row it reports as current, for
 * rows added by the program and for rows browsed from a source. The tests work on the fixture's
 * list_ and drive it by direct calls or by mouse messages. Row numbers start at 0 and -1 stands
 * for no row, while the value of a single selection counts from 1. SelectedRows() answers in the
 * order of selection, nGetSelectedRowInOrder() by row number. A CTestListSource is a local of its
 * test, so the browse is ended before the source goes out of scope.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "common/errors/CXError.h"
#include "tests/controls/listbox/ListBoxFixture.h"
#include "tests/controls/listcontent/TestListSource.h"

namespace {

using ListBoxSelection = listboxtest::ListBoxTest;
namespace ui = platform::ui;

TEST_F(ListBoxSelection, SingleAndMultipleSelectionPrimitives) {
  Rows({u"r0", u"r1", u"r2", u"r3", u"r4", u"r5", u"r6", u"r7"});
  Open();
  EXPECT_EQ(list_->nSelectRow(2), 2);
  EXPECT_EQ(list_->nSelectRow(2), 2) << "the only selected row stays selected";
  EXPECT_EQ(list_->SelectedRows(), std::vector<int32_t>{2});
  list_->AddToSelection(5);
  EXPECT_FALSE(list_->bIsRowSelected(5)) << "a single-selection list adds nothing";
  // The rows run from 0 to 7, so 8 is the first number past the end. The refused call reports -1
  // and must not clear what was selected before it.
  EXPECT_EQ(list_->nSelectRow(8), -1);
  EXPECT_EQ(list_->SelectedRows(), std::vector<int32_t>{2}) << "an absent row leaves the selection";
  // With row 2 still selected, adding 7, 3 and 3 again gives {2, 7, 3}: the repeat makes no second
  // entry. By row number these are 2, 3, 7, so index 1 is row 3. Once row 2 is unselected, 3 and 7
  // remain and index 1 becomes row 7.
  list_->multipleSelection = 1;
  list_->AddToSelection(7);
  list_->AddToSelection(3);
  list_->AddToSelection(3);
  EXPECT_EQ(list_->SelectedRows(), (std::vector<int32_t>{2, 7, 3}));
  EXPECT_EQ(list_->nGetSelectedRowInOrder(1), 3) << "row order, not selection order";
  list_->UnselectRow(2);
  EXPECT_EQ(list_->nGetSelectedRowInOrder(1), 7);
  list_->ClearSelectionMarks();
  EXPECT_TRUE(list_->SelectedRows().empty());
  for (int32_t row = 0; row < 8; ++row) EXPECT_FALSE(list_->bIsRowSelected(row)) << row;
  // Having an owner is enough to refuse the addition, although multipleSelection is still 1. The
  // list serves as its own owner here, and the link is cleared at the end so that it does not
  // outlast the check.
  list_->owningCombo = list_;
  list_->AddToSelection(1);
  EXPECT_TRUE(list_->SelectedRows().empty()) << "a combo's list selects one row";
  list_->owningCombo = nullptr;
}

TEST_F(ListBoxSelection, ActionsSkipLockedRowsAndMakeTheRowCurrent) {
  Rows({u"r0", u"r1", u"r2"});
  Open();
  list_->SetCurrentAndSelect(-1);  // opened on its first row; the checks start from none
  // Flag 0x200 makes row 1 unselectable. The action then does nothing at all: it must not move the
  // caret to a row it could not select, so both stay at none.
  list_->SetRowFlags(1, 0x200);
  list_->SelectRowIfSelectable(1, 0);
  EXPECT_TRUE(list_->SelectedRows().empty());
  EXPECT_EQ(list_->nCaretRow(), -1);
  list_->SelectRowIfSelectable(2, 0);
  EXPECT_EQ(list_->nSelectedRow(), 2);
  EXPECT_EQ(list_->nCaretRow(), 2);
  list_->SelectAndFocus(0);
  EXPECT_EQ(list_->SelectedRows(), std::vector<int32_t>{0});
  EXPECT_EQ(list_->nGetValidCurrentRow(), 0);
  // The marks go first because a selected row is preferred to the caret row when the current row
  // is chosen. With rows 0 to 2, a caret set to 3 is then the only candidate, and the valid form
  // of the getter turns it into -1.
  list_->ClearSelectionMarks();
  list_->SetCurrentRow(3);
  EXPECT_EQ(list_->nGetValidCurrentRow(), -1) << "a current row beyond the rows";
  list_->SelectAndFocus(0);
  list_->multipleSelection = 1;
  // Adding keeps row 0 and moves the caret to the new row, where SelectAndFocus() above replaced
  // the whole selection.
  list_->AddAndFocus(2);
  EXPECT_EQ(list_->SelectedRows(), (std::vector<int32_t>{0, 2}));
  EXPECT_EQ(list_->nCaretRow(), 2);
  // A row that does not exist clears the selection and the caret together, in a multiple-selection
  // list too. This is the same result that -1 gives.
  list_->SetCurrentAndSelect(7);
  EXPECT_TRUE(list_->SelectedRows().empty());
  EXPECT_EQ(list_->nCaretRow(), -1);
}

// The field holds six whole rows and a part of the seventh, so row 6 is visible but cut. Selecting
// it must scroll by exactly one row, from first row 0 to 1, instead of treating a partly visible
// row as already shown.
TEST_F(ListBoxSelection, SelectingTheCutLastRowScrollsItWhole) {
  Open();
  for (int i = 0; i < 30; ++i) list_->nAddRowText(u"Row");
  ASSERT_TRUE(list_->bPartialLastRow());
  list_->SetCurrentAndSelect(6);
  EXPECT_EQ(list_->nFirstVisibleRow(), 1);
  EXPECT_TRUE(list_->bIsRowFullyVisible(6));
  list_->SetCurrentAndSelect(20);
  EXPECT_TRUE(list_->bIsRowFullyVisible(20));
  EXPECT_EQ(list_->nSelectedRow(), 20);
  EXPECT_EQ(list_->nCaretRow(), 20);
}

TEST_F(ListBoxSelection, SavedValueOfSingleAndMultipleSelections) {
  Open();
  for (int i = 0; i < 2100; ++i) list_->nAddRowText(u"Row");
  list_->SetCurrentAndSelect(4);
  // The form of the saved value depends on the mode. A single selection of row 4 is saved as the
  // number 5, counted from 1, while a multiple selection is saved as a text of row numbers counted
  // from 0, parted by commas.
  CTypedValue saved;
  list_->GetSavedValue(&saved);
  int32_t number = 0;
  saved.nGetInt32(&number);
  EXPECT_EQ(number, 5) << "a single selection saves the value property";
  list_->multipleSelection = 1;
  for (int32_t row : {2, 5, 7}) list_->AddToSelection(row);
  list_->GetSavedValue(&saved);
  EXPECT_EQ(listboxtest::Text(saved), u"4,2,5,7") << "selection order";
  CTypedValue restore;
  // Of the six pieces, "x" is no number, the fourth is empty and 2200 is past the last row, 2099.
  // Rows 9, 3 and 11 are left and keep the order of the text, and the rows selected before are
  // replaced.
  restore.SetString(u"9,x,3,,2200,11");
  list_->SetSavedValue(restore);
  EXPECT_EQ(list_->SelectedRows(), (std::vector<int32_t>{9, 3, 11})) << "pieces that are not rows are skipped";
  // The text is written for up to 2000 selected rows. With 2001 the caller's value is left as it
  // was, which the text "kept" put there beforehand makes visible. A written text has one comma
  // fewer than it has rows: 1999 for 2000.
  struct Row {
    int32_t selected;
    bool written;
  } rows[] = {{2000, true}, {2001, false}};
  for (const Row& row : rows) {
    list_->ClearSelectionMarks();
    list_->SelectRange(0, row.selected - 1);
    CTypedValue value;
    value.SetString(u"kept");
    list_->GetSavedValue(&value);
    const std::u16string text = listboxtest::Text(value);
    EXPECT_EQ(text != u"kept", row.written) << row.selected;
    if (row.written) EXPECT_EQ(std::count(text.begin(), text.end(), u','), row.selected - 1);
  }
}

TEST_F(ListBoxSelection, ABoundListPinsItsSelectedRowsAndLoadsRowsToSelect) {
  listtest::CTestListSource source(5000);
  list_->fillMode = CListBox::kFillBrowse;
  list_->linkedFile = u"CLIENT";
  list_->browseItem = u"Name";
  list_->multipleSelection = 1;
  list_->SetListSource(&source);
  Open();
  // The background load has to be unfinished here, with row 3990 not yet reached. Otherwise the
  // selection below would find its row ready and prove nothing about loading on demand.
  ASSERT_TRUE(list_->Content().bBackgroundRunning());
  ASSERT_LT(list_->nGetRowCount(), 4000);
  EXPECT_EQ(list_->nSelectRow(3990), 3990) << "rows load until the row exists";
  EXPECT_GT(list_->nGetRowCount(), 3990);
  list_->AddToSelection(2);
  // Selecting a row sets bit 1 of its record's flags and takes a further reference on the record.
  // Unselecting undoes both, and the one reference left keeps this pointer usable for the last two
  // checks.
  CListRow* record = list_->Content().pGetRow(2);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->flags & 1, 1);
  EXPECT_GT(record->nReferences(), 1) << "the selected row is pinned";
  list_->UnselectRow(2);
  EXPECT_EQ(record->flags & 1, 0);
  EXPECT_EQ(record->nReferences(), 1);
  list_->ClearSelectionMarks();
  list_->Content().EndBrowse();
  EXPECT_TRUE(source.positions.empty());
  EXPECT_EQ(source.badPositions, 0);
}

// The language's current row: a running walk's row, else the row it made
// current, else the first row selected, else the caret row.
TEST_F(ListBoxSelection, TheCurrentRowIsTheWalkedTheExplicitTheFirstSelectedOrTheCaretRow) {
  Rows({u"r0", u"r1", u"r2", u"r3", u"r4", u"r5"});
  Open();
  list_->SetCurrentAndSelect(-1);  // opened on its first row; the checks start from none
  list_->multipleSelection = 1;
  // Each step adds a candidate that outranks the one before: caret row 4, then row 3 as the first
  // selected, then explicit row 5, then the walked row. The walk starts at row 1 because it goes
  // by row number, while "first selected" goes by the order of selection.
  list_->SetCurrentRow(4);
  EXPECT_EQ(list_->nGetCurrentRow(), 4) << "nothing selected: the caret row";
  list_->AddToSelection(3);
  list_->AddToSelection(1);
  EXPECT_EQ(list_->nGetCurrentRow(), 3) << "the first row selected";
  EXPECT_EQ(list_->nCaretRow(), 4);
  list_->SetExplicitRow(5);
  EXPECT_EQ(list_->nGetCurrentRow(), 5);
  ASSERT_TRUE(list_->BeginEnumeration());
  ASSERT_TRUE(list_->bNextEnumeratedRow());
  EXPECT_EQ(list_->nGetCurrentRow(), 1) << "the walked row first";
  list_->EndEnumeration();
  list_->SetExplicitRow(-1);
  EXPECT_EQ(list_->nGetValidCurrentRow(), 3);
  // An explicit row that does not exist still outranks the others: row 3 is selected, yet the
  // answer is -1 and not 3.
  list_->SetExplicitRow(9);
  EXPECT_EQ(list_->nGetValidCurrentRow(), -1) << "an explicit row beyond the rows has no text";
  list_->SetExplicitRow(-1);
  // Turning the property off leaves multiple selection with rows 3 and 1 selected. Only one may
  // remain, and it is row 3, the current one, not the lowest.
  CTypedValue off;
  off.SetBoolean(0);
  list_->SetProperty156(&off);
  EXPECT_EQ(list_->SelectedRows(), std::vector<int32_t>{3}) << "a single selection keeps the current row";
}

TEST_F(ListBoxSelection, ARowCheckReportsTheErrorOfItsKind) {
  // The kind decides how a missing row is reported: 10038 for kAll, 10015 for kNumber and no error
  // for kNoLoad. An empty list comes before the kind and gives 10060 for each of them. Row 3 of
  // three rows and row -1 are the two nearest misses.
  constexpr int32_t kAll = CListBox::kCheckReportAll, kNumber = CListBox::kCheckRowNumber,
                    kNoLoad = CListBox::kCheckNoLoad;
  struct Row {
    int32_t rows, row, kind;
    bool exists;
    int32_t error;
  } rows[] = {
      {3, 0, kAll, true, 0},         {3, 2, kAll, true, 0},         {3, 3, kAll, false, 10038},
      {3, -1, kAll, false, 10038},   {3, 3, kNumber, false, 10015}, {3, -1, kNumber, false, 10015},
      {3, 3, kNoLoad, false, 0},     {0, 0, kAll, false, 10060},    {0, 0, kNumber, false, 10060},
      {0, 0, kNoLoad, false, 10060},
  };
  for (const Row& row : rows) {
    list_->DeleteAll();
    for (int32_t n = 0; n < row.rows; ++n) list_->nAddRowText(u"r");
    // A new error object for each case keeps a code from the previous one out of the comparison,
    // since a row that exists has to leave the code at 0.
    CXError error;
    EXPECT_EQ(list_->bCheckRow(row.row, row.kind, &error), row.exists) << row.rows << " " << row.row;
    EXPECT_EQ(error.nCode, row.error) << row.rows << " " << row.row << " kind " << row.kind;
    EXPECT_TRUE(list_->bCheckRow(0, row.kind, nullptr) == (row.rows > 0)) << "no error object: no report";
  }
}

// A bound row outside the cache is reached by positioning the file; a row
// past the records is the bound list's own error.
TEST_F(ListBoxSelection, ABoundRowIsCheckedByPositioningOnItsRecord) {
  listtest::CTestListSource source(300);
  OpenBrowsingAllCounted(&source);
  ASSERT_EQ(list_->nGetRowCount(), 300);
  ASSERT_EQ(list_->Content().pGetRow(250), nullptr);
  CXError error;
  // Row 250 is among the 300 counted rows but has no cached record. Without loading, the check
  // must therefore answer false, and the next call finds the row by going to the file.
  EXPECT_FALSE(list_->bCheckRow(250, CListBox::kCheckNoLoad, &error)) << "no positioning";
  EXPECT_TRUE(list_->bCheckRow(250, CListBox::kCheckReportAll, &error));
  EXPECT_EQ(error.nCode, 0);
  // The records end at row 299. For row 300 the bound list reports 10068 where a list of program
  // rows gives 10038, but the row number kind keeps its own code, 10015.
  EXPECT_FALSE(list_->bCheckRow(300, CListBox::kCheckReportAll, &error));
  EXPECT_EQ(error.nCode, 10068);
  CXError outside;
  EXPECT_FALSE(list_->bCheckRow(300, CListBox::kCheckRowNumber, &outside));
  EXPECT_EQ(outside.nCode, 10015);
  list_->Content().EndBrowse();
  EXPECT_TRUE(source.positions.empty()) << "every saved position given back";
}

// The check reads the file only for a row the list holds no record of,
// once, and leaves the file's current record where the caller had it: a
// saved value of far rows positions once per row, and selecting them
// then reads nothing more.
TEST_F(ListBoxSelection, TheRowCheckReadsOnlyForARowWithoutARecord) {
  listtest::CTestListSource source(300);
  OpenBrowsingAllCounted(&source);
  ASSERT_NE(list_->Content().pGetRow(3), nullptr);
  long calls = source.calls;
  EXPECT_TRUE(list_->bCheckRow(3, CListBox::kCheckRowNumber, nullptr));
  EXPECT_EQ(source.calls, calls) << "a row the cache holds";
  // Puts the source on a known record, so that the key compared after the restore shows whether
  // the reads for far rows moved it.
  ASSERT_TRUE(source.bReadFirst(u"", u"", 0));
  const std::u16string current = source.CurrentKey();
  list_->multipleSelection = 1;
  CTypedValue saved;
  // Row 2 is in the cache and costs no positioning, while 250 and 280 cost one each, hence skips +
  // 2. A second positioning for the selection itself would make it more.
  saved.SetString(u"2,250,280");
  const long skips = source.skips;
  list_->SetSavedValue(saved);
  EXPECT_EQ(list_->SelectedRows(), (std::vector<int32_t>{2, 250, 280}));
  EXPECT_EQ(source.skips, skips + 2) << "one positioning per far row";
  EXPECT_EQ(source.CurrentKey(), current) << "the caller's record is kept";
  calls = source.calls;
  EXPECT_TRUE(list_->bCheckRow(250, CListBox::kCheckRowNumber, nullptr));
  EXPECT_EQ(source.calls, calls) << "a selected row keeps its record";
  list_->ClearSelectionMarks();
  list_->Content().EndBrowse();
  EXPECT_TRUE(source.positions.empty());
}

TEST_F(ListBoxSelection, PressHighlightShowsThePressedRowWhileItIsHeld) {
  Rows({u"r0", u"r1", u"r2"});
  Open();
  // The pressed row is shown as selected in each mode while the button is down. The modes differ
  // on release: 0 and -1 leave the row shown, 1 and -2 do not. The marks are cleared before each
  // case so that a row left selected by one mode cannot pass for the next one's result.
  struct Row {
    int32_t mode;
    bool shownWhileHeld, shownAfter;
  } rows[] = {{0, true, true}, {1, true, false}, {-1, true, true}, {-2, true, false}};
  for (const Row& row : rows) {
    list_->pressHighlightMode = row.mode;
    list_->ClearSelectionMarks();
    Send(ui::WM_LBUTTONDOWN, 0, (20 << 16) | 5);
    EXPECT_EQ(list_->nPressedRow(), 1);
    EXPECT_EQ(list_->bIsRowShownSelected(1), row.shownWhileHeld) << row.mode;
    EXPECT_FALSE(list_->bIsRowShownSelected(0));
    Send(ui::WM_LBUTTONUP, 0, (20 << 16) | 5);
    EXPECT_EQ(list_->nPressedRow(), -1);
    EXPECT_EQ(list_->bIsRowShownSelected(1), row.shownAfter) << row.mode;
  }
}

// Rows moved or exchanged by the program while a row is held: the pressed
// row follows its record.
TEST_F(ListBoxSelection, ThePressedRowFollowsItsRecordWhenRowsMove) {
  Rows({u"r0", u"r1", u"r2", u"r3"});
  Open();
  Send(ui::WM_LBUTTONDOWN, 0, (20 << 16) | 5);
  ASSERT_EQ(list_->nPressedRow(), 1);
  // The press is on r1. The move gives r0, r2, r3, r1 and the pressed row becomes 3; exchanging
  // rows 3 and 0 then brings r1 to the top and the pressed row to 0.
  list_->MoveRow(1, 3);
  EXPECT_EQ(list_->nPressedRow(), 3);
  list_->SwapRows(3, 0);
  EXPECT_EQ(list_->nPressedRow(), 0);
  EXPECT_EQ(TextOf(0), u"r1");
  Send(ui::WM_LBUTTONUP, 0, (20 << 16) | 5);
}

TEST_F(ListBoxSelection, SelectionStateComesBackAfterTheRowChanged) {
  Rows({u"r0", u"r1", u"r2", u"r3", u"r4"});
  Open();
  // Saving also takes the selection and the caret away, so the row can be changed or deleted
  // before the restore. Of five rows, row 2 is kept and comes back as 2. Row 4 is deleted as the
  // last one, so the restore falls back to 3. Row 0 is deleted next, and the row that moved up
  // into its place is chosen.
  struct Row {
    int32_t row;
    bool deleteIt;
    int32_t restored;
  } rows[] = {{2, false, 2}, {4, true, 3}, {0, true, 0}};
  for (const Row& row : rows) {
    list_->SelectAndFocus(row.row);
    CListBox::SSelectionState state;
    list_->SaveSelectionState(row.row, &state);
    EXPECT_TRUE(state.wasSelected && state.wasCurrent);
    EXPECT_EQ(list_->nCaretRow(), -1);
    EXPECT_FALSE(list_->bIsRowSelected(row.row));
    if (row.deleteIt) list_->bDeleteRow(row.row);
    list_->RestoreSelectionState(state);
    EXPECT_EQ(list_->nCaretRow(), row.restored) << row.row;
    EXPECT_EQ(list_->SelectedRows(), std::vector<int32_t>{row.restored}) << row.row;
  }
  list_->DeleteAll();
  CListBox::SSelectionState state{true, true, 2, 1};
  list_->RestoreSelectionState(state);
  EXPECT_EQ(list_->nCaretRow(), -1) << "an empty list has no current row";
}

TEST_F(ListBoxSelection, ScrollingALineSelectsTheNewEdgeRow) {
  Open();
  for (int i = 0; i < 30; ++i) list_->nAddRowText(u"Row");
  // The first argument chooses the direction, true for up, and the second suppresses the
  // selection. Going down selects the row at the bottom edge, going up the one at the top edge.
  list_->ScrollLineAndSelect(false, false);
  EXPECT_EQ(list_->nFirstVisibleRow(), 1);
  EXPECT_EQ(list_->nCaretRow(), list_->nGetLastVisibleRow());
  EXPECT_EQ(list_->nSelectedRow(), list_->nGetLastVisibleRow());
  list_->ScrollLineAndSelect(true, true);
  EXPECT_EQ(list_->nFirstVisibleRow(), 0);
  EXPECT_NE(list_->nCaretRow(), 0) << "no selection asked";
  list_->multipleSelection = 1;
  list_->ClearSelectionMarks();
  list_->AddToSelection(2);
  // The list already stands at its top and cannot scroll further, yet the top row is still made
  // current. The range runs from row 2, the first selected, up to row 0, which gives the order {2,
  // 1, 0}.
  list_->ScrollLineAndSelect(true, false);
  EXPECT_EQ(list_->nCaretRow(), 0);
  EXPECT_EQ(list_->SelectedRows(), (std::vector<int32_t>{2, 1, 0})) << "a range from the first selected row";
}

TEST_F(ListBoxSelection, ActivationAsksForACurrentRowOnlyWhenOneIsMissing) {
  // A current row is asked for when three things meet: the list has rows, none of them is current,
  // and the activation code is 1. Each case with false breaks one of these, and the last case
  // shows that press mode 1 does not change the answer for code 1.
  struct Row {
    int32_t rows, current, pressMode, code;
    bool needed;
  } rows[] = {
      {3, -1, 0, 1, true}, {3, 1, 0, 1, false}, {0, -1, 0, 1, false},
      {3, -1, 0, 2, false}, {3, -1, 1, 5, false}, {3, -1, 1, 1, true},
  };
  for (const Row& row : rows) {
    list_->DeleteAll();
    for (int32_t i = 0; i < row.rows; ++i) list_->nAddRowText(u"Row");
    list_->SetCurrentRow(row.current);
    list_->pressHighlightMode = row.pressMode;
    EXPECT_EQ(list_->bNeedsCurrentRowOnActivation(row.code, 0), row.needed) << row.rows << row.current << row.code;
  }
}

}  // namespace

