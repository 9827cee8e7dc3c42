// A currency edit field that edits the cells of a table's column gives
// its amount to that column's current row instead of a linked field.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/currency/CurrencyTable.h"
#include "common/decimal/Decimal.h"
#include "controls/currency/CurrencyOptions.h"
#include "tests/controls/tables/TableWindowFixture.h"

namespace {

using namespace tablewindow;

// A currency edit cell whose options link it to another field.
Bytes CurrencyCellRecord() {
  // The record is obtained by configuring a live edit and letting it write its own description.
  // The input kind, the conversion switch and the options are set before bWriteDescription, which
  // is the call that puts them into the stream. The bytes are then copied into a container of
  // their own, because the stream is a local.
  IFieldWindowPart* made = nullptr;
  EXPECT_EQ(nCreateObjectOfType(CEdit::kControlType, &made), 0);
  auto* edit = static_cast<CEdit*>(pFieldOfInterface(made));
  edit->SetInputKind(CEdit::kCurrency);
  edit->bCurrencyConversion = 1;
  edit->pCurrency = std::make_unique<CCurrencyOptions>();
  edit->pCurrency->LinkedFieldName = u"EDT_Other";
  CBinaryStream out;
  EXPECT_TRUE(edit->bWriteDescription(out));
  edit->nReleaseReference();
  return Bytes(out.pData(), out.pData() + out.nSize());
}

// Builds TABLE1 with two columns: MONTANT, whose cell is the currency edit above, and VILLE, a
// plain text column. The column named MONTANT is the one the test reads back.
Bytes CurrencyTableRecord() {
  fixture::TableColumnSpec amount;
  amount.name = amount.title = u"MONTANT";
  amount.width = 90;
  amount.cellKind = CEdit::kControlType;
  amount.cellRecord = CurrencyCellRecord();
  fixture::TablePartSpec part;
  part.selectionMode = 4;
  part.columns = {{int32_t(CEdit::kControlType), amount.name, fixture::TableColumnRecord(amount)},
                  EditColumn(u"VILLE", 80, CEdit::kText)};
  fixture::FieldRecordSpec record;
  record.kind = CTable::kControlType;
  record.appearance = fixture::DefaultAppearanceRecord(CTable::kControlType);
  record.base.name = u"TABLE1";
  record.base.x = 10, record.base.y = 10, record.base.width = 200, record.base.height = 100;
  // A table's kind part is a list box part followed directly by the table's own part, so the
  // append order matters.
  record.kindPart = fixture::ListBoxPart({});
  const Bytes table = fixture::TablePart(part);
  record.kindPart.insert(record.kindPart.end(), table.begin(), table.end());
  return fixture::FieldRecord(record);
}

class CurrencyCell : public TableWindow {};

TEST_F(CurrencyCell, TheAmountGoesToTheColumnOfTheCurrentRow) {
  fixture::WindowSpec spec = BasicWindow(7125);
  spec.fieldList = ListOf({CurrencyTableRecord(), FieldEntry(testkinds::kPlainKind, u"EDT_Other")});
  CWindow* window = Loaded(spec);
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(window->CreateSystemWindow(false));
  ASSERT_TRUE(window->RunInitCode(nullptr));
  auto* table = dynamic_cast<CTable*>(window->pFindField(u"TABLE1"));
  ASSERT_NE(table, nullptr);
  for (const char16_t* row : {u"1\tParis", u"2\tLyon"}) table->nAddRowFromText(row);
  window->RunOpening();
  ui::RunUntilIdle();
  auto* cell = dynamic_cast<CEdit*>(table->pGetColumn(0)->pCell());
  ASSERT_NE(cell, nullptr);
  ASSERT_NE(cell->pCurrencyOptions(), nullptr);
  // The cell gets its rates by hand, and before any amount is set.
  cell->pCurrencyOptions()->Table = CCurrencyRates(pGetCurrencyTable(nullptr), 0, 1);
  // Row indexes start at 0, so this is the Lyon row, whose amount goes from 2 to 12.5 while Paris
  // keeps 1.
  table->SetCurrentAndSelect(1);
  SDecimal amount;
  ASSERT_NE(ParseDecimalText(&amount, u"12.5"), nullptr);
  CTypedValue value;
  SetCurrencyAmount(&value, amount);
  cell->SetValue(&value);
  EXPECT_EQ(ColumnValue(table, u"MONTANT"), u"12.5");
  table->SetCurrentAndSelect(0);
  EXPECT_EQ(ColumnValue(table, u"MONTANT"), u"1") << "the other row keeps its amount";
  // The list holds the names a chain of updates has passed through, a comma after each. EDT_Other
  // is the cell's linked field, so finding it there ends the chain and leaves the list as it was.
  std::u16string visited = u"EDT_Other,";
  table->SetCurrentAndSelect(1);
  cell->pCurrencyOptions()->UpdateLinkedColumn(table->pGetColumn(0), value, &visited);
  EXPECT_EQ(visited, u"EDT_Other,") << "a chain that went through the linked field stops";
}

}  // namespace
