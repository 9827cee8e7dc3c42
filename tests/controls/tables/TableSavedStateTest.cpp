// A table that keeps its position saves its first visible row, sideways
// scroll and selected rows when its window is destroyed, into the
// application's saved state (the registry of a fresh device root), and
// the next opening of the same window puts them back.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/errors/CXError.h"
#include "controls/objectmodel/application/Application.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/savedstate/SavedState.h"
#include "controls/standard/edit/Edit.h"
#include "controls/tables/table/Table.h"
#include "platform/DevicePaths.h"
#include "platform/ui/Testing.h"
#include "tests/controls/tables/TableWindowFixture.h"

namespace {

namespace ui = platform::ui;
using tablewindow::STableOptions;

// Runs tables through closing and reopening against a registry of their own and checks the texts
// written there. A test opens a window, changes its table, destroys the window and lets the
// pending messages run, then reads the value under this key, which joins the project path, the
// window's name and the table's name. The position text is also applied directly, without a
// registry, to check which forms are accepted. Saving happens as the window goes, so the value
// can't be read earlier.
constexpr char16_t kSavedKey[] = u"Software\\Tables\\WIN_Main\\TABLE1";

// Gives each test a new root folder, so a state saved by one test can't turn up in another. Within
// a test the openings share the root, which is what lets a second opening find the first one's
// state.
class TableSavedState : public tablewindow::TableWindow {
 protected:
  void SetUp() override {
    // mkdtemp writes the folder's final name over the six X in place, so the pattern must be a
    // string that can be changed.
    std::string pattern = (std::filesystem::temp_directory_path() / "kp-tables-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    // Set before the base fixture starts, so that its setup already runs under the new root.
    platform::SetDeviceRoot(root_);
    TableWindow::SetUp();
    // This path is the front part of kSavedKey; the two have to change together.
    pTheApplication()->SavedState().SetProjectKeyPath(u"Software\\Tables");
  }
  void TearDown() override {
    // The base fixture ends while its root is still set, and the folder is deleted last. The error
    // code keeps a failed deletion from throwing.
    TableWindow::TearDown();
    platform::SetDeviceRoot("");
    std::error_code error;
    std::filesystem::remove_all(root_, error);
  }
  // Rows differ by one letter: 12 rows run from Name A to Name L.
  static std::vector<std::u16string> Rows(int32_t count) {
    std::vector<std::u16string> rows;
    for (int32_t i = 0; i < count; ++i) rows.push_back(u"Name " + std::u16string(1, char16_t(u'A' + i)) + u"\tTown");
    return rows;
  }
  std::string root_;
};

TEST_F(TableSavedState, APositionAndSelectionSavedAtClosingComeBackAtTheNextOpening) {
  STableOptions options;
  options.saveState = 1;
  options.multipleSelection = 1;
  CTable* table = OpenWith(options, Rows(12));
  ASSERT_NE(table, nullptr);
  table->SetCurrentAndSelect(3);
  // 9 is added before 7 on purpose: the saved text and the reopened table keep the order of
  // selection, not of rows.
  table->AddToSelection(9);
  table->AddToSelection(7);
  table->nSetFirstVisibleRow(2);
  // An editor is left open so that the closing has to end it; editing is checked to be 0 below.
  ASSERT_TRUE(table->bStartEdit(CTable::kByKey));
  windows.back()->DestroyOwnWindow();
  ui::RunUntilIdle();
  // After the marker come the first visible row and the sideways scroll, 2,0, then the selected
  // rows. The first of these, 3, is the caret row at the next opening.
  EXPECT_EQ(ReadRegistryString(kSavedKey, u"PositionEtSelection"), u"<POS & SEL KX>\r\n2,0\r\n3,9,7");
  EXPECT_EQ(table->nGetRowCount(), 0) << "the rows go with the window";
  EXPECT_EQ(table->nColumnCount(), 2) << "the columns stay";
  EXPECT_EQ(table->editing, 0);
  CTable* again = OpenWith(options, Rows(12));
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->nCaretRow(), 3);
  EXPECT_EQ(again->SelectedRows(), (std::vector<int32_t>{3, 9, 7}));
  EXPECT_EQ(again->nFirstVisibleRow(), 2);
}

TEST_F(TableSavedState, ATableThatDoesNotKeepItsPositionOrHasNoRowsSavesNothing) {
  // Each case lacks one condition: the first has rows and a selection but doesn't keep its state,
  // the second keeps its state but has no rows.
  for (const STableOptions& options : {STableOptions{4, 0, 0, 0}, STableOptions{4, 0, 1, 0}}) {
    CTable* table = OpenWith(options, options.saveState ? std::vector<std::u16string>{} : Rows(3));
    ASSERT_NE(table, nullptr);
    table->lastSavedState = u"old";
    if (!options.saveState) table->SetCurrentAndSelect(1);
    windows.back()->DestroyOwnWindow();
    ui::RunUntilIdle();
    EXPECT_EQ(ReadRegistryString(kSavedKey, u"PositionEtSelection"), u"") << options.saveState;
    if (options.saveState) {
      EXPECT_EQ(table->lastSavedState, u"") << "the kept text is released";
    }
  }
}

TEST_F(TableSavedState, TheDropDownTableOfAComboKeepsItsStateUnderTheCombos) {
  CTable* table = OpenWith(STableOptions{}, Rows(2));
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->GetPersistenceName(), u"WIN_Main\\TABLE1");
  // The button just stands in as an owner with a name: BTN_OK and DDTable take the place of
  // TABLE1. It is taken off again so that the table closes as an ordinary one.
  table->owningCombo = Button();
  EXPECT_EQ(table->GetPersistenceName(), u"WIN_Main\\BTN_OK\\DDTable");
  table->owningCombo = nullptr;
}

