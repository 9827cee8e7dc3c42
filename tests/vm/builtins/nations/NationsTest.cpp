// The nations of primary languages and sub-languages, and the language
// identifiers of nations, directly and by element number from byte code.
#include <gtest/gtest.h>

#include <string>

#include "tests/vm/builtins/frame/BuiltinCallFixture.h"
#include "vm/startup/library/VirtualMachine.h"
#include "vm/builtins/nations/Nations.h"

namespace {

using namespace builtincalls;

TEST(Nations, ThePrimaryLanguageAndSubLanguageGiveTheNation) {
  const struct {
    int32_t primary, sublanguage, nation;
  } cases[] = {
      {0x01, 0, 19}, {0x07, 0, 1},  {0x09, 1, 2},  {0x09, 2, 3},  {0x09, 3, 4},  {0x09, 6, 30}, {0x04, 1, 22},
      {0x04, 2, 23}, {0x0C, 3, 9},  {0x0C, 1, 5},  {0x16, 1, 15}, {0x16, 2, 14}, {0x1A, 2, 36}, {0x1A, 3, 36},
      {0x1A, 1, 25}, {0x17, 0, 0},  {0x39, 0, 50}, {0x59, 0, 49}, {0, 0, 0},     {90, 0, 0},    {-1, 0, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(nNationOfLanguage(c.primary, c.sublanguage), c.nation) << c.primary << "/" << c.sublanguage;
}

TEST(Nations, ANationGivesItsLanguageIdentifier) {
  const struct {
    int32_t nation, identifier;
  } cases[] = {{1, 7}, {2, 1033}, {9, 3084}, {30, 6153}, {50, 1081}, {0, 0}, {51, 0}, {-3, 0}};
  for (const auto& c : cases) EXPECT_EQ(nLanguageOfNation(c.nation), c.identifier) << c.nation;
}

class NationCallsTest : public CBuiltinCallTest {
 protected:
  int32_t nCall(uint32_t element, int syntax, const std::string& arguments, int count) {
    EXPECT_TRUE(bRunReturning(CallCode(arguments, count, element, syntax))) << element;
    return h.result.Get<int32_t>();
  }
};

TEST_F(NationCallsTest, TheElementsAnswerFromByteCode) {
  EXPECT_EQ(nCall(149, 1, "OP_PUSH_INT32 9\nOP_PUSH_INT32 1", 2), 2);
  EXPECT_EQ(nCall(149, 0, "OP_PUSH_INT32 9", 1), 3) << "sub-language 0 by default";
  EXPECT_EQ(nCall(152, 0, "OP_PUSH_INT32 2", 1), 9) << "the primary language bits of 1033";
  EXPECT_EQ(nCall(152, 0, "OP_PUSH_INT32 4", 1), 3081 & 0x3FF);
}

TEST_F(NationCallsTest, TheNationOfTheRunChangesAndTheOneBeforeIsAnswered) {
  CVM vm(nullptr);
  CVM::Publish(&vm);
  EXPECT_EQ(nCall(94, 0, "OP_PUSH_INT32 1", 1), int32_t(kDefaultNation));
  EXPECT_EQ(nCall(94, 3, "OP_PUSH_INT32 3\nOP_PUSH_INT32 1\nOP_PUSH_INT32 2\nOP_PUSH_INT32 3", 4), 1);
  EXPECT_EQ(vm.nNation, 3u);
  EXPECT_FALSE(vm.bNationNotSet);
  CVM::Publish(nullptr);
}

}  // namespace
