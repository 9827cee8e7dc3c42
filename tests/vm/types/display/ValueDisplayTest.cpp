#include "vm/types/display/ValueDisplay.h"

#include <gtest/gtest.h>

#include <cstring>

#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"

namespace {

std::u16string Text(const CRefString& s) { return std::u16string(s.pszGet(), s.nWideLength()); }

CTypedValue Wide(const char16_t* text) {
  CTypedValue v;
  v.SetString(text);
  return v;
}

CTypedValue Integer(uint16_t code, int64_t n) {
  CTypedValue v;
  v.SetInt64(n);
  v.nConvert(code, 0, nullptr);
  return v;
}

CTypedValue Ansi(const char* text) {
  CTypedValue v;
  CRefString bytes;
  bytes.nAssignAnsi(text, int32_t(std::strlen(text)));
  v.SetType(kTypeAnsiString);
  v.nSetRaw(&bytes);
  return v;
}

TEST(ValueDisplay, ReadableFormNamesControlCharacters) {
  struct Case {
    const char16_t* text;
    const char16_t* shown;
  } cases[] = {
      {u"a\tb", u"\"a<TAB>b\""},
      {u"x\r\ny", u"\"x<CRLF>y\""},
      {u"x\ry", u"\"x<>y\""},
      {u"\a", u"\"<7>\""},
      {u"\x1b\x1f", u"\"<ESC><31>\""},
      {u"", u"\"\""},
  };
  for (const Case& c : cases) {
    CRefString out;
    EXPECT_EQ(nValueDisplayText(Wide(c.text), &out, 0), kDisplayComplete);
    EXPECT_EQ(Text(out), c.shown);
  }
}

TEST(ValueDisplay, ReadableFormOfOtherValues) {
  CTypedValue yes;
  yes.SetBoolean(1);
  CTypedValue nullBoolean;
  nullBoolean.SetBoolean(1);
  nullBoolean.SetMarkerBits(kTypeNullBit);
  CTypedValue nullInteger = Integer(kTypeInt32, 5);
  nullInteger.SetMarkerBits(kTypeNullBit);
  CTypedValue ansi = Ansi("\xe9\n");
  struct Case {
    CTypedValue value;
    const char16_t* shown;
  } cases[] = {
      {yes, u"True"}, {nullBoolean, u"False"}, {nullInteger, u"Null"},
      {Integer(kTypeInt32, -42), u"-42"}, {ansi, u"\"\u00e9<10>\""},
  };
  for (const Case& c : cases) {
    CRefString out;
    EXPECT_EQ(nValueDisplayText(c.value, &out, 0), kDisplayComplete);
    EXPECT_EQ(Text(out), c.shown);
  }
}

TEST(ValueDisplay, LongTextsAreCutInCharacters) {
  CRefString out;
  EXPECT_EQ(nValueDisplayText(Wide(u"abcdef"), &out, 4), kDisplayCut);
  EXPECT_EQ(Text(out), u"\"abcd\"");
  EXPECT_EQ(nValueDisplayText(Wide(u"abcd"), &out, 4), kDisplayComplete);
  EXPECT_EQ(Text(out), u"\"abcd\"");
}

TEST(ValueDisplay, HexFormPadsOrCutsToTheDisplayType) {
  struct Case {
    CTypedValue value;
    uint16_t displayType;
    const char16_t* shown;
  } cases[] = {
      {Integer(kTypeUInt16, 255), 3, u"0x00FF"},
      {Integer(kTypeInt8, -1), 6, u"0xFF"},
      {Integer(kTypeInt32, 0x1234), 8, u"0x00001234"},
      {Integer(kTypeInt64, 0x123456789), 9, u"0x0000000123456789"},
      {Integer(kTypeUInt32, 0x12345), 2, u"0x45"},
      {Wide(u"A\u20ac"), 16, u"\"0041 20AC\""},
  };
  for (const Case& c : cases) {
    CRefString out;
    EXPECT_EQ(nValueHexText(c.value, c.displayType, &out, 0), kDisplayComplete);
    EXPECT_EQ(Text(out), c.shown);
  }
  CTypedValue ansi = Ansi("AZ");
  CRefString out;
  EXPECT_EQ(nValueHexText(ansi, 19, &out, 0), kDisplayComplete);
  EXPECT_EQ(Text(out), u"\"41 5A\"");
}

}  // namespace
