// A window opened from its description holds a table of two edit columns
// filled with rows: keys and taps move the edited cell, the editors lie
// over their cells, and typed text goes back to the row, read through the
// column's language object.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/binarystream/BinaryStream.h"
#include "controls/standard/edit/Edit.h"
#include "controls/standard/edit/NativeEdit.h"
#include "controls/standard/tablecolumn/TableColumn.h"
#include "controls/objectmodel/contextmenu/ContextMenu.h"
#include "controls/objectmodel/focus/FocusChange.h"
#include "controls/tables/table/Table.h"
#include "controls/windows/events/EventCode.h"
#include "platform/controls/Edit.h"
#include "platform/ui/Input.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Testing.h"
#include "platform/ui/Window.h"
#include "tests/controls/tables/MachineValues.h"
#include "tests/controls/tables/TableWindowFixture.h"
#include "tests/controls/windows/FakeContext.h"

namespace {

using namespace tablewindow;

class TableEditing : public TableWindow {};

// Records the events the table and its columns' fields run, in order.
struct SEventTrace final : IEventObserver {
  SEventTrace(std::vector<std::string>* trace, std::string who) : trace(trace), who(std::move(who)) {}
  // The name and number are joined into one string, so event 19 of the table is recorded as T19.
  // The trace is borrowed and must outlive the observer.
  void OnEvent(uint32_t event) noexcept override { trace->push_back(who + std::to_string(event)); }
  std::vector<std::string>* trace;
  std::string who;
};

// Traces the events of a table and of its first two columns' fields while
// it lives.
struct STableTrace {
  // The table must already have two columns with cell fields. Observers set earlier on the three
  // fields are replaced, not restored afterwards.
  explicit STableTrace(CTable* table) : table(table) {
    table->pEventObserver = &onTable;
    table->pGetColumn(0)->pCell()->pEventObserver = &onName;
    table->pGetColumn(1)->pCell()->pEventObserver = &onTown;
  }
  // Detaches the observers before the members holding them are destroyed, so that no later event
  // reaches a dead object. The table and its first two columns must therefore still exist at this
  // point.
  ~STableTrace() {
    table->pEventObserver = nullptr;
    table->pGetColumn(0)->pCell()->pEventObserver = nullptr;
    table->pGetColumn(1)->pCell()->pEventObserver = nullptr;
  }
  CTable* table;
  std::vector<std::string> trace;
  // The three observers share one trace, which is what makes the order between the table's events
  // and those of its cells visible.
  SEventTrace onTable{&trace, "T"}, onName{&trace, "NOM"}, onTown{&trace, "VILLE"};
};

TEST_F(TableEditing, KeysAndTapsRunTheTablesAndTheColumnsEventsInOrder) {
  CTable* table = OpenTable(4);
  ASSERT_NE(table, nullptr);
  STableTrace traced(table);
  std::vector<std::string>& trace = traced.trace;
  table->SetCurrentAndSelect(0);
  ui::SetFocus(table->hWnd());
  // In the traces 19 is the entry of a row, 20 its exit and 33 its selection, while 15 and 16 are
  // the entry and exit of a cell. Each step starts from the cell where the previous one ended.
  struct Step {
    const char* what;
    uint32_t key;
    std::vector<std::string> events;
  } steps[] = {
      {"F2: the row's entry, then the first cell's", kF2, {"T19", "NOM15"}},
      {"Tab: out of one cell into the next", ui::VK_TAB, {"NOM16", "VILLE15"}},
      {"Tab on the last cell: out of the cell and the row, the next row selected and entered",
       ui::VK_TAB,
       {"VILLE16", "T20", "T33", "T19", "NOM15"}},
  };
  for (const Step& step : steps) {
    // Dropping earlier entries, including those from the first selection and focus, leaves only
    // what this key causes.
    trace.clear();
    ui::Key(step.key);
    ui::RunUntilIdle();
    EXPECT_EQ(trace, step.events) << step.what;
  }
}

// A table always in input whose only input is its check boxes selects its
// rows without editing them: a row the user selects is entered all the
// same, after its selection event.
TEST_F(TableEditing, ARowSelectedInATableAlwaysInInputOfCheckBoxesIsEntered) {
  STableOptions options{.selectionMode = 3, .alwaysInput = 1, .checkColumn = true};
  CTable* table = OpenWith(options, {u"Dupont\tParis\t0", u"Martin\tLyon\t1", u"Bernard\tNantes\t0"});
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->alwaysInput, 1);
  // State 1 closes both text columns to input, which leaves the check boxes as the only input. The
  // mode asserted next is then 3, and not the 5 that a table always in input has otherwise.
  for (int32_t c = 0; c < 2; ++c) table->pGetColumn(c)->SetState(1);
  ASSERT_EQ(table->nSelectionMode(), 3);
  STableTrace traced(table);
  table->SetCurrentAndSelect(0);
  ui::SetFocus(table->hWnd());
  // Lets the events of the first selection and focus run before the steps start, so that they
  // cannot fall into the first trace.
  ui::RunUntilIdle();
  struct Step {
    const char* what;
    bool tap;
    uint32_t key;
    int32_t row;
  } steps[] = {
      {"a tap on a row", true, 0, 2},
      {"Up", false, ui::VK_UP, 1},
  };
  for (const Step& step : steps) {
    traced.trace.clear();
    if (step.tap) ui::Tap(CellCentre(table, step.row, 0));
    else ui::Key(step.key);
    ui::RunUntilIdle();
    SCOPED_TRACE(step.what);
    EXPECT_EQ(table->nCaretRow(), step.row);
    EXPECT_EQ(table->editing, 0);
    // The comparison is of the whole list, so a cell entry, a row exit or the two events in
    // reverse order would fail it.
    EXPECT_EQ(traced.trace, (std::vector<std::string>{"T33", "T19"}));
  }
}

// An image column (as a bound table makes for an image item) only shows
// its cells: Tab leaves the row instead of editing a picture in place.
TEST_F(TableEditing, TabPassesOverAnImageColumnToTheNextRow) {
  CTable* table = OpenTable(4);
  ASSERT_NE(table, nullptr);
  ASSERT_NE(table->pAddColumn(u"PHOTO", CTableColumn::kImageCell), nullptr);
  // Column 2 refuses an edit by key. That is why Tab from Paris in column 1 must go to row 1,
  // column 0.
  EXPECT_FALSE(table->bColumnCanEdit(2, CTable::kByKey));
  for (const char16_t* row : {u"Dupont\tParis\t", u"Martin\tLyon\t"}) table->nAddRowFromText(row);
  table->SetCurrentAndSelect(0);
  ui::SetFocus(table->hWnd());
  ui::Key(kF2);
  ui::RunUntilIdle();
  ui::Key(ui::VK_TAB);
  ui::RunUntilIdle();
  ExpectEditing(table, 0, 1, u"Paris");
  ui::Key(ui::VK_TAB);
  ui::RunUntilIdle();
  ExpectEditing(table, 1, 0, u"Martin");
}

