/*
 * Checks conversion from UTF-16 to UTF-8 and back, covering one- to four-byte sequences, an
 * embedded zero and unpaired surrogates.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/HostText.h"

namespace {

TEST(HostText, Utf16ToUtf8) {
  struct SCase {
    std::u16string text;
    std::string utf8;
  };
  const SCase cases[] = {
      {u"", ""},
      {u"plain/path", "plain/path"},
      {u"\u00E9t\u00E9", "\xC3\xA9t\xC3\xA9"},
      {u"\u20AC", "\xE2\x82\xAC"},
      {u"a\xD83D\xDE00z", "a\xF0\x9F\x98\x80z"},
      {u"a\xD83Dz", "a\xEF\xBF\xBDz"},
      {u"a\xDE00", "a\xEF\xBF\xBD"},
      {u"\xD83D", "\xEF\xBF\xBD"},
      {std::u16string(u"a\0b", 3), std::string("a\0b", 3)},
      {u"\u07FF\u0800\uFFFF", "\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF"},
  };
  for (const SCase& c : cases) {
    EXPECT_EQ(platform::ToHostText(c.text), c.utf8);
    // An unpaired surrogate becomes U+FFFD and cannot be recovered, so those rows skip the way
    // back.
    if (c.utf8.find("\xEF\xBF\xBD") == std::string::npos) {
      EXPECT_EQ(platform::FromHostText(c.utf8), c.text);
    }
  }
}

}  // namespace
