/*
 * Exercises an array whose entries are holders, each a pointer to a heap text, through editing,
 * searching, sorting, joining and splitting. Texts are copied when added, so callers keep and free
 * their own. A null text is stored as an empty one, which lets the tests read each entry without a
 * null check.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "common/heapstrings/HeapString.h"
#include "common/heapstrings/StringPtrArray.h"

namespace {

std::vector<std::u16string> Texts(const CStringPtrArray& a) {
  std::vector<std::u16string> out;
  for (uint32_t i = 0; i < a.nCount(); ++i) out.emplace_back(a.pszAt(i));
  return out;
}

using V = std::vector<std::u16string>;

TEST(StringPtrArray, AddInsertSetRemove) {
  CStringPtrArray array;
  array.bAdd(u"b");
  array.bAdd(nullptr);  // an empty text
  array.bInsertAt(u"a", 0);
  char16_t* holder = nullptr;
  HStrAssign(&holder, u"z");
  array.bAddHolder(&holder);
  HStrFree(&holder);
  array.bAddHolder(&holder);  // a null holder text adds ""
  EXPECT_EQ(Texts(array), (V{u"a", u"b", u"", u"z", u""}));
  // GetAt gives the holder itself, not a copy. Once bSetAt has put another in its place, the
  // caller must free the text first and then the holder, which has the only pointer to that text.
  char16_t** replaced = array.GetAt(1);
  array.bSetAt(u"B", 1);  // the caller keeps the holder it replaced
  EXPECT_EQ(std::u16string(*replaced), u"b");
  HStrFree(replaced);
  free(replaced);
  array.RemoveAt(2);
  EXPECT_EQ(Texts(array), (V{u"a", u"B", u"z", u""}));
  array.AddRepeated(u"r", 2);
  array.AddRepeated(u"r", 0);
  array.bAddN(u"abcdef", 3);
  EXPECT_EQ(Texts(array), (V{u"a", u"B", u"z", u"", u"r", u"r", u"abc"}));
  CStringPtrArray copy;
  copy.AppendAll(array);
  EXPECT_EQ(Texts(copy), Texts(array));
  array.RemoveAll();
  EXPECT_EQ(array.nCount(), 0u);
  // The copy keeps its 7 texts after the source is emptied, so the arrays share nothing.
  EXPECT_EQ(copy.nCount(), 7u);
}

TEST(StringPtrArray, FindAndSort) {
  CStringPtrArray array;
  for (const char16_t* t : {u"pear", u"\u00C9t\u00E9", u"Apple", u"", u"apple"}) array.bAdd(t);
  // The flag asks for an exact match, which skips Apple at 2 and finds apple at 4. Without it,
  // case and accents are ignored.
  EXPECT_EQ(array.nFind(u"apple", true, 0), 4);
  EXPECT_EQ(array.nFind(u"apple", false, 0), 2);
  EXPECT_EQ(array.nFind(u"ETE", false, 0), 1);
  EXPECT_EQ(array.nFind(nullptr, true, 0), 3);
  EXPECT_EQ(array.nFind(u"pear", true, 1), -1);
  EXPECT_EQ(array.nFind(u"pear", true, 5), -1);  // start equal to the count
  array.Sort();
  // The order follows character values: capitals before small letters, and the accented capital
  // after both.
  EXPECT_EQ(Texts(array), (V{u"", u"Apple", u"apple", u"pear", u"\u00C9t\u00E9"}));
  array.SortDescending();
  EXPECT_EQ(Texts(array), (V{u"\u00C9t\u00E9", u"pear", u"apple", u"Apple", u""}));
  array.RemoveAt(0);
  array.bAdd(u"Banana");
  array.SortNoCase();
  // Positions 1 and 2 are not checked, because Apple and apple are equal when case is ignored.
  EXPECT_EQ(array.pszAt(0), std::u16string());
  EXPECT_EQ(std::u16string(array.pszAt(3)), u"Banana");
  EXPECT_EQ(std::u16string(array.pszAt(4)), u"pear");
}

TEST(StringPtrArray, JoinAndSplit) {
  CStringPtrArray array;
  // The separator is matched as a whole, comma and space together, so the first of the two commas
  // stays in the second piece.
  array.Split(u"a, b,, c", u", ");
  EXPECT_EQ(Texts(array), (V{u"a", u"b,", u"c"}));
  char16_t* joined = nullptr;
  ASSERT_TRUE(array.bJoin(&joined, u"|"));
  EXPECT_EQ(std::u16string(joined), u"a|b,|c");
  array.Split(u"whole", u";");
  EXPECT_EQ(Texts(array), (V{u"whole"}));
  char16_t* empty = nullptr;
  // Splitting replaces the earlier content, and a null text leaves no entry at all, not an empty
  // one.
  array.SplitHolder(&empty, u";");
  EXPECT_EQ(array.nCount(), 0u);
  ASSERT_TRUE(array.bJoin(&joined, u"|"));  // an empty array leaves the destination
  EXPECT_EQ(std::u16string(joined), u"a|b,|c");
  HStrFree(&joined);
}

}  // namespace
