// The one-argument string functions parsed from a statement: their values
// folded from constant arguments, their types and their display sizes.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "sql/library/SqlTextHelpers.h"
#include "sql/tree/commands/SqlSelectCommand.h"
#include "sql/tree/nodes/SqlCopyMap.h"
#include "tests/sql/parser/SqlTreeShapes.h"
#include "tests/sql/tree/SqlCheckedStatements.h"
#include "tests/sql/tree/SqlNodeTesting.h"

namespace {

using sqltest::Narrow;

class SqlStringFunc1 : public sqltest::MachineBound {};

// The node of the first select item of "SELECT <item> FROM T", checked.
struct FirstItem {
  // The item is placed in a complete statement over T, so it goes through the normal parse and
  // check and may use the columns of T as arguments.
  explicit FirstItem(const std::u16string& item) : checked((u"SELECT " + item + u" FROM T").c_str()) {
    auto* select = checked.pCommand<sql::CSqlSelectCommand>();
    node = checked.bChecked && select && !select->SelectItems.empty() ? select->SelectItems[0].pNode : nullptr;
  }
  // Owns the statement that the node belongs to. The node pointer is only borrowed, so a FirstItem
  // has to live as long as its node is used.
  sqltest::CheckedStatement checked;
  sql::CSqlQueryNode* node = nullptr;
};

// "type:text" of a value, the text read as 8-bit text; "null:<type>" for a null value.
std::string Shown(const CTypedValue& value) {
  if (value.bIsNull()) return "null:" + std::to_string(value.nLowType());
  // The conversion works on a copy, so the type reported at the end is still that of the value
  // itself and not of the converted text.
  CTypedValue text(value);
  const char* chars = nullptr;
  // Results above 99 are treated as failures of the conversion or of the read.
  if (text.nConvert(kTypeAnsiString, 0, nullptr) > 99 || text.nGetTextA(&chars) > 99) return "unreadable";
  return std::to_string(value.nLowType()) + ":" + (chars ? chars : "");
}

std::string Folded(const std::u16string& item) {
  FirstItem first(item);
  if (!first.node) return "no node";
  // Folding comes first, since it is what provides the value read afterwards. Each failure has a
  // text of its own that cannot match an expected "type:text".
  if (!first.node->FoldConstant(0, 0) || !first.node->GetValue()) return "not folded";
  return Shown(*first.node->GetValue());
}

TEST_F(SqlStringFunc1, ConstantArgumentsFoldToTheFunctionsValue) {
  // 65001 is the UTF-8 code page. Only the CHR case depends on it: its result has type 19 there
  // and type 17 otherwise.
  const bool bUtf8 = sql::nRunCodePage() == 65001;
  struct Case {
    const char16_t* item;
    // An empty argument gives 0, but a NULL argument gives a null that keeps the function's type,
    // "null:3" for ASCII. CHAR accepts 0 to 255 and gives null outside that range. A zero
    // character ends a C string, so CHAR(0) shows no text.
    std::string value;
  };
  const Case cases[] = {
      {u"ASCII('A')", "3:65"},
      {u"ASCII('')", "3:0"},
      {u"ASCII(CHAR(233))", "3:233"},
      {u"ASCII(NULL)", "null:3"},
      {u"UNICODE('Ab')", "4:65"},
      {u"UNICODE('')", "4:0"},
      {u"BIN(5)", "19:101"},
      {u"OCT(8)", "19:10"},
      {u"HEX(255)", "19:FF"},
      {u"HEX(0)", "19:0"},
      {u"HEX(NULL)", "null:19"},
      {u"SPACE(3)", "19:   "},
      {u"SPACE(0)", "19:"},
      {u"SPACE(-2)", "19:"},
      {u"SPACE(2147483392)", "null:18"},  // one past the longest text a value holds
      {u"CHAR(65)", "17:A"},
      {u"CHAR(0)", "17:"},
      {u"CHAR(255)", "17:\xFF"},
      {u"CHAR(256)", "null:17"},
      {u"CHAR(-1)", "null:17"},
      {u"CHR(65)", bUtf8 ? "19:A" : "17:A"},
  };
  for (const Case& c : cases) EXPECT_EQ(Folded(c.item), c.value) << Narrow(c.item);
}

TEST_F(SqlStringFunc1, TypesAndDisplaySizes) {
  struct Case {
    const char16_t* item;
    // For a constant count n, SPACE has size 2n + 2 with the sign and 2n without, but at least 2:
    // n = 3 gives 8 and 6, n = 0 gives 2 and 2. NULL counts as 0. Twice 2000000000 would not fit
    // into 32 bits, so the size is capped. With a column as argument the size is a fixed 8.
    int32_t itemType, withSign, without;
  };
  const Case cases[] = {
      {u"ASCII(B)", 9, 2, 2},      {u"UNICODE(B)", 26, 4, 4},  {u"CHAR(A)", 12, 1, 1},
      {u"SPACE(3)", 2, 8, 6},      {u"SPACE(1)", 2, 4, 2},     {u"SPACE(0)", 2, 2, 2},
      {u"SPACE(NULL)", 2, 2, 2},   {u"SPACE(A)", 29, 8, 8},    {u"HEX(A)", 29, 8, 8},
      {u"SPACE(2000000000)", 2, INT32_MAX, INT32_MAX},  // the size stops at the largest count
  };
  for (const Case& c : cases) {
    FirstItem first(c.item);
    ASSERT_NE(first.node, nullptr) << Narrow(c.item);
    EXPECT_EQ(first.node->GetItemType(), c.itemType) << Narrow(c.item);
    EXPECT_EQ(first.node->GetDisplaySize(true), c.withSign) << Narrow(c.item);
    EXPECT_EQ(first.node->GetDisplaySize(false), c.without) << Narrow(c.item);
  }
}

TEST_F(SqlStringFunc1, CopiesComputeAndWriteAsTheOriginal) {
  FirstItem first(u"HEX(254)");
  ASSERT_NE(first.node, nullptr);
  sqltest::Held clone(first.node->Clone(0, 0));
  sql::CSqlCopyMap map;
  sqltest::Held duplicate(first.node->Duplicate(map));
  // Both copies stay owned by their holders; the loop only borrows the pointers.
  for (sql::CSqlQueryNode* copy : {clone.get(), duplicate.get()}) {
    CTypedValue value;
    // Evaluated directly, without folding first, so the copies must have brought their argument
    // along: 254 gives FE.
    copy->Evaluate(value, 0);
    EXPECT_EQ(Shown(value), "19:FE");
    std::u16string sql;
    ASSERT_TRUE(copy->WriteSql(sql, 0));
    EXPECT_EQ(Narrow(sql), "HEX(  254) ");
  }
}

}  // namespace
