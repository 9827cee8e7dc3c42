#include <gtest/gtest.h>

#include <cstdint>

#include "controls/objectmodel/language/FontDescription.h"
#include "tests/controls/standard/options/OptionsFixture.h"
#include "tests/controls/support/IntegerProperty.h"

namespace optionstest {
namespace {

constexpr uint32_t kBold = 115, kItalic = 116;

using OptionFont = OptionsTest;

// A check box's and a radio button's own font is their caption style's:
// bold and italic written through the font properties read back and land
// in that style.
TEST_F(OptionFont, CheckBoxesAndRadioButtonsReadAndWriteTheirCaptionStylesFont) {
  CheckBoxSpec spec;
  spec.options = {{u"One"}, {u"Two"}};
  for (uint32_t kind : {CCheckBox::kControlType, CRadioButton::kControlType}) {
    CCheckBox* field = LoadKind<CCheckBox>(kind, spec);
    ASSERT_NE(field, nullptr);
    SCOPED_TRACE(kind);
    for (uint32_t id : {kBold, kItalic}) {
      WriteIntProperty(field, id, 1);
      EXPECT_EQ(nReadIntProperty(field, id), 1) << id;
    }
    const CTextStyle& style = field->CaptionStyle();
    EXPECT_EQ(nFontWeight(style.font), 700);
    EXPECT_NE(style.font.metrics[kFontItalic], 0);
  }
}

}  // namespace
}  // namespace optionstest
