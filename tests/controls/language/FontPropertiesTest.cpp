// The font properties on an object whose current font description is given
// by the test: each changes one field and applies the font again.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "common/errors/CXError.h"
#include "common/values/CTypedValue.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/language/FontDescription.h"
#include "controls/objectmodel/language/LanguageObject.h"
#include "controls/objectmodel/language/PropertyAccessors.h"
#include "common/values/TypeCodes.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/Text.h"

#include <string>

namespace {

class CFontObject final : public CLanguageObject {
 public:
  uint32_t nGetControlType() noexcept override { return 5; }
  void* pGetFont() noexcept override { return hasFont ? &font : nullptr; }
  void SetFont(const void* logFont, uint32_t colour, uint32_t resolution) noexcept override {
    std::memcpy(&font.logFont, logFont, sizeof font.logFont);
    appliedColour = colour;
    appliedResolution = resolution;
    ++applied;
  }
  FontDescription font{};
  bool hasFont = true;
  uint32_t appliedColour = 0, appliedResolution = 0;
  int applied = 0;
};

CFontObject* NewObject(int32_t height, uint32_t resolution = 96) {
  auto* object = new CFontObject;
  SetFontHeight(object->font.logFont, height);
  object->font.resolution = resolution;
  return object;
}

TEST(FontProperties, PresetSizesAndPoints) {
  CFontObject* object = NewObject(-6);
  CTypedValue value;
  value.SetBoolean(0);
  ASSERT_TRUE(bSetPropertyThroughTable(object, 113, &value, nullptr));
  EXPECT_EQ(nFontHeight(object->font.logFont), -11);  // false: the preset of 100
  EXPECT_EQ(object->appliedColour, kColourOmitted);
  value.SetInt32(9);
  ASSERT_TRUE(bSetPropertyThroughTable(object, 120, &value, nullptr));
  EXPECT_EQ(nFontHeight(object->font.logFont), -12);
  CTypedValue out;
  ASSERT_TRUE(bGetPropertyThroughTable(object, 120, &out));
  double points = 0;
  std::memcpy(&points, out.pData(), sizeof points);
  EXPECT_EQ(points, 9.0);
  object->nReleaseReference();
}

TEST(FontProperties, HeightsOfAnotherResolutionAreReadAtScreenResolution) {
  CFontObject* object = NewObject(-12, 192);  // -6 at 96 dots per inch
  CTypedValue out;
  ASSERT_TRUE(bGetPropertyThroughTable(object, 113, &out));
  int32_t small = 0;
  out.nGetInt32(&small);
  EXPECT_EQ(small, 1);
  CTypedValue value;
  value.SetBoolean(1);
  bSetPropertyThroughTable(object, 115, &value, nullptr);  // bold keeps the height
  EXPECT_EQ(nFontHeight(object->font.logFont), -12);
  EXPECT_EQ(nFontWeight(object->font.logFont), 700);
  EXPECT_EQ(object->appliedResolution, 192u);
  object->nReleaseReference();
}

TEST(FontProperties, FaceNamesCharsetsAndNoFont) {
  CFontObject* object = NewObject(-12);
  object->font.logFont.metrics[kFontCharSet] = 2;
  CTypedValue value;
  value.SetString(u"Verdana");
  bSetPropertyThroughTable(object, 118, &value, nullptr);
  EXPECT_EQ(std::u16string(object->font.logFont.faceName), u"Verdana");
  EXPECT_EQ(object->font.logFont.metrics[kFontCharSet], 0);  // a symbol set is dropped
  value.SetInt32(65001);
  bSetPropertyThroughTable(object, 121, &value, nullptr);
  EXPECT_EQ(object->font.logFont.metrics[kFontCharSet], 0);  // UTF-8 leaves it
  value.SetInt32(238);
  bSetPropertyThroughTable(object, 121, &value, nullptr);
  EXPECT_EQ(object->font.logFont.metrics[kFontCharSet], 238);
  object->hasFont = false;
  CTypedValue out;
  ASSERT_TRUE(bGetPropertyThroughTable(object, 116, &out));  // no font: false, and no error
  int32_t italic = 1;
  out.nGetInt32(&italic);
  EXPECT_EQ(italic, 0);
  object->nReleaseReference();
}

}  // namespace