// A press on an image cell runs its column's click code first; code
// returning False takes the press, which then selects no row.
TEST_F(TableEditing, ImageClickCodeReturningFalseTakesThePress) {
  // Static, so that the lambda below can read it without capturing anything.
  static bool refuse;
  for (bool refusing : {true, false}) {
    SCOPED_TRACE(refusing);
    refuse = refusing;
    CTable* table = OpenWith(STableOptions{.imageColumn = true}, {u"Dupont\tParis\t", u"Martin\tLyon\t"});
    ASSERT_NE(table, nullptr);
    table->SetCurrentAndSelect(0);
    ui::SetFocus(table->hWnd());
    ui::RunUntilIdle();
    FakeContext context{kTable.entries};
    // Answers False only to the click event and only while refuse is set. All other events pass
    // through without an answer.
    context.code = [](FakeContext* run, uint32_t event) {
      if (event == kEventClick && refuse && run->receiver) run->receiver->SetBoolean(0);
    };
    windows.back()->pCodeContext = &context;
    exec_context::AddRef(&context);
    const ui::Point point = CellCentre(table, 1, 2);
    // The press is held; held in the cells it would open the context menu.
    table->pszBaseText9 = kNoContextMenu;
    ui::InjectPointer(ui::PointerAction::kDown, point);
    // The checks come before the pointer is released, because both the click code and the row
    // selection belong to the press. With refusal the caret stays on row 0, otherwise it goes to
    // row 1.
    ui::RunUntilIdle();
    EXPECT_NE(std::find(context.events.begin(), context.events.end(), kEventClick), context.events.end());
    EXPECT_EQ(table->nCaretRow(), refusing ? 0 : 1);
    // Ends the press, so that the next pass does not begin with the pointer still down.
    ui::InjectPointer(ui::PointerAction::kUp, point);
    ui::RunUntilIdle();
    // The context is a local of this pass, while the window lives on. Its pointer has to go before
    // the context does.
    windows.back()->pCodeContext = nullptr;
  }
}

// A cell editor that auto-advances moves the edit on to the next cell once
// the user filled it, as Tab would.
TEST_F(TableEditing, AFilledAutoAdvancingCellMovesTheEditToTheNextCell) {
  CTable* table = OpenTable(4);
  ASSERT_NE(table, nullptr);
  auto* name = dynamic_cast<CEdit*>(table->pGetColumn(0)->pCell());
  ASSERT_NE(name, nullptr);
  name->bAutoAdvance = 1;
  // With a limit of 3, "Du" leaves the cell unfilled and the "c" that follows fills it, which
  // moves the edit to the town.
  name->nMaxLength = 3;
  table->SetCurrentAndSelect(0);
  ui::SetFocus(table->hWnd());
  ui::Key(kF2);
  ui::RunUntilIdle();
  ASSERT_EQ(table->editColumn, 0);
  // Selects all of "Dupont", so that the first typed letter replaces it. Without this the six
  // letters already there would exceed the limit before any typing.
  name->pGetControlInterface()->SetSelection(0, -1, false);
  ui::TypeText(u"Du");
  ui::RunUntilIdle();
  EXPECT_EQ(table->editColumn, 0) << "not full yet";
  ui::TypeText(u"c");
  ui::RunUntilIdle();
  ExpectEditing(table, 0, 1, u"Paris");
}

// An event whose code closes the window.
struct SClosingEvent final : IEventObserver {
  SClosingEvent(ui::Hwnd window, uint32_t event) : window(window), event(event) {}
  // The window is destroyed inside the event, while the table is still in the middle of the move
  // that raised it. Other event numbers do nothing.
  void OnEvent(uint32_t number) noexcept override {
    if (number == event) ui::DestroyWindow(window);
  }
  ui::Hwnd window;
  uint32_t event;
};

