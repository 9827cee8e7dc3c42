#include <gtest/gtest.h>

#include <string>

#include "common/datetime/DateMask.h"

namespace {

TEST(DateMask, WritesADateTextByTheMask) {
  const struct {
    const char16_t* pMask;
    const char16_t* pExpected;
  } cases[] = {
      {u"JJ/MM/AAAA", u"07/03/2024"}, {u"yyyy-mm-dd", u"2024-03-07"}, {u"DD.MM.YY", u"07.03.24"},
      {u"Le JJ", u"Le 07"},           {u"MMAAAAX", u"032024X"},       {u"", u""},
  };
  for (const auto& c : cases) {
    char16_t out[32];
    const int32_t n = nFormatDateByMask(u"20240307", c.pMask, out, 32);
    EXPECT_EQ(std::u16string(out), c.pExpected);
    EXPECT_EQ(n, int32_t(std::u16string(c.pExpected).size()));
  }
  char16_t small[5];
  EXPECT_EQ(nFormatDateByMask(u"20240307", u"JJ/MM/AAAA", small, 5), 4);
  EXPECT_EQ(std::u16string(small), u"07/0");
}

TEST(DateMask, ReadsADateByTheMask) {
  const struct {
    const char16_t* pText;
    const char16_t* pMask;
    bool bOk;
    int32_t nYear, nMonth, nDay;
  } cases[] = {
      {u"07/03/2024", u"JJ/MM/AAAA", true, 2024, 3, 7},
      {u"2024-03-07", u"yyyy-mm-dd", true, 2024, 3, 7},
      {u"07.03.50", u"DD.MM.YY", true, 2050, 3, 7},
      {u"07.03.51", u"DD.MM.YY", true, 1951, 3, 7},
      {u"0300", u"MMYY", true, 2000, 3, 0},        // no day token: the day stays 0
      {u"x24 0307", u"AAAYY MMDD", true, 2024, 3, 7},  // "AAA" skips one character
      {u"07.03.2x", u"DD.MM.YY", false, 0, 0, 0},  // two-digit year not followed by a month
      {u"00/03/2024", u"JJ/MM/AAAA", false, 0, 0, 0},
      {u"2024-03-", u"AAAA-MM-JJ", false, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << std::string(c.pText, c.pText + std::u16string(c.pText).size()));
    SPackedDate date{};
    ASSERT_EQ(bParseDateByMask(c.pText, c.pMask, &date), c.bOk);
    if (!c.bOk) continue;
    EXPECT_EQ(date.nYear, c.nYear);
    EXPECT_EQ(date.nMonth, c.nMonth);
    EXPECT_EQ(date.nDay, c.nDay);
  }
}

}  // namespace
