/*
 * Checks that nFormat replaces a handle's text with the formatted result and leaves a null handle
 * when that result is empty.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "common/strings/CRefString.h"

namespace {

std::u16string TextOf(const CRefString& text) { return text.bIsNull() ? u"" : std::u16string(text.pszGet()); }

TEST(RefStringFormatTest, TheHandleTakesTheFormattedText) {
  CRefString text;
  EXPECT_EQ(text.nFormat(u"%s[%I64d].%s", u"REP", int64_t(1), u"NOM"), 0);
  EXPECT_EQ(TextOf(text), u"REP[1].NOM");
  EXPECT_EQ(text.nWideLength(), 10u);
  // 0x80000000 is 2147483648, one more than an int32_t can hold, so an argument read as 32 bits
  // signed would come out negative.
  EXPECT_EQ(text.nFormat(u"%s[%I64d]", u"T", int64_t(0x80000000)), 0);
  EXPECT_EQ(TextOf(text), u"T[2147483648]") << "a 64-bit number past the 32-bit range";
}

TEST(RefStringFormatTest, AnEmptyResultReleasesTheText) {
  CRefString text;
  text.nAssignWideZ(u"before");
  CRefString shared(text);
  EXPECT_EQ(text.nFormat(u"%s", u""), 0);
  EXPECT_TRUE(text.bIsNull());
  EXPECT_EQ(TextOf(shared), u"before") << "a holder of the old block keeps it";
}

}  // namespace
