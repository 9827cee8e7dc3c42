// A table combo box (type 70) whose drop-down table reads the data file
// "Note" into its own rows: a value given before the table was filled
// fills it first and selects the value's row; the closed combo then shows
// that row's displayed column.
#include <gtest/gtest.h>

#include "controls/lists/combo/table/TableCombo.h"
#include "controls/objectmodel/application/Application.h"
#include "platform/Clock.h"
#include "tests/controls/lists/EngineDataFile.h"
#include "tests/controls/tables/TableWindowFixture.h"
#include "tools/fixturekit/ComboDescriptionWriter.h"
#include "tools/fixturekit/StandardPartsWriter.h"

namespace {

using namespace tablewindow;
using enginefile::Title;

// One edit column whose name also serves as its title. The item names what the cell shows: the
// table below uses both a bare item, "Title", and one qualified by its file, "Note.Size".
fixture::TableColumnEntry BoundColumn(const std::u16string& name, const std::u16string& item) {
  fixture::TableColumnSpec column;
  column.name = name;
  column.title = name;
  column.width = 60;
  column.boundItem = item;
  column.cellKind = CEdit::kControlType;
  column.cellRecord = EditCellRecord(CEdit::kText);
  return {int32_t(CEdit::kControlType), name, fixture::TableColumnRecord(column)};
}

// The list box's part comes first and the table's own part is appended to it. The list part
// carries what the fill depends on, the file and the fill mode, and the test checks that mode
// before it relies on it.
Bytes DropTableRecord() {
  fixture::TablePartSpec part;
  part.selectionMode = 3;
  part.addRow = 0;
  part.columns = {BoundColumn(u"TITRE", u"Title"), BoundColumn(u"TAILLE", u"Note.Size")};
  fixture::ListBoxPartSpec list;
  list.notBound = 0;
  list.fillMode = CListBox::kFillMemory;
  list.file = u"Note";
  fixture::FieldRecordSpec record;
  record.kind = CTable::kControlType;
  record.appearance = fixture::DefaultAppearanceRecord(CTable::kControlType);
  record.base.name = u"CMB70_TABLE";
  record.kindPart = fixture::ListBoxPart(list);
  fixture::Append(record.kindPart, fixture::TablePart(part));
  return fixture::FieldRecord(record);
}

// After the combo's common part come this kind's own fields, a name and two numbers, in that
// order. The name "TITRE" is the first column of DropTableRecord, so a renamed column has to be
// changed in both places.
Bytes TableComboRecord() {
  fixture::ComboPartSpec combo;
  combo.listRecord = DropTableRecord();
  fixture::FieldRecordSpec record;
  record.kind = CComboVariant70::kControlType;
  record.appearance = fixture::DefaultAppearanceRecord(record.kind);
  record.base.name = u"CMB70";
  record.base.x = 10, record.base.y = 10, record.base.width = 120, record.base.height = 22;
  record.kindPart = fixture::ComboPart(combo);
  fixture::Append(record.kindPart, fixture::StringRecord(u"TITRE"));
  fixture::AppendU32(record.kindPart, 0);
  fixture::AppendU32(record.kindPart, 1);
  return fixture::FieldRecord(record);
}

class TableComboDataFile : public TableWindow {
 protected:
  void SetUp() override {
    TableWindow::SetUp();
    file_.Start(5);
    ASSERT_NE(file_.context, nullptr);
    pTheApplication()->SetDefaultDataSource(file_.context);
  }
  // The application lets go of the data source, and the window goes, before the file stops, so
  // neither is left holding a context that has ended.
  void TearDown() override {
    pTheApplication()->SetDefaultDataSource(nullptr);
    TableWindow::TearDown();
    file_.Stop();
  }
  CComboVariant70* Open() {
    fixture::WindowSpec spec = BasicWindow(7125);
    spec.fieldList = ListOf({TableComboRecord(), FieldEntry(testkinds::kPlainKind, u"BTN_OK")});
    CWindow* window = Loaded(spec);
    if (!window || !TableWindow::Open(window, false)) return nullptr;
    ui::RunUntilIdle();
    auto* combo = dynamic_cast<CComboVariant70*>(window->pFindField(u"CMB70"));
    // Opening the window may already have filled the table, so it is emptied again to give the
    // tests a combo whose table has not been read.
    if (combo) Unfill(combo->pTable());
    return combo;
  }
  // The table as before its first fill: no rows, its content model unbound.
  void Unfill(CTable* table) {
    // The content's timer is run to its end first, so that no tick is left to act on the emptied
    // table.
    CountAll(table);
    table->DeleteAll();
    table->Content().ResetContent();
  }
  void CountAll(CTable* table) {
    // The test clock moves one timer period at a time and the messages run after each step. The
    // cap of 200 ticks ends the loop if the timer does not stop.
    for (int tick = 0; tick < 200 && table->Content().bTimerRunning(); ++tick) {
      ui::AdvanceClock(clock_, CListContent::kTimerPeriodMs);
      ui::RunUntilIdle();
    }
  }

  // The clock is declared before the scope that refers to it, so it is built first and destroyed
  // last.
  platform::TestClock clock_{0x01D0000000000000ull, 0};
  platform::ScopedClock scoped_{clock_};
  enginefile::EngineDataFile file_;
};

TEST_F(TableComboDataFile, AValueGivenBeforeTheTableIsFilledFillsItAndSelectsItsRow) {
  CComboVariant70* combo = Open();
  ASSERT_NE(combo, nullptr);
  CTable* table = combo->pTable();
  ASSERT_EQ(table->nGetFillMode(), CListBox::kFillMemory);
  ASSERT_FALSE(table->Content().bBound());
  ASSERT_EQ(table->nGetRowCount(), 0);
  CTypedValue value;
  // The value 3 matches the third of the five records. Rows count from 0, so the selected row is
  // 2, and the text shown is that record's title.
  value.SetInt32(3);
  combo->SetProperty1(&value);
  CountAll(table);
  EXPECT_TRUE(table->Content().bBound());
  EXPECT_EQ(table->nGetRowCount(), 5);
  EXPECT_EQ(combo->nSelectedRow, 2);
  CTypedValue shown;
  combo->GetProperty46(&shown);
  EXPECT_EQ(enginefile::TextOf(shown), Title(3));
}

TEST_F(TableComboDataFile, AnEmptyValueLeavesTheTableUnfilledAndNoRowSelected) {
  CComboVariant70* combo = Open();
  ASSERT_NE(combo, nullptr);
  CTypedValue empty;
  // A value that was given no content starts no fill: the table stays unbound and the selected row
  // is -1, meaning none.
  combo->SetProperty1(&empty);
  EXPECT_FALSE(combo->pTable()->Content().bBound());
  EXPECT_EQ(combo->nSelectedRow, -1);
}

}  // namespace