TEST_F(TableEditing, AnEventThatClosesTheWindowEndsTheMoveWithoutTouchingIt) {
  struct Case {
    const char* what;
    bool onTable;
    uint32_t event, key;
  } cases[] = {
      {"row entry on F2", true, CTable::kEventRowEntry, kF2},
      {"cell entry on F2", false, CTable::kEventCellEntry, kF2},
      {"cell exit on Tab", false, CTable::kEventCellExit, ui::VK_TAB},
      {"row exit on Down", true, CTable::kEventRowExit, ui::VK_DOWN},
      {"row selection on Down", true, CTable::kEventRowSelection, ui::VK_DOWN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CTable* table = OpenTable(4);
    ASSERT_NE(table, nullptr);
    table->SetCurrentAndSelect(0);
    ui::SetFocus(table->hWnd());
    // The exit and Down cases need an edit already running. It is started before the observer is
    // set, so that these first entry events cannot close the window too early.
    if (c.key != kF2) {
      ui::Key(kF2);
      ui::RunUntilIdle();
      ASSERT_EQ(table->editing, 1);
    }
    CWindow* window = windows.back();
    SClosingEvent closing(window->hWnd(), c.event);
    // The cast gives both branches the common type CField*, which the conditional operator needs.
    CField* runner = c.onTable ? static_cast<CField*>(table) : table->pGetColumn(0)->pCell();
    runner->pEventObserver = &closing;
    // This extra reference keeps the table alive once its window is gone, so that its handle can
    // still be read below. It is given back last.
    table->nAddReference();
    ui::Key(c.key);
    ui::RunUntilIdle();
    // Uses the handle saved in the observer rather than the CWindow, which may no longer exist
    // after the close.
    EXPECT_FALSE(ui::IsWindow(closing.window));
    EXPECT_EQ(table->hWnd(), 0u);
    // The observer is a local of this pass and has to be detached while the table still holds the
    // cell field.
    runner->pEventObserver = nullptr;
    table->nReleaseReference();
  }
}

// Row-entry code that sends the focus to a column's field.
struct SFocusToColumn final : IEventObserver {
  explicit SFocusToColumn(CField* cell) : cell(cell) {}
  void OnEvent(uint32_t event) noexcept override {
    // Only asks for the focus and does not move it at once. The request is made during the row's
    // entry, before any cell has been entered.
    if (event == CTable::kEventRowEntry) RequestFocus(cell, 1);
  }
  CField* cell;
};

TEST_F(TableEditing, RowEntryCodeSendingTheFocusToAColumnStartsTheEditThere) {
  CTable* table = OpenTable(4);
  ASSERT_NE(table, nullptr);
  table->SetCurrentAndSelect(1);
  SFocusToColumn code(table->pGetColumn(1)->pCell());
  table->pEventObserver = &code;
  // The start by key would go to the first cell, but the entry code has asked for another field,
  // so the call returns false. Running the queue then starts the edit in column 1 of the same row.
  EXPECT_FALSE(table->bStartEdit(CTable::kByKey)) << "the entry itself is refused";
  ui::RunUntilIdle();
  table->pEventObserver = nullptr;
  FocusRequest left;
  TakePendingFocusRequest(&left);
  // Starting the edit does not use up the request: it still names the town's cell field
  // afterwards.
  EXPECT_EQ(left.object, table->pGetColumn(1)->pCell()) << "the request stays";
  ExpectEditing(table, 1, 1, u"Lyon");
}

TEST_F(TableEditing, AnIncompleteDateKeepsTheEditInItsCell) {
  STableOptions options;
  options.firstInputKind = CEdit::kDate;
  CTable* table = OpenWith(options, {u"\tParis"});
  ASSERT_NE(table, nullptr);
  table->SetCurrentAndSelect(0);
  ASSERT_TRUE(table->bStartEdit(CTable::kByKey));
  ui::RunUntilIdle();
  ASSERT_EQ(table->editColumn, 0);
  // Four digits fill only the day and the month. Tab must then leave the column, the focus and the
  // row's text as they were, and the year typed next completes the same entry.
  ui::TypeText(u"3112");
  ui::Key(ui::VK_TAB);
  ui::RunUntilIdle();
  EXPECT_EQ(table->editColumn, 0) << "the date lacks its year";
  EXPECT_EQ(ui::GetFocus(), Editor(table, 0));
  EXPECT_EQ(*table->pszGetRowText(0), u"\tParis");
  ui::TypeText(u"2008");
  ui::Key(ui::VK_TAB);
  ui::RunUntilIdle();
  EXPECT_EQ(table->editColumn, 1);
  // Only tests that something was stored, so the check does not depend on the form in which the
  // row keeps a date.
  EXPECT_NE(table->CellText(0, 0), u"") << "the whole date reaches the row";
}

TEST_F(TableEditing, ATableWhoseColumnsAreAllReadOnlyNeverEdits) {
  for (int32_t mode : {4, 5}) {
    SCOPED_TRACE(mode);
    CTable* table = OpenTable(mode);
    ASSERT_NE(table, nullptr);
    constexpr int32_t kReadOnly = 1;
    for (int32_t column : {0, 1}) table->pGetColumn(column)->pCell()->nState = kReadOnly;
    table->SetCurrentAndSelect(1);
    // The focus goes to the button first, so that the call on the table is a real arrival of the
    // focus.
    EXPECT_TRUE(Button()->bTakeFocus(CField::kReasonUser, nullptr));
    EXPECT_TRUE(table->bTakeFocus(CField::kReasonUser, nullptr)) << "the focus start accepts without editing";
    // Both ways into an edit, the key and a tap on the selected row, are tried. Neither may move
    // an editor from its off-screen place or take the focus from the table.
    ui::Key(kF2);
    ui::Tap(CellCentre(table, 1, 0));
    ui::RunUntilIdle();
    EXPECT_EQ(table->editing, 0);
    EXPECT_EQ(ui::GetFocus(), table->hWnd());
    EXPECT_EQ(table->EditorPosition(0).x, CTable::kOffScreen);
  }
}

TEST_F(TableEditing, TextTypedIntoADeletedRowDoesNotLandInTheRowThatTakesItsPlace) {
  CTable* table = OpenTable(4);
  ASSERT_NE(table, nullptr);
  table->SetCurrentAndSelect(1);
  ASSERT_TRUE(table->bStartEdit(CTable::kByKey));
  ui::RunUntilIdle();
  // A range of 0 to -1 selects the whole text of an edit control, so typing replaces the old value
  // instead of adding to it.
  ui::SendMessage(Editor(table, 0), ui::EM_SETSEL, 0, -1);
  ui::TypeText(u"Roux");
  // Deletes the row while "Roux" is still only in the editor. Bernard then moves from row 2 to row
  // 1, and the Tab that would normally store the text must not turn it into "Roux" with Nantes.
  ASSERT_TRUE(table->bDeleteRow(1));
  ui::Key(ui::VK_TAB);
  ui::RunUntilIdle();
  ASSERT_EQ(table->nGetRowCount(), 2);
  EXPECT_EQ(*table->pszGetRowText(0), u"Dupont\tParis");
  EXPECT_EQ(*table->pszGetRowText(1), u"Bernard\tNantes");
}

TEST_F(TableEditing, InModeFiveDeletingTheEditedRowEditsTheRowThatTakesItsPlace) {
  CTable* table = OpenTable(5);
  ASSERT_NE(table, nullptr);
  // Moves the focus away first, because in mode 5 it is the arrival of the focus that starts the
  // edit.
  ASSERT_TRUE(Button()->bTakeFocus(CField::kReasonUser, nullptr));
  table->SetCurrentAndSelect(1);
  ASSERT_TRUE(table->bTakeFocus(CField::kReasonUser, nullptr));
  ui::RunUntilIdle();
  ExpectEditing(table, 1, 0, u"Martin");
  // Row 2 becomes row 1, so the edit keeps its index while its text changes from Martin to
  // Bernard.
  ASSERT_TRUE(table->bDeleteRow(1));
  ui::RunUntilIdle();
  ExpectEditing(table, 1, 0, u"Bernard");
  // The last row goes: the row before it is edited.
  ASSERT_TRUE(table->bDeleteRow(1));
  ui::RunUntilIdle();
  ExpectEditing(table, 0, 0, u"Dupont");
}

TEST_F(TableEditing, TheEditorsAreMadeHiddenOffScreenWithTheTable) {
  CTable* table = OpenTable(4);
  ASSERT_NE(table, nullptr);
  // Every editor exists as a child window of the table before any edit. It is both hidden and
  // placed off screen, so the two are checked separately.
  for (int32_t column : {0, 1}) {
    const ui::Hwnd editor = Editor(table, column);
    ASSERT_NE(editor, 0u);
    EXPECT_EQ(ui::ParentOf(editor), table->hWnd());
    EXPECT_FALSE(ui::IsWindowVisible(editor));
    EXPECT_EQ(table->EditorPosition(column).x, CTable::kOffScreen);
    EXPECT_EQ(table->EditorPosition(column).y, CTable::kOffScreen);
  }
  EXPECT_EQ(table->editing, 0);
}

TEST_F(TableEditing, KeysMoveTheEditedCellAndTypedTextGoesBackToTheRow) {
  CTable* table = OpenTable(4);
  ASSERT_NE(table, nullptr);
  table->SetCurrentAndSelect(0);
  ui::SetFocus(table->hWnd());
  ui::Key(kF2);
  ui::RunUntilIdle();
  ExpectEditing(table, 0, 0, u"Dupont");
  ui::SendMessage(Editor(table, 0), ui::EM_SETSEL, 0, -1);
  ui::TypeText(u"Durand");
  ui::RunUntilIdle();
  // Until the cell is left, the typed text lives only in the editor. The Tab that follows writes
  // it to the row and changes Dupont to Durand.
  EXPECT_EQ(*table->pszGetRowText(0), u"Dupont\tParis") << "the row changes when the cell is left";
  ui::Key(ui::VK_TAB);
  ui::RunUntilIdle();
  ExpectEditing(table, 0, 1, u"Paris");
  EXPECT_EQ(*table->pszGetRowText(0), u"Durand\tParis");
  EXPECT_EQ(ColumnValue(table, u"NOM"), u"Durand");
  EXPECT_EQ(ColumnValue(table, u"VILLE"), u"Paris");
  // The steps form one path, each starting from the cell reached before it, so their order
  // matters. Ctrl+Home expects Durand because the name typed above has been stored by then.
  struct Step {
    const char* what;
    uint32_t modifier, key;
    int32_t row, column;
    const char16_t* text;
  } steps[] = {
      {"Tab on the last column goes to the next row's first", 0, ui::VK_TAB, 1, 0, u"Martin"},
      {"Shift+Tab on the first column goes back to the row before", ui::VK_SHIFT, ui::VK_TAB, 0, 1, u"Paris"},
      {"Down keeps the column", 0, ui::VK_DOWN, 1, 1, u"Lyon"},
      {"Ctrl+End goes to the last row's last column", ui::VK_CONTROL, ui::VK_END, 2, 1, u"Nantes"},
      {"Down on the last row stays", 0, ui::VK_DOWN, 2, 1, u"Nantes"},
      {"Up", 0, ui::VK_UP, 1, 1, u"Lyon"},
      {"Ctrl+Home goes to the first row's first column", ui::VK_CONTROL, ui::VK_HOME, 0, 0, u"Durand"},
      {"Up on row 0 stays", 0, ui::VK_UP, 0, 0, u"Durand"},
  };
  for (const Step& step : steps) {
    // A modifier of 0 means a plain key press.
    if (step.modifier) Chord(step.modifier, step.key);
    else ui::Key(step.key);
    ui::RunUntilIdle();
    SCOPED_TRACE(step.what);
    ExpectEditing(table, step.row, step.column, step.text);
  }
}

// A row left after an edit elsewhere in it: its empty cell of numbers
// takes what the column's editor holds.
class EmptyNumberCell : public TableWindow, public testing::WithParamInterface<int32_t> {
 protected:
  // The base fixture is set up before the machine values are bound and torn down after they are
  // released, so they are bound only while it stands.
  void SetUp() override {
    TableWindow::SetUp();
    machine_.Bind();
  }
  void TearDown() override {
    machine_.Unbind();
    TableWindow::TearDown();
  }
  MachineValues machine_;
};

TEST_P(EmptyNumberCell, TakesItsEditorsValueWhenTheRowIsLeft) {
  STableOptions options;
  options.firstInputKind = GetParam();
  // The first row starts with an empty number. Tab passes over it without typing, and only the
  // town is changed before Down leaves the row.
  CTable* table = OpenWith(options, {u"\tParis", u"5\tLyon"});
  ASSERT_NE(table, nullptr);
  table->SetCurrentAndSelect(0);
  ui::SetFocus(table->hWnd());
  ui::Key(kF2);
  ui::RunUntilIdle();
  ui::Key(ui::VK_TAB);
  ui::RunUntilIdle();
  ExpectEditing(table, 0, 1, u"Paris");
  ui::SendMessage(Editor(table, 1), ui::EM_SETSEL, 0, -1);
  ui::TypeText(u"Nice");
  ui::Key(ui::VK_DOWN);
  ui::RunUntilIdle();
  // CellText takes the column before the row, unlike ExpectEditing. The cell that was empty now
  // reads 0, the town holds the typed text, and the 5 of the next row is untouched.
  EXPECT_EQ(table->CellText(0, 0), u"0");
  EXPECT_EQ(table->CellText(1, 0), u"Nice");
  EXPECT_EQ(table->CellText(0, 1), u"5");
}

// Each input kind runs as a test of its own, with its own window.
INSTANTIATE_TEST_SUITE_P(NumberKinds, EmptyNumberCell, testing::Values(int32_t(CEdit::kNumeric), int32_t(CEdit::kCurrency)));

// Ctrl+Tab stays in a multi-line editor for its own use and moves on
// from any other.
TEST_F(TableEditing, CtrlTabMovesOnExceptFromAMultiLineEditor) {
  CTable* table = OpenWith(STableOptions{.multilineTown = true}, {u"Dupont\tParis", u"Martin\tLyon"});
  ASSERT_NE(table, nullptr);
  table->SetCurrentAndSelect(0);
  ui::SetFocus(table->hWnd());
  ui::Key(kF2);
  ui::RunUntilIdle();
  ExpectEditing(table, 0, 0, u"Dupont");
  // The first Ctrl+Tab moves from the name to the town. The second is pressed in the multi-line
  // town editor and expects the same cell and text again, and then a plain Tab goes on to row 1.
  struct Step {
    const char* what;
    uint32_t modifier;
    int32_t row, column;
    const char16_t* text;
  } steps[] = {
      {"Ctrl+Tab leaves a single-line editor", ui::VK_CONTROL, 0, 1, u"Paris"},
      {"Ctrl+Tab stays in the multi-line one", ui::VK_CONTROL, 0, 1, u"Paris"},
      {"Tab leaves it", 0, 1, 0, u"Martin"},
  };
  for (const Step& step : steps) {
    if (step.modifier) Chord(step.modifier, ui::VK_TAB);
    else ui::Key(ui::VK_TAB);
    ui::RunUntilIdle();
    SCOPED_TRACE(step.what);
    ExpectEditing(table, step.row, step.column, step.text);
  }
}

TEST_F(TableEditing, RightMovesOnOnlyFromTheEndOfTheText) {
  CTable* table = OpenTable(4);
  ASSERT_NE(table, nullptr);
  table->SetCurrentAndSelect(1);
  ASSERT_TRUE(table->bStartEdit(CTable::kByKey));
  ui::RunUntilIdle();
  // An empty selection from 2 to 2 places the caret inside "Martin", so Right has room to move and
  // must leave the edited column alone.
  ui::SendMessage(Editor(table, 0), ui::EM_SETSEL, 2, 2);
  ui::Key(ui::VK_RIGHT);
  ui::RunUntilIdle();
  EXPECT_EQ(table->editColumn, 0) << "the caret moves inside the text";
  // Taking the length from the editor itself puts the caret behind the last letter, the only place
  // from which Right goes on to the next cell. Left does the same from position 0, in the other
  // direction.
  const uint32_t end = uint32_t(ui::WindowTextOf(Editor(table, 0)).size());
  ui::SendMessage(Editor(table, 0), ui::EM_SETSEL, end, int32_t(end));
  ui::Key(ui::VK_RIGHT);
  ui::RunUntilIdle();
  ExpectEditing(table, 1, 1, u"Lyon");
  ui::SendMessage(Editor(table, 1), ui::EM_SETSEL, 0, 0);
  ui::Key(ui::VK_LEFT);
  ui::RunUntilIdle();
  ExpectEditing(table, 1, 0, u"Martin");
}

TEST_F(TableEditing, TabOnTheLastCellLeavesTheTableAndEndsTheEdit) {
  CTable* table = OpenTable(4);
  ASSERT_NE(table, nullptr);
  table->SetCurrentAndSelect(2);
  ASSERT_TRUE(table->bStartEditAt(1, CTable::kByKey));
  ui::RunUntilIdle();
  ExpectEditing(table, 2, 1, u"Nantes");
  // After the last row comes the add-row placeholder, the table's last row.
  ui::Key(ui::VK_TAB);
  ui::RunUntilIdle();
  // The three rows have indexes 0 to 2, so the placeholder is row 3. It is walked cell by cell
  // like a real row, and only the Tab after its second cell leaves the table.
  ASSERT_TRUE(table->bIsAddRowPlaceholder(3));
  ExpectEditing(table, 3, 0, u"");
  ui::Key(ui::VK_TAB);
  ui::RunUntilIdle();
  ExpectEditing(table, 3, 1, u"");
  ui::Key(ui::VK_TAB);
  ui::RunUntilIdle();
  EXPECT_EQ(table->editing, 0);
  // Without an edit there is no edited column, which is marked by -1 and not by 0, a valid column.
  EXPECT_EQ(table->editColumn, -1);
  EXPECT_EQ(ui::GetFocus(), Button()->hWnd()) << "the window's next field";
  for (int32_t column : {0, 1}) {
    EXPECT_EQ(table->EditorPosition(column).x, CTable::kOffScreen) << column;
    EXPECT_FALSE(ui::IsWindowVisible(Editor(table, column))) << column;
  }
}

TEST_F(TableEditing, TypingOnThePlaceholderReachedByTabAddsARowAndTabGoesOnToTheNewPlaceholder) {
  CTable* table = OpenTable(5);
  ASSERT_NE(table, nullptr);
  table->SetCurrentAndSelect(2);
  ASSERT_TRUE(table->bStartEditAt(1, CTable::kByKey));
  ui::RunUntilIdle();
  ui::Key(ui::VK_TAB);
  ui::RunUntilIdle();
  ExpectEditing(table, 3, 0, u"");
  ui::TypeText(u"Roux");
  ui::Key(ui::VK_TAB);
  ui::RunUntilIdle();
  ui::TypeText(u"Brest");
  ui::RunUntilIdle();
  ui::Key(ui::VK_TAB);
  ui::RunUntilIdle();
  // The placeholder is not counted as a row: typing turns row 3 into a real one, the count goes
  // from 3 to 4, and a new placeholder appears at index 4.
  ASSERT_EQ(table->nGetRowCount(), 4);
  EXPECT_EQ(*table->pszGetRowText(3), u"Roux\tBrest");
  EXPECT_TRUE(table->bIsAddRowPlaceholder(4));
  ExpectEditing(table, 4, 0, u"");
}

// Rows that fill the page leave no room for the placeholder: Tab on the
// last row leaves the table, as no editor can be shown over it.
TEST_F(TableEditing, TabOnTheLastRowOfAFullPageLeavesTheTable) {
  std::vector<std::u16string> rows;
  // Makes twelve distinct rows, from "Rowa" to "Rowl", all with the same town.
  for (int i = 0; i < 12; ++i) rows.push_back(u"Row" + std::u16string(1, char16_t(u'a' + i)) + u"\tTown");
  CTable* table = OpenWith(STableOptions{.selectionMode = 4}, rows);
  ASSERT_NE(table, nullptr);
  table->SetCurrentAndSelect(11);
  ASSERT_TRUE(table->bStartEditAt(1, CTable::kByKey));
  ui::RunUntilIdle();
  // The placeholder would have index 12. If the first visible row plus the rows of a page went
  // beyond 12, there would be room for it and the test would not meet the case it is for.
  ASSERT_GE(12, table->nFirstVisibleRow() + table->nPageRows()) << "the page ends with the last row";
  ui::Key(ui::VK_TAB);
  ui::RunUntilIdle();
  EXPECT_EQ(table->editing, 0);
  EXPECT_EQ(ui::GetFocus(), Button()->hWnd());
}

TEST_F(TableEditing, ShiftTabOnTheFirstCellLeavesTheTableBackwards) {
  CTable* table = OpenTable(4);
  ASSERT_NE(table, nullptr);
  table->SetCurrentAndSelect(0);
  ASSERT_TRUE(table->bStartEdit(CTable::kByKey));
  ui::RunUntilIdle();
  Chord(ui::VK_SHIFT, ui::VK_TAB);
  EXPECT_EQ(table->editing, 0);
  EXPECT_EQ(ui::GetFocus(), Button()->hWnd()) << "the field before it, round the tab order";
}

// Both passes edit the same row with different names, so the second cannot succeed on text left by
// the first.
TEST_F(TableEditing, TheFocusLeavingTheTableKeepsWhatWasTyped) {
  CTable* table = OpenTable(4);
  ASSERT_NE(table, nullptr);
  table->SetCurrentAndSelect(1);
  struct Case {
    const char* what;
    bool byFieldModel;
  } cases[] = {{"a move of the window's focus", true}, {"a window taking the focus itself", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(table->bTakeFocus(CField::kReasonUser, nullptr));
    ASSERT_TRUE(table->bStartEdit(CTable::kByKey));
    ui::RunUntilIdle();
    ui::SendMessage(Editor(table, 0), ui::EM_SETSEL, 0, -1);
    ui::TypeText(c.byFieldModel ? u"Moreau" : u"Petit");
    ui::RunUntilIdle();
    if (c.byFieldModel) EXPECT_TRUE(Button()->bTakeFocus(CField::kReasonUser, nullptr));
    else ui::SetFocus(Button()->hWnd());
    ui::RunUntilIdle();
    EXPECT_EQ(ui::GetFocus(), Button()->hWnd());
    EXPECT_EQ(table->editing, 0);
    EXPECT_EQ(*table->pszGetRowText(1), c.byFieldModel ? u"Moreau\tLyon" : u"Petit\tLyon");
    EXPECT_EQ(table->EditorPosition(0).x, CTable::kOffScreen);
  }
}

TEST_F(TableEditing, InModeFiveTheFocusArrivingStartsTheEditOfTheCurrentRow) {
  CTable* table = OpenTable(5);
  ASSERT_NE(table, nullptr);
  ASSERT_TRUE(Button()->bTakeFocus(CField::kReasonUser, nullptr));
  table->SetCurrentAndSelect(2);
  ASSERT_TRUE(table->bTakeFocus(CField::kReasonUser, nullptr));
  ui::RunUntilIdle();
  ExpectEditing(table, 2, 0, u"Bernard");
  // A keep-position reason only takes the focus.
  ASSERT_TRUE(Button()->bTakeFocus(CField::kReasonUser, nullptr));
  ASSERT_EQ(table->editing, 0);
  // Arriving by kReasonUser started an edit above, while kReasonCode must not, although the row
  // and the mode are the same.
  ASSERT_TRUE(table->bTakeFocus(CField::kReasonCode, nullptr));
  ui::RunUntilIdle();
  EXPECT_EQ(table->editing, 0);
}

// A table that takes no input, by its own state or its window's, takes the
// focus without starting an edit.
TEST_F(TableEditing, InModeFiveATableThatTakesNoInputTakesTheFocusWithoutEditing) {
  CTable* table = OpenTable(5);
  ASSERT_NE(table, nullptr);
  table->SetCurrentAndSelect(2);
  struct Case {
    const char* what;
    int32_t tableState, windowState;
  } cases[] = {{"marked read-only", 5, 0}, {"in a read-only window", 0, 1}};
  for (const Case& c : cases) {
    // Takes the focus away before the states are set, so that each pass tests a fresh arrival on
    // the table.
    ASSERT_TRUE(Button()->bTakeFocus(CField::kReasonUser, nullptr));
    table->nState = c.tableState;
    table->pWindow->nState = c.windowState;
    EXPECT_TRUE(table->bTakeFocus(CField::kReasonUser, nullptr)) << c.what;
    ui::RunUntilIdle();
    EXPECT_EQ(table->editing, 0) << c.what;
    // Clears both states, so that the window case is not refused because of the table's own state.
    table->nState = table->pWindow->nState = 0;
  }
}

TEST_F(TableEditing, InModeFourTheSecondTapOnARowEditsTheTappedCell) {
  CTable* table = OpenTable(4);
  ASSERT_NE(table, nullptr);
  // Taps column 1, so that the edit started by the second tap can be told from one that simply
  // begins in the first column.
  ui::Tap(CellCentre(table, 1, 1));
  ui::RunUntilIdle();
  EXPECT_TRUE(table->bIsRowSelected(1));
  EXPECT_EQ(table->nCaretRow(), 1);
  EXPECT_EQ(table->editing, 0) << "the first tap selects the row";
  // Away from the first point, so that it is no double tap.
  ui::Point second = CellCentre(table, 1, 1);
  second.x += 20;
  ui::Tap(second);
  ui::RunUntilIdle();
  ExpectEditing(table, 1, 1, u"Lyon");
  // A tap on another row ends the edit and selects that row.
  ui::Tap(CellCentre(table, 2, 0));
  ui::RunUntilIdle();
  EXPECT_EQ(table->editing, 0);
  EXPECT_TRUE(table->bIsRowSelected(2));
  EXPECT_FALSE(table->bIsRowSelected(1));
}

TEST_F(TableEditing, ADoubleTapOnASelectedRowEditsLikeASecondTap) {
  CTable* table = OpenTable(4);
  ASSERT_NE(table, nullptr);
  // The two taps come without running the queue between them and at the same point, which makes
  // them a double tap. The first selects the row and the second starts the edit.
  ui::Tap(CellCentre(table, 0, 1));
  ui::Tap(CellCentre(table, 0, 1));
  ui::RunUntilIdle();
  ExpectEditing(table, 0, 1, u"Paris");
  // A tap on the edited cell's own editor is the editor's.
  ui::Tap(CellCentre(table, 0, 1, 3));
  ui::RunUntilIdle();
  ExpectEditing(table, 0, 1, u"Paris");
}

// The table's action names the button: a double tap on a row runs the
// button's event 18, a double tap below the rows does not.
TEST_F(TableEditing, ADoubleTapOnARowRunsTheTablesAction) {
  CTable* table = OpenTable(1);
  ASSERT_NE(table, nullptr);
  std::vector<std::string> trace;
  SEventTrace onButton(&trace, "B");
  Button()->pEventObserver = &onButton;
  table->pszBaseText6 = u"BTN_OK";
  // Row 2 is the last row, so a point eight units under its bottom edge meets no real row. It is
  // converted to screen coordinates, as Tap needs.
  const ui::Rect last = table->GetCellRect(2, 0);
  ui::Point below{(last.left + last.right) / 2, last.bottom + 8};
  ui::ClientToScreen(table->hWnd(), &below);
  // The point below the rows comes first. The single event counted afterwards, together with row 1
  // being selected, ties the action to the tap on the row.
  for (const ui::Point point : {below, CellCentre(table, 1, 0)}) {
    ui::Tap(point);
    ui::Tap(point);
    ui::RunUntilIdle();
  }
  EXPECT_EQ(std::count(trace.begin(), trace.end(), "B18"), 1) << "once, for the row";
  EXPECT_TRUE(table->bIsRowSelected(1));
  // With the action's name empty, a further double tap on a row must leave the count at 1.
  table->pszBaseText6.clear();
  ui::Tap(CellCentre(table, 0, 0));
  ui::Tap(CellCentre(table, 0, 0));
  ui::RunUntilIdle();
  EXPECT_EQ(std::count(trace.begin(), trace.end(), "B18"), 1) << "no action, nothing runs";
  Button()->pEventObserver = nullptr;
}

// A double tap on the editor of the cell in edit is the table's: the
// table's action runs.
TEST_F(TableEditing, ADoubleTapOnTheEditorOfARowRunsTheTablesAction) {
  CTable* table = OpenTable(5);
  ASSERT_NE(table, nullptr);
  std::vector<std::string> trace;
  SEventTrace onButton(&trace, "B");
  Button()->pEventObserver = &onButton;
  table->pszBaseText6 = u"BTN_OK";
  // This single tap puts the cell in edit, so that the two taps after it fall on the editor and
  // not on the table's own surface.
  ui::Tap(CellCentre(table, 1, 0));
  ui::RunUntilIdle();
  ExpectEditing(table, 1, 0, u"Martin");
  ui::Tap(CellCentre(table, 1, 0));
  ui::Tap(CellCentre(table, 1, 0));
  ui::RunUntilIdle();
  EXPECT_EQ(std::count(trace.begin(), trace.end(), "B18"), 1);
  Button()->pEventObserver = nullptr;
  table->pszBaseText6.clear();
}

// The mouse moved from a hot title onto an editor leaves the header idle.
TEST_F(TableEditing, TheMouseOverAnEditorLeavesTheHeaderIdle) {
  CTable* table = OpenTable(5);
  ASSERT_NE(table, nullptr);
  ui::Tap(CellCentre(table, 1, 0));
  ui::RunUntilIdle();
  ExpectEditing(table, 1, 0, u"Martin");
  // The hot state is set by hand and the move is sent straight to the editor, so only the table's
  // handling of its editor's mouse messages can bring it back to 0.
  table->headerMouseState = CTable::kHeaderHotTitle;
  ui::SendMessage(Editor(table, 0), ui::WM_MOUSEMOVE, 0, ui::MakeLParam(2, 2));
  EXPECT_EQ(table->headerMouseState, 0);
}

TEST_F(TableEditing, InModeThreeTheTapThatStartsTheEditPlacesTheCaret) {
  CTable* table = OpenTable(3);
  ASSERT_NE(table, nullptr);
  // The first tap only selects the row. The taps in the loop then meet a selected row, which is
  // what starts the edit in this mode.
  ui::Tap(CellCentre(table, 1, 0, 60));
  ui::RunUntilIdle();
  ASSERT_EQ(table->editing, 0);
  ASSERT_TRUE(table->bIsRowSelected(1));
  struct Case {
    int32_t dx;
    uint32_t caret;
  } cases[] = {{3, 0}, {85, 6}};  // the left edge, and past the end of "Martin"
  for (const Case& c : cases) {
    // Ends the previous pass's edit while the row stays selected, so the next tap starts a new
    // edit and places the caret again.
    table->EndEdit();
    ui::Tap(CellCentre(table, 1, 0, c.dx));
    ui::RunUntilIdle();
    ExpectEditing(table, 1, 0, u"Martin");
    // EM_GETSEL returns the start of the selection in the low word and its end in the high word. A
    // caret behind "Martin" gives 0x00060006, equal halves that show nothing is selected.
    const uint32_t selection = uint32_t(ui::SendMessage(Editor(table, 0), ui::EM_GETSEL, 0, 0));
    EXPECT_EQ(selection & 0xFFFF, c.caret) << c.dx;
    EXPECT_EQ(selection >> 16, c.caret) << c.dx;
  }
}

TEST_F(TableEditing, ATapOnAnotherEditorOfTheRowMovesTheEditThere) {
  CTable* table = OpenTable(4);
  ASSERT_NE(table, nullptr);
  table->SetCurrentAndSelect(1);
  ASSERT_TRUE(table->bStartEdit(CTable::kByKey));
  ui::RunUntilIdle();
  ui::SendMessage(Editor(table, 0), ui::EM_SETSEL, 0, -1);
  ui::TypeText(u"Roux");
  const ui::Point town = CellCentre(table, 1, 1);
  // Makes sure that the tap goes to the other editor's window and not to the table beneath it,
  // which would test a different path.
  ASSERT_EQ(ui::WindowAtPoint(town), Editor(table, 1)) << "the row's editors lie over its cells";
  ui::Tap(town);
  ui::RunUntilIdle();
  ExpectEditing(table, 1, 1, u"Lyon");
  EXPECT_EQ(*table->pszGetRowText(1), u"Roux\tLyon");
}

TEST_F(TableEditing, InAHorizontalTableTabMovesAlongTheRowsAndDownAlongTheCells) {
  CTable* table = OpenTable(4, 1);
  ASSERT_NE(table, nullptr);
  table->SetCurrentAndSelect(0);
  ASSERT_TRUE(table->bStartEdit(CTable::kByKey));
  ui::RunUntilIdle();
  ExpectEditing(table, 0, 0, u"Dupont");
  // With rows and columns exchanged on screen, Tab changes the row and keeps the column, while
  // Down does the opposite. From Dupont, Tab gives Martin and Down then gives Lyon.
  struct Step {
    uint32_t modifier, key;
    int32_t row, column;
    const char16_t* text;
  } steps[] = {
      {0, ui::VK_TAB, 1, 0, u"Martin"},
      {0, ui::VK_DOWN, 1, 1, u"Lyon"},
      {ui::VK_SHIFT, ui::VK_TAB, 0, 1, u"Paris"},
      {0, ui::VK_UP, 0, 0, u"Dupont"},
  };
  for (const Step& step : steps) {
    if (step.modifier) Chord(step.modifier, step.key);
    else ui::Key(step.key);
    ui::RunUntilIdle();
    ExpectEditing(table, step.row, step.column, step.text);
  }
}

TEST_F(TableEditing, InModeFiveATapEntersTheTappedCellAtOnce) {
  CTable* table = OpenTable(5);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->nSelectionMode(), 5);
  ui::Tap(CellCentre(table, 2, 1));
  ui::RunUntilIdle();
  ExpectEditing(table, 2, 1, u"Nantes");
  ui::SendMessage(Editor(table, 1), ui::EM_SETSEL, 0, -1);
  ui::TypeText(u"Brest");
  // A tap on another row's cell writes the typed text and moves the edit.
  ui::Tap(CellCentre(table, 0, 0));
  ui::RunUntilIdle();
  ExpectEditing(table, 0, 0, u"Dupont");
  EXPECT_EQ(*table->pszGetRowText(2), u"Bernard\tBrest");
  // The column's value follows the row now current, so it reads Paris from row 0 and not the Brest
  // just stored in row 2.
  EXPECT_EQ(ColumnValue(table, u"VILLE"), u"Paris");
}

// A row deleted above the row in edit of a table always in input moves
// the editors up with their row.
TEST_F(TableEditing, InModeFiveDeletingARowAboveTheEditedRowMovesTheEditorsWithIt) {
  CTable* table = OpenTable(5);
  ASSERT_NE(table, nullptr);
  ui::Tap(CellCentre(table, 2, 1));
  ui::RunUntilIdle();
  ExpectEditing(table, 2, 1, u"Nantes");
  // The edited row goes from index 2 to 1 while its column and text stay the same, so both the
  // edit and the editor's position have to follow.
  ASSERT_TRUE(table->bDeleteRow(0));
  ui::RunUntilIdle();
  ExpectEditing(table, 1, 1, u"Nantes");
}

TEST_F(TableEditing, ATapPuttingThePartlyShownLastRowInEditScrollsItInWhole) {
  std::vector<std::u16string> rows;
  for (int i = 0; i < 12; ++i) rows.push_back(u"Row" + std::u16string(1, char16_t(u'a' + i)) + u"\tTown");
  CTable* table = OpenWith(STableOptions{.selectionMode = 5}, rows);
  ASSERT_NE(table, nullptr);
  const int32_t last = table->nFirstVisibleRow() + table->nVisibleRows() - 1;
  // The test depends on a row that is cut off at the bottom. A fixture height that showed it whole
  // would leave nothing to scroll.
  ASSERT_FALSE(table->bIsRowFullyVisible(last)) << "the fixture's height shows the last row in part";
  const ui::Rect cell = table->GetCellRect(last, 0);
  // Stays two units below the top of the cell, since its centre may lie in the part that is not
  // shown.
  ui::Point point{cell.left + 5, cell.top + 2};
  ui::ClientToScreen(table->hWnd(), &point);
  ui::Tap(point);
  ui::RunUntilIdle();
  EXPECT_TRUE(table->bIsRowFullyVisible(last));
  EXPECT_GT(table->nFirstVisibleRow(), 0);
  // The first four characters of the row's text are its name without the tab and the town.
  ExpectEditing(table, last, 0, rows[size_t(last)].substr(0, 4));
}

TEST_F(TableEditing, TheSelectionModeFollowsTheFieldState) {
  CTable* table = OpenTable(4);
  ASSERT_NE(table, nullptr);
  // State 1 turns modes 3, 4 and 5 into 1, 2 and 0, and state 5 turns 4 into 0. With alwaysInput a
  // stored 4 gives 5, or 3 when the state is 1. Mode 3 occurs both with and without input, so the
  // mode alone does not tell whether the table can be edited.
  struct Case {
    int32_t stored, state, always, mode;
    bool input;
  } cases[] = {
      {4, 0, 0, 4, true}, {3, 0, 0, 3, true}, {5, 0, 0, 5, true}, {1, 0, 0, 1, false},
      {3, 1, 0, 1, false}, {4, 1, 0, 2, false}, {5, 1, 0, 0, false}, {4, 5, 0, 0, false},
      {4, 0, 1, 5, true}, {4, 1, 1, 3, false},
  };
  for (const Case& c : cases) {
    // The fields are written directly and nothing is refreshed, so the mode and the permission
    // have to be worked out from them at each call.
    table->storedSelectionMode = c.stored;
    table->nState = c.state;
    table->alwaysInput = c.always;
    EXPECT_EQ(table->nSelectionMode(), c.mode) << c.stored << " " << c.state << " " << c.always;
    EXPECT_EQ(table->bCanEdit(CTable::kByKey), c.input) << c.stored << " " << c.state << " " << c.always;
  }
}

TEST_F(TableEditing, AColumnsValueWritesItsCellAndItsEditorWhileTheRowIsInEdit) {
  CTable* table = OpenTable(4);
  ASSERT_NE(table, nullptr);
  table->SetCurrentAndSelect(1);
  ILanguageObject* ville = table->pFindByName(u"VILLE", 0);
  ASSERT_NE(ville, nullptr);
  CTypedValue value;
  value.SetString(u"Lille");
  // Without an edit the value goes straight into the current row's cell. Once the row is in edit,
  // the same call has to reach the editor as well, and the column's value then reads back the new
  // text.
  ville->SetProperty1(&value);
  EXPECT_EQ(*table->pszGetRowText(1), u"Martin\tLille");
  ASSERT_TRUE(table->bStartEditAt(1, CTable::kByKey));
  ui::RunUntilIdle();
  value.SetString(u"Metz");
  ville->SetProperty1(&value);
  EXPECT_EQ(ui::WindowTextOf(Editor(table, 1)), u"Metz");
  EXPECT_EQ(ColumnValue(table, u"VILLE"), u"Metz");
}

}  // namespace