TEST_F(TableSavedState, APositionTextIsAppliedOrRefusedWhole) {
  const std::u16string marker = u"<POS & SEL KX>\r\n";
  // The tables have four rows, 0 to 3, so a 5 is past the end. A line end after the two numbers is
  // enough for an empty row list, while 0,0 without one is refused.
  struct Case {
    const char* what;
    std::u16string text;
    bool multiple, applied;
    int32_t current;
    std::vector<int32_t> selected;
  } cases[] = {
      {"multiple selection", marker + u"1,0\r\n3,1", true, true, 3, {3, 1}},
      {"single selection takes the first row", marker + u"1,0\r\n3,1", false, true, 3, {3}},
      {"a row past the end is skipped", marker + u"0,0\r\n5,2", true, true, 2, {2}},
      {"a single selection's row past the end selects none", marker + u"0,0\r\n5,2", false, true, -1, {}},
      {"the rows end at a piece without a digit", marker + u"0,0\r\n1,x,2", true, true, 1, {1}},
      {"an empty row list clears a multiple selection", marker + u"0,0\r\n", true, true, 0, {}},
      {"one byte short of the marker", u"<POS & SEL KX\r\n0,0\r\n1", true, false, 0, {0}},
      {"one field short", marker + u"0\r\n1", true, false, 0, {0}},
      {"no row line", marker + u"0,0", true, false, 0, {0}},
      {"a signed number", marker + u"-1,0\r\n1", true, false, 0, {0}},
      {"a number past the range", marker + u"99999999999,0\r\n1", true, false, 0, {0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    STableOptions options;
    options.multipleSelection = c.multiple;
    CTable* table = OpenWith(options, Rows(4));
    ASSERT_NE(table, nullptr);
    // Row 0 is selected beforehand, so that a refused text can be seen to leave both caret and
    // selection alone.
    table->SetCurrentAndSelect(0);
    CXError* error = pNewControlsError();
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(table->bApplyPositionText(c.text, error), c.applied);
    EXPECT_EQ(error->nCode, c.applied ? 0 : 10420);
    // Released only after nCode has been read.
    error->Release();
    EXPECT_EQ(table->nCaretRow(), c.current);
    EXPECT_EQ(table->SelectedRows(), c.selected);
  }
}

}  // namespace

namespace {

// A table that remembers its value keeps it when its window goes, before
// its rows go with the window.
TEST_F(TableSavedState, ARememberedTableValueIsKeptWhenItsWindowCloses) {
  STableOptions options;
  options.multipleSelection = 1;
  CTable* table = OpenWith(options, Rows(6));
  ASSERT_NE(table, nullptr);
  table->nRememberMode = 1;
  table->SetCurrentAndSelect(4);
  table->AddToSelection(1);
  // Read before the closing, since the rows it is made from go with the window.
  const std::u16string value = table->GetSavedValueText();
  ASSERT_FALSE(value.empty());
  windows.back()->DestroyOwnWindow();
  ui::RunUntilIdle();
  EXPECT_EQ(ReadRegistryString(kSavedKey, u"Val"), value);
}

}  // namespace