namespace {

TEST(FontProperties, TheObjectFontIsMadeOnceFromItsDescription) {
  CFontObject* object = NewObject(-13, 192);
  object->font.colour = 0x00FF00;
  std::memcpy(object->font.logFont.faceName, u"Tahoma", sizeof u"Tahoma");
  uint32_t resolution = 0, colour = 1;
  platform::gdi::Hgdi font = hGetObjectFont(object, &resolution, &colour);
  ASSERT_NE(font, 0u);
  EXPECT_EQ(resolution, 192u);
  EXPECT_EQ(colour, 0x00FF00u);
  platform::gdi::LogFont made{};
  ASSERT_EQ(platform::gdi::ObjectInfo(font, sizeof made, &made), int32_t(sizeof made));
  EXPECT_EQ(made.height, -13);
  EXPECT_EQ(std::u16string(made.faceName), u"Tahoma");
  EXPECT_EQ(hGetObjectFont(object, nullptr, nullptr), font);  // kept by the description
  ReleaseDescriptionFont(object->font);
  EXPECT_EQ(platform::gdi::ObjectType(font), 0u);

  object->hasFont = false;
  EXPECT_EQ(hGetObjectFont(object, &resolution, &colour), 0u);
  EXPECT_EQ(resolution, 96u);
  EXPECT_EQ(colour, 0u);
  object->nReleaseReference();
}

}  // namespace

