// The cell of a tree view's column as the language reaches it: its node's
// text and its collapsed state, read and written through the machine's
// property access.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/values/CTypedValue.h"
#include "controls/objectmodel/language/PropertyAccessors.h"
#include "controls/standard/tablecolumn/TableColumn.h"
#include "controls/tables/treeview/TreeCell.h"
#include "controls/tables/treeview/TreeViewTable.h"
#include "tests/controls/tables/TableWindowFixture.h"

namespace {

using namespace tablewindow;
using View = CTreeViewTable;

struct Released {
  void operator()(ILanguageObject* object) const { object->nReleaseReference(); }
};
using CellPointer = std::unique_ptr<ILanguageObject, Released>;

// Europe (row 0) > France (row 1) > Paris (row 2); Asie (row 3).
class TreeCells : public TableWindow {
 protected:
  View* OpenFilled() {
    View* view = OpenTreeView();
    if (!view) return nullptr;
    for (const char16_t* path : {u"Europe\tFrance\tParis", u"Asie"})
      if (!view->bAddNode(path, 0, nullptr)) return nullptr;
    for (int32_t row = view->nGetRowCount() - 1; row >= 0; --row) view->ExpandRow(row, false);
    ui::RunUntilIdle();
    return view;
  }
  static CTypedValue Read(ILanguageObject* cell, uint32_t id) {
    CTypedValue out;
    EXPECT_TRUE(bGetProperty(cell, id, &out, nullptr)) << id;
    return out;
  }
  static void Write(ILanguageObject* cell, uint32_t id, CTypedValue value) {
    EXPECT_TRUE(bSetProperty(cell, id, &value, nullptr)) << id;
  }
  static CTypedValue Boolean(bool b) {
    CTypedValue value;
    value.SetBoolean(b);
    return value;
  }
};

TEST_F(TreeCells, ATreeViewsColumnMakesTreeCells) {
  View* view = OpenFilled();
  ASSERT_NE(view, nullptr);
  CellPointer cell(view->pGetColumn(0)->pCellObject(1));
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->nGetControlType(), CTreeCell67::kObjectKind);
  EXPECT_EQ(CTableColumn::TextOf(Read(cell.get(), 5)), u"France");
  CTypedValue text;
  text.SetString(u"Francia");
  Write(cell.get(), 5, text);
  EXPECT_EQ(view->nNodeText(1), u"Francia");
  EXPECT_EQ(view->nFindNode(View::kTopLevel, u"Europe\tFrancia\tParis"), 2) << "the node keeps its children";
}

TEST_F(TreeCells, TheCollapsedStateFollowsTheNode) {
  View* view = OpenFilled();
  ASSERT_NE(view, nullptr);
  CellPointer europe(view->pGetColumn(0)->pCellObject(0));
  CellPointer asie(view->pGetColumn(0)->pCellObject(3));
  CellPointer outside(view->pGetColumn(0)->pCellObject(9));
  ASSERT_TRUE(europe && asie && outside);
  const struct {
    ILanguageObject* cell;
    bool collapse, read;
  } cases[] = {
      {europe.get(), true, true},
      {europe.get(), false, false},
      {outside.get(), true, false},  // past the rows
  };
  for (const auto& c : cases) {
    Write(c.cell, 147, Boolean(c.collapse));
    int32_t collapsed = -1;
    EXPECT_EQ(Read(c.cell, 147).nGetInt32(&collapsed), 0);
    EXPECT_EQ(collapsed != 0, c.read) << c.collapse;
  }
  EXPECT_TRUE(view->bIsExpanded(0));
  Write(europe.get(), 147, Boolean(true));
  EXPECT_FALSE(view->bIsExpanded(0));
  EXPECT_EQ(view->nFindNode(View::kTopLevel, u"Europe\tFrance"), 1) << "collapsing keeps the rows";
  const bool leafExpanded = view->bIsExpanded(3);
  Write(asie.get(), 147, Boolean(leafExpanded));
  EXPECT_EQ(view->bIsExpanded(3), leafExpanded) << "a leaf has nothing to collapse or expand";
}

// Each node keeps the names of its two images; a node past the rows has
// none and takes none.
TEST_F(TreeCells, TheImageNamesAreTheNodesOwn) {
  View* view = OpenFilled();
  ASSERT_NE(view, nullptr);
  CellPointer france(view->pGetColumn(0)->pCellObject(1));
  CellPointer paris(view->pGetColumn(0)->pCellObject(2));
  CellPointer outside(view->pGetColumn(0)->pCellObject(9));
  ASSERT_TRUE(france && paris && outside);
  CTypedValue name;
  name.SetString(u"NULL");
  Write(france.get(), 145, name);
  name.SetString(u"ouvert.png");
  Write(france.get(), 146, name);
  Write(outside.get(), 145, name);
  const struct {
    ILanguageObject* cell;
    uint32_t id;
    const char16_t* read;
  } cases[] = {
      {france.get(), 145, u"NULL"},
      {france.get(), 146, u"ouvert.png"},
      {paris.get(), 145, u""},
      {outside.get(), 145, u""},
  };
  for (const auto& c : cases) EXPECT_EQ(CTableColumn::TextOf(Read(c.cell, c.id)), c.read) << c.id;
  EXPECT_EQ(view->NodeImageName(1), u"ouvert.png") << "France is expanded and has a child";
}

}  // namespace
