// A row's flags decide whether its cells are greyed, read-only, entered or
// edited, and which rows the keys reach while a row is in edit.
#include <gtest/gtest.h>

#include "controls/tables/cells/CellAttributes.h"
#include "controls/tables/table/Table.h"
#include "controls/windows/events/EventCode.h"
#include "platform/ui/Paint.h"
#include "tests/controls/tables/TableWindowFixture.h"

namespace {

using namespace tablewindow;

class RowStates : public TableWindow {};

// SetRowFlags replaces the row's whole flag word, and the cases rely on it: greyed is true after
// 0x80 and must be false again after 0x100. In each case a cell that cannot be entered cannot be
// edited either.
TEST_F(RowStates, EachTestReadsItsOwnBitsOfTheRowsFlags) {
  CTable* table = OpenTable(4);
  ASSERT_NE(table, nullptr);
  const struct {
    uint32_t flags;
    bool greyed, readOnly, notEnterable, notEditable;
  } cases[] = {
      {0, false, false, false, false},
      {0x80, true, false, true, true},
      {0x100, false, true, true, true},
      {0x400, false, true, true, true},
      {0x8000, false, false, false, true},  // entered, but not edited
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flags);
    table->SetRowFlags(1, c.flags);
    EXPECT_EQ(table->bCellGreyed(1, 0), c.greyed);
    EXPECT_EQ(table->bCellReadOnly(1, 0), c.readOnly);
    EXPECT_EQ(table->bCellNotEnterable(1, 0), c.notEnterable);
    EXPECT_EQ(table->bCellNotEditable(1, 0), c.notEditable);
  }
  // Row 1 now carries all sixteen low bits, so a query for row -1 that fell through to a real
  // row's flags could come back true and fail here.
  table->SetRowFlags(1, 0xFFFF);
  EXPECT_FALSE(table->bCellGreyed(-1, 0)) << "row -1 is never greyed, read-only or locked";
  EXPECT_FALSE(table->bCellReadOnly(-1, 0));
  EXPECT_FALSE(table->bCellNotEnterable(-1, 0));
  EXPECT_FALSE(table->bCellNotEditable(3, 0)) << "past the rows";
}

TEST_F(RowStates, TheNextEnterableRowSkipsLockedRowsAndEndsAtTheLast) {
  CTable* table = OpenWith(STableOptions{}, {u"a\t1", u"b\t2", u"c\t3", u"d\t4"});
  ASSERT_NE(table, nullptr);
  // The flag 0x200 takes row 1 out of the walk in both directions: from 0 the next row is 2, and
  // from 2 the previous one is 0.
  table->SetRowFlags(1, 0x200);
  EXPECT_EQ(table->nNextEnterableRow(0, CTable::kEditRowMove), 2);
  EXPECT_EQ(table->nPreviousEnterableRow(2, CTable::kEditRowMove), 0);
  // With row 3 locked as well, nothing enterable is left after row 2. The answer is then -1; the
  // search does not wrap round to row 0, and it does not go back past row 0 either.
  table->SetRowFlags(3, 0x100);
  EXPECT_EQ(table->nNextEnterableRow(2, CTable::kEditRowMove), -1);
  EXPECT_EQ(table->nPreviousEnterableRow(0, CTable::kEditRowMove), -1);
  // In edit, Down from row 0 goes over the locked row.
  table->SetCurrentAndSelect(0);
  ui::SetFocus(table->hWnd());
  // F2 puts the current row in edit. The queue is run after each key so that its effect is in
  // place before the table is checked.
  ui::Key(kF2);
  ui::RunUntilIdle();
  ASSERT_EQ(table->editing, 1);
  ui::Key(ui::VK_DOWN);
  ui::RunUntilIdle();
  EXPECT_EQ(table->nCaretRow(), 2);
}

