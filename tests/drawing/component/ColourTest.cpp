// Colour values: device colours of system and "no colour" codes, hue,
// saturation and lightness, the properties of a colour object with its
// owner told of each change, and the pool of at most ten freed objects.
#include <gtest/gtest.h>

#include <vector>

#include "drawing/colour/ColourObject.h"
#include "drawing/colour/ColourValues.h"
#include "platform/display/DeviceProfile.h"

namespace {

TEST(ColourTest, DeviceColoursOfSystemAndNoColourCodes) {
  platform::display::SetSystemColour(5, 0x123456);
  platform::display::SetSystemColour(20, 0x00ABCD);
  struct Row {
    uint32_t colour, device;
  } const rows[] = {{0x0000FF, 0x0000FF}, {0xF4800000, 0x123456}, {0xF1000000, 0x00ABCD}, {0xF1800000, 0x00ABCD},
                    {0xFF000000, 0xFFFFFFFF}, {0xFF000001, 0xFFFFFFFF}, {0xFBADC0DE, 0xFFFFFFFF},
                    {0xF4800001, 0xF4800001}, {0xF7900003, 0xF7900003}};
  for (const Row& row : rows) EXPECT_EQ(nColourToRgb(row.colour), row.device) << std::hex << row.colour;
}

TEST(ColourTest, HueSaturationAndLightnessRoundTrip) {
  struct Row {
    uint32_t rgb, hsl;
  } const rows[] = {{0x0000FF, 0x80FF00}, {0x00FF00, 0x80FF55}, {0xFF0000, 0x80FFAA},
                    {0x000000, 0x000000}, {0xFFFFFF, 0xFF0000}, {0x808080, 0x800000}};
  for (const Row& row : rows) {
    EXPECT_EQ(nRgbToHsl(row.rgb), row.hsl) << std::hex << row.rgb;
    // Lightness 128 is a shade above one half: a channel at 0 may come back as 1.
    const uint32_t back = nHslToRgb(row.hsl);
    for (int shift = 0; shift < 24; shift += 8)
      EXPECT_NEAR(int(back >> shift & 0xFF), int(row.rgb >> shift & 0xFF), 1) << std::hex << row.hsl;
  }
}

struct Owner final : IColourOwner {
  std::vector<std::vector<uint32_t>> changes;
  int gone = 0;
  void ColourChanged(uint32_t first, uint32_t second, uint32_t colour, uint8_t alpha) noexcept override {
    changes.push_back({first, second, colour, alpha});
  }
  void ColourGone(uint32_t, uint32_t) noexcept override { ++gone; }
};

TEST(ColourTest, PropertiesChangeTheirByteAndTellTheOwner) {
  CColourObject* colour = CColourObject::pCreate();
  ASSERT_NE(colour, nullptr);
  EXPECT_EQ(colour->nColour(), 0u);
  EXPECT_EQ(colour->nGet(kPropertyAlpha), 255);
  Owner owner;
  colour->Link(&owner, 7, 9);
  colour->Set(kPropertyBlue, 0x20);
  colour->Set(kPropertyRed, 300);  // its low byte, 44
  EXPECT_EQ(colour->nColour(), 0x20002Cu);
  EXPECT_EQ(colour->nGet(kPropertyRed), 44);
  colour->Set(kPropertyAlpha, 0x180);
  EXPECT_EQ(colour->nAlpha(), 0x80);
  ASSERT_EQ(owner.changes.size(), 3u);
  EXPECT_EQ(owner.changes[2], (std::vector<uint32_t>{7, 9, 0x20002C, 0x80}));

  // The whole colour: a system colour code stores that colour's RGB, not the code.
  const uint32_t face = platform::display::SystemColour(15);
  platform::display::SetSystemColour(15, 0x445566);
  colour->Set(kPropertyColour, int32_t(0xF2000000));
  EXPECT_EQ(colour->nColour(), 0x445566u);
  platform::display::SetSystemColour(15, face);
  // A "no colour" code stores -1 and makes it opaque.
  colour->Set(kPropertyColour, int32_t(0xFF000000));
  EXPECT_EQ(colour->nColour(), 0xFFFFFFFFu);
  EXPECT_EQ(colour->nAlpha(), 255);

  // Hue of pure red keeps its saturation and lightness.
  colour->Set(kPropertyColour, 0x0000FF);
  colour->Set(kPropertyHue, 0x55);
  EXPECT_EQ(colour->nGet(kPropertyGreen), 255);
  EXPECT_LE(colour->nGet(kPropertyRed), 1);
  EXPECT_EQ(colour->nGet(kPropertyHue), 0x55);
  EXPECT_EQ(colour->nGet(kPropertySaturation), 255);
  EXPECT_EQ(colour->nGet(kPropertyLightness), 128);
  colour->Set(kPropertyLightness, 255);
  EXPECT_EQ(colour->nColour(), 0xFFFFFFu);

  CColourObject* copy = CColourObject::pCreate();
  ASSERT_NE(copy, nullptr);
  copy->Assign(*colour);
  EXPECT_EQ(copy->nColour(), 0xFFFFFFu);
  copy->Destroy();
  colour->Destroy();
  EXPECT_EQ(owner.gone, 1);
  CColourObject::EmptyPool();
}

TEST(ColourTest, ThePoolKeepsTenFreedColoursAndGivesThemBackCleared) {
  CColourObject::EmptyPool();
  std::vector<CColourObject*> colours;
  for (int i = 0; i < 11; ++i) colours.push_back(CColourObject::pCreate());
  colours[0]->Set(kPropertyGreen, 0x40);
  for (CColourObject* colour : colours) colour->Destroy();
  EXPECT_EQ(CColourObject::nPooled(), kColourPoolLimit) << "the eleventh went back to memory";
  CColourObject* again = CColourObject::pCreate();
  EXPECT_EQ(CColourObject::nPooled(), kColourPoolLimit - 1);
  EXPECT_EQ(again->nColour(), 0u);
  EXPECT_EQ(again->nAlpha(), 255);
  again->Destroy();
  CColourObject::EmptyPool();
  EXPECT_EQ(CColourObject::nPooled(), 0u);
}

}  // namespace
