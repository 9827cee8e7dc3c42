/*
 * Calls two interpreter helpers directly, without running any code: one reads a version number
 * from text, the other records an error that quotes a stack value.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "common/errors/CXError.h"
#include "tests/common/errors/TestMessages.h"
#include "common/strings/CRefString.h"
#include "vm/interpreter/loop/SmallObjects.h"
#include "vm/types/state/StackEntry.h"

namespace {

TEST(SmallObjectsTest, VersionNumberReadsTheLeadingNumber) {
  struct SCase {
    const char16_t* pszText;
    int32_t nExpected;
  };
  // Null and empty text give 0, any other text at least 2, even where no number is found. A small
  // v in front is skipped but a capital one is not, so v12.3 gives 12 and V12 gives 2.
  const SCase cases[] = {
      {nullptr, 0},   {u"", 0},          {u"1", 2},       {u"2.5", 2},    {u"v12.3", 12},
      {u"12", 12},    {u"3.9.1", 3},     {u"V12", 2},     {u"x7", 2},     {u"v", 2},
      {u"2147483647", 2147483647},      {u"99999999999.1", 2147483647},
      // Managed runtime versions as the program settings give them.
      {u"1.1", 2},    {u"v1.0", 2},      {u"2.0", 2},     {u"4.0.30319", 4}, {u"v4.0", 4}, {u"10", 10},
  };
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(nVersionNumber(cases[i].pszText), cases[i].nExpected) << "case " << i;
}

TEST(SmallObjectsTest, ValueErrorNamesTheValueInParentheses) {
  testmessages::ScopedVmModule module;
  // With the template reduced to its argument, the message shows just what the helper puts in for
  // the value.
  testmessages::Set(31135, "%1");
  CStackEntry value;
  value.SetInt32(42);
  CXError error;
  EXPECT_EQ(SetValueError1135(value, &error), 0);
  EXPECT_EQ(error.nCode, 1135);
  ASSERT_NE(error.pszMessage, nullptr);
  EXPECT_NE(std::u16string(error.pszMessage).find(u" (42)"), std::u16string::npos);
  // Without an error object nothing is recorded.
  EXPECT_EQ(SetValueError1135(value, nullptr), 0);
}

}  // namespace
