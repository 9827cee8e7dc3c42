/*
 * Exercises the helpers that cut, edit, search and format heap-held UTF-16 strings. The fixture
 * owns an input and an output pointer that start as null, the helpers refill them through their
 * addresses, and TearDown frees both. A receiver class collects the fields that the splitter hands
 * out and tells it when to stop.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/heapstrings/HeapString.h"
#include "common/values/CTypedValue.h"
#include "controls/objectmodel/text/HeapStringExtras.h"

namespace {

class HeapStringExtrasTest : public ::testing::Test {
 protected:
  void TearDown() override {
    HStrFree(&text);
    HStrFree(&out);
  }
  // Null reads as empty here, so a test that must tell the two apart looks at the pointer itself.
  std::u16string Out() const { return out ? out : u""; }
  std::u16string Text() const { return text ? text : u""; }
  char16_t* text = nullptr;
  char16_t* out = nullptr;
};

TEST_F(HeapStringExtrasTest, PiecesOfAText) {
  HStrAssign(&text, u"abcabc");
  HStrMid(&text, &out, 1, 2);
  EXPECT_EQ(Out(), u"bc");
  HStrMid(&text, &out, 5, 9);  // fewer at the end
  EXPECT_EQ(Out(), u"c");
  HStrMid(&text, &out, 6, 1);  // start one past the last
  EXPECT_EQ(out, nullptr);
  HStrFrom(&text, &out, 4);
  EXPECT_EQ(Out(), u"bc");
  HStrLastChar(&text, &out);
  EXPECT_EQ(Out(), u"c");
  EXPECT_EQ(nHStrFindChar(&text, u'c'), 2);
  EXPECT_EQ(nHStrFindLast(&text, u"ab"), 3);
  EXPECT_EQ(nHStrCount(&text, u"bc"), 2);
  // Splitting abcabc at b gives a, ca and c, counted from 0, so index 1 is ca and index 3 does not
  // exist.
  EXPECT_TRUE(bHStrFieldByChar(&text, 1, u'b', &out));
  EXPECT_EQ(Out(), u"ca");
  EXPECT_FALSE(bHStrFieldByChar(&text, 3, u'b', &out));
}

TEST_F(HeapStringExtrasTest, EditsInPlace) {
  HStrAppendChar(&text, 0);
  EXPECT_EQ(text, nullptr);
  HStrAppendChar(&text, u'b');
  HStrPrependChar(&text, u'a');
  HStrAppendInt(&text, -12);
  EXPECT_EQ(Text(), u"ab-12");
  HStrReplaceAll(&text, u"b-", u"==");
  EXPECT_EQ(Text(), u"a==12");
  // Only four characters remain from index 1, so a count of 10 replaces up to the end.
  HStrReplaceRange(&text, 1, 10, u"!");
  EXPECT_EQ(Text(), u"a!");
}

TEST_F(HeapStringExtrasTest, MarkersAndRtf) {
  char16_t spaced[] = u"  two words \t";
  TrimSpaces(spaced);
  EXPECT_EQ(std::u16string(spaced), u"two words");
  TrimSpaces(nullptr);
  EXPECT_TRUE(bIsRtf(u"{\\RTF1\\ansi"));
  EXPECT_FALSE(bIsRtf(u"{\\rtf"));  // one character short
  EXPECT_FALSE(bIsRtf(nullptr));
  EXPECT_TRUE(bGetStoredValueText(u"Label\033Ka\\nb\\\\c\\x\033K", &out));
  EXPECT_EQ(Out(), u"a\nb\\c\\x");
  EXPECT_FALSE(bGetStoredValueText(u"Label\033Kopen", &out));
  EXPECT_TRUE(bGetNamedValue(u"\033Vcity\033V rest \033Vcity\033V\033VParis\033V", &out));
  EXPECT_EQ(Out(), u"cityParis");
}

TEST_F(HeapStringExtrasTest, FormattedMessagesAndValueTexts) {
  EXPECT_EQ(HStrFormatMessage(&text, u"%1 of %2!d!", u"page", 3), 1);
  EXPECT_EQ(Text(), u"page of 3");
  CTypedValue value;
  value.SetString(u"abc");
  const char16_t* chars = nullptr;
  uint32_t length = 0;
  EXPECT_EQ(nGetString(value, &chars, &length), 0);
  EXPECT_EQ(length, 3u);
}

class CFieldList final : public IFieldReceiver {
 public:
  int32_t TakeField(int32_t, const char16_t* start, int32_t length) noexcept override {
    fields.emplace_back(start, size_t(length));
    // The field is stored before the limit is tested: with limit 2 the first call returns 1 and
    // the second 0, which ends the walk.
    return int32_t(fields.size() < limit);
  }
  std::vector<std::u16string> fields;
  size_t limit = 99;
};

TEST_F(HeapStringExtrasTest, FieldsAreHandedOutUntilTheReceiverStops) {
  HStrAssign(&text, u"a--bc----d");
  CFieldList all;
  HStrForEachMatch(&text, u"--", all);
  EXPECT_EQ(all.fields, (std::vector<std::u16string>{u"a", u"bc", u"", u"d"}));
  CFieldList two;
  two.limit = 2;
  HStrForEachMatch(&text, u"--", two);
  EXPECT_EQ(two.fields.size(), 2u);
}

}  // namespace
