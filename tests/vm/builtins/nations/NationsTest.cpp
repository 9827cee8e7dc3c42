// The nations of primary languages and sub-languages, and the language
// identifiers of nations, directly and by element number from byte code.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/vm/builtins/frame/BuiltinCallFixture.h"
#include "vm/startup/library/VirtualMachine.h"
#include "vm/builtins/nations/Nations.h"
#include "vm/startup/messages/VmMessages.h"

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

// Answers "name <message>" for every message number.
uint32_t nNameLoader(uint32_t message, char16_t* buffer, uint32_t size) {
  std::u16string name = u"name ";
  for (char c : std::to_string(message)) name += char16_t(c);
  if (name.size() + 1 > size) return 0;
  std::copy(name.begin(), name.end(), buffer);
  buffer[name.size()] = 0;
  return uint32_t(name.size());
}

uint32_t nNoMessage(uint32_t, char16_t*, uint32_t) { return 0; }

TEST(Nations, ALanguageIsNamedByTheMessageOfItsTableRow) {
  const struct {
    int32_t primary, sublanguage;
    std::u16string name;
  } cases[] = {
      // French: nation 5 is looked up by the row of language 1.
      {0x0C, 1, u"name 28186"},
      // German: nation 1, the row of language 3.
      {0x07, 0, u"name 28327"},
      // English (US): nation 2, the row of language 4.
      {0x09, 1, u"name 28328"},
      // Hindi, the last primary language row: nation 50, language 65.
      {0x39, 0, u"name 25870"},
      {0, 0, u""},
      {90, 0, u""},
      {0x17, 0, u""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(LanguageName(c.primary, c.sublanguage, &nNameLoader), c.name) << c.primary << "/" << c.sublanguage;
  EXPECT_EQ(LanguageName(0x0C, 1, &nNoMessage), u"") << "a name that cannot be loaded";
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

TEST_F(NationCallsTest, TheCharacterSetOfALanguageTakesItsSubLanguage) {
  const struct {
    int32_t primary, sublanguage;
    int syntax;
    int32_t set;
  } cases[] = {
      {4, 1, 1, 136}, {4, 2, 1, 134}, {4, 0, 0, 134}, {26, 3, 1, 204}, {26, 0, 0, 238}, {9, 1, 1, 0}, {0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    std::string arguments = "OP_PUSH_INT32 " + std::to_string(c.primary);
    if (c.syntax == 1) arguments += "\nOP_PUSH_INT32 " + std::to_string(c.sublanguage);
    EXPECT_EQ(nCall(150, c.syntax, arguments, c.syntax + 1), c.set) << c.primary << "/" << c.sublanguage;
  }
}

TEST_F(NationCallsTest, TheNameOfALanguageComesFromTheMachineMessages) {
  ASSERT_TRUE(bRunReturning(CallCode("OP_PUSH_INT32 12\nOP_PUSH_INT32 1", 2, 151, 1)));
  EXPECT_EQ(ResultText(), LanguageName(0x0C, 1, &nVmMessageText));
  ASSERT_TRUE(bRunReturning(CallCode("OP_PUSH_INT32 0", 1, 151, 0)));
  EXPECT_EQ(ResultText(), u"");
  ReleaseResult();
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
