// Columns of a table on an open window that follow another control of the
// window, and the lookup of a text typed in a combo box whose list is the
// table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/tables/table/Table.h"
#include "tests/controls/tables/TableWindowFixture.h"

namespace {

using namespace tablewindow;
using Texts = std::vector<std::u16string>;

class TableLinks : public TableWindow {
 protected:
  CTable* Open(const Texts& rows) { return OpenWith(STableOptions{}, rows); }
  static Texts Rows(CTable* table) {
    Texts rows;
    for (int32_t row = 0; row < table->nGetRowCount(); ++row) rows.push_back(*table->pszGetRowText(row));
    return rows;
  }
};

TEST_F(TableLinks, ColumnsLinkedToAPositionTakeTheTablesMoveInEveryRow) {
  CTable* table = Open({u"10\t5", u"x\t-7"});
  ASSERT_NE(table, nullptr);
  CField* button = Button();
  table->LinkColumnToControl(0, button, CTable::kLinkX);
  table->LinkColumnToControl(1, button, CTable::kLinkY);
  int32_t index = -2;
  EXPECT_EQ(table->pFindLinkedColumn(button, CTable::kLinkY, &index), table->pGetColumn(1));
  EXPECT_EQ(index, 1);
  EXPECT_FALSE(table->bHasLinkedColumn(button, CTable::kLinkValue));
  EXPECT_FALSE(table->bHasLinkedColumn(table, CTable::kLinkX));
  EXPECT_EQ(table->pFindLinkedColumn(nullptr, CTable::kLinkX, &index), nullptr);
  EXPECT_EQ(index, -1);
  const int32_t x = table->nX, y = table->nY;
  table->MoveTo(x + 3, y - 2);
  EXPECT_EQ(table->nX, x + 3);
  EXPECT_EQ(table->nY, y - 2);
  // A cell without a number counts as 0.
  EXPECT_EQ(Rows(table), (Texts{u"13\t3", u"3\t-9"}));
  // Linked again with another kind, the column no longer follows.
  table->LinkColumnToControl(0, button, CTable::kLinkValue);
  table->LinkColumnToControl(1, nullptr, 0);
  table->MoveTo(x, y);
  EXPECT_EQ(Rows(table), (Texts{u"13\t3", u"3\t-9"}));
  EXPECT_EQ(table->pGetColumn(0)->linkedControlName, button->pszGetName());
  EXPECT_EQ(table->pGetColumn(1)->linkedControlName, u"");
}

TEST_F(TableLinks, AValueLinkBindsTheColumnToTheControlsItemOnlyInADataBoundTable) {
  CTable* table = Open({});
  ASSERT_NE(table, nullptr);
  CField* button = Button();
  button->Binding.Set(u"CLIENT", u"NOM", -1);
  table->LinkColumnToControl(1, button, CTable::kLinkValue);
  EXPECT_EQ(table->pGetColumn(1)->boundItem, u"");
  EXPECT_FALSE(table->bControlSharesBrowsedFile(button));
  table->fillMode = CTable::kFillMemory;
  table->linkedFile = u"client";
  table->SetLinkedColumnBinding(button);
  EXPECT_EQ(table->pGetColumn(1)->boundItem, u"CLIENT.NOM");
  EXPECT_TRUE(table->bControlSharesBrowsedFile(button));
  table->linkedFile = u"COMMANDE";
  EXPECT_FALSE(table->bControlSharesBrowsedFile(button));
  table->linkedFile.clear();
  table->fillMode = CTable::kFillByProgram;
}

TEST_F(TableLinks, AnItemOfSeveralElementsBindsAColumnToEachAndTheRestAreUnbound) {
  CTable* table = Open({});
  ASSERT_NE(table, nullptr);
  auto bindings = [table] {
    return Texts{table->pGetColumn(0)->boundItem, table->pGetColumn(1)->boundItem};
  };
  const struct {
    std::vector<CTable::SColumnItem> items;
    Texts bound;
  } cases[] = {
      {{{u"CLIENT.TEL", 2}}, {u"CLIENT.TEL[1]", u"CLIENT.TEL[2]"}},
      {{{u"CLIENT.TEL", 3}}, {u"CLIENT.TEL[1]", u"CLIENT.TEL[2]"}},  // elements past the columns
      {{{u"NOM", 1}, {u"VILLE", 0}}, {u"NOM", u"VILLE"}},
      {{{u"NOM", 1}}, {u"NOM", u""}},  // one item short
      {{}, {u"", u""}},
  };
  for (const auto& c : cases) {
    table->BindColumnsToItems(c.items);
    EXPECT_EQ(bindings(), c.bound);
  }
}

TEST_F(TableLinks, ATypedTextFindsTheSortColumnsCellInExactCaseFirst) {
  const std::u16string esc(1, CListBox::kEscape);
  CTable* table = Open({u"Martin\tLyon", u"martine  \tParis", u"Roux\tNice", u"Pau" + esc + u"K64" + esc + u"K\tPau"});
  ASSERT_NE(table, nullptr);
  CTypedValue value;
  value.SetString(u"Mar");
  EXPECT_EQ(table->nLookupTypedText(&value), -1) << "no sort column";
  table->sortColumn = 0;
  const struct {
    std::u16string typed;
    int32_t row;
    std::u16string handedBack;
  } cases[] = {
      {u"Mar", 0, u"Martin"},
      {u"mar", 1, u"martine"},  // trailing spaces trimmed
      {u"RO", 2, u"Roux"},      // case ignored at the second try
      {u"Lyon", -1, u"Lyon"},   // another column's text
      {u"Pa", 3, u"Pau"},       // markup handed back as its plain text
      {u"Zed", -1, u"Zed"},
  };
  for (const auto& c : cases) {
    value.SetString(c.typed.c_str());
    EXPECT_EQ(table->nLookupTypedText(&value), c.row) << std::string(c.typed.begin(), c.typed.end());
    EXPECT_EQ(CTableColumn::TextOf(value), c.handedBack);
  }
  // A memory table never converts a searched text for a key.
  EXPECT_FALSE(table->bSearchNeedsKeyFormat(0));
}

}  // namespace
