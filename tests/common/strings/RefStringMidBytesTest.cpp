/*
 * Checks which bytes MidBytes takes at the edges of a text, and that one handle may be both source
 * and target.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/strings/CRefString.h"

namespace {

std::string BytesOf(const CRefString& text) {
  return text.bIsNull() ? std::string() : std::string(text.pszGetA(), text.nByteLength());
}

TEST(RefStringMidBytesTest, TakesTheBytesLeftFromThePosition) {
  struct SCase {
    int32_t nPosition;
    int32_t nCount;
    const char* pszExpected;
  } const cases[] = {
      {0, 1, "a"},      {0, 4, "abcd"},  {0, 5, "abcd"},  // the count cut to what is left
      {3, 1, "d"},      {3, 2, "d"},     {1, -1, "bcd"},  // -1: the rest
      {4, 1, ""},       {5, 1, ""},      {-1, 2, ""},     // past the end, before the start
      {2, 0, ""},
  };
  CRefString source;
  ASSERT_EQ(source.nAssignBytes("abcd", 4), 0);
  for (const SCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.nPosition << ", " << c.nCount);
    CRefString target;
    // The target starts with a text, so a call that left it untouched would show as "old".
    ASSERT_EQ(target.nAssignBytes("old", 3), 0);
    EXPECT_EQ(CRefString::MidBytes(source, &target, c.nPosition, c.nCount), 0);
    EXPECT_EQ(BytesOf(target), c.pszExpected);
    // An empty result has to be a null handle, not a block of length 0.
    if (!*c.pszExpected) EXPECT_TRUE(target.bIsNull());
  }
  // Each target is destroyed by now, so a higher count would mean a leftover reference.
  EXPECT_EQ(source.nRefCount(), 1);
}

TEST(RefStringMidBytesTest, TheTargetMayBeTheSource) {
  CRefString text;
  ASSERT_EQ(text.nAssignBytes("abcd", 4), 0);
  EXPECT_EQ(CRefString::MidBytes(text, &text, 1, 2), 0);
  EXPECT_EQ(BytesOf(text), "bc");
}

}  // namespace
