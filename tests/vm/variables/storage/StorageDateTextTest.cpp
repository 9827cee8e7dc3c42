#include <gtest/gtest.h>

#include "vm/variables/storage/StorageDateText.h"

namespace {

struct SDateCase {
  const char* pszText;
  int nResult;
  int32_t nDay;
};

TEST(StorageDateText, DayNumbersAndInvalidDates) {
  const SDateCase cases[] = {
      {"18000101", 0, 1},       {"17991231", 0, 0},     {"18000301", 0, 60},
      {"20000229", 0, 73108},   {"19000229", 110, 0},   {"20240230", 110, 0},
      {"20241301", 110, 0},     {"00000101", 110, 0},   {"2024", 110, 0},
      {"", 110, 0},             {"2024043", 0, 81908},
  };
  for (const SDateCase& c : cases) {
    std::u16string wide(c.pszText, c.pszText + std::char_traits<char>::length(c.pszText));
    int32_t nAnsi = -1, nWide = -1;
    EXPECT_EQ(nDateTextToDayA(c.pszText, &nAnsi), c.nResult) << c.pszText;
    EXPECT_EQ(nDateTextToDay(wide.c_str(), &nWide), c.nResult) << c.pszText;
    if (c.nResult == 0) {
      EXPECT_EQ(nAnsi, c.nDay) << c.pszText;
      EXPECT_EQ(nWide, c.nDay) << c.pszText;
    }
  }
}

TEST(StorageDateText, TimeTextsReadMissingDigitsAsZero) {
  const struct {
    const char* pszText;
    int32_t nHundredths;
  } cases[] = {
      {"", 0},
      {"13", 13 * 360000},
      {"235959999", 23 * 360000 + 59 * 6000 + 59 * 100 + 99},
      {"1203045", 12 * 360000 + 3 * 6000 + 4 * 100 + 50},
      {"12030456", 12 * 360000 + 3 * 6000 + 4 * 100 + 56},
  };
  for (const auto& c : cases) {
    std::u16string wide(c.pszText, c.pszText + std::char_traits<char>::length(c.pszText));
    int32_t nAnsi = -1, nWide = -1;
    EXPECT_EQ(nTimeTextToHundredthsA(c.pszText, &nAnsi), 0);
    EXPECT_EQ(nTimeTextToHundredths(wide.c_str(), &nWide), 0);
    EXPECT_EQ(nAnsi, c.nHundredths) << c.pszText;
    EXPECT_EQ(nWide, c.nHundredths) << c.pszText;
  }
}

}  // namespace