// A tap on a cell that cannot be entered selects its row unless the row
// itself is locked; no editor opens on it.
TEST_F(RowStates, ATapOnALockedCellSelectsItsRowButNotOnALockedRow) {
  CTable* table = OpenTable(5);
  ASSERT_NE(table, nullptr);
  table->SetCurrentAndSelect(0);
  // Two different locks are set up: row 2 is locked only through the attributes of its first cell,
  // row 1 through its own flags. The taps below tell them apart by where the current row ends up.
  table->pMakeCellAttributes(2, 0)->stateFlags = SCellAttributes::kReadOnly;
  table->SetRowFlags(1, 0x100);
  ui::Tap(CellCentre(table, 1, 0));
  ui::RunUntilIdle();
  EXPECT_EQ(table->nCaretRow(), 0) << "a locked row is not selected";
  ui::Tap(CellCentre(table, 2, 0));
  ui::RunUntilIdle();
  EXPECT_EQ(table->nCaretRow(), 2);
  EXPECT_TRUE(table->bIsRowSelected(2));
  EXPECT_NE(table->editColumn, 0) << "the locked cell is not edited";
}

TEST_F(RowStates, ATableWithoutSelectionIgnoresTapsOnItsRows) {
  CTable* table = OpenTable(4);
  ASSERT_NE(table, nullptr);
  table->SetCurrentAndSelect(0);
  // An override of 1 switches selection off for the table, so the tap on row 2 must leave row 0
  // current; setting it back to 0 restores selection.
  table->selectionOverride = 1;
  EXPECT_FALSE(table->bSelectionEnabled());
  ui::Tap(CellCentre(table, 2, 0));
  ui::RunUntilIdle();
  EXPECT_EQ(table->nCaretRow(), 0);
  table->selectionOverride = 0;
  EXPECT_TRUE(table->bSelectionEnabled());
  EXPECT_FALSE(table->bAllColumnsReadOnly(false, CTable::kByKey));
}

TEST_F(RowStates, ASelectionShowsInAnActiveTableOrAReadOnlyOneWithASelectionMode) {
  CTable* table = OpenTable(4);
  ASSERT_NE(table, nullptr);
  struct Case {
    const char* what;
    int32_t state, override;
    bool shown;
  };
  const Case cases[] = {
      {"active", CField::kActive, 0, true},
      {"read-only", CField::kReadOnly, 0, true},
      {"greyed", CField::kGreyed, 0, false},
      {"read-only and greyed", CField::kReadOnlyGreyed, 0, false},
      {"rows cannot be selected", CField::kActive, 1, false},
  };
  for (const Case& c : cases) {
    // Each case sets both fields, so nothing carries over from the case before. The last case
    // differs from the first only in the override, which is enough to hide the selection.
    table->nState = c.state;
    table->selectionOverride = c.override;
    EXPECT_EQ(table->bSelectionShown(), c.shown) << c.what;
  }
  table->nState = CField::kActive;
  table->selectionOverride = 0;
}

// The focus notice redraws the current row when the focus goes, and when
// it comes only where a selection shows.
TEST_F(RowStates, TheFocusNoticeRedrawsTheCurrentRowWhereASelectionShows) {
  CTable* table = OpenTable(3);
  ASSERT_NE(table, nullptr);
  table->SetCurrentAndSelect(1);
  const ui::Rect row = table->GetTableRowRect(1);
  // Tells whether one focus notice invalidates the current row. Painting already due is flushed
  // and the window validated first, so the update rectangle read afterwards comes from the notice
  // alone. Only the top and bottom edges are compared, not the width.
  const auto redrawn = [&](uint32_t flags) {
    ui::UpdateWindow(table->hWnd());
    ui::ValidateRect(table->hWnd(), nullptr);
    table->OnFocusNotification(flags, 0, 0);
    ui::Rect dirty{};
    return ui::UpdateRect(table->hWnd(), &dirty, false) && dirty.top <= row.top && dirty.bottom >= row.bottom;
  };
  for (const int32_t override : {0, 1}) {
    SCOPED_TRACE(override);
    table->selectionOverride = override;
    // Override 1 leaves no selection to show, so gaining the focus must not touch the row. Flags
    // of 0 stand for losing it, which redraws the row under both overrides.
    EXPECT_EQ(redrawn(CField::kFocusGained), override == 0);
    EXPECT_TRUE(redrawn(0));
  }
  table->selectionOverride = 0;
}

