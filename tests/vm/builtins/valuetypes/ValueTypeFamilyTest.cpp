// The base type family of a value, called by element number from byte code.
#include <gtest/gtest.h>

#include <string>

#include "tests/vm/builtins/frame/BuiltinCallFixture.h"

namespace {

using namespace builtincalls;

class ValueTypeFamilyTest : public CBuiltinCallTest {
 protected:
  int32_t nFamily(const std::string& argument, int count) {
    EXPECT_TRUE(bRunReturning(CallCode(argument, count, 13, 0))) << argument;
    return h.result.Get<int32_t>();
  }
};

TEST_F(ValueTypeFamilyTest, TheValueOnTheStackGivesItsFamily) {
  const struct {
    const char* argument;
    int32_t family;
  } cases[] = {
      {"OP_PUSH_INT32 5", 8},
      {"OP_PUSH_TEXT t:\"abc\" d:0", 16},
      {"OP_PUSH_ANSI_TEXT n:\"abc\" d:0", 19},
  };
  for (const auto& c : cases) EXPECT_EQ(nFamily(c.argument, 1), c.family) << c.argument;
}

TEST_F(ValueTypeFamilyTest, NoValueGivesZero) { EXPECT_EQ(nFamily("", 0), 0); }

}  // namespace
