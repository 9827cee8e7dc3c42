// The matcher over GNU regex, and the e-mail address check that uses it.
#include <gtest/gtest.h>

#include "common/component/ComponentBase.h"
#include "common/errors/CXError.h"
#include "communication/common/regex/RegexMatcher.h"
#include "communication/component/module/ComModule.h"
#include "communication/component/object/ComComponent.h"

namespace {

TEST(RegexMatcher, SyntaxAndAnchoredMatches) {
  struct SCase {
    const char16_t* pattern;
    const char16_t* text;
    int32_t start;
    int32_t expected;
  } cases[] = {
      {u"(ab|cd)+", u"abcdx", 0, 4},
      {u"(ab|cd)+", u"abcdx", 1, -1},  // anchored at the start position
      {u"a{2}", u"aa", 0, 2},          // braces need no backslash
      {u"a)", u"a)", 0, 2},            // an unmatched ')' is ordinary
      {u"[[:digit:]]+", u"12ab", 0, 2},
      {u"a.b", u"a\nb", 0, 3},         // a dot matches a new line
      {u"caf\u00e9", u"caf\u00e9!", 0, 4},  // matched as code page 1252 bytes
      {u"x", u"abc", 3, -1},
  };
  for (const SCase& c : cases) {
    CRegexMatcher matcher;
    ASSERT_EQ(matcher.nCompileW(c.pattern), 0);
    EXPECT_EQ(matcher.nMatchW(c.text, c.start, 0), c.expected) << int(c.pattern[0]);
  }
}

TEST(RegexMatcher, FailuresAndRecompiles) {
  CRegexMatcher matcher;
  EXPECT_EQ(matcher.nMatch("abc", 0, 0), -2) << "nothing compiled";
  EXPECT_EQ(matcher.nCompile("(ab"), -1);
  EXPECT_EQ(matcher.nMatch("ab", 0, 0), -2);
  EXPECT_EQ(matcher.nCompile("ab"), 0);
  EXPECT_EQ(matcher.nMatch("abab", 0, 0), 2);
  EXPECT_EQ(matcher.nCompile("b+"), 0) << "the previous pattern is freed first";
  EXPECT_EQ(matcher.nMatch("bbb", 0, 0), 3);
  EXPECT_EQ(matcher.nMatch("bbb", 0, 2), 2) << "the length bounds the text";
}

class AddressCheck : public ::testing::Test {
 protected:
  void SetUp() override { m_component = static_cast<com::CComComponent*>(com::CComComponent::pCreate()); }
  void TearDown() override { m_component->Destroy(1); }
  com::CComComponent* m_component = nullptr;
};

TEST_F(AddressCheck, GoodAndBadAddresses) {
  struct SCase {
    const char16_t* address;
    int32_t mode0, mode1;
  } cases[] = {
      {u"ann@example.org", 0, 0},
      {u"Ann.Lee+news@mail.example.co.uk", 0, 0},  // case does not matter
      {u"o'brien@example.ie", 0, 0},
      {u"ann@[192.168.1.20]", 1, 0},               // an address in brackets: mode 1 only
      {u"ann@@example.org", 1, 1},
      {u"ann@example", 1, 1},                      // no top-level domain
      {u"ann@example.org.", 1, 1},                 // matches only in part
      {u".ann@example.org", 1, 1},
      {u"ann..lee@example.org", 1, 1},
      {u"ann lee@example.org", 1, 1},
      {u"@example.org", 1, 1},
      {u"", 1, 1},
  };
  for (const SCase& c : cases) {
    EXPECT_EQ(m_component->nCheckEmailAddress(c.address, 0), c.mode0) << int(c.address[0]);
    EXPECT_EQ(m_component->nCheckEmailAddress(c.address, 1), c.mode1) << int(c.address[0]);
  }
  EXPECT_FALSE(m_component->pGetError()->bIsError());
}

TEST_F(AddressCheck, AnUnknownModeIsRefused) {
  EXPECT_EQ(m_component->nCheckEmailAddress(u"ann@example.org", 2), 3);
  CXError* error = m_component->pGetError();
  EXPECT_EQ(error->nCode, int32_t(kComErrUnknownCheckMode));
  EXPECT_EQ(error->nLevel, kErrorLevelWarning);
  ASSERT_NE(error->pszMessage, nullptr);
  EXPECT_EQ(std::u16string(error->pszMessage), u"The check mode 2 is unknown: use 0 or 1.");
}

}  // namespace
