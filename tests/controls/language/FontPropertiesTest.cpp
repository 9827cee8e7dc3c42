// The font properties on an object whose current font description is given
// by the test: each changes one field and applies the font again.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "common/values/CTypedValue.h"
#include "controls/objectmodel/language/FontDescription.h"
#include "controls/objectmodel/language/LanguageObject.h"
#include "controls/objectmodel/language/PropertyAccessors.h"
#include "platform/gdi/Objects.h"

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
  }
  FontDescription font{};
  bool hasFont = true;
  uint32_t appliedColour = 0, appliedResolution = 0;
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
