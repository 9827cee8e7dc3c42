#include <gtest/gtest.h>

#include <string>

#include "common/strings/CRefString.h"
#include "common/values/TypeCodes.h"
#include "tests/vm/Source/InterpreterHarness.h"

namespace {

std::u16string WideOf(const CStackEntry& slot) {
  const auto& text = *static_cast<const CRefString*>(slot.pValue());
  return text.pszGet() ? std::u16string(text.pszGet()) : std::u16string();
}

TEST(RangeInstructionsTest, PartsOfPlainValuesKeepTheirTextKind) {
  struct SCase {
    const char* pszCode;
    uint16_t nCode;
    const char16_t* pszText;
  };
  const SCase cases[] = {
      // Start on top, end below it.
      {"OP_PUSH_TEXT t:\"abcdef\" d:0\nOP_PUSH_INT32 4\nOP_PUSH_INT32 2\nOP_RANGE_READ b:5", kTypeString, u"bcd"},
      {"OP_PUSH_TEXT t:\"abcdef\" d:0\nOP_PUSH_INT32 3\nOP_RANGE_READ b:1", kTypeString, u"c"},
      {"OP_PUSH_TEXT t:\"abcdef\" d:0\nOP_PUSH_INT32 4\nOP_RANGE_REF b:2", kTypeString, u"def"},
      // A number is read as its text.
      {"OP_PUSH_INT32 12345\nOP_PUSH_INT32 2\nOP_RANGE_READ b:3", kTypeString, u"12"},
      // A kind outside 1-5 takes no operand and leaves the subject.
      {"OP_PUSH_TEXT t:\"abc\" d:0\nOP_RANGE_READ b:9", kTypeString, u"abc"},
  };
  for (const SCase& c : cases) {
    CInterpreterHarness h;
    h.Load(std::string(c.pszCode) + "\nOP_RETURN_VALUE", 600);
    EXPECT_TRUE(h.bRun()) << c.pszCode;
    EXPECT_EQ(h.result.nCode(), c.nCode) << c.pszCode;
    EXPECT_EQ(WideOf(h.result), c.pszText) << c.pszCode;
    EXPECT_EQ(h.context.nStackDepth(), 0u) << c.pszCode;
    h.result.Clear(&h.context);
  }
}

TEST(RangeInstructionsTest, AnAnsiSubjectStaysAnsi) {
  CInterpreterHarness h;
  h.Load("OP_PUSH_ANSI_TEXT n:\"abcdef\" d:0\nOP_PUSH_INT32 2\nOP_PUSH_INT32 3\nOP_RANGE_READ b:4\n"
         "OP_RETURN_VALUE",
         600);
  EXPECT_TRUE(h.bRun());
  ASSERT_EQ(h.result.nCode(), kTypeAnsiString);
  const auto& text = *static_cast<const CRefString*>(h.result.pValue());
  EXPECT_STREQ(text.pszGetA(), "cd");
  h.result.Clear(&h.context);
}

}  // namespace
