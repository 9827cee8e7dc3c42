#include <gtest/gtest.h>

#include <string>

#include "common/charsets/Nations.h"
#include "common/heapstrings/HeapString.h"

namespace {

uint32_t LoadFrenchName(uint32_t nMessage, char16_t* pBuffer, uint32_t nSize) {
  if (nMessage != 28186 || nSize < 9) return 0;
  std::u16string name = u"Fran\u00E7ais";
  name.copy(pBuffer, name.size());
  pBuffer[name.size()] = 0;
  return uint32_t(name.size());
}

TEST(NationName, LoadsTheNameMessageOrLeavesTheStringNull) {
  char16_t* name = nullptr;
  EXPECT_EQ(nGetNationName(1, &name, LoadFrenchName), 8u);
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(std::u16string(name), u"Fran\u00E7ais");
  // A nation whose message is missing, an unknown nation and no lookup all
  // free the previous text.
  EXPECT_EQ(nGetNationName(2, &name, LoadFrenchName), 0u);
  EXPECT_EQ(name, nullptr);
  HStrAssign(&name, u"old");
  EXPECT_EQ(nGetNationName(999, &name, LoadFrenchName), 0u);
  EXPECT_EQ(name, nullptr);
  HStrAssign(&name, u"old");
  EXPECT_EQ(nGetNationName(1, &name, nullptr), 0u);
  EXPECT_EQ(name, nullptr);
}

}  // namespace
