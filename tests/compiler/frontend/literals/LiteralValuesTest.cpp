/*
 * Checks how the text of one literal becomes a typed value or a syntax leaf, and which message
 * number is reported when it cannot. Most tests read one token through Read, which builds a fresh
 * scanner run over the shared keyword tables, and then hand that run's scanner to a literal
 * converter. Converters that return a CAny leave its release to the test, while pRealLiteral
 * returns a leaf that points to its value. The last test calls nSetRealFromText directly and needs
 * no scanner.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "compiler/messages/CompileMessageTexts.h"
#include "tests/compiler/support/LexerDump.h"

namespace {

class LiteralValuesTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(tables.bBuild()); }
  // Reads the one token of the text; the literal converter then reads it.
  LexerRun& Read(const std::u16string& text) {
    // Replacing the run destroys the previous scanner and sink, so a message about one literal is
    // not counted against the next.
    run = std::make_unique<LexerRun>(tables);
    run->Start(text);
    token = run->Next();
    return *run;
  }
  // A new value starts with no references, so the count is raised first; ReleaseValue then gives
  // up a reference that the test really holds.
  static void Free(CAny* value) {
    ++value->nRefCount;
    ReleaseValue(value);
  }
  static CKeywordTables tables;
  std::unique_ptr<LexerRun> run;
  int32_t token = 0;
};
CKeywordTables LiteralValuesTest::tables;

struct IntegerCase {
  const char16_t* text;
  CAny* (*convert)(CScanner&);
  uint8_t type;
  int64_t value;
  // When true, a message must be reported; the converter still returns a value then, of type int32
  // and holding 0.
  bool invalid;
};

TEST_F(LiteralValuesTest, IntegersByTheirForm) {
  const IntegerCase cases[] = {
      {u"123456789", pDecimalLiteral, kTypeInt32, 123456789, false},
      {u"1234567890", pDecimalLiteral, kTypeInt64, 1234567890, false},        // 10 digits: 64-bit
      {u"0000000001", pDecimalLiteral, kTypeInt64, 1, false},
      {u"0x7FFFFFFF", pHexLiteral, kTypeInt32, 2147483647, false},
      {u"0x80000000", pHexLiteral, kTypeInt64, 2147483648LL, false},
      {u"0x10000000000000000", pHexLiteral, kTypeInt32, 0, true},            // 17 digits do not fit
      {u"０ｘ１Ｆ", pHexLiteral, kTypeInt32, 31, false},
  };
  for (const IntegerCase& c : cases) {
    Read(c.text);
    CAny* value = c.convert(run->scanner);
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->value.nLowType(), c.type) << Utf16ToUtf8(c.text);
    int64_t number = 0;
    // Each type is read at its own width: taking eight bytes for an int32 would include four that
    // are not part of the number.
    if (c.type == kTypeInt64) std::memcpy(&number, value->value.pData(), 8);
    else number = *reinterpret_cast<const int32_t*>(value->value.pData());
    EXPECT_EQ(number, c.value) << Utf16ToUtf8(c.text);
    // Compares two truth values: the sink must be empty exactly when the literal is valid.
    EXPECT_EQ(run->sink.numbers.empty(), !c.invalid) << Utf16ToUtf8(c.text);
    Free(value);
  }
}

TEST_F(LiteralValuesTest, CharacterCodes) {
  struct Row {
    const char16_t* text;
    CAny* (*convert)(CScanner&);
    int byte;  // -1: invalid
  };
  // One byte is the limit in both notations: 255 fits and 256 does not, 0x1F gives 31, and 0x1FF,
  // which is 511, is refused.
  const Row rows[] = {{u"0c255", pCharCodeLiteral, 255},     {u"0c256", pCharCodeLiteral, -1},
                      {u"0c1000", pCharCodeLiteral, -1},     {u"0cx1F", pHexCharCodeLiteral, 0x1F},
                      {u"0cx1FF", pHexCharCodeLiteral, -1}};
  for (const Row& row : rows) {
    Read(row.text);
    CAny* value = row.convert(run->scanner);
    ASSERT_NE(value, nullptr);
    if (row.byte < 0) {
      // Comparing the whole list also proves that the error is reported once and alone.
      EXPECT_EQ(run->sink.numbers, std::vector<int32_t>{kErrInvalidLiteral}) << Utf16ToUtf8(row.text);
      EXPECT_EQ(value->value.nLowType(), kTypeInt32);
    } else {
      EXPECT_EQ(value->value.nLowType(), kTypeBuffer);
      const void* content = nullptr;
      uint32_t size = 0;
      value->value.nGetContentPtr(&content);
      value->value.nGetContentSize(&size);
      // Asserted before the content is read, since an empty buffer would have no byte to look at.
      ASSERT_EQ(size, 1u) << Utf16ToUtf8(row.text);
      EXPECT_EQ(*static_cast<const uint8_t*>(content), row.byte) << Utf16ToUtf8(row.text);
    }
    Free(value);
  }
}

TEST_F(LiteralValuesTest, RealsKnowWhetherTheyAreExact) {
  struct Row {
    const char16_t* text;
    int32_t kind;
    uint8_t type;
  };
  // The double's fixed form is rounded to the literal's length before the
  // comparison: 0.1 and 0.3 render exactly, as their text reads back.
  const Row rows[] = {{u"0.5", TK_REAL, kTypeReal64},
                      {u"0.1", TK_REAL, kTypeReal64},
                      {u"0.3", TK_REAL, kTypeReal64},  // 0.2999... rounds up
                      {u"2.675", TK_REAL, kTypeReal64},
                      {u"0.12345678901234567", TK_REAL_INEXACT, kTypeReal64},  // past a double's digits
                      {u"3.14159265358979323846", TK_REAL_INEXACT, kTypeReal64},
                      {u"12345678.25", TK_REAL, kTypeCurrency},  // long, few decimals: a currency
                      {u"1.25", TK_REAL, kTypeReal64}};
  for (const Row& row : rows) {
    Read(row.text);
    CLeaf* leaf = pRealLiteral(run->scanner);
    ASSERT_NE(leaf, nullptr);
    // Exactness is told by the leaf's kind and storage by the value's type, independently:
    // 0.12345678901234567 is inexact yet still a real, and 12345678.25 is exact but held as a
    // currency.
    EXPECT_EQ(leaf->kind, row.kind) << Utf16ToUtf8(row.text);
    ASSERT_NE(leaf->value, nullptr);
    EXPECT_EQ(leaf->value->value.nLowType(), row.type) << Utf16ToUtf8(row.text);
  }
}

TEST_F(LiteralValuesTest, ARealFarPastItsFormattingWidthIsStillChecked) {
  // A number of 93 characters. A double has 53 significant bits, so near 10 to the power 90 the
  // final .5 is lost and the leaf must be marked inexact.
  std::u16string huge = u"1" + std::u16string(90, u'0') + u".5";
  Read(huge);
  CLeaf* leaf = pRealLiteral(run->scanner);
  ASSERT_NE(leaf, nullptr);
  EXPECT_EQ(leaf->kind, TK_REAL_INEXACT);
}

TEST_F(LiteralValuesTest, LiteralsLongerThanTheLimitAreRefused) {
  std::u16string longReal = u"1." + std::u16string(120, u'1') + u"e5";
  Read(longReal);
  // The lexer still reads all 124 characters as one real with an exponent; the refusal comes from
  // the converter.
  EXPECT_EQ(token, TK_REAL_EXPONENT);
  CAny* value = pRealExponentLiteral(run->scanner);
  EXPECT_EQ(run->sink.numbers, std::vector<int32_t>{kErrInvalidLiteral});
  EXPECT_EQ(value->value.nLowType(), kTypeInt32);
  Free(value);
}

TEST_F(LiteralValuesTest, StringsUndoubleTheirQuotes) {
  Read(u"\"a\"\"b\"");
  CAny* plain = pQuotedStringLiteral(run->scanner, false);
  const char16_t* text = nullptr;
  plain->value.nGetTextW(&text);
  EXPECT_EQ(std::u16string(text), u"a\"b");
  EXPECT_EQ(plain->value.nLowType(), kTypeOwnWideText);
  Free(plain);
}

TEST_F(LiteralValuesTest, MultiLineStringsLoseTheirIndentation) {
  Read(u"x");
  run->scanner.indentCount = 2;
  // Two tabs are taken from each line, so the second line keeps one of its three. The line break
  // between the lines stays, and the last one is dropped.
  CAny* value = pMultiLineStringLiteral(run->scanner, u"\t\tun\n\t\t\tdeux\n");
  const char16_t* text = nullptr;
  value->value.nGetTextW(&text);
  EXPECT_EQ(std::u16string(text), u"un\n\tdeux");
  EXPECT_EQ(run->scanner.indentCount, 2);  // kept for the block's next lines
  EXPECT_EQ(run->scanner.multiLineRead, 1);
  Free(value);
}

TEST_F(LiteralValuesTest, ChineseNumerals) {
  struct Row {
    const char16_t* text;
    int32_t value;
  };
  // The first numeral reads as 3 x 10000 + 5 x 1000; the second as 10 + 2, with no digit needed
  // before the ten.
  for (Row row : {Row{u"三万五千", 35000}, Row{u"十二", 12}, Row{u"零", 0}, Row{u"九", 9}}) {
    Read(row.text);
    CAny* value = pChineseNumberLiteral(run->scanner);
    // No row expects -1, so a read that writes nothing fails even for the zero row.
    int32_t number = -1;
    value->value.nGetInt32(&number);
    EXPECT_EQ(number, row.value) << Utf16ToUtf8(row.text);
    Free(value);
  }
}

TEST_F(LiteralValuesTest, RealTextIsReadInTheCLocale) {
  CTypedValue value;
  // The result is the type that was set, or 0 when the text is refused. A comma is refused as
  // decimal separator, and 99 characters are accepted where 100 are not.
  EXPECT_EQ(nSetRealFromText(value, u"2.5"), kTypeReal64);
  double number = 0;
  value.nGetRaw(&number);
  EXPECT_EQ(number, 2.5);
  EXPECT_EQ(nSetRealFromText(value, u"2,5"), 0);
  EXPECT_EQ(nSetRealFromText(value, std::u16string(100, u'1').c_str()), 0);
  EXPECT_EQ(nSetRealFromText(value, std::u16string(99, u'1').c_str()), kTypeReal64);
}

}  // namespace
