/*
 * Exercises forward and backward searches in 8-bit and 16-bit texts; starts and results count
 * units from 0, and -1 means no match.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/strings/CRefString.h"
#include "tests/support/RefStringTexts.h"
#include "vm/builtins/strings/StringPrimitives.h"

namespace {

TEST(StringPrimitives, FindsForwardsAndBackwards) {
  const CRefString aaa = Ansi("aaa"), aa = Ansi("aa");
  EXPECT_EQ(nFindAnsi(aaa, aa, 0), 0);
  EXPECT_EQ(nFindAnsi(aaa, aa, 1), 1);
  EXPECT_EQ(nFindAnsi(aaa, aa, 2), -1) << "the pattern no longer fits";
  // A negative start fails here, whereas the backward search takes it as the last unit.
  EXPECT_EQ(nFindAnsi(aaa, aa, -1), -1);
  EXPECT_EQ(nFindAnsi(aaa, CRefString(), 0), -1);
  const CRefString axa = Ansi("aXa"), a = Ansi("a");
  EXPECT_EQ(nFindLastAnsi(axa, a, 99), 2);
  EXPECT_EQ(nFindLastAnsi(axa, a, 1), 0);
  EXPECT_EQ(nFindLastAnsi(CRefString(), a, 1), -1);
  EXPECT_EQ(nFindLastAnsi(axa, a, -1), 2) << "a start before the text searches from its last unit";
  EXPECT_EQ(nFindLastAnsi(aaa, aa, 3), 1) << "a start at the length";
  EXPECT_EQ(nFindAnsi(aaa, aaa, 0), 0) << "the pattern exactly as long as the text";
  // Forwards from 2 the é at 1 is already behind, so 3 is found; backwards from 2 it is the first
  // one reached.
  EXPECT_EQ(nFind(Wide(u"x\u00E9y\u00E9"), Wide(u"\u00E9"), 2), 3);
  EXPECT_EQ(nFindLast(Wide(u"x\u00E9y\u00E9"), Wide(u"\u00E9"), 2), 1);
}

}  // namespace