// A row whose selection changes is repainted where the table shows it,
// beside the header, in both orientations.
TEST_F(RowStates, ASelectedRowIsRepaintedWhereTheTableShowsIt) {
  for (const int32_t horizontal : {0, 1}) {
    SCOPED_TRACE(horizontal);
    CTable* table = OpenTable(3, horizontal);
    ASSERT_NE(table, nullptr);
    table->SetCurrentAndSelect(0);
    // The painting caused by the first selection is cleared here, so that the update rectangle
    // below holds only the change from row 0 to row 2.
    ui::UpdateWindow(table->hWnd());
    ui::ValidateRect(table->hWnd(), nullptr);
    table->SetCurrentAndSelect(2);
    ui::Rect dirty{};
    ASSERT_TRUE(ui::UpdateRect(table->hWnd(), &dirty, false));
    // Both the row that loses the selection and the one that gains it must be covered. The update
    // rectangle encloses all dirty areas, so it may take in row 1 too; the test asks for coverage,
    // not for a tight fit.
    for (const int32_t row : {0, 2}) {
      const ui::Rect shown = table->GetTableRowRect(row);
      EXPECT_TRUE(dirty.left <= shown.left && dirty.top <= shown.top && dirty.right >= shown.right &&
                  dirty.bottom >= shown.bottom)
          << row;
    }
  }
}

// Records the value of the first column each time the row display event runs.
struct SDisplayTrace final : IEventObserver {
  explicit SDisplayTrace(CTable* table) : table(table) {}
  void OnEvent(uint32_t event) noexcept override {
    if (event != 21) return;
    CTypedValue value;
    table->pGetColumn(0)->GetProperty1(&value);
    shown.push_back(CTableColumn::TextOf(value));
    // The window is destroyed from inside the event, while the table is still painting. The value
    // is recorded first, so the trace ends with the row that closed the window.
    if (closeOn == shown.back()) ui::DestroyWindow(table->pWindow->hWnd());
  }
  CTable* table;
  std::vector<std::u16string> shown;
  std::u16string closeOn;
};

TEST_F(RowStates, EachNewRowGetsItsDisplayEventOnceBeforeItIsFirstShown) {
  CTable* table = OpenWith(STableOptions{}, {});
  ASSERT_NE(table, nullptr);
  SDisplayTrace trace(table);
  table->pEventObserver = &trace;
  for (const char16_t* row : {u"a\t1", u"b\t2", u"c\t3"}) table->nAddRowFromText(row);
  // Row 2 is current while all three rows are painted, so reading a and b shows that during the
  // event the column gives the row being displayed, not the current one.
  table->SetCurrentAndSelect(2);
  ui::RedrawWindow(table->hWnd(), nullptr, 0, ui::RDW_INVALIDATE | ui::RDW_UPDATENOW);
  ui::RunUntilIdle();
  EXPECT_EQ(trace.shown, (std::vector<std::u16string>{u"a", u"b", u"c"})) << "the column reads the row shown";
  ui::RedrawWindow(table->hWnd(), nullptr, 0, ui::RDW_INVALIDATE | ui::RDW_UPDATENOW);
  ui::RunUntilIdle();
  EXPECT_EQ(trace.shown.size(), 3u) << "once a row";
  EXPECT_FALSE(table->bRowDisplayPending(0));
  CTypedValue value;
  table->pGetColumn(0)->GetProperty1(&value);
  EXPECT_EQ(CTableColumn::TextOf(value), u"c") << "outside the event, the current row";
  // An event whose code closes the window ends the painting.
  trace.closeOn = u"d";
  // The new row still has its display event to come, so the redraw runs it and the window closes
  // in mid-painting. The table object must outlive its window, as it is queried afterwards.
  table->nAddRowFromText(u"d\t4");
  ui::RedrawWindow(table->hWnd(), nullptr, 0, ui::RDW_INVALIDATE | ui::RDW_UPDATENOW);
  ui::RunUntilIdle();
  EXPECT_EQ(trace.shown.back(), u"d");
  EXPECT_FALSE(table->bHasLiveWindow());
  // The observer is a local of this test, so the table must drop its pointer before the test
  // returns.
  table->pEventObserver = nullptr;
}

}  // namespace
