// The parameter block of a chart: its defaults, and the copy that makes
// the requested parameters the effective ones.
#include <gtest/gtest.h>

#include "charts/params/ChartParams.h"

namespace {

using namespace charts;

TEST(ChartParams, DefaultsOfTheRecords) {
  ChartParams p;
  const ChartSettingsRecord& s = p.ChartSettings;
  EXPECT_EQ(s.nSize, 344);
  EXPECT_EQ(s.Type, 2);
  EXPECT_EQ(s.PositionTitre, 3);
  // The field is signed, so the colour word is cast before the comparison.
  EXPECT_EQ(s.anColours[5], int32_t(0xFF000000));
  EXPECT_EQ(s.nHoleSize, -1);
  EXPECT_EQ(s.nDefaultOffset, -1);
  EXPECT_EQ(s.nPaletteRow, 1);
  EXPECT_EQ(s.adAxisValues[2], 40.0);
  EXPECT_EQ(s.anWaterfallColours[1], 0xBD814F);
  EXPECT_EQ(p.AxisSettings1.nSize, 168);
  EXPECT_EQ(p.AxisSettings1.QuadrillageY, 1);
  EXPECT_EQ(p.Fonts[kFontTitle].font.height, -16);
  EXPECT_EQ(p.Fonts[kFontAxis].font.height, -15);
  EXPECT_EQ(std::u16string(p.Fonts[kFontLegend].font.faceName), u"Arial");
  EXPECT_EQ(p.aStrings[kTextValueMask], u"999 999 999");
  EXPECT_EQ(p.aStrings[kTextPercentMask], u"999%");
  EXPECT_EQ(p.nDestinationKind, kDestinationNone);
  EXPECT_FLOAT_EQ(p.ViewSettings.f40, 1.28f);
}

TEST(ChartParams, ACopyKeepsTheTargetsViewDoublesAndSortsTheMarks) {
  ChartParams source, target;
  // d16 and f44 get values other than the defaults, so a copy that overwrote the target's own
  // would show. n48 in the same record checks that its neighbours are copied.
  source.ViewSettings.d16 = 5.0;
  source.ViewSettings.f44 = 3.0f;
  source.ViewSettings.n48 = 99;
  source.ChartSettings.PosLegende = 4;
  source.aStrings[kTextTitle] = u"Title";
  // Added in descending order on purpose: after Assign the mark at 2.0 must come first.
  source.ValueMarks.Add(5.0, 1);
  source.ValueMarks.Add(2.0, 2);
  source.SetPointOffset(-3, 40);
  target.Assign(source);
  EXPECT_EQ(target.ViewSettings.d16, -0.349) << "the target's own double";
  EXPECT_FLOAT_EQ(target.ViewSettings.f44, 0.8f);
  EXPECT_EQ(target.ViewSettings.n48, 99) << "the rest of the record follows the source";
  EXPECT_EQ(target.ChartSettings.PosLegende, 4);
  EXPECT_EQ(target.aStrings[kTextTitle], u"Title");
  ASSERT_EQ(target.ValueMarks.Items().size(), 2u);
  EXPECT_EQ(target.ValueMarks.Items()[0].dValue, 2.0);
  EXPECT_EQ(target.nPointOffset(-3), 40);
  // A negative point -n uses slot 2n - 1, so -3 lands in slot 5 and the vector grows to six. Point
  // -2 maps to slot 3, which exists by then but still reads 0.
  EXPECT_EQ(target.anPointOffsets.size(), 6u) << "point -3 at the odd slot 5";
  EXPECT_EQ(target.nPointOffset(-2), 0);
}

TEST(ChartParams, CustomLabelsAreFoundWithinATolerance) {
  ChartParams p;
  CRefString text;
  text.nAssignWideZ(u"limit");
  p.LabelLists.Add(3, text, 10.0);
  p.LabelLists.Add(7, text, 1.0);
  // The difference is 0.0001, ten times the tolerance, so the label stays for the next call, whose
  // difference of 0.000005 is within it.
  EXPECT_FALSE(p.LabelLists.Remove(3, 10.0001)) << "outside 1e-05";
  EXPECT_TRUE(p.LabelLists.Remove(3, 10.000005));
  EXPECT_TRUE(p.LabelLists.ListOfKind(3).empty());
  // Kind 9 was never added to; the label seen here is the one added under kind 7. Kind 3 has a
  // list of its own, so emptying it left this one alone.
  EXPECT_EQ(p.LabelLists.ListOfKind(9).size(), 1u) << "every other kind shares a list";
}

}  // namespace
