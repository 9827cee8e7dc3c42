/*
 * Writes small streams by hand and reads them back as a list of texts, each tagged with a nation
 * number. The layout is the default nation, the number of texts, then a nation and a string record
 * for each. The last test fills a list directly, creating pairs with pNewPair and handing them
 * over with bAppend.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/binarystream/BinaryStream.h"
#include "common/heapstrings/HeapString.h"
#include "common/heapstrings/LangTextList.h"

namespace {

TEST(LangTextList, ReadsNationsAndTexts) {
  CBinaryStream stream;
  stream.WriteInt32(4);  // default nation
  stream.WriteInt32(3);
  stream.WriteInt32(1);
  stream.WriteStringRecord(u"Bonjour \u00E0 tous");
  stream.WriteInt32(4);
  stream.WriteStringRecord(u"");
  stream.WriteInt32(16);
  stream.WriteStringRecord(u"\u041F\u0440\u0438\u0432\u0435\u0442");
  // Writing leaves the position at the end, so the stream must be rewound before it is read.
  stream.nRewind();
  CLangTextList list;
  ASSERT_TRUE(list.bReadFromStream(stream));
  EXPECT_EQ(list.nDefaultNation(), 4u);
  ASSERT_EQ(list.nCount(), 3u);
  EXPECT_EQ(std::u16string(list.pAt(0)->text), u"Bonjour \u00E0 tous");
  // The result is the index in the list, not the nation: 16 was written third, so it is at 2.
  EXPECT_EQ(list.nFindLanguage(16), 2);
  EXPECT_EQ(std::u16string(list.pAt(2)->text), u"\u041F\u0440\u0438\u0432\u0435\u0442");
  EXPECT_EQ(list.nFindLanguage(4), 1);
  EXPECT_EQ(list.nFindLanguage(2), -1);
  list.Clear();
  EXPECT_EQ(list.nCount(), 0u);
  EXPECT_EQ(list.nDefaultNation(), 0u);
  EXPECT_EQ(list.nFindLanguage(1), -1);
}

TEST(LangTextList, RefusesTruncatedDataAndImpossibleCounts) {
  CBinaryStream truncated;
  truncated.WriteInt32(1);
  truncated.WriteInt32(2);
  truncated.WriteInt32(1);
  truncated.WriteStringRecord(u"one");
  truncated.WriteInt32(2);  // the second text is missing
  truncated.nRewind();
  CLangTextList list;
  EXPECT_FALSE(list.bReadFromStream(truncated));
  EXPECT_EQ(list.nCount(), 1u);  // what was read is kept and owned

  CBinaryStream huge;
  huge.WriteInt32(1);
  // Announces over a billion texts with only 4 bytes behind the count. The read fails, and the
  // entry kept from the previous stream is gone as well.
  huge.WriteInt32(0x40000000);
  huge.WriteInt32(1);
  huge.nRewind();
  EXPECT_FALSE(list.bReadFromStream(huge));
  EXPECT_EQ(list.nCount(), 0u);
}

TEST(LangTextList, NewPairsCopyTheirText) {
  CLangTextList list;
  char16_t* text = nullptr;
  HStrAssign(&text, u"hello");
  SLangText* pair = list.pNewPair(&text, 2);
  // The pair must have its own copy of the text, since the source is freed before the pair is
  // used.
  HStrFree(&text);
  ASSERT_NE(pair, nullptr);
  ASSERT_TRUE(list.bAppend(pair));
  // Copying a pair duplicates its text too, so the two entries can be released separately.
  SLangText* copy = list.pNewPair(*list.pAt(0));
  copy->nation = 5;
  list.bAppend(copy);
  // A pair made from a nation alone has a null text, yet it can be found like the others.
  list.bAppend(list.pNewPair(7u));
  EXPECT_EQ(std::u16string(list.pAt(1)->text), u"hello");
  EXPECT_NE(list.pAt(1)->text, list.pAt(0)->text);
  EXPECT_EQ(list.pAt(2)->text, nullptr);
  EXPECT_EQ(list.nFindLanguage(7), 2);
}

}  // namespace
