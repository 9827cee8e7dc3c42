// The display name of a bare type code: its decimal number without the
// Null bit.
#include <gtest/gtest.h>

#include <string>

#include "common/heapstrings/HeapString.h"
#include "vm/types/valuetypes/TypeDisplayNames.h"

namespace {

TEST(TypeCodeDisplayName, DecimalWithoutTheNullBit) {
  struct SCase {
    uint16_t nCode;
    const char16_t* pszName;
  } cases[] = {
      {0, u"0"}, {8, u"8"}, {16 | 0x100, u"16"}, {0x100, u"0"}, {4130, u"4130"}, {0xffff, u"65279"},
  };
  for (const SCase& c : cases) {
    char16_t* pszName = nullptr;
    GetTypeCodeDisplayName(&pszName, c.nCode);
    EXPECT_EQ(std::u16string(pszName ? pszName : u""), c.pszName) << c.nCode;
    HStrFree(&pszName);
  }
  EXPECT_EQ(TypeDisplayText(CValueType(19 | 0x100, 0)), u"19");  // the value-type form names a bare code the same way
}

}  // namespace
