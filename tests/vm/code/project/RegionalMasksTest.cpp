#include "vm/code/project/RegionalMasks.h"

#include <gtest/gtest.h>

namespace {

TEST(RegionalMasks, NumberMasks) {
  struct Case {
    uint32_t digits, negativeOrder;
    const char16_t* mask;
  } cases[] = {
      {2, 1, u"+99 999 999 999 999 999,99"}, {0, 0, u"(99 999 999 999 999 999)"},
      {1, 2, u"+ 99 999 999 999 999 999,9"}, {0, 3, u"99 999 999 999 999 999+"},
      {0, 4, u"99 999 999 999 999 999 +"},   {0, 5, u"+99 999 999 999 999 999"},
      {uint32_t(-1), 1, u"+99 999 999 999 999 999,"},  // a negative count: the point, no digits
  };
  for (const Case& c : cases) {
    SNumberFormat number;
    number.digits = c.digits;
    number.negativeOrder = c.negativeOrder;
    EXPECT_EQ(NumberMask(number), c.mask) << c.digits << " " << c.negativeOrder;
  }
}

TEST(RegionalMasks, CurrencyMasks) {
  struct Case {
    uint32_t positiveOrder, negativeOrder;
    const char16_t* mask;
  } cases[] = {
      {0, 1, u"+$99 999 999 999 999 999,99"},
      {1, 1, u"99 999 999 999 999 999,99$;-$99 999 999 999 999 999,99"},
      {0, 0, u"($99 999 999 999 999 999,99)"},
      {3, 15, u"(99 999 999 999 999 999,99 $)"},
      {2, 16, u"$ 99 999 999 999 999 999,99;"},  // no negative form
      {4, 9, u"+$ 99 999 999 999 999 999,99"},
  };
  for (const Case& c : cases) {
    SCurrencyFormat currency;
    currency.digits = 2;
    currency.positiveOrder = c.positiveOrder;
    currency.negativeOrder = c.negativeOrder;
    EXPECT_EQ(CurrencyMask(currency), c.mask) << c.positiveOrder << " " << c.negativeOrder;
  }
}

TEST(RegionalMasks, APartResetEmptiesThatPartAndTheNumberedTexts) {
  SRegionalSettings record;
  record.number.digits = 2;
  record.currency.symbol = u"$";
  record.characterSet = 4;
  record.sizeUnits = u"B;KB";
  record.blockFlags = {1, 1, 1, 1, 1};
  record.date.word = 0;
  record.numberedTexts = {{1, u"one"}};
  ResetRegionalPart(record, kRegionalGeneral);
  EXPECT_EQ(record.characterSet, 1u);
  EXPECT_EQ(record.sizeUnits, u"");
  EXPECT_EQ(record.blockFlags, (std::array<uint32_t, 5>{1, 1, 1, 1, 0}));
  EXPECT_EQ(record.number.digits, 2u);
  EXPECT_TRUE(record.numberedTexts.empty());
  EXPECT_TRUE(record.loaded);
  ResetRegionalPart(record, kRegionalAll);
  EXPECT_EQ(record.number.digits, 0u);
  EXPECT_EQ(record.currency.symbol, u"");
  EXPECT_EQ(record.date.word, 1u);
  EXPECT_EQ(record.blockFlags, (std::array<uint32_t, 5>{0, 0, 0, 0, 0}));
}

}  // namespace
