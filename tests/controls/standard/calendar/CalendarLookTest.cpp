/*
 * Checks how one calendar look is laid over another. A base look takes an upper one through
 * pLayer, and the upper look's mask bits decide which of its attributes, such as frame, face and
 * alignment, replace the base's, while a set colour is taken without a bit. The table runs one
 * upper look through different masks, on a fresh base each time.
 */
#include <gtest/gtest.h>

#include "controls/standard/calendar/CalendarStyle.h"

namespace {

CCalendarLook Base() {
  CCalendarLook look;
  look.frameShape = 2, look.border1 = 0x111111, look.background = 0x222222, look.text = 0x333333;
  look.face = u"Base", look.italic = false, look.horizontal = 1, look.vertical = 1;
  return look;
}

TEST(CalendarLook, ALookImposesOnlyWhatItsMaskAndItsSetColoursSay) {
  CCalendarLook plain;
  CCalendarLook look = Base();
  look.pLayer(plain);
  EXPECT_EQ(look.background, 0x222222u) << "a default look with no mask changes nothing";
  EXPECT_EQ(look.face, u"Base");

  // Differs from Base in each field the rows check, so a value in the result tells which look it
  // came from.
  CCalendarLook upper;
  upper.background = 0xABCDEF, upper.text = CCalendarLook::kUnsetColour, upper.italic = true, upper.face = u"Up";
  upper.frameShape = 17, upper.border1 = 0x444444, upper.horizontal = 2, upper.vertical = 0;
  struct Row {
    uint32_t mask;
    uint32_t background, text;
    bool italic;
    int32_t frame, horizontal, vertical;
    const char16_t* face;
  } rows[] = {
      {0, 0xABCDEF, 0x333333, false, 2, 1, 1, u"Base"},
      {CCalendarLook::kItalic, 0xABCDEF, 0x333333, true, 2, 1, 1, u"Base"},
      {CCalendarLook::kFrame, 0xABCDEF, 0x333333, false, 17, 1, 1, u"Base"},
      {CCalendarLook::kFace | CCalendarLook::kVertical, 0xABCDEF, 0x333333, false, 2, 1, 0, u"Up"},
      {CCalendarLook::kHorizontal, 0xABCDEF, 0x333333, false, 2, 2, 1, u"Base"},
      {CCalendarLook::kBackgroundSet | CCalendarLook::kTextSet, 0xABCDEF, 0x333333, false, 2, 1, 1, u"Base"},
  };
  for (const Row& row : rows) {
    // An empty mask at the start of each row keeps the bits of the row before from counting.
    upper.layerMask = 0;
    upper.SetLayerBits(row.mask);
    EXPECT_EQ(upper.layerMask & CCalendarLook::kDerived, 0u) << "the derived bits are never stored";
    CCalendarLook result = Base();
    result.pLayer(upper);
    EXPECT_EQ(result.background, row.background) << row.mask;
    EXPECT_EQ(result.text, row.text) << row.mask << ": an unset text colour is not imposed";
    EXPECT_EQ(result.italic, row.italic) << row.mask;
    EXPECT_EQ(result.frameShape, row.frame) << row.mask;
    EXPECT_EQ(result.horizontal, row.horizontal) << row.mask;
    EXPECT_EQ(result.vertical, row.vertical) << row.mask;
    EXPECT_EQ(result.face, row.face) << row.mask;
  }
  // kBackgroundForced makes the copy happen: the result's background turns from 0x222222 to
  // kDefaultColour.
  CCalendarLook forced;
  forced.background = CCalendarLook::kDefaultColour;
  forced.SetLayerBits(CCalendarLook::kBackgroundForced);
  CCalendarLook result = Base();
  result.pLayer(forced);
  EXPECT_EQ(result.background, CCalendarLook::kDefaultColour) << "a forced background is copied even when default";
}

}  // namespace
