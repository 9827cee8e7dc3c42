/*
 * Checks the seven-state style set: its starting shapes and alignments, null for a state outside 0
 * to 6, and setters that are called once on the set and must show in the styles of all states.
 */
#include <gtest/gtest.h>

#include "controls/appearance/states/StateStyleSet.h"
#include "controls/appearance/text/TextPainter.h"
#include "platform/gdi/Text.h"

namespace {

TEST(StateStyleSet, StatesStartWithTheirShapesAndCentredTexts) {
  CStateStyleSet set;
  const int32_t shapes[] = {6, 4, 6, 4, 4, 6, 4};
  for (int32_t state = 0; state < CStateStyleSet::kStates; ++state) {
    EXPECT_EQ(set.pGetFrameStyle(state)->nShape, shapes[state]) << state;
    EXPECT_EQ(set.pGetFrameStyle(state)->bRegionFlag, 1u);
    EXPECT_EQ(set.pGetTextStyle(state)->nHorizontalAlignment, 1u);
    EXPECT_EQ(set.pGetTextStyle(state)->nVerticalAlignment, 1u);
  }
  EXPECT_EQ(set.pGetTextStyle(7), nullptr);
  EXPECT_EQ(set.pGetTextStyle(-1), nullptr);
}

TEST(StateStyleSet, ChangesReachAllSevenStates) {
  CStateStyleSet set;
  set.SetShape(17);
  // The set derives each state's shape from the one given: states 1 and 4 add 4 (17 gives 21),
  // states 2 and 3 add 5 (22), the rest keep 17.
  const int32_t shapes[] = {17, 21, 22, 22, 21, 17, 17};
  for (int32_t state = 0; state < 7; ++state) EXPECT_EQ(set.Frames[state].nShape, shapes[state]) << state;
  set.SetFrameColour(0x808080);
  // The vertical value comes first, and -1 leaves it alone: the vertical alignment stays at its
  // initial 1 while the horizontal becomes 2.
  set.SetAlignment(-1, 2);
  set.SetMultiLine(1);
  platform::gdi::LogFont font{};
  for (char16_t& c : font.faceName) c = u'Z';  // no terminator in the record
  set.SetFont(font);
  for (int32_t state = 0; state < 7; ++state) {
    EXPECT_EQ(set.Frames[state].nSecondColour, 0u);
    EXPECT_EQ(set.Texts[state].nHorizontalAlignment, 2u);
    EXPECT_EQ(set.Texts[state].nVerticalAlignment, 1u);
    // The stored copy must end in a terminator, which takes the last of the 32 places and leaves
    // 31 letters.
    EXPECT_EQ(std::u16string(set.Texts[state].font.faceName).size(), 31u);
    // Multi-line right-aligned state texts keep to the left and show mnemonics.
    const uint32_t format = CTextPainter(set.Texts[state]).nDrawTextFormat();
    EXPECT_EQ(format & platform::gdi::DT_RIGHT, 0u) << state;
    EXPECT_EQ(format & platform::gdi::DT_NOPREFIX, 0u) << state;
  }
  EXPECT_EQ(set.bGetMultiLine(), 1u);
  platform::ui::Rect inner;
  set.GetInnerRect({0, 0, 10, 10}, &inner);
  EXPECT_EQ(inner.left, 0);  // state 0 now has shape 17, which has no border
}

}  // namespace
