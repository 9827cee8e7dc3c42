#include <gtest/gtest.h>

#include <string>

#include "controls/windows/functions/ColourText.h"

namespace {

TEST(ColourText, GivesALetterForTheStandardColoursElseTheirParts) {
  const struct {
    int32_t colour;
    std::u16string text;
  } cases[] = {
      {0x000000, u"N"}, {0x0000FF, u"R"}, {0xC0C0C0, u"G"}, {0xFFFFFF, u"W"}, {0x808000, u"c"},
      {-1, u"T"},       {-2, u"S"},       {0x010203, u"RVB(3,2,1)"},       {0x000001, u"RVB(1,0,0)"},
      {0xFFFFFE, u"RVB(254,255,255)"},    {0x7FFFFFFF, u"RVB(255,255,255)"},  // beyond white: not a letter
      {-3, u"RVB(253,255,255)"},
  };
  for (const auto& c : cases) {
    char16_t buffer[kColourTextSize];
    EXPECT_EQ(pszColourText(c.colour, buffer), c.text) << c.colour;
  }
}

}  // namespace
