// The texts of the XML form: escaping, durations, dates and times both ways,
// and the repair of input that is not UTF-8.
#include "vm/variables/serialization/XmlText.h"

#include <gtest/gtest.h>

namespace {

TEST(XmlText, EscapesMarkupAndRefusesControlBytes) {
  std::string out;
  uint8_t bad = 0;
  // Only the carriage return, the quotes, the angle brackets and the ampersand are rewritten. Tab,
  // newline and the two bytes of the accented letter pass as they are.
  ASSERT_TRUE(bAppendEscaped(out, "a\r\"<>&'\t\n\xC3\xA9", &bad));
  EXPECT_EQ(out, "a&#13;&quot;&lt;&gt;&amp;&apos;\t\n\xC3\xA9");
  for (const char* text : {"x\x04y", "x\x08", "\x1f", "\x0b"}) {
    out.clear();
    EXPECT_FALSE(bAppendEscaped(out, text, &bad)) << int(text[1]);
  }
  // The call reports the byte it refused through its last argument, here the value 4.
  bAppendEscaped(out, "\x04", &bad);
  EXPECT_EQ(bad, 4);
}

TEST(XmlText, DurationsWriteAndReadBack) {
  const struct {
    int64_t ms;
    const char* text;
  } cases[] = {
      {0, "PT"},           {5401500, "PT1H30M1.5S"}, {500, "PT0.5S"},          {86400000, "P1DT"},
      {90061001, "P1DT1H1M1.001S"}, {-90061001, "-P1DT1H1M1.001S"}, {60000, "PT1M"}, {1020, "PT1.02S"},
  };
  // Each row is checked in both directions. 5401500 is 3600000 + 1800000 + 1500, hence 1H, 30M and
  // 1.5S. Zero parts are left out, so 86400000 gives "P1DT" with nothing after the T, and a
  // negative count puts its sign before the P.
  for (const auto& c : cases) {
    EXPECT_EQ(XmlDurationText(c.ms), c.text);
    // Starts at -1 so that the row expecting 0 fails if the reader succeeds without writing a
    // result.
    int64_t back = -1;
    ASSERT_TRUE(bDurationOfXml(c.text, &back)) << c.text;
    EXPECT_EQ(back, c.ms) << c.text;
  }
}

TEST(XmlText, DurationTextsAreReadByTheirDesignators) {
  const struct {
    const char* text;
    int64_t ms;
  } accepted[] = {
      {"P", 0},
      {"PT", 0},
      {"PT1M", 60000},
      {"P2D", 2 * 86400000},
      {"PT1.123456S", 1123},    // digits past the third are not read
      {"PT.5S", 500},           // the seconds may start at their fraction
      {"PT.25S", 250},
      {"P1DT.001S", 86400001},
  };
  for (const auto& c : accepted) {
    int64_t ms = -1;
    EXPECT_TRUE(bDurationOfXml(c.text, &ms)) << c.text;
    EXPECT_EQ(ms, c.ms) << c.text;
  }
  // The refused texts include a repeated designator (PT1H1H), a designator on the wrong side of
  // the T (PT1D, P1H), a fraction on something other than seconds (PT1.5H), a number without its
  // designator (PT1) and a day count too large for 64 bits.
  int64_t ms = 0;
  // Years and months fail the text whatever their number.
  for (const char* text : {"", "T1H", "1D", "P1Y", "P1M", "P0Y", "P0M", "P0Y0M2D", "PT1H1H", "PT1D", "P1H", "PTT",
                           "P1DX", "PT1.5H", "PT1", "P99999999999999999999D", "P.5D", "PT.S", "PT.5"})
    EXPECT_FALSE(bDurationOfXml(text, &ms)) << text;
}

TEST(XmlText, DatesAndTimesFollowTheSchemaTexts) {
  EXPECT_EQ(XmlDateText(u"20240229"), "2024-02-29");
  EXPECT_EQ(XmlDateText(u""), "0000-00-00");
  // Trailing zeros of the milliseconds are dropped, so 120 is written as ".12", and a fraction of
  // zero disappears with its point.
  EXPECT_EQ(XmlTimeText(u"235959120"), "23:59:59.12");
  EXPECT_EQ(XmlTimeText(u"080000000"), "08:00:00");
  EXPECT_EQ(XmlDateTimeText(2024, 12, 31, 86399999), "2024-12-31T23:59:59.999");
  EXPECT_EQ(XmlDateTimeText(1, 2, 3, 3600000), "0001-02-03T01:00:00");

  EXPECT_EQ(XmlDateText(u"20150223"), "2015-02-23");
  // Seven digits do not make a whole date, so the text is the same as for an empty one.
  EXPECT_EQ(XmlDateText(u"2015022"), "0000-00-00");

  const struct {
    const char* text;
    std::u16string digits;
  } dates[] = {
      {"2024-02-29", u"20240229"},
      {"0000-00-00", u""},   // the empty date
      {"2024", u"2024"},     // a year alone
      {"2024-", u"2024"},
      {"2024-02", u"202402"},
      {"2024-02-", u"202402"},
      {"2024-02-2", u"2024022"},
  };
  for (const auto& c : dates) EXPECT_EQ(DateDigitsOfXml(c.text), c.digits) << c.text;
  // Missing parts are filled with zeros up to nine digits: two each for hours, minutes and
  // seconds, three for milliseconds.
  EXPECT_EQ(TimeDigitsOfXml("12:30"), u"123000000");
  EXPECT_EQ(TimeDigitsOfXml("23:59:59.5"), u"235959500");
  // The fourth fraction digit is cut, not rounded.
  EXPECT_EQ(TimeDigitsOfXml("23:59:59.1234"), u"235959123");
  const SXmlDateTime moment = DateTimeOfXml("2024-12-31T23:59:59.99");
  EXPECT_EQ(moment.nYear, 2024u);
  EXPECT_EQ(moment.nMonth, 12u);
  EXPECT_EQ(moment.nDay, 31u);
  // 23:59:59 is 86399000 ms, and ".99" counts as 990 ms, not 99.
  EXPECT_EQ(moment.nMilliseconds, 86399990u);
  EXPECT_EQ(DateTimeOfXml("2024-01-01T00:00:01+02:00").nMilliseconds, 1000u);  // zone not read
}

TEST(XmlText, BytesThatAreNotUtf8BecomeUnderscores) {
  const struct {
    std::string in, out;
  } cases[] = {
      {"caf\xE9 ok", "caf_ ok"},       {"\xC3\xA9", "\xC3\xA9"},           {"end\xC3", "end_"},
      {"\xE2\x82\xAC\xE2\x82", "\xE2\x82\xAC__"}, {"\xF8\x80", "__"},       {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
  };
  for (const auto& c : cases) {
    std::string text = c.in;
    // The repair works in place and puts one underscore for each bad byte, so the length stays the
    // same: the cut sequence E2 82 gives two underscores.
    RepairUtf8(text);
    EXPECT_EQ(text, c.out);
  }
}

TEST(XmlText, TypeNamesOfCodes) {
  EXPECT_EQ(XmlTypeName(8), "int");
  EXPECT_EQ(XmlTypeName(4130), "mrv:array");
  EXPECT_EQ(XmlTypeName(4207), "mrv:object");
  EXPECT_EQ(XmlTypeName(16421), "mrv:class");
  // The 0x100 bit does not change the name found for code 12.
  EXPECT_EQ(XmlTypeName(0x100 | 12), "double");
  // A code without a name gives an empty text, while an unknown name gives -1 in the other
  // direction.
  EXPECT_EQ(XmlTypeName(62), "");
  EXPECT_EQ(nXmlTypeCode("int"), 8);
  EXPECT_EQ(nXmlTypeCode("string"), 16);
  EXPECT_EQ(nXmlTypeCode("mrv:char"), 17);
  EXPECT_EQ(nXmlTypeCode("nothing"), -1);
}

}  // namespace
