#include <gtest/gtest.h>

#include <cstdint>

#include "controls/appearance/descriptions/StyleDesc.h"
#include "controls/objectmodel/language/FontDescription.h"
#include "controls/standard/button/Button.h"
#include "controls/standard/statictext/StaticText.h"
#include "tests/controls/standard/StandardFixture.h"
#include "tests/controls/support/IntegerProperty.h"
#include "tools/fixturekit/StandardPartsWriter.h"

namespace standardtest {
namespace {

constexpr uint32_t kBold = 115, kSize = 120;

using CaptionFont = StandardTest;

// A label's and a button's own font is the style their caption is drawn
// with: bold and size written through the font properties read back and
// land in that style, with its line height measured again.
TEST_F(CaptionFont, LabelsAndButtonsReadAndWriteTheirCaptionStylesFont) {
  const Bytes label = Record(CStatic::kControlType, fixture::PlainStaticPart(), u"Name", 1, fixture::WritePlainStyleDescRecord({}));
  const Bytes button = Record(CButton::kControlType, {0, 0, 0, 0, 0}, u"OK", 1, fixture::WriteStateSetDescRecord({}));
  struct Row {
    const Bytes& record;
    CTextStyle& (*style)(CField*);
  } rows[] = {
      {label, [](CField* f) -> CTextStyle& { return static_cast<CStatic*>(f)->CaptionStyle(); }},
      {button, [](CField* f) -> CTextStyle& { return static_cast<CButton*>(f)->Style().Frame.CaptionStyle; }},
  };
  for (const Row& row : rows) {
    CField* field = Load({row.record});
    ASSERT_NE(field, nullptr);
    SCOPED_TRACE(field->nGetControlType());
    CTextStyle& style = row.style(field);
    style.nCachedMeasure = 17;
    EXPECT_EQ(nReadIntProperty(field, kBold), 0);
    WriteIntProperty(field, kBold, 1);
    WriteIntProperty(field, kSize, 14);
    EXPECT_EQ(nReadIntProperty(field, kBold), 1);
    EXPECT_EQ(nFontWeight(style.font), 700) << "the caption style holds the written font";
    EXPECT_LT(nFontHeight(style.font), -14) << "14 points at screen resolution";
    EXPECT_EQ(style.nCachedMeasure, 0u) << "the line height is measured again";
  }
}

// Without a description a label has no font, and a write changes nothing.
TEST_F(CaptionFont, AFieldWithoutItsStyleHasNoFont) {
  CStatic label;
  EXPECT_EQ(label.pGetFont(), nullptr);
  LogFontRecord font{};
  label.SetFont(&font, 0, 0);
  EXPECT_EQ(label.pGetFont(), nullptr);
  CButton button;
  EXPECT_EQ(button.pGetFont(), nullptr);
  button.SetFont(&font, 0, 0);
}

}  // namespace
}  // namespace standardtest
