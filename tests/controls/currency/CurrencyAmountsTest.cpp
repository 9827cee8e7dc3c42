/*
 * Checks currency arithmetic on decimals that count millionths: rounding, conversion between
 * indexed currencies, the text of a secondary amount, and the stored record of the options. Small
 * helpers turn text into amounts or values and back, so cases can be written and compared as text.
 * Conversions look up both rates in the options' table and divide and multiply through the
 * reference currency. A null value stands for a result that cannot be given, and the helper shows
 * it as "invalid".
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/binarystream/BinaryStream.h"
#include "common/currency/CurrencyTable.h"
#include "common/decimal/Decimal.h"
#include "common/values/CTypedValue.h"
#include "controls/currency/CurrencyOptions.h"
#include "controls/currency/CurrencyRounding.h"
#include "tools/fixturekit/StoredFormats.h"

namespace {

SDecimal Amount(const char16_t* text) {
  SDecimal amount;
  EXPECT_NE(ParseDecimalText(&amount, text), nullptr) << "fixture amount";
  return amount;
}

std::u16string Text(const SDecimal& amount) {
  char16_t buffer[kDecimalTextSize];
  return FormatDecimalText(buffer, amount);
}

CTypedValue Value(const char16_t* text) {
  CTypedValue value;
  SetCurrencyAmount(&value, Amount(text));
  return value;
}

std::u16string Text(const CTypedValue& value) {
  SDecimal amount;
  return bReadAmount(value, &amount) ? Text(amount) : u"invalid";
}

// The largest amount: 2^79 - 1 millionths.
SDecimal Largest() { return SDecimal{{0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0x7FFF}}; }

TEST(CurrencyRounding, AmountsRoundHalfAwayFromZero) {
  // A half goes away from zero on both sides: 2.675 becomes 2.68 and -2.675 becomes -2.68, while
  // 2.674999 stays below the half. 9.99995 carries through to 10. Six or more decimals change
  // nothing because amounts hold no finer digits than millionths.
  struct Case {
    const char16_t* amount;
    int32_t decimals;
    const char16_t* rounded;
  } const cases[] = {
      {u"2.675", 2, u"2.68"},      {u"2.674999", 2, u"2.67"},  {u"-2.675", 2, u"-2.68"},
      {u"-2.674999", 2, u"-2.67"}, {u"0", 2, u"0"},            {u"0.5", 0, u"1"},
      {u"-0.5", 0, u"-1"},         {u"0.49", 0, u"0"},         {u"9.99995", 4, u"10"},
      {u"1.234567", 5, u"1.23457"}, {u"1.234567", 6, u"1.234567"}, {u"1.234567", 9, u"1.234567"},
  };
  for (const Case& c : cases) {
    SDecimal amount = Amount(c.amount);
    EXPECT_TRUE(RoundDecimalValue(&amount, c.decimals));
    EXPECT_EQ(Text(amount), c.rounded) << "decimals " << c.decimals;
  }
}

TEST(CurrencyRounding, TheLargestAmountThatWouldRoundPastItselfStaysAndANegativeCountIsRefused) {
  // The largest amount ends in ...353087 millionths. Two decimals drop the remainder 3087 of
  // 10000, which rounds down and fits. Five decimals would round the last digit 7 up to ...353090,
  // beyond the maximum, so that call must refuse and leave all bytes alone.
  SDecimal down = Largest();
  EXPECT_TRUE(RoundDecimalValue(&down, 2)) << "...353087 millionths round down";
  EXPECT_EQ(Text(down), u"604462909807314587.35");
  SDecimal largest = Largest();
  EXPECT_FALSE(RoundDecimalValue(&largest, 5)) << "...35309 no longer fits";
  const SDecimal expected = Largest();
  EXPECT_EQ(std::memcmp(&largest, &expected, sizeof largest), 0);
  SDecimal amount = Amount(u"1.5");
  EXPECT_FALSE(RoundDecimalValue(&amount, -1));
  EXPECT_EQ(Text(amount), u"1.5");
}

TEST(CurrencyRounding, OnlyNonNullCurrencyValuesAreRounded) {
  CTypedValue amount = Value(u"3.14159");
  RoundCurrencyValue(&amount, 2);
  EXPECT_EQ(Text(amount), u"3.14");
  CTypedValue text;
  text.SetString(u"3.14159");
  RoundCurrencyValue(&text, 2);
  EXPECT_EQ(text.nType(), kTypeString);
  CTypedValue null = Value(u"3.14159");
  null.SetMarkerBits(kTypeNullBit);
  RoundCurrencyValue(&null, 2);
  SDecimal kept;
  // The value is marked null, so its bytes are read directly to show that the amount underneath
  // was not rounded.
  std::memcpy(&kept, null.pData(), sizeof kept);
  EXPECT_EQ(Text(kept), u"3.14159");
}

class CurrencyConversion : public ::testing::Test {
 protected:
  // The two numbers are the default currencies: index 0xFFFF stands for currency 0 when the first
  // default is asked for and for currency 1 otherwise.
  void SetUp() override { options_.Table = CCurrencyRates(pGetCurrencyTable(nullptr), 0, 1); }
  CCurrencyOptions options_;
};

TEST_F(CurrencyConversion, RatesOfIndexesAndDefaults) {
  const CCurrencyRates& table = options_.Table;
  // Rates are in millionths per unit of the reference currency, so 6559570 means 6.55957. The
  // answer -2 means that there is no rate, either because the index lies outside the table or
  // because the currency has no fixed rate.
  struct Case {
    uint16_t index;
    bool first;
    int32_t rate;
  } const cases[] = {
      {0, true, 1000000},      {1, true, 6559570},    {35, true, 30126000},  {36, true, -2},
      {0xFFFE, true, -2},      {0xFFFF, true, 1000000}, {0xFFFF, false, 6559570},
      {7, true, -2},  // no fixed rate
  };
  for (const Case& c : cases) EXPECT_EQ(table.nRate(c.index, c.first), c.rate) << c.index;
  EXPECT_EQ(CCurrencyRates().nRate(0, true), -2) << "no table";
  EXPECT_EQ(table.Name(1, true), u"F");
  EXPECT_EQ(table.Name(0xFFFF, false), u"F");
}

TEST_F(CurrencyConversion, AmountsGoThroughTheReferenceRate) {
  // An amount is divided by the rate it comes from and multiplied by the rate it goes to: 100 from
  // 0 to 1 is 100 / 1 * 6.55957 = 655.957. A missing rate on either side makes the result invalid.
  struct Case {
    const char16_t* amount;
    uint16_t from, to;
    const char16_t* converted;
  } const cases[] = {
      {u"100", 0, 1, u"655.957"},     {u"655.957", 1, 0, u"100"},  {u"-100", 0, 1, u"-655.957"},
      {u"0", 1, 5, u"0"},             {u"1", 1, 1, u"1"},          {u"10", 1, 5, u"2.981643"},
      {u"100", 0xFFFF, 1, u"655.957"}, {u"1", 0, 7, u"invalid"},    {u"1", 36, 0, u"invalid"},
  };
  for (const Case& c : cases) {
    CTypedValue out;
    options_.ConvertAmount(Value(c.amount), c.from, &out, c.to, true);
    // The type is currency even for an invalid result; just the null mark tells the two apart.
    EXPECT_EQ(out.nLowType(), kTypeCurrency);
    EXPECT_EQ(Text(out), c.converted) << c.from << " to " << c.to;
  }
  CTypedValue out, text;
  text.SetString(u"100");
  options_.ConvertAmount(text, 0, &out, 1, true);
  EXPECT_TRUE(out.bIsNull()) << "only a currency value is converted";
  SDecimal largest = Largest();
  CTypedValue huge;
  SetCurrencyAmount(&huge, largest);
  options_.ConvertAmount(huge, 0, &out, 2, true);
  EXPECT_TRUE(out.bIsNull()) << "an amount that no longer fits is invalid";
}

TEST_F(CurrencyConversion, FromTheMainCurrencyTheRoundingAppliesUnlessItIsSix) {
  options_.nMainCurrency = 0;
  // 1 converts to 6.55957. A rounding of 6 leaves it as it is, 2 gives 6.56 and 0 gives 7.
  struct Case {
    int32_t rounding;
    const char16_t* converted;
  } const cases[] = {{6, u"6.55957"}, {2, u"6.56"}, {0, u"7"}};
  for (const Case& c : cases) {
    options_.nRounding = c.rounding;
    CTypedValue out;
    options_.ConvertFromMain(Value(u"1"), 1, &out);
    EXPECT_EQ(Text(out), c.converted) << "rounding " << c.rounding;
  }
}

TEST_F(CurrencyConversion, TheSecondaryTextNamesTheSecondaryCurrency) {
  options_.bSecondaryTextEnabled = 1;
  // A secondary currency equal to the displayed one is replaced by a default that differs from it.
  // The amount is converted first and rounded to two decimals afterwards: -2.675 * 6.55957 is
  // about -17.547, shown as -17,55; rounding first would have given -17,58.
  struct Case {
    uint16_t displayed, main, secondary;
    const char16_t* amount;
    const char16_t* text;
  } const cases[] = {
      {0, 0, 1, u"100", u"= 655,96 F"},
      {1, 1, 0, u"655.957", u"= 100,00 \u20AC"},
      {0, 0, 0xFFFF, u"100", u"= 655,96 F"},       // the main one, equal to the shown one: the first default, then 1
      {1, 1, 1, u"655.957", u"= 100,00 \u20AC"},   // equal: the first default
      {0, 0, 0, u"-2.675", u"= -17,55 F"},
      {0, 0, 7, u"1", u""},                       // no rate
  };
  for (const Case& c : cases) {
    options_.nDisplayedCurrency = c.displayed, options_.nMainCurrency = c.main, options_.nSecondaryCurrency = c.secondary;
    // The preset text shows that a currency without a rate empties the output instead of leaving
    // it untouched.
    std::u16string text = u"unchanged";
    options_.FormatSecondaryAmount(Value(c.amount), &text);
    EXPECT_EQ(text, c.text) << c.displayed << "/" << c.main << "/" << c.secondary;
  }
  std::u16string text;
  CTypedValue plain;
  plain.SetString(u"100");
  options_.FormatSecondaryAmount(plain, &text);
  EXPECT_EQ(text, u"");
  options_.bSecondaryTextEnabled = 0;
  options_.FormatSecondaryAmount(Value(u"100"), &text);
  EXPECT_EQ(text, u"");
}

// The options' record: version word 701 (optional), displayed and main
// currency, three switches, the linked name, the mark switch, the
// rounding, then (701) the secondary currency.
fixture::Bytes Record(bool versioned, int32_t rounding, uint16_t secondary) {
  fixture::Bytes out;
  if (versioned) fixture::AppendU32(out, 701);
  fixture::AppendU16(out, 1), fixture::AppendU16(out, 0);
  for (uint32_t flag : {1u, 1u, 0u}) fixture::AppendU32(out, flag);
  fixture::Append(out, fixture::StringRecord(u"EDT_Other"));
  fixture::AppendU32(out, 1), fixture::AppendU32(out, uint32_t(rounding));
  if (versioned) fixture::AppendU16(out, secondary);
  return out;
}

bool bRead(const fixture::Bytes& bytes, CCurrencyOptions* options) {
  CBinaryStream stream;
  stream.WriteBytes(bytes.data(), uint32_t(bytes.size()));
  // The bytes were just written, so the position has to go back to the start before the options
  // are read.
  stream.bSetPosition(0);
  return options->ReadDescription(stream);
}

TEST(CurrencyOptionsRecord, VersionsRoundingAndSecondaryCurrencyAsRead) {
  // A stored rounding of 9 is read as 6. Secondary index 20 is kept but 21 becomes 0xFFFF, as does
  // the index of a record without the version word, which has no such field.
  struct Case {
    bool versioned;
    int32_t rounding;
    uint16_t secondary;
    int32_t readRounding;
    uint16_t readSecondary;
  } const cases[] = {
      {true, 2, 3, 2, 3},      {true, 9, 20, 6, 20},   {true, 6, 21, 6, 0xFFFF},
      {true, 0, 0xFFFF, 0, 0xFFFF}, {false, 2, 0, 2, 0xFFFF},
  };
  for (const Case& c : cases) {
    CCurrencyOptions options;
    ASSERT_TRUE(bRead(Record(c.versioned, c.rounding, c.secondary), &options));
    EXPECT_EQ(options.nDisplayedCurrency, 1);
    EXPECT_EQ(options.nMainCurrency, 0);
    EXPECT_EQ(options.bPopupEnabled, 1);
    EXPECT_EQ(options.bSecondaryDisplayEnabled, 0);
    EXPECT_EQ(options.LinkedFieldName, u"EDT_Other");
    EXPECT_EQ(options.bApproximationMarkEnabled, 1);
    EXPECT_EQ(options.nRounding, c.readRounding);
    EXPECT_EQ(options.nSecondaryCurrency, c.readSecondary);
  }
}

TEST(CurrencyOptionsRecord, ItIsWrittenAsVersion701AndAShortRecordIsRefused) {
  CCurrencyOptions options;
  ASSERT_TRUE(bRead(Record(false, 3, 0), &options));
  CBinaryStream out;
  ASSERT_TRUE(options.bWriteDescription(out));
  fixture::Bytes written(out.nSize());
  out.bSetPosition(0);
  out.ReadBytes(written.data(), uint32_t(written.size()));
  // The record read had no version word; written back it gains 701 at the front and 0xFFFF as
  // secondary currency at the end.
  EXPECT_EQ(written, Record(true, 3, 0xFFFF));
  fixture::Bytes full = Record(true, 2, 3);
  // The last field takes two bytes, so the cuts leave half of it or none. Version 701 announces
  // that field, so its absence is an error, unlike in an unversioned record.
  for (size_t cut : {size_t(1), size_t(2)}) {
    fixture::Bytes shorter(full.begin(), full.end() - long(cut));
    CCurrencyOptions damaged;
    EXPECT_FALSE(bRead(shorter, &damaged)) << cut << " bytes short";
  }
}

}  // namespace
