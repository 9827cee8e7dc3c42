// Index lists: the characters read and the indexes of whole lists, and the
// refusal of lists one character short, with a stray character, or with
// one index too many.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vm/native/elementpaths/IndexList.h"

namespace {

std::vector<int32_t> Indexes(const SElementIndexList& list) {
  return std::vector<int32_t>(list.anIndexes, list.anIndexes + list.nCount);
}

TEST(IndexListTest, WholeListsGiveTheirIndexesAndLength) {
  struct SCase {
    const char16_t* pszText;
    int32_t nRead;
    std::vector<int32_t> indexes;
  } const cases[] = {
      {u"[7]", 3, {7}},
      {u"[1,,3]", 6, {1, 0, 3}},
      {u"[]", 2, {0}},
      {u"[,]", 3, {0, 0}},
      {u"[12,345]", 8, {12, 345}},
      {u"[2].Name", 3, {2}},
      {u"[2147483647]", 12, {2147483647}},
      {u"[1,2,3,4,5,6,7,8,9]", 19, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
      {u"[007]", 5, {7}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(std::string(c.pszText, c.pszText + std::char_traits<char16_t>::length(c.pszText)));
    SElementIndexList list;
    EXPECT_EQ(ParseIndexList(&list, c.pszText), c.nRead);
    EXPECT_EQ(Indexes(list), c.indexes);
  }
}

TEST(IndexListTest, MalformedListsAreRefused) {
  const char16_t* const cases[] = {
      u"",                         // nothing
      u"7]",                       // no "["
      u"[",                        // only the opening
      u"[7",                       // one character short
      u"[1,2",                     // one character short after a separator index
      u"[1,",                      // one character short after a separator
      u"[1;2]",                    // a stray separator
      u"[ 1]",                     // a blank
      u"[-1]",                     // a sign
      u"[1,2,3,4,5,6,7,8,9,10]",   // a 10th index
      u"[1,2,3,4,5,6,7,8,9,]",     // a 10th, empty, index
      u"[2147483648]",             // one above the largest index
  };
  for (const char16_t* pszText : cases) {
    SCOPED_TRACE(std::string(pszText, pszText + std::char_traits<char16_t>::length(pszText)));
    SElementIndexList list;
    EXPECT_EQ(ParseIndexList(&list, pszText), kNotAnIndexList);
    EXPECT_LE(list.nCount, kMaxListIndexes);
  }
  SElementIndexList list;
  EXPECT_EQ(ParseIndexList(&list, nullptr), kNotAnIndexList);
  EXPECT_EQ(list.nCount, 0u);
}

}  // namespace
