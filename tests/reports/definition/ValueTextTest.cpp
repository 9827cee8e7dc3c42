// The text a control prints for a value of each text kind, and the number
// a text spells: every kind reads through its own storage, none loops.
#include <gtest/gtest.h>

#include <string>

#include "common/strings/CRefString.h"
#include "common/values/CTypedValue.h"
#include "reports/controls/ValueText.h"

namespace reports {
namespace {

CTypedValue Text(uint8_t kind, const char16_t* wide, const char* narrow) {
  CTypedValue value;
  switch (kind) {
    case kTypeString: value.SetString(wide); break;
    case kTypeOwnAnsiText: value.SetAnsiText(narrow); break;
    case kTypeOwnWideText: value.SetUnicodeString(wide); break;
    default: {
      // The counted string of 8-bit text.
      CRefString text;
      text.nAssignAnsi(narrow, -1);
      value.SetType(kind);
      value.nSetRaw(&text);
      break;
    }
  }
  return value;
}

TEST(ValueTextTest, EveryTextKindGivesItsTextAndTheNumberItSpells) {
  const struct {
    uint8_t kind;
  } cases[] = {{kTypeString}, {kTypeOwnAnsiText}, {kTypeAnsiString}, {kTypeOwnWideText}};
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.kind));
    const CTypedValue name = Text(c.kind, u"Morgan", "Morgan");
    ASSERT_EQ(name.nLowType(), c.kind);
    EXPECT_EQ(TextOf(name), u"Morgan");
    double number = -1;
    EXPECT_FALSE(bNumberOf(name, &number));
    const CTypedValue digits = Text(c.kind, u" 12,5", " 12,5");
    EXPECT_TRUE(bNumberOf(digits, &number));
    EXPECT_EQ(number, 12.5);
    EXPECT_EQ(TextOf(digits), u" 12,5");
  }
}

TEST(ValueTextTest, NumbersAndEmptyValuesAreWrittenAsTheReportWritesThem) {
  CTypedValue value;
  EXPECT_EQ(TextOf(value), u"");
  value.SetInt32(-42);
  EXPECT_EQ(TextOf(value), u"-42");
  SetRealValue(&value, 2.5);
  EXPECT_EQ(TextOf(value), u"2.5");
}

}  // namespace
}  // namespace reports
