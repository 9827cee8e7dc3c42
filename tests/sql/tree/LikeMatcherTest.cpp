// The LIKE matcher on wide and 8-bit characters, with the default escape.
#include <gtest/gtest.h>

#include <string>

#include "sql/tree/predicates/LikeMatcher.h"

namespace {

// The matcher takes the begin and end of both texts, so lengths come from the strings and no
// terminator is needed.
sql::LikeResult Wide(const std::u16string& value, const std::u16string& pattern, char16_t escape = u'\\') {
  return sql::MatchLike(value.data(), value.data() + value.size(), pattern.data(), pattern.data() + pattern.size(),
                        escape);
}

sql::LikeResult Narrow(const std::string& value, const std::string& pattern, char escape = '\\') {
  return sql::MatchLike(value.data(), value.data() + value.size(), pattern.data(), pattern.data() + pattern.size(),
                        escape);
}

TEST(LikeMatcher, Table) {
  using sql::kLikeMatch;
  using sql::kLikeNoMatch;
  using sql::kLikeNoMatchHere;
  // A failure has two forms. kLikeNoMatchHere means a mismatch at this alignment: "abd" against
  // "a_c" fails at d. kLikeNoMatch means the value ran out: for "abc" against "a%b" the '%' moves
  // on to b, the c is left over, and no later b exists.
  struct Case {
    const char* value;
    const char* pattern;
    sql::LikeResult result;
  } cases[] = {
      {"abc", "a_c", kLikeMatch},
      {"abc", "a%", kLikeMatch},
      {"ab", "a_c", kLikeNoMatch},         // the value ends first: no alignment is tried further
      {"abd", "a_c", kLikeNoMatchHere},
      {"", "%", kLikeMatch},
      {"", "%%", kLikeMatch},
      {"x", "%", kLikeMatch},
      {"", "", kLikeMatch},
      {"a", "", kLikeNoMatchHere},
      {"", "a", kLikeNoMatch},
      {"a_b", "a\\_b", kLikeMatch},
      {"axb", "a\\_b", kLikeNoMatchHere},
      {"a\\xb", "a\\xb", kLikeMatch},      // an escape before an ordinary character is itself
      {"a\\", "a\\\\", kLikeMatch},
      {"ab", "a\\", kLikeNoMatchHere},     // an escape that ends the pattern
      {"a", "a\\", kLikeNoMatch},          // the value ends first
      {"5%x", "5\\%%", kLikeMatch},
      {"50", "5\\%%", kLikeNoMatchHere},
      {"xaby", "%ab%", kLikeMatch},
      {"abcbd", "a%bd", kLikeMatch},       // the '%' gives back what it took
      {"abc", "a%b", kLikeNoMatch},
      {"aXbXc", "a%b%c", kLikeMatch},
      {"aXbXd", "a%b%c", kLikeNoMatch},
      {"ab", "a%_", kLikeMatch},
      {"a", "a%_", kLikeNoMatch},
      {"abc", "%_c", kLikeMatch},
      {"abcabd", "%ab_", kLikeMatch},
      {"abcabd", "%abd", kLikeMatch},
      {"ABC", "abc", kLikeNoMatchHere},    // exact: case is the caller's folding
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Narrow(c.value, c.pattern), c.result) << c.value << " LIKE " << c.pattern;
    // The same pair again in 16-bit characters. Widening one char at a time is enough because the
    // table holds only ASCII.
    EXPECT_EQ(Wide(std::u16string(c.value, c.value + std::char_traits<char>::length(c.value)),
                   std::u16string(c.pattern, c.pattern + std::char_traits<char>::length(c.pattern))),
              c.result)
        << c.value << " LIKE " << c.pattern << " (wide)";
  }
}

// With '#' as the escape a backslash is an ordinary character, even at the end of the pattern. An
// accented letter is one character for '_' and is not equal to its plain form.
TEST(LikeMatcher, AnotherEscapeAndWideCharacters) {
  EXPECT_EQ(Narrow("50%", "50#%", '#'), sql::kLikeMatch);
  EXPECT_EQ(Narrow("50\\", "50\\", '#'), sql::kLikeMatch);
  EXPECT_EQ(Wide(u"\u00e9t\u00e9", u"_t_"), sql::kLikeMatch);
  EXPECT_EQ(Wide(u"\u00e9t\u00e9", u"et%"), sql::kLikeNoMatchHere);
}

TEST(LikeMatcher, ALongPatternOfWildcardsDoesNotDeepenTheSearch) {
  std::string pattern;
  // The pattern has 200000 wildcards, so a matcher that called itself for each '%' would nest that
  // deep. In the first check each '%' takes nothing and each a pairs with one a. In the second the
  // final c is found nowhere, so the search must also give up without retrying every split.
  for (int i = 0; i < 200000; ++i) pattern += "%a";
  const std::string value(200000, 'a');
  EXPECT_EQ(Narrow(value, pattern), sql::kLikeMatch);
  EXPECT_EQ(Narrow(value + "b", pattern + "c"), sql::kLikeNoMatch);
}

}  // namespace
