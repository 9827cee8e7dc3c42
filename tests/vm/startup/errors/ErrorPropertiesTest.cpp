#include "vm/startup/errors/ErrorProperties.h"

#include <gtest/gtest.h>

#include "common/errors/CXError.h"

namespace {

void SetText(CXError& error, char16_t** field, const char16_t* text) { error.DuplicateText(field, text); }

TEST(ErrorProperties, MessageLinesSourceAndDetails) {
  CXError error;
  error.nLevel = 2;
  error.nCode = 1234;
  SetText(error, &error.pszMessage, u"First line\r\nSecond\nThird");
  SetText(error, &error.pszPosition, u"FEN_Main");
  SetText(error, &error.pszPositionOwner, u"Click");
  SetText(error, &error.pszModule, u"kp200xml.dll");
  error.wLine = 12;
  error.AddText(u"detail 1");
  error.AddText(u"detail 2");
  struct Case {
    uint32_t property;
    const char16_t* text;
  } texts[] = {
      {kErrorPropertyMessage, u"First line\r\nSecond\nThird"},
      {kErrorPropertyFirstLine, u"First line"},
      {kErrorPropertyOtherLines, u"Second\nThird"},
      {kErrorPropertySource, u"FEN_Main"},
      {kErrorPropertySourceDetail, u"Click"},
      {kErrorPropertyFile, u"kp200xml.dll"},
      {kErrorPropertyDetails, u"detail 1\r\ndetail 2"},
      {kErrorPropertySystemMessage, u""},
  };
  for (const Case& c : texts) {
    SErrorPropertyValue value = ErrorProperty(error, c.property, 0);
    EXPECT_EQ(value.kind, SErrorPropertyValue::kText) << c.property;
    EXPECT_EQ(value.text, c.text) << c.property;
  }
  EXPECT_EQ(ErrorProperty(error, kErrorPropertyCode, 0).integer, 1234);
  EXPECT_EQ(ErrorProperty(error, kErrorPropertyLine, 1).integer, 12);  // index 1 without nested errors
  EXPECT_EQ(ErrorProperty(error, 99, 0).kind, SErrorPropertyValue::kEmpty);
  EXPECT_EQ(ErrorProperty(error, 8, 0).kind, SErrorPropertyValue::kEmpty);  // no such item
}

TEST(ErrorProperties, AMessageWithoutALineBreak) {
  CXError error;
  SetText(error, &error.pszMessage, u"Only");
  EXPECT_EQ(ErrorProperty(error, kErrorPropertyFirstLine, 0).text, u"Only");
  EXPECT_EQ(ErrorProperty(error, kErrorPropertyOtherLines, 0).text, u"");
}

TEST(ErrorProperties, NestedErrorsByIndex) {
  CXError error;
  error.nCode = 1;
  CXError inner;
  inner.nLevel = 2;
  inner.nCode = 2;
  error.AddInnerError(&inner, false, true);
  struct Case {
    int32_t index;
    bool present;
    int64_t code;
  } cases[] = {{0, true, 1}, {1, true, 2}, {2, false, 0}, {-1, false, 0}};
  for (const Case& c : cases) {
    SErrorPropertyValue value = ErrorProperty(error, kErrorPropertyCode, c.index);
    EXPECT_EQ(value.kind == SErrorPropertyValue::kInteger, c.present) << c.index;
    if (c.present) EXPECT_EQ(value.integer, c.code);
  }
  EXPECT_EQ(ErrorProperty(error, kErrorPropertyNestedCount, 0).integer, 1);
  EXPECT_EQ(ErrorProperty(error, kErrorPropertyNestedCount, 1).kind, SErrorPropertyValue::kEmpty);
  EXPECT_EQ(ErrorProperty(error, kErrorPropertyNestedCount, 2).kind, SErrorPropertyValue::kEmpty);
}

TEST(ErrorProperties, TheMessageNamesTheSystemMessageAfterItsHeading) {
  CXError error;
  SetText(error, &error.pszMessage, u"Boom");
  SetText(error, &error.pszSystemMessage, u"Accès refusé");
  EXPECT_EQ(ErrorProperty(error, kErrorPropertyMessage, 0).text, u"Boom\r\nMessage du système : Accès refusé");
  EXPECT_EQ(ErrorProperty(error, kErrorPropertySystemMessage, 0).text, u"Accès refusé");
}

}  // namespace
