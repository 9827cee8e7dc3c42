// Literals that stand for their text followed by the highest character, and
// the value a comparison prepares once from a literal.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "sql/tree/nodes/SqlCopyMap.h"
#include "tests/sql/parser/SqlTreeShapes.h"
#include "tests/sql/tree/SqlNodeTesting.h"

namespace {

using sql::CSqlLiteralNode;
using sql::CSqlQueryNode;
using sqltest::Held;

class SqlLiteralNode : public sqltest::MachineBound {};

CTypedValue Wide(const char16_t* text) {
  CTypedValue value;
  value.SetString(text);
  return value;
}

// The length passed on excludes the terminator, so "" gives a text of length 0, not a null value.
CTypedValue Narrow8(const char* text) {
  CTypedValue value;
  value.SetType(kTypeAnsiString);
  value.nSetTextA(text, static_cast<uint32_t>(std::strlen(text)));
  value.ClearMarkerBits();
  return value;
}

// Reads through a copy, because the caller's value is const. A failed read and a missing text both
// come back as an empty string, and the text is copied out before the local value dies.
std::u16string WideOf(const CTypedValue* value) {
  CTypedValue copy(*value);
  const char16_t* text = nullptr;
  return copy.nGetTextW(&text) == 0 && text ? text : u"";
}

// The size is given explicitly, so the content may hold zero bytes.
CTypedValue Bytes(const char* bytes, uint32_t size) {
  CTypedValue value;
  value.SetType(kTypeBuffer);
  value.nSetContent(bytes, size);
  value.ClearMarkerBits();
  return value;
}

// The flag adds 2 for wide text and 1 for narrow text, even an empty one, and nothing for numbers
// or bytes. The minus of -1234 counts, giving 5, and a byte takes two characters, so two bytes
// give 4.
TEST_F(SqlLiteralNode, DisplaySizeIsTheLengthOfTheValuesText) {
  CTypedValue number;
  number.SetInt32(-1234);
  struct Case {
    CTypedValue value;
    int32_t plain, withSign;
  } cases[] = {
      {Wide(u"hello"), 5, 7},
      {Narrow8("hello"), 5, 6},
      {Narrow8(""), 0, 1},
      {number, 5, 5},
      {Bytes("\x0A\xFF", 2), 4, 4},
  };
  for (const Case& c : cases) {
    Held literal(new CSqlLiteralNode(c.value));
    EXPECT_EQ(literal->GetDisplaySize(false), c.plain) << c.value.nLowType();
    EXPECT_EQ(literal->GetDisplaySize(true), c.withSign) << c.value.nLowType();
  }
}

TEST_F(SqlLiteralNode, HighestCharacterAfterTheText) {
  Held wide(new CSqlLiteralNode(Wide(u"abc"), true));
  EXPECT_TRUE(wide->HasMaxValueSuffix());
  const CTypedValue* bound = wide->GetMaxValue();
  ASSERT_NE(bound, nullptr);
  EXPECT_EQ(WideOf(bound), std::u16string(u"abc\xFFFF"));
  // Pointer equality shows that the bound is cached in the node, and the row value below must be
  // that same object.
  EXPECT_EQ(wide->GetMaxValue(), bound) << "built once";
  EXPECT_EQ(wide->GetValueForRow(0, 0), bound);
  EXPECT_EQ(WideOf(wide->GetValue()), u"abc") << "the value itself stays";
  std::u16string sql;
  wide->WriteSql(sql, 0);
  EXPECT_EQ(sqltest::Narrow(sql), " L'abc'+hMaxVal");

  Held narrow(new CSqlLiteralNode(Narrow8("abc"), true));
  const CTypedValue* narrowBound = narrow->GetMaxValue();
  ASSERT_NE(narrowBound, nullptr);
  EXPECT_EQ(narrowBound->nLowType(), kTypeAnsiString);
  // nGetTextA is called on a copy, as the bound is const.
  CTypedValue copy(*narrowBound);
  const char* text = nullptr;
  ASSERT_EQ(copy.nGetTextA(&text), 0);
  EXPECT_EQ(std::string(text), "abc\xFF");
  EXPECT_FALSE(narrowBound->bIsNull());

  Held plain(new CSqlLiteralNode(Wide(u"abc")));
  EXPECT_FALSE(plain->HasMaxValueSuffix());
  // Without the suffix the bound is the literal's own value, so a caller can ask for GetMaxValue
  // without testing the suffix first.
  EXPECT_EQ(plain->GetMaxValue(), plain->GetValue());
}

TEST_F(SqlLiteralNode, CopiesKeepTheHighestCharacter) {
  Held literal(new CSqlLiteralNode(Wide(u"ab"), true));
  Held clone(literal->Clone(0, 0));
  EXPECT_TRUE(clone->HasMaxValueSuffix());
  sql::CSqlCopyMap map;
  Held duplicate(literal->Duplicate(map));
  EXPECT_TRUE(duplicate->HasMaxValueSuffix());
  // The copy must be able to build its own bound, not just carry the flag.
  EXPECT_EQ(WideOf(duplicate->GetMaxValue()), std::u16string(u"ab\xFFFF"));
}

// The bound ends in the byte 0xFF, which has to rank above 'z' for "abczzz" to compare as lower.
// "abd" is already greater at its third character, before the suffix is reached.
TEST_F(SqlLiteralNode, PrefixBoundComparesAboveEveryTextItStarts) {
  struct Case {
    const char* text;
    int truth;  // text <= 'abc' followed by the highest character
  } cases[] = {{"abc", 1}, {"abczzz", 1}, {"ab", 1}, {"abd", 0}};
  for (const Case& c : cases) {
    Held comparison(new CSqlQueryNode(sql::kOpLessOrEqual, new CSqlLiteralNode(Narrow8(c.text)),
                                      new CSqlLiteralNode(Narrow8("abc"), true)));
    CTypedValue out;
    comparison->Evaluate(out, 0);
    EXPECT_EQ(sqltest::TruthOf(out), c.truth) << c.text;
  }
}

TEST_F(SqlLiteralNode, CompareValueIsPreparedOnceInTheComparedType) {
  Held five(new CSqlLiteralNode(sqltest::IntValue(5)));
  auto* literal = static_cast<CSqlLiteralNode*>(five.get());
  // The first call fixes the type. The later call asks for a real with the other flag and still
  // gets the same boolean object, so one literal serves one kind of comparison.
  const CTypedValue& truth = literal->GetCompareValue(false, kTypeBoolean);
  EXPECT_EQ(sqltest::TruthOf(truth), 1) << "5 compared with a boolean is true";
  EXPECT_EQ(&literal->GetCompareValue(true, kTypeReal64), &truth);
  EXPECT_EQ(truth.nLowType(), kTypeBoolean) << "kept as first prepared";

  // An integer column compared with a real literal compares in reals.
  Held comparison(new CSqlQueryNode(sql::kOpLess, sqltest::Int(2), new CSqlLiteralNode([] {
                                      CTypedValue real;
                                      const double value = 2.5;
                                      // The type is set before the raw content, since nSetRaw
                                      // receives just an address and no size or type.
                                      real.SetType(kTypeReal64);
                                      real.nSetRaw(&value);
                                      return real;
                                    }())));
  CTypedValue out;
  // 2 < 2.5 holds in reals; cutting 2.5 down to the integer 2 would make it false. The type is
  // read after this evaluation.
  comparison->Evaluate(out, 0);
  EXPECT_EQ(sqltest::TruthOf(out), 1);
  EXPECT_EQ(comparison->nCompareValueType(), kTypeReal64);
}

}  // namespace
