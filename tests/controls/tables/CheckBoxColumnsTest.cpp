// A table of two edit columns and a column of check boxes: a tap on a
// cell's square ticks or clears it at once in the text form the cell had,
// the other selected rows follow, and a tap beside the square or on a
// table that takes no input changes nothing.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "common/errors/CXError.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/standard/tablecolumn/TableColumn.h"
#include "controls/tables/table/Table.h"
#include "controls/windows/events/EventCode.h"
#include "platform/ui/Input.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Testing.h"
#include "tests/controls/tables/TableWindowFixture.h"

namespace {

using namespace tablewindow;

constexpr int32_t kCheck = 2;

// Counts the modification events (17) a field runs.
struct SModifiedCount final : IEventObserver {
  void OnEvent(uint32_t event) noexcept override { count += event == 17 ? 1 : 0; }
  int32_t count = 0;
};

class CheckBoxColumns : public TableWindow {
 protected:
  CTable* Open(int32_t selectionMode, int32_t multiple = 0) {
    STableOptions options;
    options.selectionMode = selectionMode;
    options.multipleSelection = multiple;
    options.checkColumn = true;
    return OpenWith(options, {u"Dupont\tParis\tO", u"Martin\tLyon\t0", u"Bernard\tNantes\t", u"Petit\tNice\tn"});
  }
  static void TapSquare(CTable* table, int32_t row) {
    ui::Tap(CellCentre(table, row, kCheck));
    ui::RunUntilIdle();
  }
};

TEST_F(CheckBoxColumns, ATapOnTheSquareTogglesTheCellInItsTextForm) {
  CTable* table = Open(4);
  ASSERT_NE(table, nullptr);
  struct Case {
    int32_t row;
    const char16_t* after;
  } cases[] = {{0, u"N"}, {0, u"O"}, {1, u"1"}, {1, u"0"}, {2, u"1"}, {2, u"0"}, {3, u"O"}};
  SModifiedCount modified;
  table->pGetColumn(kCheck)->pCell()->pEventObserver = &modified;
  for (const Case& c : cases) {
    TapSquare(table, c.row);
    EXPECT_EQ(table->CellText(kCheck, c.row), c.after) << c.row;
    EXPECT_TRUE(table->bIsRowSelected(c.row)) << "the tap selects an unselected row first";
  }
  EXPECT_EQ(table->CellText(kCheck, 0), u"O") << "the other rows keep their values";
  EXPECT_EQ(table->editing, 0) << "the check box is not entered for editing";
  EXPECT_EQ(modified.count, int32_t(std::size(cases))) << "one modification event per tap";
  table->pGetColumn(kCheck)->pCell()->pEventObserver = nullptr;
}

// A table showing a variable writes a tick into the row's element at
// once: a row without an element (one the program added) reports the
// failed write (10068) and keeps its tick.
TEST_F(CheckBoxColumns, ATickInARowWithoutAnElementReportsTheFailedWrite) {
  CTable* table = Open(4);
  ASSERT_NE(table, nullptr);
  table->linkedFile = u":gtTowns";
  table->fillMode = CTable::kFillVariable;
  table->ToggleCheckBox(1, kCheck);
  EXPECT_EQ(table->CellText(kCheck, 1), u"1");
  CXError error;
  ASSERT_TRUE(bTakePendingErrorInto(&error)) << "the write was not attempted";
  EXPECT_EQ(error.nCode, 10068u);
  table->fillMode = CTable::kFillByProgram;
  table->linkedFile.clear();
}

TEST_F(CheckBoxColumns, ATapBesideTheSquareOrOnATableWithoutInputChangesNothing) {
  for (const int32_t mode : {4, 1}) {
    CTable* table = Open(mode);
    ASSERT_NE(table, nullptr);
    // Beside the square, out of reach of the column's left edge.
    ui::Tap(CellCentre(table, 1, kCheck, CTable::kBorderReach));
    ui::RunUntilIdle();
    EXPECT_EQ(table->CellText(kCheck, 1), u"0") << mode;
    EXPECT_TRUE(table->bIsRowSelected(1)) << "the tap selects the row";
    if (mode == 1) {
      TapSquare(table, 1);
      EXPECT_EQ(table->CellText(kCheck, 1), u"0") << "no input, no toggle";
    }
    windows.back()->DestroyOwnWindow();
    ui::RunUntilIdle();
  }
}

// The other selected rows take the tapped row's new value in its form.
TEST_F(CheckBoxColumns, TheOtherSelectedRowsFollowTheTappedRow) {
  CTable* table = Open(4, 1);
  ASSERT_NE(table, nullptr);
  table->SetCurrentAndSelect(1);
  table->AddToSelection(2);
  table->AddToSelection(3);
  TapSquare(table, 1);
  EXPECT_EQ(table->CellText(kCheck, 1), u"1");
  EXPECT_EQ(table->CellText(kCheck, 2), u"1");
  EXPECT_EQ(table->CellText(kCheck, 3), u"1");
  EXPECT_EQ(table->CellText(kCheck, 0), u"O") << "an unselected row keeps its value";
}

// A three-state box goes from unchecked to checked, to indeterminate
// (-1), and back to unchecked.
TEST_F(CheckBoxColumns, AThreeStateBoxPassesThroughTheIndeterminateState) {
  CTable* table = Open(4);
  ASSERT_NE(table, nullptr);
  auto* box = dynamic_cast<CCheckBox*>(table->pGetColumn(kCheck)->pCell());
  ASSERT_NE(box, nullptr);
  box->threeState = 1;
  for (const char16_t* after : {u"1", u"-1", u"0", u"1"}) {
    TapSquare(table, 1);
    EXPECT_EQ(table->CellText(kCheck, 1), after);
  }
  uint32_t form = 0;
  EXPECT_EQ(table->nCheckBoxValue(kCheck, 1, &form), CTable::kBoxChecked);
  EXPECT_EQ(form, CTable::kCheckDigits);
  EXPECT_EQ(table->nCheckBoxValue(kCheck, 3, &form), CTable::kBoxUnchecked);
  EXPECT_EQ(form, CTable::kCheckLetters);
  EXPECT_EQ(table->nCheckBoxValue(kCheck, 2, &form), CTable::kBoxUnchecked);
  EXPECT_EQ(form, 0u);
}

// Space on the table, no row in edit, toggles the first editable check box
// of the selected row, even when the text columns take no input; so does
// Enter when only check boxes take input.
TEST_F(CheckBoxColumns, SpaceOnTheTableTogglesTheSelectedRowsBox) {
  constexpr int32_t kReadOnly = 1;
  struct Case {
    const char* what;
    int32_t mode;
    bool textColumnsReadOnly;
    uint32_t key;
    const char16_t* after;
  } cases[] = {
      {"Space toggles", 4, false, ui::VK_SPACE, u"1"},
      {"Space with only the check boxes editable toggles", 4, true, ui::VK_SPACE, u"1"},
      {"a table that takes no input does not", 1, false, ui::VK_SPACE, u"0"},
      {"Enter with only the check boxes editable toggles like Space", 4, true, ui::VK_RETURN, u"1"},
      {"Enter with the text columns editable does not", 4, false, ui::VK_RETURN, u"0"},
  };
  for (const Case& c : cases) {
    CTable* table = Open(c.mode);
    ASSERT_NE(table, nullptr);
    if (c.textColumnsReadOnly)
      for (int32_t column : {0, 1}) table->pGetColumn(column)->pCell()->nState = kReadOnly;
    table->SetCurrentAndSelect(1);
    ui::SetFocus(table->hWnd());
    ui::Key(c.key);
    ui::RunUntilIdle();
    EXPECT_EQ(table->CellText(kCheck, 1), c.after) << c.what;
    EXPECT_EQ(table->CellText(kCheck, 0), u"O") << c.what << ": the other rows keep theirs";
    EXPECT_EQ(table->editing, 0) << c.what;
    windows.back()->DestroyOwnWindow();
    ui::RunUntilIdle();
  }
}

}  // namespace
