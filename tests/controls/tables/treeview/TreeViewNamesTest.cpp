// A tree view with check boxes and without editable texts: its nodes keep
// their names of their own while the column's cells hold their check
// states; the names are what paths, adding, renaming, copying, sorting,
// the cells' text property and the picture use.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/values/CTypedValue.h"
#include "controls/objectmodel/language/PropertyAccessors.h"
#include "controls/standard/options/CheckBoxCell.h"
#include "controls/objectmodel/application/Application.h"
#include "controls/objectmodel/component/FunctionRows.h"
#include "controls/tables/treeview/TreeViewTable.h"
#include "tests/controls/tables/TableWindowFixture.h"
#include "tests/controls/windows/functions/FunctionCallFixture.h"

namespace {

using namespace tablewindow;
using View = CTreeViewTable;

class TreeViewNames : public TableWindow {
 protected:
  View* OpenWith(int32_t checkBoxes, int32_t editableTexts) {
    fixture::TreeViewPartSpec block;
    block.checkBoxes = checkBoxes, block.editableTexts = editableTexts;
    View* view = OpenTreeView(block);
    if (!view) return nullptr;
    for (const char16_t* path : {u"Europe\tParis", u"Asie"})
      if (!view->bAddNode(path, 0, nullptr)) return nullptr;
    ui::RunUntilIdle();
    return view;
  }
  View* OpenNamed() { return OpenWith(1, 0); }
  static std::vector<std::u16string> Texts(View* view) {
    std::vector<std::u16string> texts;
    for (int32_t row = 0; row < view->nGetRowCount(); ++row) texts.push_back(view->nNodeText(row));
    return texts;
  }
  static int32_t nChecked(View* view, int32_t row) {
    uint32_t form = 0;
    return view->nCheckBoxValue(0, row, &form);
  }
};

// Europe (row 0) > Paris (row 1); Asie (row 2).
TEST_F(TreeViewNames, OnlyCheckBoxesWithoutEditableTextsKeepTheNamesApartFromTheCells) {
  struct Case {
    const char* what;
    int32_t checkBoxes, editableTexts;
    bool named;
  };
  const Case cases[] = {
      {"plain texts", 0, 0, false},
      {"editable texts", 0, 1, false},
      {"check boxes with editable texts", 1, 1, false},
      {"check boxes alone", 1, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    View* view = OpenWith(c.checkBoxes, c.editableTexts);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->CellText(0, 0), c.named ? u"0" : u"Europe") << "a new node is unchecked";
    view->ToggleCheckBox(0, 0);  // what a press on the square runs
    EXPECT_EQ(view->nNodeText(0), u"Europe");
    EXPECT_EQ(view->nFindNode(View::kTopLevel, u"Europe\tParis"), 1);
    if (c.named) EXPECT_EQ(nChecked(view, 0), View::kBoxChecked);
    EXPECT_EQ(Texts(view), (std::vector<std::u16string>{u"Europe", u"Paris", u"Asie"}));
  }
}

// The check box option (property 90, on unless the description clears
// it) gives the node checks a mixed state between checked and unchecked.
TEST_F(TreeViewNames, TheCheckBoxOptionGivesTheNodeChecksAMixedState) {
  struct Case {
    int32_t option;
    std::vector<int32_t> states;
  };
  const Case cases[] = {
      {1, {View::kBoxChecked, View::kBoxIndeterminate, View::kBoxUnchecked}},
      {0, {View::kBoxChecked, View::kBoxUnchecked, View::kBoxChecked}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option);
    fixture::TreeViewPartSpec block;
    block.checkBoxes = 1, block.checkBoxOption = c.option;
    View* view = OpenTreeView(block);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->bAddNode(u"Europe", 0, nullptr));
    CTypedValue option;
    ASSERT_TRUE(bGetProperty(view, 90, &option, nullptr));
    int32_t got = -1;
    ASSERT_EQ(option.nGetInt32(&got), 0);
    EXPECT_EQ(got, c.option);
    for (int32_t state : c.states) {
      view->ToggleCheckBox(0, 0);
      EXPECT_EQ(nChecked(view, 0), state);
    }
    option.SetBoolean(c.option == 0);
    ASSERT_TRUE(bSetProperty(view, 90, &option, nullptr));
    EXPECT_EQ(view->checkBoxOption, c.option == 0 ? 1 : 0);
  }
}

// Europe > Paris checked, then renamed, a node inserted before Asie, the
// top level sorted and a branch copied: the names go with the nodes and
// the check states with the cells.
TEST_F(TreeViewNames, NodeOperationsWorkOnTheNamesAndLeaveTheCheckStates) {
  View* view = OpenNamed();
  ASSERT_NE(view, nullptr);
  view->ToggleCheckBox(1, 0);
  const std::u16string lyon = u"Lyon";
  ASSERT_TRUE(view->bModifyNode(u"Europe\tParis", &lyon));
  EXPECT_EQ(view->nFindNode(View::kTopLevel, u"Europe\tLyon"), 1);
  EXPECT_EQ(view->CellText(0, 1), u"1") << "the renamed node stays checked";
  EXPECT_FALSE(view->bAddNode(u"europe", 0, nullptr)) << "names are compared regardless of case";
  ASSERT_TRUE(view->bInsertNode(u"Asie", u"Afrique", View::kInsertBefore));
  EXPECT_EQ(Texts(view), (std::vector<std::u16string>{u"Europe", u"Lyon", u"Afrique", u"Asie"}));
  EXPECT_EQ(view->CellText(0, 2), u"0");
  view->SortNodes(u"", View::kSortIncreasing);
  EXPECT_EQ(Texts(view), (std::vector<std::u16string>{u"Afrique", u"Asie", u"Europe", u"Lyon"}));
  EXPECT_EQ(view->CellText(0, 3), u"1") << "the check state moves with its node";
  ASSERT_TRUE(view->bCopyNode(u"Europe", u"Asie", 0, nullptr));
  EXPECT_EQ(Texts(view), (std::vector<std::u16string>{u"Afrique", u"Asie", u"Europe", u"Lyon", u"Europe", u"Lyon"}));
  EXPECT_EQ(view->nNodePath(3), u"Asie\tEurope\tLyon");
  EXPECT_EQ(view->CellText(0, 3), u"0") << "a copy starts unchecked";
  // A row the table's own insertion makes is named by its text.
  const int32_t added = view->nAddRowFromText(u"Oceanie");
  ASSERT_GE(added, 0);
  EXPECT_EQ(view->nNodeText(added), u"Oceanie");
  EXPECT_EQ(view->nFindNode(View::kTopLevel, u"oceanie"), added);
}