namespace {

// A cell field given the focus directly makes its column the table's edited
// one: the edit starts there, or moves there with the cell left as by Tab.
TEST_F(TableEditing, ACellFieldGivenTheFocusDirectlyMovesTheEditToItsColumn) {
  CTable* table = OpenTable(4);
  ASSERT_NE(table, nullptr);
  STableTrace traced(table);
  std::vector<std::string>& trace = traced.trace;
  table->SetCurrentAndSelect(1);
  ui::SetFocus(table->hWnd());
  // No edit is running yet, so the row is entered before the cell: T19, then VILLE15. The name
  // cell is not entered on the way.
  table->pGetColumn(1)->pCell()->SetFocusDirect();
  ui::RunUntilIdle();
  ExpectEditing(table, 1, 1, u"Lyon");
  EXPECT_EQ(trace, (std::vector<std::string>{"T19", "VILLE15"}));
  EXPECT_EQ(table->pWindow->pFocusField, table) << "the window's focus field is the table";

  trace.clear();
  // The edit stays in row 1, so only the two cells report an exit and an entry. The row itself is
  // neither left nor entered again.
  table->pGetColumn(0)->pCell()->SetFocusDirect();
  ui::RunUntilIdle();
  ExpectEditing(table, 1, 0, u"Martin");
  EXPECT_EQ(trace, (std::vector<std::string>{"VILLE16", "NOM15"}));
}

}  // namespace

namespace {

// The weighted first column widens with the table: the editor of the
// second column follows its cell.
TEST_F(TableEditing, TheEditorFollowsItsCellWhenTheColumnsTakeAChangeOfWidth) {
  CTable* table = OpenTable(4);
  ASSERT_NE(table, nullptr);
  table->SetCurrentAndSelect(1);
  ui::SetFocus(table->hWnd());
  ui::Key(kF2);
  ui::RunUntilIdle();
  ui::Key(ui::VK_TAB);
  ui::RunUntilIdle();
  ExpectEditing(table, 1, 1, u"Lyon");
  CTableColumn* first = table->pGetColumn(0);
  // A weight together with the current width as its base lets the first column take a share of the
  // table's extra width, which pushes the second column to the right.
  first->widthWeight = 1;
  first->baseWidth = first->nWidth();
  const int32_t before = first->nWidth();
  table->ResizeTo(table->nWidth + 30, table->nHeight);
  ui::RunUntilIdle();
  // If the first column kept its width, the second cell would not have moved and the check after
  // this one would prove nothing.
  ASSERT_GT(first->nWidth(), before);
  ExpectEditing(table, 1, 1, u"Lyon");
}

}  // namespace
