#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/currency/CurrencyTable.h"

namespace {

int gLoads = 0;

uint32_t LoadFreeWord(uint32_t nMessage, char16_t* pBuffer, uint32_t nSize) {
  ++gLoads;
  EXPECT_EQ(nMessage, 3389u);
  const char16_t word[] = u"Free  ";  // cut to the buffer, then the last character dropped
  uint32_t n = 0;
  for (; n + 1 < nSize && word[n]; ++n) pBuffer[n] = word[n];
  pBuffer[n] = 0;
  return n;
}

TEST(CurrencyTableTest, BuiltOnceWithNamedFreeSlots) {
  const SCurrencyTable* t = pGetCurrencyTable(LoadFreeWord);
  ASSERT_EQ(t->nCount, 36);
  EXPECT_EQ(pGetCurrencyTable(LoadFreeWord), t);
  EXPECT_EQ(gLoads, 1);
  EXPECT_EQ(std::u16string(t->pNames[0]), u"\u20AC");
  EXPECT_EQ(t->pRates[0], 1000000);
  EXPECT_DOUBLE_EQ(t->pRates[1] / 1e6, 6.55957);
  EXPECT_EQ(std::u16string(t->pNames[1]), u"F");
  EXPECT_EQ(std::u16string(t->pNames[16]), u"Free 1");
  EXPECT_EQ(std::u16string(t->pNames[24]), u"Free 9");
  EXPECT_EQ(std::u16string(t->pNames[25]), u"Free10");
  EXPECT_EQ(std::u16string(t->pNames[35]), u"SKK");
  EXPECT_EQ(t->pRates[34], 239640000);
  for (int i = 16; i < 26; ++i) EXPECT_EQ(t->pRates[i], 0);
}

}  // namespace
