// A table whose second column edits its cells with a combo box: the second
// tap on a selected row's cell edits it, and a tap on the cell's drop
// button opens the combo's list at once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/lists/combo/ComboBox.h"
#include "controls/tables/table/Table.h"
#include "tests/controls/tables/TableWindowFixture.h"
#include "tools/fixturekit/ComboDescriptionWriter.h"

namespace {

using namespace tablewindow;

Bytes ComboCellRecord(int32_t editable) {
  fixture::ListBoxPartSpec listPart;
  listPart.initialRows = u"Paris\r\nLyon\r\nNantes";
  fixture::FieldRecordSpec list;
  list.kind = CListBox::kControlType;
  list.base.name = u"VILLE_CELL_LIST";
  list.kindPart = fixture::ListBoxPart(listPart);
  fixture::ComboPartSpec combo;
  combo.listRecord = fixture::FieldRecord(list);
  combo.editable = editable;
  fixture::FieldRecordSpec record;
  record.kind = CComboBox::kControlType;
  record.base.name = u"VILLE_CELL";
  record.base.width = 80, record.base.height = 16;
  record.kindPart = fixture::ComboPart(combo);
  return fixture::FieldRecord(record);
}

Bytes TableWithComboColumn(int32_t editable) {
  fixture::TableColumnSpec town;
  town.name = town.title = u"VILLE";
  town.width = 80;
  town.cellKind = CComboBox::kControlType;
  town.cellRecord = ComboCellRecord(editable);
  fixture::TablePartSpec part;
  part.selectionMode = 4;
  part.columns = {EditColumn(u"NOM", 90, CEdit::kText),
                  {int32_t(CComboBox::kControlType), u"VILLE", fixture::TableColumnRecord(town)}};
  fixture::FieldRecordSpec record;
  record.kind = CTable::kControlType;
  record.base.name = u"TABLE1";
  record.base.x = 10, record.base.y = 10, record.base.width = 200, record.base.height = 100;
  record.kindPart = fixture::ListBoxPart({});
  const Bytes table = fixture::TablePart(part);
  record.kindPart.insert(record.kindPart.end(), table.begin(), table.end());
  return fixture::FieldRecord(record);
}

class ComboColumn : public TableWindow {
 protected:
  // The combo is editable on asking: its value is then its text.
  CTable* Open(int32_t editable = 0) {
    fixture::WindowSpec spec = BasicWindow(7125);
    spec.fieldList = ListOf({TableWithComboColumn(editable), FieldEntry(testkinds::kPlainKind, u"BTN_OK")});
    CWindow* window = Loaded(spec);
    if (!window || !window->CreateSystemWindow(false) || !window->RunInitCode(nullptr)) return nullptr;
    auto* table = dynamic_cast<CTable*>(window->pFindField(u"TABLE1"));
    if (!table) return nullptr;
    for (const char16_t* row : {u"Dupont\tParis", u"Martin\tLyon"}) table->nAddRowFromText(row);
    window->RunOpening();
    ui::RunUntilIdle();
    return table;
  }
};

TEST_F(ComboColumn, ATapOnTheDropButtonOfTheEditedCellOpensTheList) {
  const struct {
    const char* what;
    int32_t fromRight;  // the tap's distance from the cell's right edge
    bool opens;
  } cases[] = {
      {"on the button", 5, true},
      {"left of the button", 40, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CTable* table = Open();
    ASSERT_NE(table, nullptr);
    auto* combo = dynamic_cast<CComboBox*>(table->pGetColumn(1)->pCell());
    ASSERT_NE(combo, nullptr);
    table->SetCurrentAndSelect(1);
    ui::SetFocus(table->hWnd());
    const ui::Rect cell = table->GetCellRect(1, 1);
    ui::Tap(CellCentre(table, 1, 1, cell.Width() - c.fromRight));
    ui::RunUntilIdle();
    EXPECT_EQ(table->editing, 1);
    EXPECT_EQ(table->editColumn, 1);
    EXPECT_EQ(combo->bIsDroppedDown(), c.opens);
    if (combo->bIsDroppedDown()) combo->bCloseDropDown(CComboBox::kOpenByProgram);
    ui::RunUntilIdle();
    windows.back()->DestroyOwnWindow();
    ui::RunUntilIdle();
  }
}

// A row chosen in the combo of the add-row placeholder makes the
// placeholder a row holding the choice.
TEST_F(ComboColumn, ARowChosenOnThePlaceholderAddsARowHoldingIt) {
  CTable* table = Open(1);
  ASSERT_NE(table, nullptr);
  auto* combo = dynamic_cast<CComboBox*>(table->pGetColumn(1)->pCell());
  ASSERT_NE(combo, nullptr);
  ASSERT_TRUE(table->bIsAddRowPlaceholder(2));
  table->SetCurrentRow(2);
  ASSERT_TRUE(table->bStartEdit(CTable::kByKey));
  ui::RunUntilIdle();
  EXPECT_EQ(combo->pContainerField, table);
  combo->pList->SetCurrentAndSelect(1);
  combo->OnRowChosen(combo->pList, CComboBox::kChosenByKey);
  ui::RunUntilIdle();
  ASSERT_EQ(table->nGetRowCount(), 3);
  EXPECT_EQ(*table->pszGetRowText(2), u"\tLyon");
  EXPECT_TRUE(table->bIsAddRowPlaceholder(3));
}

}  // namespace
