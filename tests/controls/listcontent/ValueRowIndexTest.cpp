// The row index by value: keys compared as texts (leading spaces and case
// ignored) or by type, the first row of a repeated key kept, the rows
// after an inserted row renumbered, and the records' array growth.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/lists/content/ValueRowIndex.h"

namespace {

// Checks CValueRowIndex against rows held in a plain vector. CRows answers for column 0 only and
// reports no value for a row outside the vector, so a test sets the keys by editing texts. Each
// test adds rows by number, the index reading their keys through CRows, then looks keys up with
// nFindRow. The index takes the reader's address when it is made, so the reader is declared before
// it and outlives it.
class CRows final : public IRowValueReader {
 public:
  std::vector<std::u16string> texts;
  bool bReadRowValue(int32_t row, int32_t column, CTypedValue* out) noexcept override {
    if (column != 0 || row < 0 || row >= int32_t(texts.size())) return false;
    out->SetString(texts[size_t(row)].c_str());
    return true;
  }
};

CTypedValue Text(const char16_t* text) {
  CTypedValue value;
  value.SetString(text);
  return value;
}

std::vector<int32_t> RecordedRows(const CValueRowIndex& index) {
  std::vector<int32_t> rows;
  for (const CValueRowIndex::SRecord* record : index.RecordsByRow()) rows.push_back(record->row);
  return rows;
}

TEST(ValueRowIndex, TextKeysIgnoreLeadingSpacesAndCase) {
  CRows rows;
  rows.texts = {u"Dupont", u"  Martin", u"Bernard", u"\u00C9lan", u"\u0152uvre", u"stra\u00DFe"};
  CValueRowIndex index(&rows, 0, CValueRowIndex::KeyMode::kTexts);
  for (int32_t row = 0; row < 6; ++row) EXPECT_EQ(index.AddRow(row, false), row);
  // A key matches whole or not at all: "Bern" and "Martine" miss although "Bernard" and "Martin"
  // are recorded. The case rule also covers accented letters and the oe ligature.
  const struct {
    const char16_t* key;
    int32_t row;
  } cases[] = {{u"Martin", 1}, {u"martin", 1}, {u"   MARTIN", 1}, {u"dupont", 0},
               {u"Bernard", 2}, {u"Bern", -1}, {u"Martine", -1}, {u"", -1},
               {u"\u00E9lan", 3}, {u"\u00C9LAN", 3}, {u"\u0153uvre", 4}, {u"STRA\u00DFE", 5}};
  for (const auto& c : cases) {
    EXPECT_EQ(index.nFindRow(Text(c.key)), c.row) << std::string(c.key, c.key + std::char_traits<char16_t>::length(c.key));
  }
}

TEST(ValueRowIndex, ARepeatedKeyKeepsItsFirstRow) {
  CRows rows;
  rows.texts = {u"Paris", u"Lyon", u"paris"};
  CValueRowIndex index(&rows, 0, CValueRowIndex::KeyMode::kTexts);
  EXPECT_EQ(index.AddRow(0, false), 0);
  EXPECT_EQ(index.AddRow(1, false), 1);
  // The answer is the row already holding the key: "paris" equals "Paris", so row 2 gives 0 and
  // adds no record.
  EXPECT_EQ(index.AddRow(2, false), 0);
  EXPECT_EQ(index.nRecordCount(), 2u);
  EXPECT_EQ(index.nFindRow(Text(u"PARIS")), 0);
}

TEST(ValueRowIndex, InsertingBeforeEveryRowShiftsThemAll) {
  CRows rows;
  rows.texts = {u"A", u"B", u"C"};
  CValueRowIndex index(&rows, 0, CValueRowIndex::KeyMode::kTexts);
  for (int32_t row = 0; row < 3; ++row) index.AddRow(row, false);
  // The text goes into the reader first, because AddRow is given a row number and no key. With
  // true, A, B and C move from 0, 1, 2 to 1, 2, 3 before Z stands at 0.
  rows.texts.insert(rows.texts.begin(), u"Z");
  EXPECT_EQ(index.AddRow(0, true), 0);
  EXPECT_EQ(RecordedRows(index), (std::vector<int32_t>{0, 1, 2, 3}));
  EXPECT_EQ(index.nFindRow(Text(u"Z")), 0);
  EXPECT_EQ(index.nFindRow(Text(u"C")), 3);
  // In the middle: only the rows from the insertion on move.
  index.ShiftRows(2);
  EXPECT_EQ(RecordedRows(index), (std::vector<int32_t>{0, 1, 3, 4}));
  // Row 5 lies past the highest recorded row, 4, so nothing moves.
  index.ShiftRows(5);
  EXPECT_EQ(RecordedRows(index), (std::vector<int32_t>{0, 1, 3, 4}));
}

TEST(ValueRowIndex, ARowWithoutValueIsNotRecordedAndClearEmptiesTheIndex) {
  CRows rows;
  rows.texts = {u"A"};
  CValueRowIndex index(&rows, 0, CValueRowIndex::KeyMode::kTexts);
  EXPECT_EQ(index.AddRow(1, false), -1);
  EXPECT_EQ(index.AddRow(0, false), 0);
  index.Clear();
  EXPECT_EQ(index.nRecordCount(), 0u);
  EXPECT_EQ(index.nFindRow(Text(u"A")), -1);
  EXPECT_EQ(index.AddRow(0, false), 0);
  EXPECT_EQ(index.nFindRow(Text(u"a")), 0);
}

TEST(ValueRowIndex, TheRecordsGrowBy1024PastFiveHundredAndTwelve) {
  CRows rows;
  // The keys must all differ, or AddRow would answer an earlier row. The letter repeats every 26
  // rows while the run of x grows by one: row 0 is "row Ax", row 26 "row Axx", and row 599 "row B"
  // with 24 x.
  for (int32_t n = 0; n < 600; ++n) rows.texts.push_back(u"row " + std::u16string(1, char16_t(u'A' + n % 26)) +
                                                          std::u16string(size_t(n / 26 + 1), u'x'));
  CValueRowIndex index(&rows, 0, CValueRowIndex::KeyMode::kTexts);
  std::vector<size_t> growthsPast512;
  for (int32_t row = 0; row < 600; ++row) {
    const size_t before = index.nRecordCapacity();
    ASSERT_EQ(index.AddRow(row, false), row);
    if (row > 512 && index.nRecordCapacity() != before) growthsPast512.push_back(index.nRecordCapacity() - before);
  }
  EXPECT_EQ(index.nRecordCount(), 600u);
  EXPECT_EQ(growthsPast512, (std::vector<size_t>{CValueRowIndex::kLargeGrowth}));
  EXPECT_EQ(index.nFindRow(Text(rows.texts[599].c_str())), 599);
}

TEST(ValueRowIndex, ExactKeysOfAnotherTypeDiffer) {
  CRows rows;
  rows.texts = {u"1"};
  CValueRowIndex index(&rows, 0, CValueRowIndex::KeyMode::kExact);
  EXPECT_EQ(index.AddRow(0, false), 0);
  CTypedValue number;
  number.SetInt32(1);
  // Compared as texts the two would be equal; kExact keeps the type in the comparison.
  EXPECT_EQ(index.nFindRow(number), -1);
}

}  // namespace