namespace {

const CFontDesc& FontOf(const CTypedValue& value) {
  const CFontDesc* font = nullptr;
  std::memcpy(&font, value.pData(), sizeof font);
  return *font;
}

TEST(FontObjectProperty, ReadGivesTheCurrentFontInTheMachinesLayout) {
  auto* object = new CFontObject;
  LogFontRecord& lf = object->font.logFont;
  SetFontHeight(lf, -32);  // 12 points at 192 dots per inch
  object->font.resolution = 192;
  SetFontWeight(lf, 700);
  lf.metrics[kFontItalic] = 1, lf.metrics[kFontUnderline] = 1, lf.metrics[kFontCharSet] = 238;
  std::memcpy(lf.faceName, u"Tahoma", sizeof u"Tahoma");
  struct Row {
    uint32_t colour;
    int32_t read;
  } rows[] = {{0x00FF00, 0x00FF00}, {uint32_t(-1), 0}, {uint32_t(-0x1000000), 0}, {uint32_t(-0xFFFFFF), 0},
              {uint32_t(-0xFFFFFE), -0xFFFFFE}};
  for (const Row& row : rows) {
    object->font.colour = row.colour;
    CTypedValue out;
    out.SetInt32(5);
    out.SetMarkerBits(kTypeMarkerBits);
    ASSERT_TRUE(bGetPropertyThroughTable(object, 80, &out));
    ASSERT_EQ(out.nType(), kTypeFont) << "the null and marker bits are dropped";
    const CFontDesc& font = FontOf(out);
    EXPECT_EQ(std::u16string(font.szFace), u"Tahoma");
    EXPECT_EQ(font.nSize, 12);
    EXPECT_EQ(font.nZero1, 0x2 | 0x4 | 0x8);  // underline, italic, bold
    EXPECT_EQ(font.nOne1, 700);               // the weight word
    EXPECT_EQ(font.nOne2, 238);
    EXPECT_EQ(font.nMinus3, row.read) << row.colour;
    EXPECT_EQ(font.nRecordSize, 108);
    EXPECT_EQ(font.nZero2[0] | font.nZero2[1] | font.nZero2[2], 0);
  }
  SetFontWeight(lf, 699);
  lf.metrics[kFontItalic] = 0, lf.metrics[kFontUnderline] = 0, lf.metrics[kFontStrikeOut] = 1;
  CTypedValue out;
  ASSERT_TRUE(bGetPropertyThroughTable(object, 80, &out));
  EXPECT_EQ(FontOf(out).nZero1, 0x10) << "699 is not bold";
  object->nReleaseReference();
}

TEST(FontObjectProperty, WithoutAFontTheSystemFontIsRead) {
  auto* object = new CFontObject;
  object->hasFont = false;
  platform::gdi::LogFont system{};
  ASSERT_GT(platform::gdi::ObjectInfo(platform::gdi::StockObject(platform::gdi::SYSTEM_FONT), sizeof system, &system),
            0);
  CTypedValue out;
  ASSERT_TRUE(bGetPropertyThroughTable(object, 80, &out));
  ASSERT_EQ(out.nLowType(), kTypeFont);
  EXPECT_EQ(std::u16string(FontOf(out).szFace), std::u16string(system.faceName));
  EXPECT_EQ(FontOf(out).nMinus3, 0);
  object->nReleaseReference();
}

TEST(FontObjectProperty, WriteAppliesAFontValueOrAFontHandle) {
  auto* object = new CFontObject;
  auto* font = new CFontDesc;
  std::memcpy(font->szFace, u"Verdana", sizeof u"Verdana");
  font->nSize = 10, font->nZero1 = 0x8 | 0x4, font->nOne2 = 186;
  object->appliedResolution = 1;
  ICountedObject* counted = font;
  uint8_t data[kTypedValueDataSize] = {};
  std::memcpy(data, &counted, sizeof counted);
  CTypedValue value;
  value.AttachRaw(kTypeFont, data);  // takes the new font's reference
  ASSERT_TRUE(bSetPropertyThroughTable(object, 80, &value, nullptr));
  const LogFontRecord& lf = object->font.logFont;
  EXPECT_EQ(std::u16string(lf.faceName), u"Verdana");
  EXPECT_EQ(nFontHeight(lf), -13);
  EXPECT_EQ(nFontWeight(lf), 700);
  EXPECT_NE(lf.metrics[kFontItalic], 0);
  EXPECT_EQ(lf.metrics[kFontUnderline], 0);
  EXPECT_EQ(lf.metrics[kFontCharSet], 186);
  EXPECT_EQ(object->appliedColour, kColourOmitted) << "-3 leaves the colour";
  EXPECT_EQ(object->appliedResolution, 0u);
  font->nMinus3 = 255;
  bSetPropertyThroughTable(object, 80, &value, nullptr);
  EXPECT_EQ(object->appliedColour, 255u);

  platform::gdi::LogFont made{};
  made.height = -20, made.weight = 400;
  std::memcpy(made.faceName, u"Courier", sizeof u"Courier");
  const platform::gdi::Hgdi handle = platform::gdi::CreateFont(made);
  value.SetInt32(int32_t(handle));
  ASSERT_TRUE(bSetPropertyThroughTable(object, 80, &value, nullptr));
  EXPECT_EQ(std::u16string(lf.faceName), u"Courier");
  EXPECT_EQ(nFontHeight(lf), -20);
  EXPECT_EQ(object->appliedColour, kColourOmitted);
  EXPECT_EQ(object->appliedResolution, 96u);
  platform::gdi::DeleteObject(handle);
  object->nReleaseReference();
}

// A value that is no font and no font's handle changes nothing and fails
// with the machine's conversion failure, which leaves no pending error.
TEST(FontObjectProperty, AValueThatIsNoFontIsRefused) {
  const platform::gdi::Hgdi brush = platform::gdi::CreateSolidBrush(0);
  struct Row {
    const char* what;
    CTypedValue value;
  } rows[] = {{"a brush's handle", {}}, {"a number", {}}, {"zero", {}}, {"a text", {}}};
  rows[0].value.SetInt32(int32_t(brush));
  rows[1].value.SetInt32(12345);
  rows[2].value.SetInt32(0);
  rows[3].value.SetString(u"Arial");
  auto* object = new CFontObject;
  for (Row& row : rows) {
    CXError error;
    EXPECT_FALSE(bSetProperty(object, 80, &row.value, &error)) << row.what;
    EXPECT_EQ(error.nCode, 1021) << row.what;
    EXPECT_FALSE(bHasPendingError()) << row.what;
  }
  EXPECT_EQ(object->applied, 0);
  platform::gdi::DeleteObject(brush);
  object->nReleaseReference();
}

}  // namespace
