// The table's operations by name and by record on an open window's table
// of three rows: a column's state, the sort on one named column, a row
// deleted without an error object, the row of a record, the language's
// object of a row, whether rows may be hidden, and the text of a row given
// as values.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/values/TypeCodes.h"
#include "controls/objectmodel/fields/FieldGroup.h"
#include "controls/standard/tablecolumn/TableColumn.h"
#include "controls/tables/table/Table.h"
#include "tests/controls/tables/TableWindowFixture.h"

namespace {

using namespace tablewindow;
using Texts = std::vector<std::u16string>;

// Exercises the table's operations that take a column name, a row index, a row record or a list of
// values, and checks both the returned code and the state left behind. Most tests start from the
// same rows, Dupont/Paris, Martin/Lyon and Bernard/Nantes, with NOM as column 0 and VILLE as
// column 1. Rows() gathers the row texts in their present order, so one comparison shows a sort, a
// deletion or a refused call that changed nothing. Refusals are checked next to successes, since
// callers tell them apart by -1, false or null.
class TableWindowOperations : public TableWindow {
 protected:
  static Texts Rows(CTable* table) {
    Texts rows;
    for (int32_t row = 0; row < table->nGetRowCount(); ++row) rows.push_back(*table->pszGetRowText(row));
    return rows;
  }
};

// A missing name gives -1, which stays distinct from 0, the state of a column nobody changed.
TEST_F(TableWindowOperations, AColumnsStateIsFoundByItsName) {
  CTable* table = OpenTable(4);
  ASSERT_NE(table, nullptr);
  table->pFindColumnByName(u"VILLE")->SetState(4);
  EXPECT_EQ(table->nColumnStateOfName(u"VILLE"), 4);
  EXPECT_EQ(table->nColumnStateOfName(u"NOM"), 0);
  EXPECT_EQ(table->nColumnStateOfName(u"PAYS"), -1) << "no such column";
  EXPECT_EQ(table->nColumnStateOfName(u""), -1);
}

// A column whose cell names a group of the window is one of its members:
// the group shows and hides it with the window's fields.
TEST_F(TableWindowOperations, AColumnWhoseCellNamesAGroupIsAMemberOfTheGroup) {
  STableOptions options;
  options.selectionMode = 4;
  options.firstColumnGroups = u"Address,Names";
  CTable* table = OpenWith(options, {u"Dupont\tParis"});
  ASSERT_NE(table, nullptr);
  CWindow* window = windows.back();
  window->AddGroup(u"Names");
  CTableColumn* name = table->pFindColumnByName(u"NOM");
  CTableColumn* town = table->pFindColumnByName(u"VILLE");
  // The cell lists "Address,Names" and the lookup asks for "names": the match ignores case and
  // finds a name that is not first in the list.
  EXPECT_EQ(window->CollectGroup(u"names"), std::vector<ILanguageObject*>{name});
  EXPECT_TRUE(window->CollectGroup(u"Towns").empty());

  constexpr uint32_t kFindChild = 1;
  auto* group = dynamic_cast<CFieldGroup*>(window->pFindByName(u"Names", kFindChild));
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->nMemberCount(), 1);
  EXPECT_TRUE(group->bVisible());
  CTypedValue hidden;
  hidden.SetBoolean(0);
  // The group has the NOM column as its single member, so writing false hides that column and
  // leaves VILLE shown. The group's own visibility is then read back from that member.
  group->SetProperty73(&hidden);
  EXPECT_FALSE(name->visible) << "the group hid its column";
  EXPECT_TRUE(town->visible);
  EXPECT_FALSE(group->bVisible()) << "the first member answers";
  window->ResetGroup(u"Names", 2);
}

TEST_F(TableWindowOperations, TheRowsAreSortedOnTheNamedColumnWithoutKeepingTheSort) {
  CTable* table = OpenTable(4);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->SortByColumnName(u"PAYS", true), -1);
  EXPECT_EQ(Rows(table), (Texts{u"Dupont\tParis", u"Martin\tLyon", u"Bernard\tNantes"})) << "nothing sorted";
  // Towns ascending are Lyon, Nantes, Paris, which brings the rows to Martin, Bernard, Dupont. The
  // result 1 means success and is no column index, as the later sort on column 0 returns 1 too.
  EXPECT_EQ(table->SortByColumnName(u"VILLE", true), 1);
  EXPECT_EQ(Rows(table), (Texts{u"Martin\tLyon", u"Bernard\tNantes", u"Dupont\tParis"}));
  EXPECT_EQ(table->sortColumn, 1);
  EXPECT_FALSE(table->savedSort.present) << "added rows do not go to a sorted place";
  EXPECT_EQ(table->SortByColumnName(u"NOM", false), 1);
  EXPECT_EQ(Rows(table), (Texts{u"Martin\tLyon", u"Dupont\tParis", u"Bernard\tNantes"}));
  EXPECT_EQ(table->sortDirection, 0);
}

TEST_F(TableWindowOperations, ARowIsDeletedWithoutAnErrorObject) {
  CTable* table = OpenTable(4);
  ASSERT_NE(table, nullptr);
  EXPECT_TRUE(table->bDeleteRowNoError(1, 0));
  EXPECT_EQ(Rows(table), (Texts{u"Dupont\tParis", u"Bernard\tNantes"}));
  // After the first deletion two rows remain, so index 2, valid a moment ago, is now the first one
  // out of range.
  EXPECT_FALSE(table->bDeleteRowNoError(2, 0)) << "past the last row";
  EXPECT_FALSE(table->bDeleteRowNoError(-1, 0));
  EXPECT_EQ(table->nGetRowCount(), 2);
}

