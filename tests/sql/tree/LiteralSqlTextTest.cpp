// Literals written back as SQL text, and the digit counts of precision.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "common/values/TypeCodes.h"
#include "sql/tree/commands/SqlFilteredCommand.h"
#include "sql/tree/literals/LiteralSqlText.h"
#include "tests/sql/tree/SqlNodeTesting.h"

namespace {

class LiteralSqlText : public sqltest::MachineBound {};

CTypedValue Wide(const char16_t* text) {
  CTypedValue value;
  value.SetString(text);
  return value;
}

// Stores 8-bit text, where Wide stores 16-bit text. The writer tells them apart: for a plain
// command only the wide one gets the L prefix.
CTypedValue Narrow(const char* text) {
  CTypedValue value;
  value.SetAnsiText(text);
  return value;
}

// A count of 0 makes an empty binary value, even though the pointer still leads to bytes.
CTypedValue Bytes(const void* bytes, uint32_t count) {
  CTypedValue value;
  value.nSetFromBytes(bytes, count, kTypeBuffer);
  return value;
}

TEST_F(LiteralSqlText, ValuesWrittenBack) {
  const uint8_t twoBytes[] = {0x0A, 0xFF};
  // The two commands differ only in their first argument, the creation flag, which suppresses the
  // L prefix.
  sql::CSqlCommand plain(false, {}, 2, false);
  sql::CSqlCommand flagged(true, {}, 2, false);
  // The upper bound is added to text only: "abc" gains +hMaxVal, while 42 with the same request
  // stays as it is. Text and numbers start with a blank, the binary form does not.
  struct Case {
    const char* label;
    CTypedValue value;
    const sql::CSqlCommand* command;
    bool withMaxValue;
    const char16_t* expected;
  } cases[] = {
      {"wide", Wide(u"it's"), &plain, false, u" L'it''s'"},
      {"wide, no command", Wide(u"it's"), nullptr, false, u" L'it''s'"},
      {"wide, creation flag", Wide(u"it's"), &flagged, false, u" 'it''s'"},
      {"8-bit", Narrow("it's"), &plain, false, u" 'it''s'"},
      {"backslash", Wide(u"a\\b"), &flagged, false, u" 'a\\\\b'"},
      {"upper bound", Narrow("abc"), &plain, true, u" 'abc'+hMaxVal"},
      {"empty text", Wide(u""), &flagged, false, u" ''"},
      {"integer", sqltest::IntValue(42), &plain, true, u" 42"},
      {"binary", Bytes(twoBytes, 2), &plain, false, u"UNHEX('0AFF')"},
      {"empty binary", Bytes(twoBytes, 0), &plain, false, u"UNHEX('')"},
  };
  for (const Case& c : cases) {
    // Starts with a character in place to show that the writer appends and does not overwrite.
    std::u16string out = u"x";
    sql::WriteLiteralSql(c.command, c.value, out, c.withMaxValue);
    EXPECT_EQ(out, std::u16string(u"x") + c.expected) << c.label;
  }
}

TEST_F(LiteralSqlText, HexOfWhatIsNoBinaryValue) {
  std::u16string out;
  sql::WriteHexLiteral(sqltest::IntValue(7), out);
  EXPECT_EQ(out, u"UNHEX('')");
  const uint8_t byte = 1;
  // The value holds a real byte under its null mark, so the empty result shows that the mark is
  // looked at before the bytes.
  CTypedValue null = Bytes(&byte, 1);
  null.SetMarkerBits(kTypeNullBit);
  out.clear();
  sql::WriteHexLiteral(null, out);
  EXPECT_EQ(out, u"UNHEX('')");
}

TEST_F(LiteralSqlText, LiteralNodeWritesForItsCommand) {
  CTypedValue nullValue = sqltest::IntValue(5);
  nullValue.SetMarkerBits(kTypeNullBit);
  auto* null = new sql::CSqlLiteralNode(nullValue);
  auto* text = new sql::CSqlLiteralNode(Wide(u"o'k"));
  // The pair takes over both literals, so null and text stay valid as long as it is held.
  sqltest::Held pair(new sql::CSqlQueryNode(sql::kOpNvl, null, text));
  std::u16string out;
  null->WriteSql(out, 0);
  text->WriteSql(out, 0);
  EXPECT_EQ(out, u" NULL  L'o''k'");
  {
    sql::CSqlFilteredCommand command(true, {}, 2, false, false);
    // Setting the condition also makes the command the context of the literals below it, and the
    // text literal then follows its creation flag. The block ends the command before the pair,
    // which is the order the last check needs.
    command.SetWhere(pair.get());
    EXPECT_EQ(text->pContext(), &command);
    out.clear();
    text->WriteSql(out, 0);
    EXPECT_EQ(out, u" 'o''k'") << "a command with its creation flag writes no wide prefix";
  }
  EXPECT_EQ(text->pContext(), nullptr) << "the command gone, its condition points to it no more";
}

TEST(LiteralDigits, DecimalDigits) {
  // The values sit on both sides of a step: 99 has 2 digits and 100 has 3. Zero counts as one
  // digit, and 10000000000000000000 reaches the 20 digits of the largest 64-bit value.
  struct Case {
    uint64_t value;
    int32_t digits;
  } cases[] = {{0, 1},          {9, 1},          {10, 2},
               {99, 2},         {100, 3},        {4294967295u, 10},
               {10000000000ull, 11}, {9999999999999999999ull, 19}, {10000000000000000000ull, 20},
               {UINT64_MAX, 20}};
  for (const Case& c : cases) {
    EXPECT_EQ(sql::nDecimalDigits64(c.value), c.digits) << c.value;
    // Larger values would be cut by the cast: 10000000000 would become 1410065408, with 10 digits
    // instead of 11.
    if (c.value <= UINT32_MAX) {
      EXPECT_EQ(sql::nDecimalDigits32(static_cast<uint32_t>(c.value)), c.digits) << c.value;
    }
  }
}

}  // namespace
