/*
 * Checks how a text of links, one per line with tab-separated fields, becomes a list of
 * descriptions. The first field is the own path and the second the partner path, and both are held
 * as cut segment lists closed by an empty name of kind 0. The prefix decides how an own path is
 * treated: with an empty one the leading segment is split off as the element name, with a given
 * one the prefix levels are taken off instead.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vm/code/paths/LinkDescriptions.h"

namespace {

std::string Narrow(const char16_t* text) {
  const std::u16string wide(text);
  return std::string(wide.begin(), wide.end());
}

std::vector<std::string> Names(const SPathSegments& segments) {
  std::vector<std::string> names;
  for (const CRefString& name : segments.names) names.push_back(Narrow(name.pszGet()));
  return names;
}

TEST(LinkDescriptions, EachLineGivesTheOwnAndThePartnerPath) {
  std::vector<CLinkDescription> list;
  ASSERT_TRUE(bReadLinkDescriptions(&list, u"", u"Win.Ctrl..Val\tCUSTOMER.Name\tignored\r\nWin2\r\n"));
  // The line break after "Win2" does not add a third, empty description.
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(Narrow(list[0].ownPathText.pszGet()), "Win.Ctrl..Val");
  EXPECT_EQ(Narrow(list[0].ownElementName.pszGet()), "Win");
  EXPECT_EQ(Names(list[0].own), (std::vector<std::string>{"Ctrl", "Val", ""}));
  // The two lists shrink together when "Win" is split off: the kinds left are 1 for the dot before
  // Ctrl, 2 for the two dots before Val, and the end entry.
  EXPECT_EQ(list[0].own.kinds, (std::vector<int32_t>{1, 2, 0}));
  EXPECT_EQ(Names(list[0].partner), (std::vector<std::string>{"CUSTOMER", "Name", ""}));
  // One field only: the partner path is empty.
  EXPECT_EQ(Narrow(list[1].ownElementName.pszGet()), "Win2");
  EXPECT_EQ(Names(list[1].partner), (std::vector<std::string>{""}));
  EXPECT_EQ(list[1].partner.kinds, (std::vector<int32_t>{0}));
}

// Prefix and path are compared by level, ignoring case and the spelling of separators, so "P.Q"
// takes two levels off "P..Q.X". A path equal to the prefix keeps only the end entry, and one that
// begins otherwise is kept whole.
TEST(LinkDescriptions, APrefixTakesItsLevelsOffTheOwnPathsThatBeginWithIt) {
  const struct {
    const char16_t* prefix;
    const char16_t* ownPath;
    std::vector<std::string> own;
  } cases[] = {
      {u"P", u"P.X", {"X", ""}},
      {u"p", u"P:X.Y", {"X", "Y", ""}},
      {u"P.Q", u"P..Q.X", {"X", ""}},
      {u"P", u"P", {""}},
      {u"P", u"Other.X", {"Other", "X", ""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Narrow(c.ownPath));
    std::vector<CLinkDescription> list;
    const std::u16string text = std::u16string(c.ownPath) + u"\tT.F";
    ASSERT_TRUE(bReadLinkDescriptions(&list, c.prefix, text.c_str()));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(Names(list[0].own), c.own);
    EXPECT_EQ(list[0].own.names.size(), list[0].own.kinds.size());
    // With a prefix given, no element name is split off and the string stays null.
    EXPECT_TRUE(list[0].ownElementName.bIsNull());
  }
}

// "PY.X" starts with the letters of prefix "P" but goes on without a separator, and that ends the
// reading, whereas a path such as "Other.X" is merely left alone.
TEST(LinkDescriptions, AReadingFailsOnAPrefixInsideANameOrAnEmptySegment) {
  const struct {
    const char* what;
    const char16_t* prefix;
    const char16_t* text;
    size_t kept;
  } cases[] = {
      {"the prefix ends inside a name", u"P", u"P.A\tT\r\nPY.X\tT", 1},
      {"an own path with an empty segment", u"", u"A..\tT", 0},
      {"a partner path with an empty segment", u"", u"A\tT.[1]", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Starts with three entries so that the count also shows the list being emptied when the
    // reading fails. Lines read before the failing one stay in the list.
    std::vector<CLinkDescription> list(3);
    EXPECT_FALSE(bReadLinkDescriptions(&list, c.prefix, c.text));
    EXPECT_EQ(list.size(), c.kept);
  }
}

TEST(LinkDescriptions, TheListIsEmptiedFirst) {
  std::vector<CLinkDescription> list;
  // A null prefix is accepted, and the last line needs no line break.
  ASSERT_TRUE(bReadLinkDescriptions(&list, nullptr, u"A\tB\r\nC\tD"));
  ASSERT_TRUE(bReadLinkDescriptions(&list, nullptr, u"E\tF"));
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(Narrow(list[0].ownPathText.pszGet()), "E");
  ASSERT_TRUE(bReadLinkDescriptions(&list, nullptr, u""));
  EXPECT_TRUE(list.empty());
}

}  // namespace
