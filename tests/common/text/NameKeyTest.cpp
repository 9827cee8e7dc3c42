/*
 * Checks two ways of deriving a name from arbitrary text: a folded key for comparing names, and an
 * identifier in which unsuitable characters become '_'. One key object is refilled with names of
 * different lengths, so each step also starts from the storage the step before it left behind.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/text/MakeIdentifier.h"
#include "common/text/NameKey.h"

namespace {

TEST(NameKey, InlineUpTo40CharactersThenReferenceCounted) {
  CNameKey key;
  // 40 units is the longest key kept inline and 41 the shortest that moves out. Folding é to E
  // shows that the key drops both case and accent.
  std::u16string forty(40, u'\u00E9'), fortyOne(41, u'a');
  key.source = forty.c_str();
  UpdateNameKey(key);
  EXPECT_EQ(key.key, key.inlineKey);
  EXPECT_EQ(std::u16string(key.key), std::u16string(40, u'E'));
  EXPECT_TRUE(key.longKey.bIsNull());
  key.source = fortyOne.c_str();
  UpdateNameKey(key);
  EXPECT_NE(key.key, key.inlineKey);
  EXPECT_EQ(key.inlineKey[0], 0);
  EXPECT_EQ(std::u16string(key.key), std::u16string(41, u'A'));
  key.source = u"Total";
  UpdateNameKey(key);
  EXPECT_EQ(std::u16string(key.key), u"TOTAL");
  EXPECT_TRUE(key.longKey.bIsNull());  // the long key is released
  // A null source yields an empty key behind a valid pointer.
  key.source = nullptr;
  UpdateNameKey(key);
  ASSERT_NE(key.key, nullptr);
  EXPECT_EQ(std::u16string(key.key), u"");
}

TEST(MakeIdentifier, FromAnyText) {
  const struct {
    const char16_t* source;
    const char16_t* expected;
  } cases[] = {
      {u"Total", u"Total"},
      {u"Prix unitaire", u"Prix_unitaire"},
      {u"  a -- b  ", u"a_b"},
      {u"9lives", u"_lives"},
      {u"\u00C9l\u00E8ve", u"\u00C9l\u00E8ve"},       // accented letters are kept as written
      {u"a\u2014b", u"a_b"},                          // general punctuation is no word character
      {u"\u65E5\u672C", u"\u65E5\u672C"},
      {u"$x@#!", u"$x@#!"},
      {u"a_.b", u"a_b"},                              // no doubled '_'
      {u"***", u"_"},
      {u"", u"_"},
  };
  // Without a forbidden list a run of unsuitable characters becomes one '_', and runs at either
  // end vanish: "  a -- b  " gives "a_b". Text with nothing usable still gives "_", and a leading
  // digit is replaced, so "9lives" gives "_lives".
  for (const auto& c : cases) {
    char16_t out[kIdentifierSize];
    int32_t n = nMakeIdentifier(out, c.source, nullptr, 0);
    EXPECT_EQ(std::u16string(out), c.expected);
    EXPECT_EQ(n, int32_t(std::u16string(c.expected).size()));
  }
  char16_t out[kIdentifierSize];
  std::u16string longText(400, u'x');
  EXPECT_EQ(nMakeIdentifier(out, longText.c_str(), nullptr, 0), kIdentifierSize - 1);
}

TEST(MakeIdentifier, WithForbiddenCharacters) {
  const char16_t forbidden[] = u"/\\:";
  char16_t out[kIdentifierSize];
  // With a list, inner spaces stay and trailing ones are dropped. The count 3 leaves out the
  // terminator of the list.
  nMakeIdentifier(out, u"a/b c:d  ", forbidden, 3);
  EXPECT_EQ(std::u16string(out), u"a_b c_d");
  nMakeIdentifier(out, u"/start", forbidden, 3);
  EXPECT_EQ(std::u16string(out), u"_start");
  nMakeIdentifier(out, u"tab\there", forbidden, 3);
  EXPECT_EQ(std::u16string(out), u"tab_here");
}

}  // namespace