TEST_F(TableWindowOperations, ARecordAnswersTheRowHoldingIt) {
  CTable* table = OpenTable(4);
  ASSERT_NE(table, nullptr);
  for (int32_t row = 0; row < 3; ++row) EXPECT_EQ(table->nRowOfRecord(table->pGetRowRecord(row)), row) << row;
  EXPECT_EQ(table->nRowOfRecord(nullptr), -1);
  // The record is fetched before the sort, because afterwards index 2 would lead to Martin's
  // record. Names ascending are Bernard, Dupont, Martin, so the same record must now answer row 0.
  CListRow* last = table->pGetRowRecord(2);
  ASSERT_TRUE(table->SortByColumnName(u"NOM", true) == 1);
  EXPECT_EQ(table->nRowOfRecord(last), 0) << "Bernard's record follows its row to the top";
}

TEST_F(TableWindowOperations, TheLanguagesRowObjectNamesItsRow) {
  CTable* table = OpenTable(4);
  ASSERT_NE(table, nullptr);
  ILanguageObject* row = table->nRowObjectAnswer(1);
  ASSERT_NE(row, nullptr);
  CTypedValue name;
  row->GetProperty0(&name);
  // The name shown to the language counts rows from one, so the row with index 1 is called 2.
  EXPECT_EQ(CTableColumn::TextOf(name), u"TABLE1[2]");
  // The test holds a reference to the row object it was given and has to drop it.
  row->nReleaseReference();
  CXError error;
  EXPECT_EQ(table->pGetRowObject(4, &error), nullptr) << "a row past the last";
  EXPECT_TRUE(error.bIsError());
}

TEST_F(TableWindowOperations, RowsMayBeHiddenOnlyWithTheirOwnHeights) {
  CTable* table = OpenTable(4);
  ASSERT_NE(table, nullptr);
  EXPECT_FALSE(table->bHiddenRowsPossible());
  table->variableRowHeights = 1;
  EXPECT_TRUE(table->bHiddenRowsPossible());
}

TEST_F(TableWindowOperations, ValuesAreWrittenAsTabSeparatedTexts) {
  CTypedValue text, code, null;
  text.SetString(u"Dupont");
  code.SetString(u"75");
  null.SetString(u"ignored");
  // The value keeps a real text under its null marker, so the writer must go by the marker;
  // otherwise "ignored" would appear in the row.
  null.SetMarkerBits(kTypeNullBit);
  const CTable::RowValues values{text, null, code};
  const struct {
    size_t count;
    std::u16string expected;
  } cases[] = {{0, u""}, {1, u"Dupont"}, {3, u"Dupont\t\t75"}, {4, u"Dupont\t\t75\t"}};
  // The count decides how many cells are written, not the number of values: a count of 4 over
  // three values ends in a tab and an empty fourth cell. Starting from "old" shows that the text
  // is replaced and not appended to, even for a count of 0.
  for (const auto& c : cases) {
    std::u16string written = u"old";
    EXPECT_TRUE(CTable::WriteRowText(values, c.count, written));
    EXPECT_EQ(written, c.expected) << c.count;
  }
  CTable* table = OpenTable(4);
  ASSERT_NE(table, nullptr);
  // The table has two columns, so the third value, 75, finds no place, and the new row takes index
  // 3 after the existing three.
  EXPECT_EQ(table->nAddRow({text, null, code}, 0), 3);
  EXPECT_EQ(*table->pszGetRowText(3), u"Dupont\t") << "a null value an empty cell, the values past the columns left";
  EXPECT_EQ(table->nInsertRow({code}, 0, 0), 0);
  EXPECT_EQ(*table->pszGetRowText(0), u"75\t") << "a column given no value empty";
}

TEST_F(TableWindowOperations, TheColumnsGetBackTheWidthsOfTheDescription) {
  CTable* table = OpenTable(4);
  ASSERT_NE(table, nullptr);
  EXPECT_FALSE(table->bLayoutChanged());
  table->SetColumnWidth(1, 120, false);
  EXPECT_TRUE(table->bLayoutChanged());
  EXPECT_EQ(table->nRestoreInitialLayout(), 0);
  EXPECT_EQ(table->pGetColumn(0)->nWidth(), 90);
  EXPECT_EQ(table->pGetColumn(1)->nWidth(), 80);
  EXPECT_FALSE(table->bLayoutChanged());
}

}  // namespace

namespace {

// A column deleted from a shown table takes its editor's window with it.
TEST_F(TableWindowOperations, ADeletedColumnsEditorWindowGoesWithIt) {
  CTable* table = OpenTable(4);
  ASSERT_NE(table, nullptr);
  // The handle is taken while the column exists, since the table cannot be asked for the editor of
  // a deleted column. It is already nonzero here although no cell has been edited.
  const ui::Hwnd editor = Editor(table, 1);
  ASSERT_NE(editor, ui::Hwnd(0));
  table->DeleteColumn(1);
  ui::RunUntilIdle();
  EXPECT_FALSE(ui::IsWindow(editor));
  EXPECT_EQ(table->nColumnCount(), 1);
  EXPECT_EQ(table->nGetRowCount(), 0) << "deleting a column empties the rows";
}

}  // namespace
