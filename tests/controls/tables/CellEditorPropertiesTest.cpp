// A property value the program gives one cell shows in its column's editor
// only while that cell's row is in edit; the editor has its own value on
// every other row and once the edit ends.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/values/CTypedValue.h"
#include "controls/objectmodel/language/PropertyAccessors.h"
#include "controls/standard/tablecolumn/TableColumn.h"
#include "controls/tables/table/Table.h"
#include "platform/ui/Input.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Testing.h"
#include "tests/controls/tables/TableWindowFixture.h"

namespace {

using namespace tablewindow;

constexpr uint32_t kMaximum = 57;

class CellEditorProperties : public TableWindow {
 protected:
  // The maximum that the program gives the cell of NOM on row 1 (the
  // language's road: the column's cell object).
  static void GiveSecondRowAMaximum(CTable* table) {
    ILanguageObject* cell = table->pGetColumn(0)->pCellObject(1);
    ASSERT_NE(cell, nullptr);
    CTypedValue value;
    value.SetString(u"99");
    EXPECT_TRUE(bSetProperty(cell, kMaximum, &value, nullptr));
    cell->nReleaseReference();
  }
  static std::u16string EditorMaximum(CTable* table) {
    CTypedValue out;
    EXPECT_TRUE(bGetPropertyThroughTable(table->pEditorOf(0), kMaximum, &out));
    return CTableColumn::TextOf(out);
  }
};

TEST_F(CellEditorProperties, TheEditorShowsTheCellsValueOnlyWhileItsRowIsInEdit) {
  CTable* table = OpenTable(4);
  ASSERT_NE(table, nullptr);
  const std::u16string own = EditorMaximum(table);
  GiveSecondRowAMaximum(table);
  ASSERT_NE(own, u"99");
  table->SetCurrentAndSelect(0);
  ui::SetFocus(table->hWnd());
  ui::Key(kF2);
  ui::RunUntilIdle();
  ExpectEditing(table, 0, 0, u"Dupont");
  EXPECT_EQ(EditorMaximum(table), own);
  struct Step {
    const char* what;
    uint32_t modifier, key;
    int32_t row, column;
    const char16_t* maximum;
  } steps[] = {
      {"Down enters the row whose cell has its own", 0, ui::VK_DOWN, 1, 0, u"99"},
      {"Down again leaves it", 0, ui::VK_DOWN, 2, 0, own.c_str()},
      {"Up comes back to it", 0, ui::VK_UP, 1, 0, u"99"},
      {"Shift+Tab goes back to the row before", ui::VK_SHIFT, ui::VK_TAB, 0, 1, own.c_str()},
      {"Tab goes on to the row after", 0, ui::VK_TAB, 1, 0, u"99"},
  };
  for (const Step& step : steps) {
    if (step.modifier) Chord(step.modifier, step.key);
    else ui::Key(step.key);
    ui::RunUntilIdle();
    SCOPED_TRACE(step.what);
    EXPECT_EQ(table->nCaretRow(), step.row);
    EXPECT_EQ(table->editColumn, step.column);
    EXPECT_EQ(EditorMaximum(table), step.maximum);
  }
  table->EndEdit();
  EXPECT_EQ(table->editing, 0);
  EXPECT_EQ(EditorMaximum(table), own) << "the editor has its own value back";
}

TEST_F(CellEditorProperties, ATapOnAnotherRowInModeFiveGivesTheEditorThatRowsValue) {
  CTable* table = OpenTable(5);
  ASSERT_NE(table, nullptr);
  const std::u16string own = EditorMaximum(table);
  GiveSecondRowAMaximum(table);
  ui::Tap(CellCentre(table, 1, 1));
  ui::RunUntilIdle();
  ExpectEditing(table, 1, 1, u"Lyon");
  EXPECT_EQ(EditorMaximum(table), u"99") << "the row's edit begins with it";
  ui::Tap(CellCentre(table, 0, 0));
  ui::RunUntilIdle();
  ExpectEditing(table, 0, 0, u"Dupont");
  EXPECT_EQ(EditorMaximum(table), own);
  ui::Tap(CellCentre(table, 1, 0));
  ui::RunUntilIdle();
  ExpectEditing(table, 1, 0, u"Martin");
  EXPECT_EQ(EditorMaximum(table), u"99");
}

}  // namespace

namespace {

TEST_F(CellEditorProperties, ARowTheProgramMakesCurrentDuringAnEditGivesTheEditorItsValues) {
  CTable* table = OpenTable(4);
  ASSERT_NE(table, nullptr);
  const std::u16string own = EditorMaximum(table);
  GiveSecondRowAMaximum(table);
  table->SetCurrentAndSelect(0);
  ui::SetFocus(table->hWnd());
  ui::Key(kF2);
  ui::RunUntilIdle();
  ExpectEditing(table, 0, 0, u"Dupont");
  table->SetCurrentAndSelect(1);
  ui::RunUntilIdle();
  ExpectEditing(table, 1, 0, u"Martin");
  EXPECT_EQ(EditorMaximum(table), u"99");
  table->SetCurrentAndSelect(2);
  ui::RunUntilIdle();
  EXPECT_EQ(EditorMaximum(table), own);
}

}  // namespace
