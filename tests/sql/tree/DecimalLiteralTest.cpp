// Number literals of 16 to 38 digits become decimals only where numeric
// objects are bound to the library's values; elsewhere they stay reals of
// the same value rather than empty decimals.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/values/NumericLink.h"
#include "common/values/TypeCodes.h"
#include "sql/parser/SqlStatement.h"
#include "tests/sql/tree/SqlNodeTesting.h"

namespace {

class DecimalLiteral : public sqltest::MachineBound {};

std::u16string TextOf(const CTypedValue& value) {
  CTypedValue copy(value);
  const char16_t* text = nullptr;
  if (copy.nConvert(kTypeString, 0, nullptr) != 0 || copy.nGetTextW(&text) != 0 || !text) return u"?";
  return text;
}

TEST_F(DecimalLiteral, WithoutNumericObjectsTheyStayReals) {
  ASSERT_EQ(BoundNumerics().pCreate, nullptr) << "the library's values hold no numeric objects";
  struct Case {
    const char16_t* text;
    bool bNegative;
    uint8_t type;
    double value;
  } cases[] = {
      {u"12345678901234.5", false, kTypeReal64, 12345678901234.5},  // 16 digits
      {u"12345678901234.5", true, kTypeReal64, -12345678901234.5},
      {u"1234567890123456789", false, kTypeReal64, 1234567890123456789.0},  // 19 integer digits
      {u"1234567890123.45", false, kTypeReal64, 1234567890123.45},          // 15 digits
  };
  CSqlStatement statement(u"", false, nullptr);
  for (const Case& c : cases) {
    const CTypedValue& value = statement.pNewNumberLiteral(c.text, c.bNegative)->Value;
    ASSERT_EQ(value.nLowType(), c.type) << std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text));
    double real = 0;
    std::memcpy(&real, value.pData(), sizeof real);
    EXPECT_DOUBLE_EQ(real, c.value);
  }
}

// An 8-bit text literal written back, through the machine's conversion,
// parses again to the same text.
TEST_F(DecimalLiteral, NarrowTextWrittenBackParsesAgain) {
  CSqlStatement first(u"'it''s \\\\ 50%'", false, nullptr);
  sql::CSqlLiteralValue* literal = first.pNewStringLiteral(u"'it''s \\\\ 50%'", 0);
  sql::CSqlQueryNode* node = first.pLiteralNode(literal);
  std::u16string again;
  static_cast<sql::CSqlLiteralNode*>(node)->WriteSql(again, 0);
  CSqlStatement second(u"", false, nullptr);
  const CTypedValue& reread = second.pNewStringLiteral(again.substr(1).c_str(), 0)->Value;
  EXPECT_EQ(TextOf(reread), u"it's \\ 50%");
  EXPECT_EQ(TextOf(*node->GetValue()), u"it's \\ 50%");
}

}  // namespace
