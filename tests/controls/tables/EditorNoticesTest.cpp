// What the editors of a table on an open window tell it: typing on the
// add-row placeholder makes it a real row, a value set from outside goes
// into the current row's cell; and the trimming of the texts the lookups
// hand back.
#include <gtest/gtest.h>

#include <string>

#include "controls/tables/table/Table.h"
#include "platform/display/DeviceProfile.h"
#include "controls/tables/text/CellTextRules.h"
#include "tests/controls/tables/TableWindowFixture.h"

namespace {

using namespace tablewindow;

class EditorNotices : public TableWindow {
 protected:
  // The placeholder after the three rows, in edit on its first column.
  CTable* EditPlaceholder() {
    CTable* table = OpenTable(4);
    if (!table || !table->bIsAddRowPlaceholder(3)) return nullptr;
    table->SetCurrentRow(3);
    if (!table->bStartEdit(CTable::kByKey)) return nullptr;
    ui::RunUntilIdle();
    return table;
  }
};

TEST_F(EditorNotices, TypingOnThePlaceholderAddsARowThatTakesTheText) {
  CTable* table = EditPlaceholder();
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->nGetRowCount(), 3);
  ui::TypeText(u"R");
  ui::RunUntilIdle();
  ASSERT_EQ(table->nGetRowCount(), 4);
  EXPECT_EQ(*table->pszGetRowText(3), u"R\t");
  EXPECT_TRUE(table->bIsRowSelected(3));
  EXPECT_TRUE(table->bIsAddRowPlaceholder(4));
  // Typing on goes into the editor; the cell takes it when it is left.
  ui::TypeText(u"oux");
  ui::Key(ui::VK_TAB);
  ui::RunUntilIdle();
  ASSERT_EQ(table->nGetRowCount(), 4);
  EXPECT_EQ(*table->pszGetRowText(3), u"Roux\t");
}

TEST_F(EditorNotices, AValueSetFromOutsideGoesIntoTheCurrentRow) {
  CTable* table = OpenTable(4);
  ASSERT_NE(table, nullptr);
  table->SetCurrentAndSelect(1);
  ASSERT_TRUE(table->bStartEdit(CTable::kByKey));
  ui::RunUntilIdle();
  CTypedValue value;
  value.SetString(u"Lille");
  table->pEditorOf(1)->SetProperty1(&value);
  EXPECT_EQ(*table->pszGetRowText(1), u"Martin\tLille");
  // Placing the editors on a row gives them its values without writing.
  table->PlaceEditors(true);
  EXPECT_EQ(*table->pszGetRowText(1), u"Martin\tLille");
  EXPECT_EQ(table->OnEditorValueSet(nullptr), -1);
}

TEST_F(EditorNotices, AValueSetOnThePlaceholderCommitsItAndDroppingAnEmptyRowDeletesIt) {
  CTable* table = EditPlaceholder();
  ASSERT_NE(table, nullptr);
  CTypedValue value;
  value.SetString(u"Nice");
  table->pEditorOf(1)->SetProperty1(&value);
  ASSERT_EQ(table->nGetRowCount(), 4);
  EXPECT_EQ(*table->pszGetRowText(3), u"\tNice");
  // A row holding text is kept; an empty one goes again.
  EXPECT_EQ(table->nCommitAddRowPlaceholder(3), 3);
  EXPECT_TRUE(table->bKeepOrDropAddedRow(3));
  table->EndEdit();
  ASSERT_EQ(table->nAddRowFromText(u""), 4);
  EXPECT_FALSE(table->bKeepOrDropAddedRow(4));
  EXPECT_EQ(table->nGetRowCount(), 4);
}

TEST_F(EditorNotices, ACommittedPlaceholderStaysLastAndTheKeptSortIsForgotten) {
  CTable* table = OpenTable(4);
  ASSERT_NE(table, nullptr);
  table->SortRows({{0, false}}, CTable::kSortSaves);
  ASSERT_TRUE(table->savedSort.present);
  EXPECT_EQ(table->nCommitAddRowPlaceholder(3), 3);
  EXPECT_FALSE(table->savedSort.present);
  EXPECT_EQ(table->sortColumn, -1);
  EXPECT_EQ(*table->pszGetRowText(3), u"\t");
  // A row holding text is answered as it is.
  EXPECT_EQ(table->nCommitAddRowPlaceholder(0), 0);
  EXPECT_EQ(table->nGetRowCount(), 4);
}

TEST_F(EditorNotices, AnEmptiedTableMakesThePlaceholderCurrent) {
  CTable* table = OpenTable(4);
  ASSERT_NE(table, nullptr);
  table->SetCurrentAndSelect(2);
  table->DeleteAll();
  EXPECT_EQ(table->nGetRowCount(), 0);
  EXPECT_EQ(table->nCaretRow(), 0);
  EXPECT_TRUE(table->bIsAddRowPlaceholder(0));
  // Without the placeholder no row is current.
  table->nAddRowFromText(u"A\tB");
  table->addRowPlaceholder = 0;
  table->DeleteAll();
  EXPECT_EQ(table->nCaretRow(), -1);
}

TEST_F(EditorNotices, EnterOnASmartphoneValidatesTheRowAndEndsTheEditButInModeFive) {
  platform::display::DeviceProfile profile = platform::display::DefaultDeviceProfile();
  profile.platform = platform::display::PlatformType::kSmartphone;
  platform::display::SetDeviceProfile(profile);
  struct Restore {
    ~Restore() { platform::display::SetDeviceProfile(platform::display::DefaultDeviceProfile()); }
  } restore;
  for (int32_t mode : {4, 5}) {
    CTable* table = OpenTable(mode);
    ASSERT_NE(table, nullptr);
    table->SetCurrentAndSelect(0);
    ASSERT_TRUE(table->bStartEdit(CTable::kByKey));
    ui::RunUntilIdle();
    ui::SendMessage(Editor(table, 0), ui::EM_SETSEL, 0, -1);
    ui::TypeText(u"Durand");
    ui::Key(ui::VK_RETURN);
    ui::RunUntilIdle();
    EXPECT_EQ(*table->pszGetRowText(0), u"Durand\tParis") << mode;
    EXPECT_EQ(table->editing, mode == 5 ? 1 : 0) << mode;
  }
}

TEST(ValueTrim, OnlyTextValuesLoseTheirSpaces) {
  const struct {
    std::u16string text;
    std::u16string left, right;
  } cases[] = {
      {u"  ab  ", u"ab  ", u"  ab"}, {u"ab", u"ab", u"ab"}, {u"   ", u"", u""}, {u"", u"", u""}, {u" a b ", u"a b ", u" a b"},
  };
  for (const auto& c : cases) {
    CTypedValue left, right;
    left.SetString(c.text.c_str());
    right.SetString(c.text.c_str());
    tabletext::TrimValueLeft(left);
    tabletext::TrimValueRight(right);
    EXPECT_EQ(CTableColumn::TextOf(left), c.left);
    EXPECT_EQ(CTableColumn::TextOf(right), c.right);
  }
  CTypedValue number;
  number.SetInt32(12);
  const uint16_t type = number.nType();
  tabletext::TrimValueRight(number);
  tabletext::TrimValueLeft(number);
  EXPECT_EQ(number.nType(), type);
}

}  // namespace
