// The scans of a condition for key column types and fixed-length texts.
#include "sql/plan/SqlConditionScans.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "../tree/SqlNodeTesting.h"
#include "database/descriptions/ItemTypes.h"
#include "sql/library/ValueOperations.h"
#include "sql/tree/functions/SqlCallNodes.h"
#include "sql/tree/names/SqlColumnRefNode.h"

namespace {

using sql::CSqlQueryNode;
using sqltest::Held;

// Columns known by name.
class Facts : public sql::ISqlColumnFacts {
 public:
  // The lookup goes by the column name alone, with exact case, so the table name is ignored. For a
  // name that is not in the map, as UNKNOWN below, facts is left as it was.
  bool bDescribe(const sql::CSqlColumnRefNode& column, sql::SqlColumnFacts& facts) override {
    const auto found = known.find(column.Name().Name());
    if (found == known.end()) return false;
    facts = found->second;
    return true;
  }
  // Each entry gives the value type, the value types of a composite key's parts, whether the text
  // has a fixed length, and that length. Here 2 is text and 28 binary; TEXTKEY has one number part
  // and one text part.
  std::map<std::u16string, sql::SqlColumnFacts> known{
      {u"FIXED", {2, {}, true, 12}},   {u"LONGER", {2, {}, true, 40}}, {u"VAR", {2, {}, false, 0}},
      {u"NUM", {8, {}, false, 0}},     {u"BIN", {28, {}, false, 0}},   {u"TEXTKEY", {2, {8, 2}, false, 0}},
      {u"NUMKEY", {8, {8, 9}, false, 0}},
  };
};

CSqlQueryNode* Column(const char16_t* name) {
  return new sql::CSqlColumnRefNode(std::make_unique<sql::CSqlColumnName>(u"T", name, -1, SqlLocation{}, SqlLocation{}));
}
CSqlQueryNode* Equal(CSqlQueryNode* a, CSqlQueryNode* b) { return new CSqlQueryNode(sql::kOpEqual, a, b); }
CSqlQueryNode* Call(int32_t op, CSqlQueryNode* argument) { return new sql::CSqlFunctionNode(op, {argument}); }

// The first item type whose values are of the type asked.
int32_t ItemTypeOfValues(std::initializer_list<uint32_t> valueTypes) {
  // Types are tried upwards from 1 and those without a row are passed over, so the lowest match
  // wins whatever the order of valueTypes. The -1 for no match is ruled out with ASSERT_GT before
  // a cast is built.
  for (uint32_t type = 1; type < 256; ++type) {
    SItemTypeRow row{};
    if (!sql::bGetItemTypeRow(type, &row)) continue;
    for (uint32_t wanted : valueTypes)
      if (row.valueType == wanted) return static_cast<int32_t>(type);
  }
  return -1;
}

class ConditionScansTest : public sqltest::MachineBound {
 protected:
  Facts facts;
};

TEST_F(ConditionScansTest, FixedTextsAreSeenThroughTextFunctionsAndTextCastsOnly) {
  const int32_t textType = ItemTypeOfValues({16, 19});
  const int32_t integerType = ItemTypeOfValues({8});
  ASSERT_GT(textType, 0);
  ASSERT_GT(integerType, 0);
  // other reports a text column without a fixed length: VAR = FIXED sets both flags, NUM = UNKNOWN
  // neither. UPPER and a cast to text keep the fixed length in view, while ROUND and a cast to an
  // integer hide the column below them.
  struct Case {
    CSqlQueryNode* condition;
    bool fixed, other;
  } cases[] = {
      {Equal(Column(u"FIXED"), sqltest::Int(1)), true, false},
      {Equal(Column(u"VAR"), Column(u"FIXED")), true, true},
      {Equal(Call(45, Column(u"FIXED")), sqltest::Int(1)), true, false},  // UPPER
      {Equal(Call(59, Column(u"FIXED")), sqltest::Int(1)), false, false},  // ROUND
      {Equal(new sql::CSqlCastNode(Column(u"FIXED"), textType, 10, 0), sqltest::Int(1)), true, false},
      {Equal(new sql::CSqlCastNode(Column(u"FIXED"), integerType, 4, 0), sqltest::Int(1)), false, false},
      {Equal(Column(u"NUM"), Column(u"UNKNOWN")), false, false},
  };
  for (const Case& c : cases) {
    Held condition(c.condition);
    bool fixed = false, other = false;
    sql::ScanFixedLengthText(condition.get(), facts, fixed, other, nullptr);
    EXPECT_EQ(fixed, c.fixed);
    EXPECT_EQ(other, c.other);
  }
  // FIXED (12) comes first and LONGER (40) sits in the other branch of the AND. A scan that
  // stopped at the first fixed column would answer 12.
  Held both(new CSqlQueryNode(sql::kOpAnd, Equal(Column(u"FIXED"), Column(u"VAR")),
                              Equal(Column(u"LONGER"), sqltest::Int(1))));
  bool fixed = false, other = false;
  int32_t longest = 0;
  sql::ScanFixedLengthText(both.get(), facts, fixed, other, &longest);
  EXPECT_EQ(longest, 40) << "asking for the length sees every column";
}

TEST_F(ConditionScansTest, KeyColumnsWithTextPartsOrBinaryValues) {
  // One text part is enough: TEXTKEY's parts {8, 2} set textPart, NUMKEY's {8, 9} do not. FIXED is
  // text itself but has no parts, so it sets neither flag.
  struct Case {
    const char16_t* column;
    bool textPart, binary;
  } cases[] = {
      {u"BIN", false, true},
      {u"TEXTKEY", true, false},
      {u"NUMKEY", false, false},
      {u"FIXED", false, false},
  };
  for (const Case& c : cases) {
    Held condition(Equal(Column(c.column), sqltest::Int(1)));
    bool textPart = false, binary = false;
    sql::ScanKeyColumnTypes(condition.get(), facts, textPart, binary);
    EXPECT_EQ(textPart, c.textPart);
    EXPECT_EQ(binary, c.binary);
  }
}

TEST_F(ConditionScansTest, TheScanGoesDownAChainOfOperands) {
  CSqlQueryNode* chain = Equal(Column(u"FIXED"), sqltest::Int(1));
  // Each pass makes the chain so far the left operand of a new NOT with a null right operand, so
  // the column ends up 1000 NOTs below the root.
  for (int i = 0; i < 1000; ++i) chain = new CSqlQueryNode(sql::kOpNot, chain, nullptr);
  Held deep(chain);
  bool fixed = false, other = false;
  sql::ScanFixedLengthText(deep.get(), facts, fixed, other, nullptr);
  EXPECT_TRUE(fixed);
}

}  // namespace
