// A column of numbers sorts and is searched by value, not by the order of
// its texts: 10 comes after 9, and the halving over the sorted column
// finds a number and the place it belongs at.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/tables/table/Table.h"
#include "tests/controls/tables/TableWindowFixture.h"

namespace {

using namespace tablewindow;

constexpr uint32_t kHalvingRow = 0x8000, kInsertionPoint = 0x4000;

class NumberColumn : public TableWindow {
 protected:
  CTable* OpenAmounts() {
    STableOptions options;
    options.firstInputKind = CEdit::kNumeric;
    return OpenWith(options, {u"9\ta", u"100\tb", u"10\tc", u"2\td", u"-3\te"});
  }
  static std::vector<std::u16string> Column(CTable* table) {
    std::vector<std::u16string> texts;
    for (int32_t row = 0; row < table->nGetRowCount(); ++row) texts.push_back(table->CellText(0, row));
    return texts;
  }
  // The key as the cells hold it: a number's text.
  static int32_t Find(CTable* table, const char16_t* number, uint32_t flags) {
    CTypedValue value;
    value.SetString(number);
    return table->nFindInColumn(value, 0, flags, 0);
  }
};

TEST_F(NumberColumn, SortsByValue) {
  CTable* table = OpenAmounts();
  ASSERT_NE(table, nullptr);
  table->SortRows({{0, true}}, 0);
  EXPECT_EQ(Column(table), (std::vector<std::u16string>{u"-3", u"2", u"9", u"10", u"100"}));
  table->SortRows({{0, false}}, 0);
  EXPECT_EQ(Column(table), (std::vector<std::u16string>{u"100", u"10", u"9", u"2", u"-3"}));
}

TEST_F(NumberColumn, HalvingComparesNumbers) {
  CTable* table = OpenAmounts();
  ASSERT_NE(table, nullptr);
  table->SortRows({{0, true}}, 0);
  const struct {
    const char16_t* number;
    uint32_t flags;
    int32_t row;
  } cases[] = {
      {u"10", kHalvingRow, 3},     {u"100", kHalvingRow, 4},   {u"-3", kHalvingRow, 0},
      {u"5", kHalvingRow, -1},     {u"10", kInsertionPoint, 4}, {u"5", kInsertionPoint, 2},
      {u"-9", kInsertionPoint, 0}, {u"500", kInsertionPoint, 5},
      {u"+-3", kHalvingRow, -1},  // two signs make no number
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.number, c.number + std::char_traits<char16_t>::length(c.number)));
    EXPECT_EQ(Find(table, c.number, c.flags), c.row);
  }
}

// Texts that are no numbers follow every number, so sorting and halving
// agree on one order however the rows were laid out.
TEST_F(NumberColumn, MixedTextsFollowTheNumbers) {
  STableOptions options;
  options.firstInputKind = CEdit::kNumeric;
  CTable* table = OpenWith(options, {u"12,5\ta", u"9\tb", u"x\tc", u"10\td", u"1 200\te", u"2\tf"});
  ASSERT_NE(table, nullptr);
  table->SortRows({{0, true}}, 0);
  EXPECT_EQ(Column(table), (std::vector<std::u16string>{u"2", u"9", u"10", u"1 200", u"12,5", u"x"}));
  const struct {
    const char16_t* text;
    int32_t row;
  } cases[] = {{u"2", 0}, {u"9", 1}, {u"10", 2}, {u"1 200", 3}, {u"12,5", 4}, {u"x", 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text)));
    EXPECT_EQ(Find(table, c.text, kHalvingRow), c.row);
  }
}

}  // namespace
