// The search index of a window's table: built on the second search of a
// whole value in one column, it answers as the scan of the rows would,
// after every kind of change of the rows; a rewritten row turns it off
// for good, a sort keeps it from being built, and the other search modes
// never use it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "controls/tables/table/Table.h"
#include "tests/controls/tables/TableWindowFixture.h"

namespace {

using namespace tablewindow;

constexpr uint32_t kWholeWithIndex = 0x2001, kPrefixWithIndex = 0x2000;

class SearchIndex : public TableWindow {
 protected:
  CTable* OpenPeople() {
    return OpenWith(STableOptions{}, {u"Dupont\tParis", u"Martin\tLyon", u"Bernard\tNantes", u"Morel\tLyon"});
  }
  static int32_t Find(CTable* table, const char16_t* text, int32_t column = 1, uint32_t flags = kWholeWithIndex) {
    CTypedValue value;
    value.SetString(text);
    return table->nFindInColumn(value, column, flags, 0);
  }
  // Two searches on the city column: the index stands afterwards.
  static void BuildCityIndex(CTable* table) {
    Find(table, u"Paris");
    Find(table, u"Paris");
  }
};

TEST_F(SearchIndex, TheSecondSearchOnAColumnBuildsTheIndex) {
  CTable* table = OpenPeople();
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(Find(table, u"lyon"), 1);
  EXPECT_EQ(table->searchIndex, nullptr);
  EXPECT_EQ(Find(table, u"  LYON"), 1);
  ASSERT_NE(table->searchIndex, nullptr);
  EXPECT_EQ(table->searchIndex->nColumn(), 1);
  EXPECT_EQ(Find(table, u"Nantes"), 2);
  EXPECT_EQ(Find(table, u"Nant"), -1);
  EXPECT_EQ(Find(table, u"Brest"), -1);
  // A search on another column notes it, then builds its own index.
  EXPECT_EQ(Find(table, u"morel", 0), 3);
  EXPECT_EQ(table->searchIndex->nColumn(), 1);
  EXPECT_EQ(Find(table, u"morel", 0), 3);
  EXPECT_EQ(table->searchIndex->nColumn(), 0);
}

TEST_F(SearchIndex, ASearchAfterEveryChangeOfTheRowsFindsTheRightRow) {
  const struct {
    const char* name;
    std::function<void(CTable*)> change;
    const char16_t* city;
    int32_t row;
  } cases[] = {
      {"added", [](CTable* t) { t->nAddRowFromText(u"Petit\tBrest"); }, u"Brest", 4},
      {"added again", [](CTable* t) { t->nAddRowFromText(u"Petit\tparis"); }, u"Paris", 0},
      {"inserted first", [](CTable* t) { t->nInsertRowFromText(u"Petit\tNice", 0); }, u"Nantes", 3},
      {"inserted holding a value below", [](CTable* t) { t->nInsertRowFromText(u"Petit\tLyon", 1); }, u"Lyon", 1},
      {"inserted holding a value above", [](CTable* t) { t->nInsertRowFromText(u"Petit\tParis", 2); }, u"Paris", 0},
      {"deleted", [](CTable* t) { t->bDeleteRow(0); }, u"Nantes", 1},
      {"sorted", [](CTable* t) { t->SortRows({{1, false}}, 0); }, u"Nantes", 1},
      {"moved", [](CTable* t) { t->MoveRow(3, 0); }, u"Lyon", 0},
      {"swapped", [](CTable* t) { t->SwapRows(0, 2); }, u"Paris", 2},
      {"emptied", [](CTable* t) { t->DeleteAll(); }, u"Paris", -1},
      {"refilled from a text", [](CTable* t) { t->FillFromText(u"A\tLyon\nB\tParis"); }, u"Paris", 1},
      {"rewritten", [](CTable* t) { t->bWriteCellText(1, 2, u"Paris"); }, u"Nantes", -1},
  };
  CTable* table = OpenPeople();
  ASSERT_NE(table, nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    table->DeleteAll();
    for (const char16_t* row : {u"Dupont\tParis", u"Martin\tLyon", u"Bernard\tNantes", u"Morel\tLyon"})
      table->nAddRowFromText(row);
    BuildCityIndex(table);
    ASSERT_NE(table->searchIndex, nullptr);
    c.change(table);
    EXPECT_EQ(Find(table, c.city), c.row);
    EXPECT_EQ(Find(table, c.city), c.row);
    EXPECT_EQ(Find(table, c.city), c.row);
  }
}

TEST_F(SearchIndex, ARewrittenRowTurnsTheIndexOffForGood) {
  CTable* table = OpenPeople();
  ASSERT_NE(table, nullptr);
  BuildCityIndex(table);
  table->bWriteCellText(1, 0, u"Agen");
  EXPECT_EQ(table->searchIndex, nullptr);
  EXPECT_EQ(table->searchIndexDisabled, 1);
  for (int n = 0; n < 3; ++n) EXPECT_EQ(Find(table, u"Agen"), 0);
  EXPECT_EQ(table->searchIndex, nullptr);
}

TEST_F(SearchIndex, NoIndexIsBuiltAfterASortOrForOtherModes) {
  CTable* table = OpenPeople();
  ASSERT_NE(table, nullptr);
  // Bernard Nantes, Dupont Paris, Martin Lyon, Morel Lyon.
  table->SortRows({{0, true}}, 0);
  for (int n = 0; n < 3; ++n) EXPECT_EQ(Find(table, u"Lyon"), 2);
  EXPECT_EQ(table->searchIndex, nullptr);
  table->nAddRowFromText(u"Petit\tBrest");
  for (int n = 0; n < 3; ++n) EXPECT_EQ(Find(table, u"Bre", 1, kPrefixWithIndex), 4);
  EXPECT_EQ(table->searchIndex, nullptr);
  // From a start row, or without the index flag, the rows are scanned.
  CTypedValue lyon;
  lyon.SetString(u"Lyon");
  for (int n = 0; n < 3; ++n) EXPECT_EQ(table->nFindInColumn(lyon, 1, kWholeWithIndex, 3), 3);
  for (int n = 0; n < 3; ++n) EXPECT_EQ(table->nFindInColumn(lyon, 1, 0x1, 0), 2);
  EXPECT_EQ(table->searchIndex, nullptr);
}

}  // namespace
