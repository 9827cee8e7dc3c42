/*
 * Checks conversions between wide text and code pages, the code page that 8-bit strings take from
 * the bound text service, an array of strings that can refuse duplicates, and resizing through the
 * allocator. Contents are compared throughout, and block pointers and reference counts where
 * sharing matters. The bound text service is shared state, so the test that binds one has to
 * unbind it before that object goes out of scope.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/strings/CRefString.h"
#include "common/strings/RefStringArray.h"
#include "common/strings/StringAllocator.h"
#include "common/strings/StringCodePages.h"
#include "common/text/TextService.h"
#include "common/values/TypeCodes.h"

namespace {

// Takes the length from the handle rather than from a terminator, so a zero character inside a
// text would show in a comparison.
std::u16string Wide(const CRefString& s) { return std::u16string(s.pszGet(), s.nWideLength()); }

// Every code page of the text library converts, not only 1252 and UTF-8.
TEST(StringCodePages, ConvertThroughTheSystemCodePages) {
  const struct {
    uint32_t nCodePage;
    const char* pNarrow;
    const char16_t* pWide;
  } cases[] = {
      {1252, "\x80\x81\xE9", u"\u20AC\u0081\u00E9"},  // an unassigned byte keeps its number
      {0, "\x9C", u"\u0153"},                          // the system code page is 1252
      {65001, "\xC3\xA9\xE2\x82\xAC", u"\u00E9\u20AC"},
      {1251, "\xC0\xFF", u"\u0410\u044F"},
      {1253, "\xC1", u"\u0391"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.nCodePage);
    CRefString wide;
    ASSERT_EQ(wide.nAssignMultiByte(c.pNarrow, -1, c.nCodePage, 0), 0);
    EXPECT_EQ(Wide(wide), c.pWide);
    CRefString narrow;
    // Each case has to come back as the same bytes; a character that didn't map would show up as
    // the replacement "?".
    ASSERT_EQ(narrow.nAssignConverted(c.pWide, -1, 0, c.nCodePage, 0, '?'), 0);
    EXPECT_STREQ(narrow.pszGetA(), c.pNarrow);
  }
  CRefString s;
  EXPECT_EQ(s.nAssignMultiByte("abc", 3, 4242, 0), 105);  // no such code page
  // U+0410 is a Cyrillic letter that code page 1252 lacks, so the caller's replacement "#" takes
  // its place.
  ASSERT_EQ(s.nAssignConverted(u"a\u0410b", -1, 0, 1252, 0, '#'), 0);
  EXPECT_STREQ(s.pszGetA(), "a#b");
}

TEST(StringCodePages, AssigningFromMultiByteEmptiesTheHandleFirst) {
  struct Case {
    const char* pNarrow;
    int32_t n;
    uint32_t nCodePage;
    int nResult;
    const char16_t* pWide;
  } const cases[] = {
      {nullptr, -1, 1252, 0, u""}, {"", -1, 1252, 0, u""},       {"abc", -1, 1252, 0, u"abc"},
      {"abc", 2, 1252, 0, u"ab"},  {"abc", 0, 1252, 0, u""},        {"\xE9t\xE9", 3, 1252, 0, u"\u00E9t\u00E9"},
      {"abc", 3, 4242, 105, u""},  // no such code page: nothing assigned
  };
  for (const Case& c : cases) {
    CRefString s;
    // The old text makes the emptying visible: even the case that fails with 105 must end with an
    // empty handle, not with "old".
    ASSERT_EQ(s.nAssignWide(u"old", 3), 0);
    EXPECT_EQ(s.nAssignFromMultiByte(c.pNarrow, c.n, c.nCodePage), c.nResult) << (c.pNarrow ? c.pNarrow : "null");
    EXPECT_EQ(Wide(s), c.pWide);
  }
}

TEST(StringCodePages, EightBitStringsFollowTheTextServiceCodePage) {
  CTextService cyrillic;
  // With this charset the service reports code page 1251, in which the byte C0 is U+0410.
  cyrillic.SetCharset(204, 1049);
  BindTextService(&cyrillic);
  EXPECT_EQ(nTextServiceCodePage(), 1251u);
  CRefString narrow, wide;
  ASSERT_EQ(narrow.nAssignAnsi("\xC0", 1), 0);
  EXPECT_EQ(nConvertStringType(narrow, kTypeAnsiString, &wide, kTypeString), 0);
  EXPECT_EQ(Wide(wide), u"\u0410");
  // From here code page 0 applies, the system one, so the same byte C0 now converts to U+00C0.
  BindTextService(nullptr);
  EXPECT_EQ(nTextServiceCodePage(), 0u);
  EXPECT_EQ(nConvertStringType(narrow, kTypeAnsiString, &wide, kTypeString), 0);
  EXPECT_EQ(Wide(wide), u"\u00C0");
}

TEST(RefStringArray, AddsCopiesAndRefusesFoldedDuplicates) {
  CRefStringArray array;
  // Text i has i + 1 characters, so each element can be told by its length and the one at index 24
  // has 25.
  for (int i = 0; i < 25; ++i) ASSERT_TRUE(array.bAdd(std::u16string(size_t(i + 1), u'x').c_str()));
  ASSERT_EQ(array.nCount(), 25u);  // grown past the step twice
  EXPECT_EQ(array[24].nWideLength(), 25u);
  array.RemoveAll();
  EXPECT_EQ(array.nCount(), 0u);

  char16_t text[] = u"\u00C9t\u00E9";
  ASSERT_TRUE(array.bAdd(text, CRefStringArray::kAddUnique));
  text[0] = u'X';
  EXPECT_EQ(Wide(array[0]), u"\u00C9t\u00E9");  // a copy, not the caller's text
  // Duplicates are compared with case and accents folded, so both "ete" and the all-capitals form
  // match the stored text.
  EXPECT_FALSE(array.bAdd(u"ete", CRefStringArray::kAddUnique));
  EXPECT_FALSE(array.bAdd(u"\u00C9T\u00C9", CRefStringArray::kAddUnique));
  EXPECT_TRUE(array.bAdd(u"ete"));  // without the option duplicates are kept
  EXPECT_TRUE(array.bAdd(nullptr));
  // A null pointer is stored as a null handle and still takes up an element.
  EXPECT_TRUE(array[2].bIsNull());
  EXPECT_FALSE(array.bAdd(u"", CRefStringArray::kAddUnique));  // equal to the null element
  // The stored text, the plain "ete" and the null element; the refused calls added nothing.
  EXPECT_EQ(array.nCount(), 3u);
}

TEST(StringAllocatorRealloc, ResizesOwnBlocksAndCopiesSharedOnes) {
  IStringAllocator* pAllocator = pBoundStringAllocator();
  CRefString s;
  ASSERT_EQ(s.nAssignAnsi("abc", 3), 0);
  ASSERT_EQ(pAllocator->nRealloc(&s, 5000), 0);
  EXPECT_GE(s.nCapacity(), 5000u);
  EXPECT_STREQ(s.pszGetA(), "abc");
  EXPECT_EQ(s.nRefCount(), 1);

  CRefString other = s;
  // The block now has two holders, so resizing must copy for this handle. Changing it in place
  // could move the text away from the other one.
  ASSERT_EQ(pAllocator->nRealloc(&s, 10), 0);
  EXPECT_NE(s.pText(), other.pText());  // the other holder's block is left alone
  EXPECT_EQ(other.nRefCount(), 1);
  EXPECT_STREQ(s.pszGetA(), "abc");
  EXPECT_STREQ(other.pszGetA(), "abc");

  // A refused size leaves the handle and its text as they were.
  EXPECT_EQ(pAllocator->nRealloc(&s, 0x7fffff00), 108);
  EXPECT_STREQ(s.pszGetA(), "abc");
  CRefString empty;
  // A null handle gets a new block: room for 8 bytes, but a text length of 0.
  ASSERT_EQ(pAllocator->nRealloc(&empty, 8), 0);
  EXPECT_GE(empty.nCapacity(), 8u);
  EXPECT_EQ(empty.nByteLength(), 0u);
}

}  // namespace
