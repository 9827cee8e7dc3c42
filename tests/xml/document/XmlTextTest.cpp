/*
 * Checks the conversions between typed values, UTF-16 and UTF-8, and the rules for splitting and
 * comparing XML names. Converted texts and split prefixes come back as buffers of their own, which
 * the tests give to xmlFree; the local name is not freed.
 */
#include <gtest/gtest.h>

#include <libxml/tree.h>

#include "common/strings/CRefString.h"
#include "common/values/CTypedValue.h"
#include "xml/text/XmlText.h"

namespace {

TEST(XmlText, WideAndValueTextsToUtf8) {
  // An empty text gives null just as a null one does, so the result cannot tell them apart.
  EXPECT_EQ(pszWideToUtf8(u""), nullptr);
  EXPECT_EQ(pszWideToUtf8(nullptr), nullptr);
  char* text = pszWideToUtf8(u"\u00E9t\u00E9");
  EXPECT_STREQ(text, "\xC3\xA9t\xC3\xA9");
  xmlFree(text);

  CTypedValue ansi;
  ansi.SetAnsiText("\xE9");
  // Byte E9 is é in code page 1252 and takes two bytes in UTF-8.
  text = pszValueToUtf8(ansi, kXmlAnsi1252);
  EXPECT_STREQ(text, "\xC3\xA9");
  xmlFree(text);
  CTypedValue number;
  number.SetInt32(42);
  EXPECT_EQ(pszValueToUtf8(number, kXmlAnsi1252), nullptr);
  CTypedValue wideValue;
  wideValue.SetString(u"w");
  text = pszAnyValueToUtf8(wideValue);
  EXPECT_STREQ(text, "w");
  xmlFree(text);

  CRefString wide;
  AssignXmlText(&wide, "\xC3\xA9");
  // The length counts UTF-16 units: the two bytes C3 A9 become one.
  ASSERT_EQ(wide.nWideLength(), 1u);
  EXPECT_EQ(wide.pszGet()[0], u'\u00E9');
  AssignXmlText(&wide, nullptr);
  EXPECT_TRUE(wide.bIsNull());
}

TEST(XmlText, QualifiedNames) {
  struct Case {
    const char* name;
    const char* local;
    const char* prefix;
    int32_t hadColon;
  };
  // For ":x" the prefix is null as it is for "x"; only the colon flag tells the two apart.
  const Case cases[] = {{"p:x", "x", "p", 1}, {":x", "x", nullptr, 1}, {"x", "x", nullptr, 0}};
  for (const Case& c : cases) {
    const char* local = nullptr;
    char* prefix = nullptr;
    int32_t hadColon = -1;
    SplitQualifiedName(c.name, &local, &prefix, &hadColon);
    EXPECT_STREQ(local, c.local) << c.name;
    EXPECT_STREQ(prefix, c.prefix) << c.name;
    EXPECT_EQ(hadColon, c.hadColon) << c.name;
    xmlFree(prefix);
  }
  xmlNs withPrefix{}, empty{}, other{};
  withPrefix.prefix = reinterpret_cast<const xmlChar*>("p");
  withPrefix.href = reinterpret_cast<const xmlChar*>("u");
  empty.href = reinterpret_cast<const xmlChar*>("");
  other.href = reinterpret_cast<const xmlChar*>("u");
  EXPECT_TRUE(bNameMatches("x", "p", "x", &withPrefix, 1));
  // With a last argument of 1 the missing prefix rules out the match; with 0 the same names match.
  EXPECT_FALSE(bNameMatches("x", nullptr, "x", &withPrefix, 1));
  EXPECT_TRUE(bNameMatches("x", nullptr, "x", &withPrefix, 0));
  // The address "u" decides here, although one namespace has a prefix and the other has none.
  EXPECT_TRUE(bSameQualifiedName("x", &withPrefix, "x", &other));
  EXPECT_FALSE(bSameQualifiedName("x", nullptr, "x", &empty));
  EXPECT_TRUE(bSameQualifiedName("x", nullptr, "x", nullptr));
}

}  // namespace