// Rows the table makes from values (the language's table functions) take
// the first value as the node's name and start unchecked, also a name
// that reads as a checked state.
TEST_F(TreeViewNames, RowsMadeFromValuesAreNamedAndUnchecked) {
  View* view = OpenNamed();
  ASSERT_NE(view, nullptr);
  struct Case {
    const char* road;
    std::function<int32_t()> make;
    const char16_t* name;
  };
  const Case cases[] = {
      {"added", [&] { return view->nAddRowFromText(u"1"); }, u"1"},
      {"inserted", [&] { return view->nInsertRowFromText(u"Arctique", 0); }, u"Arctique"},
      {"rewritten", [&] { return view->nModifyRowText(u"Antarctique", 0); }, u"Antarctique"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.road);
    const int32_t row = c.make();
    ASSERT_GE(row, 0);
    EXPECT_EQ(view->nNodeText(row), c.name);
    EXPECT_EQ(view->CellText(0, row), u"0");
    EXPECT_EQ(nChecked(view, row), 0);
    EXPECT_EQ(view->nFindNode(View::kTopLevel, c.name), row);
  }
}

// Property 5 of a cell of the column reads and writes the node's name.
TEST_F(TreeViewNames, TheCellsTextPropertyIsTheNodesName) {
  View* view = OpenNamed();
  ASSERT_NE(view, nullptr);
  view->ToggleCheckBox(0, 0);
  ILanguageObject* cell = view->pGetColumn(0)->pCellObject(0);
  ASSERT_NE(cell, nullptr);
  CTypedValue text;
  ASSERT_TRUE(bGetProperty(cell, 5, &text, nullptr));
  EXPECT_EQ(CTableColumn::TextOf(text), u"Europe");
  text.SetString(u"Europa");
  ASSERT_TRUE(bSetProperty(cell, 5, &text, nullptr));
  cell->nReleaseReference();
  EXPECT_EQ(view->nFindNode(View::kTopLevel, u"Europa\tParis"), 1);
  EXPECT_EQ(view->CellText(0, 0), u"1");
}

// The square stands at the cell's left after the indent, the name after
// it; a tap on the square checks the node and keeps its name.
TEST_F(TreeViewNames, TheNameIsDrawnAfterTheSquareThatATapChecks) {
  View* view = OpenNamed();
  ASSERT_NE(view, nullptr);
  auto* box = dynamic_cast<CCheckBoxCell*>(view->pGetColumn(0)->pCell());
  ASSERT_NE(box, nullptr);
  const int32_t row = 2;  // Asie, not selected
  const ui::Rect square = view->CheckSquareAt(row, 0, *box);
  const ui::Rect cell = view->GetCellRect(row, view->nFindInColumnOrder(0));
  EXPECT_EQ(square.left, cell.left + view->nRowIndent(row));
  ui::Point origin;
  std::shared_ptr<platform::gdi::Surface> screen = Repainted(view, &origin);
  ASSERT_NE(screen, nullptr);
  auto inked = [&](int32_t left, int32_t right) {
    int32_t found = 0;
    for (int32_t y = cell.top; y < cell.bottom - 1; ++y)
      for (int32_t x = left; x < right; ++x) found += (screen->Read(origin.x + x, origin.y + y) & 0xFFFFFF) != 0xFFFFFF;
    return found;
  };
  EXPECT_GT(inked(square.left, square.right), 0) << "the square";
  EXPECT_GT(inked(square.right + CCheckBoxCell::kLabelGap, cell.right - 1), 0) << "the name";
  ui::Point point{(square.left + square.right) / 2, (square.top + square.bottom) / 2};
  ui::ClientToScreen(view->hWnd(), &point);
  ui::Tap(point);
  ui::RunUntilIdle();
  EXPECT_EQ(nChecked(view, row), View::kBoxChecked);
  EXPECT_EQ(view->nNodeText(row), u"Asie");
}

// The tree functions of the language find a path by the names too.
TEST_F(TreeViewNames, TheTreeFunctionsFindAPathByTheNames) {
  View* view = OpenNamed();
  ASSERT_NE(view, nullptr);
  pTheApplication()->SetCurrentWindow(windows.back());
  functioncalls::Caller caller;
  const ControlsFunctionRow& childRow = functioncalls::RowOf(TreeTableFunctionRows(), 321);
  CTypedValue europe, checkState;
  europe.SetString(u"Europe");
  checkState.SetString(u"0");
  caller.Call(childRow, 0, {u"TREE1", &europe, 4096});
  EXPECT_EQ(caller.nErrorCode(), 0u);
  EXPECT_EQ(caller.Result().integer, 2) << "Paris, Europe's first child";
  caller.Call(childRow, 0, {u"TREE1", &checkState, 4096});
  EXPECT_EQ(caller.nErrorCode(), 10301u) << "a check state names no node";
}

}  // namespace
