/*
 * Feeds rich texts to PlainTextFromRtf and compares the characters that remain, including cut-off
 * escapes and groups nested past the limit.
 */
#include <gtest/gtest.h>

#include <string>

#include "controls/objectmodel/text/RtfPlainText.h"

namespace {

TEST(RtfPlainText, GivesTheShownCharactersOfARichText) {
  const struct {
    std::u16string rtf, plain;
  } cases[] = {
      {u"plain \\b text", u"plain \\b text"},  // not rich text: unchanged
      {u"{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red255;}\\f0\\b Bold\\b0  text\\par}", u"Bold text"},
      {u"{\\RTF1 one\\par two\\line three\\tab four\\par\r\n}", u"one\r\ntwo\r\nthree\tfour"},
      {u"{\\rtf1 a\\\\b\\{c\\}}", u"a\\b{c}"},
      {u"{\\rtf1 caf\\'e9}", u"caf\u00E9"},
      {u"{\\rtf1\\uc1 \\u8364?\\u-4064?x}", u"\u20AC\uF020x"},   // the stand-in after \u is skipped
      {u"{\\rtf1\\uc2 \\u8364\\'80\\'80 y}", u"\u20AC y"},
      {u"{\\rtf1{\\*\\generator Writer;}{\\info{\\title T}}{\\pict 0a0b}shown}", u"shown"},
      {u"{\\rtf1 \\emdash\\~\\lquote q\\rquote }", u"\u2014\u00A0\u2018q\u2019"},
      {u"{\\rtf1 cut\\", u"cut"},                 // one byte short: a lone backslash
      {u"{\\rtf1 x\\'e}", u"xe"},  // a \' one digit short reads no character
      {u"{\\rtf1 big\\u99999999999?z}", u"big\uFFFFz"},
      {u"{\\rtf1 a} after the end", u"a"},
  };
  for (const auto& c : cases) EXPECT_EQ(PlainTextFromRtf(c.rtf), c.plain) << std::string(c.rtf.begin(), c.rtf.end());
}

TEST(RtfPlainText, StopsAtGroupsNestedTooDeep) {
  std::u16string rtf = u"{\\rtf1 kept";
  // Each turn opens one more group with one x, so the result may hold at most kRtfMaxDepth of them
  // after "kept".
  for (size_t i = 0; i < kRtfMaxDepth + 10; ++i) rtf += u"{x";
  EXPECT_EQ(PlainTextFromRtf(rtf).substr(0, 4), u"kept");
  EXPECT_LE(PlainTextFromRtf(rtf).size(), 4 + kRtfMaxDepth);
}

}  // namespace
