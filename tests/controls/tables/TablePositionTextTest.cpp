// The text a table keeps its position and selection in, written and read
// back without a table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/tables/savedstate/TablePositionText.h"

namespace {

const std::u16string kMarkerLine = u"<POS & SEL KX>\r\n";

TEST(TablePositionText, WrittenTextReadsBackTheSameRecord) {
  for (const std::vector<int32_t>& rows : {std::vector<int32_t>{}, {7}, {3, 9, 0}}) {
    TablePositionText record;
    record.firstRow = 12, record.secondPosition = 40, record.rows = rows;
    std::u16string text = u"old";
    TablePositionText::Format(record, &text);
    TablePositionText read;
    read.rows = {99};
    ASSERT_TRUE(TablePositionText::Parse(read, text));
    EXPECT_EQ(read.firstRow, 12);
    EXPECT_EQ(read.secondPosition, 40);
    EXPECT_EQ(read.rows, rows);
  }
  TablePositionText record;
  record.firstRow = 2, record.rows = {3, 9, 7};
  std::u16string text;
  TablePositionText::Format(record, &text);
  EXPECT_EQ(text, kMarkerLine + u"2,0\r\n3,9,7");
}

TEST(TablePositionText, ANumberIsACommaPieceThatBeginsWithADigit) {
  const struct {
    const char16_t* line;
    size_t item;
    bool read;
    int32_t number;
  } cases[] = {
      {u"4,17", 0, true, 4},        {u"4,17", 1, true, 17},   {u"4,17", 2, false, 0},
      {u"12ab,3", 0, true, 12},     {u"x1,3", 0, false, 0},   {u",3", 0, false, 0},
      {u"-1,3", 0, false, 0},       {u"", 0, false, 0},       {u"2147483647", 0, true, 2147483647},
      {u"2147483648", 0, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.line, c.line + std::char_traits<char16_t>::length(c.line)) + " item " +
                 std::to_string(c.item));
    int32_t number = 0;
    EXPECT_EQ(TablePositionText::ParseNumber(c.line, c.item, &number), c.read);
    EXPECT_EQ(number, c.number);
  }
}

TEST(TablePositionText, TheRowListStopsAtThePieceWithoutADigit) {
  TablePositionText record;
  ASSERT_TRUE(TablePositionText::Parse(record, kMarkerLine + u"0,0\r\n3,x,5"));
  EXPECT_EQ(record.rows, std::vector<int32_t>{3});
  EXPECT_FALSE(TablePositionText::Parse(record, u"<POS & SEL KY>\r\n0,0\r\n3"));
}

// The second line needs its first two items to begin with digits; what
// follows them is not read.
TEST(TablePositionText, ATextIsWellFormedByItsMarkerItsTwoNumbersAndAThirdLine) {
  const struct Row {
    std::u16string text;
    bool parsed;
  } rows[] = {
      {kMarkerLine + u"4,17\r\n", true},     {kMarkerLine + u"4,17,9\r\n2", true}, {kMarkerLine + u"4\r\n2", false},
      {kMarkerLine + u"4,\r\n2", false},     {kMarkerLine + u"4,17", false},        {kMarkerLine + u"x,17\r\n", false},
      {u"<POS & SEL KX>\r\n4,17\r\n", true}, {u"<POS & SEL K>\r\n4,17\r\n", false},
  };
  for (const Row& row : rows) {
    TablePositionText record;
    EXPECT_EQ(TablePositionText::Parse(record, row.text), row.parsed) << std::string(row.text.begin(), row.text.end());
  }
}

}  // namespace
