/*
 * Calls the conversions between arrays and texts, and the search for a value, directly without an
 * interpreter run. Each CHeldArray brings the context and the error record that the calls take.
 * Arrays are written out with a column and a line separator and filled back from such texts or
 * from loose words. A failed call returns false and leaves its code in the error record.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/errors/CXError.h"
#include "tests/vm/variables/arrays/ArrayTestSupport.h"
#include "vm/builtins/collections/ArrayTexts.h"
#include "vm/variables/arrays/ArrayErrors.h"

namespace {

using arraytest::CHeldArray;

TEST(ArrayTextsTest, ArraysBecomeTextsLineByLine) {
  // Kind 8 holds integers in these tests; kind 16 below holds texts.
  CHeldArray table(8, {2, 2});
  table.SetInts({1, 2, 3, 4});
  CHeldArray list(8, {2});
  list.SetInts({5, 6});
  CHeldArray cube(8, {1, 1, 1});
  CHeldArray undimensioned(8);
  struct Case {
    const char* what;
    CArray* pArray;
    bool bDone;
    const char16_t* text;
    uint32_t nError;
  } cases[] = {
      {"two lines without a final line break", table.get(), true, u"1\t2\r\n3\t4", 0},
      {"one column", list.get(), true, u"5\r\n6", 0},
      {"three dimensions", cube.get(), false, nullptr, kErrArrayOneOrTwoDimensions},
      {"no dimensions", undimensioned.get(), false, nullptr, kErrArrayNotDimensioned},
      {"no array", nullptr, false, nullptr, kErrArrayNotDimensioned},
  };
  for (const Case& c : cases) {
    std::u16string text;
    CXError error;
    EXPECT_EQ(ArrayToText(c.pArray, kDefaultColumnSeparator, kDefaultLineSeparator, &text, &table.context, &error),
              c.bDone)
        << c.what;
    // Only the rows that succeed carry a text; the others hold a null pointer, which must not
    // reach the comparison.
    if (c.bDone) {
      EXPECT_EQ(text, c.text) << c.what;
    } else {
      EXPECT_EQ(error.nCode, int32_t(c.nError)) << c.what;
    }
  }
}

TEST(ArrayTextsTest, TextsFillArraysAndValuesAreFoundByRow) {
  CHeldArray table(16, {1, 1});
  // The 1 x 1 table grows to the two lines and the widest line's two columns. The second line has
  // a single value, so its last cell stays empty and the text written back ends in an extra
  // separator: a;b|c becomes a;b|c;.
  ASSERT_TRUE(TextToArray(u"a;b|c", table.get(), u";", u"|", &table.context, &table.error)) << table.error.nCode;
  EXPECT_EQ(table->nSize(0), 2);
  EXPECT_EQ(table->nSize(1), 2);
  std::u16string text;
  ASSERT_TRUE(ArrayToText(table.get(), u";", u"|", &text, &table.context, &table.error));
  EXPECT_EQ(text, u"a;b|c;");

  CRefString c;
  c.nAssignWideZ(u"c");
  CStackEntry wanted{};
  wanted.SetString(c);
  int32_t index = 0;
  ASSERT_TRUE(ArrayFind(table.get(), wanted, &index, &table.context, &table.error));
  // The answer is the row counted from 1. The value is the third element in storage, so 3 would
  // mean that elements were counted.
  EXPECT_EQ(index, 2) << "the row holding it";
  CRefString d;
  d.nAssignWideZ(u"d");
  CStackEntry missing{};
  missing.SetString(d);
  ASSERT_TRUE(ArrayFind(table.get(), missing, &index, &table.context, &table.error));
  // A value that is not there is no failure: the call returns true with -1.
  EXPECT_EQ(index, -1);
  wanted.Clear(&table.context);
  missing.Clear(&table.context);

  CHeldArray list(16, {3});
  ASSERT_TRUE(TextToArray(u"", list.get(), u";", u"|", &list.context, &list.error));
  // The list had three elements before, so an empty text means no elements and not one empty
  // element.
  EXPECT_EQ(list->nSize(0), 0) << "an empty text empties the array";
}

TEST(ArrayTextsTest, WordsFillTheArrayOnePerElement) {
  struct Case {
    const char16_t* text;
    std::vector<std::u16string> words;
  } cases[] = {
      {u"", {}},
      {u" ,;. ", {}},
      {u"one", {u"one"}},
      {u"  two words, 42 and x7! ", {u"two", u"words", u"42", u"and", u"x7"}},
      {u"\u00e9t\u00e9\tfin", {u"\u00e9t\u00e9", u"fin"}},
  };
  for (const Case& c : cases) {
    CHeldArray list(16, {3});
    ASSERT_TRUE(WordsToArray(c.text, list.get(), &list.context, &list.error)) << list.error.nCode;
    // The size is checked apart from the joined text, since no element and one empty element would
    // both join to an empty text.
    ASSERT_EQ(list->nSize(0), int32_t(c.words.size()));
    std::u16string joined, expected;
    ASSERT_TRUE(ArrayToText(list.get(), u"", u"|", &joined, &list.context, &list.error));
    for (size_t i = 0; i < c.words.size(); ++i)
      expected += (i ? u"|" : u"") + c.words[i];
    EXPECT_EQ(joined, expected);
  }
  CXError error;
  CExecContext* pNoContext = nullptr;
  // The missing array is refused before the context is needed, so a null context will do.
  EXPECT_FALSE(WordsToArray(u"a b", nullptr, pNoContext, &error));
  EXPECT_EQ(error.nCode, int32_t(kErrArrayNotDimensioned));
}

}  // namespace
