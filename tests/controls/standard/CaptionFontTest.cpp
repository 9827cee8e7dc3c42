#include <gtest/gtest.h>

#include <cstdint>

#include "common/errors/CXError.h"
#include "common/values/CTypedValue.h"
#include "controls/appearance/descriptions/StyleDesc.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/objectmodel/language/FontDescription.h"
#include "controls/objectmodel/language/PropertyAccessors.h"
#include "controls/standard/button/Button.h"
#include "controls/standard/statictext/StaticText.h"
#include "tests/controls/standard/StandardFixture.h"
#include "tests/controls/support/IntegerProperty.h"
#include "tools/fixturekit/StandardPartsWriter.h"

namespace standardtest {
namespace {

constexpr uint32_t kBold = 115, kFaceName = 118, kSize = 120;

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

// The kinds whose text no single style draws (the gauge, the chart with its
// five fonts) and the kinds that draw no text (the range controls, the
// camera, the hosted control, the media player) have no font of their own:
// the font properties are not implemented for them, read or written.
TEST_F(CaptionFont, KindsWithoutOneTextStyleHaveNoFontProperties) {
  for (uint32_t kind : {10u, 33u, 18u, 11u, 12u, 24u, 17u, 39u}) {
    SCOPED_TRACE(kind);
    CField* field = Make<CField>(kind);
    ASSERT_NE(field, nullptr);
    CTypedValue value;
    value.SetBoolean(true);
    CXError written;
    EXPECT_FALSE(bSetProperty(field, kBold, &value, &written));
    EXPECT_EQ(written.nCode, int32_t(kErrPropertyNotImplemented));
    CXError read;
    EXPECT_FALSE(bGetProperty(field, kFaceName, &value, &read));
    EXPECT_EQ(read.nCode, int32_t(kErrPropertyNotImplemented));
    field->nReleaseReference();
  }
}

}  // namespace
}  // namespace standardtest
