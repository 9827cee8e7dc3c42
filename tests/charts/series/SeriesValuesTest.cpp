// The values of a chart's series: point numbers of either sign at their
// slots, the value-less slot, appends, whole-number tracking, texts read
// as numbers, the statistics the list keeps, and the category labels.
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cstring>

#include "charts/params/ChartParams.h"
#include "charts/series/SeriesList.h"
#include "common/values/CTypedValue.h"

namespace {

using namespace charts;

// Owns the reference that pCreate returns. A failed ASSERT leaves the test at once, and the
// destructor still releases the series then.
struct SeriesHolder {
  CChartSeries* series = CChartSeries::pCreate(kPaletteColour, 0);
  ~SeriesHolder() { series->Release(); }
};

TEST(ChartSeries, PointsOfEitherSignLandInTheirSlots) {
  struct Row {
    int32_t point;
    uint32_t slot;
  };
  // Both signs share one array by interleaving: a point p from 0 up takes slot 2p, a negative one
  // takes -2p - 1. So 1 goes to 2 and -2 to 3, and the two ends of the int32 range just fit into
  // uint32.
  const Row rows[] = {{0, 0}, {-1, 1}, {1, 2}, {-2, 3}, {INT32_MAX, 4294967294u}, {INT32_MIN, 4294967295u}};
  for (const Row& row : rows) EXPECT_EQ(nPointSlot(row.point), row.slot) << row.point;
  SeriesHolder held;
  // These four points fill slots 0 to 3 without a gap, so the size is exactly 4. Each value is 10
  // plus its point, which makes the value at -2 equal to 8.
  for (int32_t point : {0, -1, 1, -2}) ASSERT_TRUE(held.series->bSetValue(point, 10.0 + point));
  EXPECT_EQ(held.series->Values.size(), 4u);
  double value = 0;
  EXPECT_TRUE(held.series->bGetValue(-2, &value));
  EXPECT_EQ(value, 8.0);
  EXPECT_FALSE(held.series->bGetValue(5, &value)) << "past the end";
  EXPECT_EQ(held.series->nFirstPoint, -2);
  EXPECT_EQ(held.series->nLastPoint, 1);
  // INT32_MAX would need slot 4294967294, and so an array of over four billion values. The refusal
  // has to come before the point range is widened, or nLastPoint would name a point that has no
  // slot.
  EXPECT_FALSE(held.series->bSetValue(INT32_MAX, 1.0)) << "a point too far is refused, not allocated";
  EXPECT_EQ(held.series->nLastPoint, 1) << "and changes nothing";
}

TEST(ChartSeries, TheValuelessSlotIsNoValueAndZeroIsAValue) {
  SeriesHolder held;
  // Point 3 is slot 6, so slots 0 to 5 come into being with it and hold the no-value marker. Point
  // 2 is slot 4, one of these.
  ASSERT_TRUE(held.series->bSetValue(3, 0.0));
  double value = 1;
  EXPECT_TRUE(held.series->bGetValue(3, &value));
  EXPECT_EQ(value, 0.0);
  EXPECT_FALSE(held.series->bGetValue(2, &value)) << "the slots grown up to it hold no value";
  EXPECT_TRUE(bIsNoValue(held.series->dValueAt(2)));
  // Point 40 is slot 80, past the end. dValueAt gives 0.0 there and not the marker, so bIsNoValue
  // on its result can't tell a missing slot from a real zero; bGetValue can.
  EXPECT_EQ(held.series->dValueAt(40), 0.0) << "a missing slot reads 0.0";
}

TEST(ChartSeries, AppendsGoAfterTheLastPoint) {
  SeriesHolder held;
  // On an empty series the first append takes point 1, not 0.
  ASSERT_TRUE(held.series->AppendValue(5));
  ASSERT_TRUE(held.series->AppendValue(6));
  EXPECT_EQ(held.series->nFirstPoint, 1);
  EXPECT_EQ(held.series->nLastPoint, 2);
  struct Row {
    const char16_t* text;
    bool bValue;
    double value;
  };
  // The whole text must be a number: blanks around it and an exponent are accepted, but trailing
  // letters make it no value at all, so 12abc doesn't read as 12.
  const Row rows[] = {{u"12.5", true, 12.5}, {u"12abc", false, 0}, {u"", false, 0}, {u" 7 ", true, 7},
                      {u"1e3", true, 1000}, {u"-", false, 0}};
  // Points 1 and 2 are taken by the two values above, so the six texts land at 3 to 8.
  int32_t point = 3;
  for (const Row& row : rows) {
    ASSERT_TRUE(held.series->AppendText(row.text, std::char_traits<char16_t>::length(row.text)));
    double value = 0;
    EXPECT_EQ(held.series->bGetValue(point, &value), row.bValue) << point;
    if (row.bValue) EXPECT_EQ(value, row.value);
    ++point;
  }
  EXPECT_EQ(held.series->nLastPoint, point - 1) << "a text without a number still takes its point";
}

TEST(ChartSeries, WholeNumbersAreTrackedWithinAMillionth) {
  struct Row {
    double value;
    int32_t bIntegral;
  };
  // The tolerance works upwards only: 3.0000001 is a ten-millionth above 3 and counts as whole,
  // while 2.9999999 is as close from below and does not.
  const Row rows[] = {{3.0, 1}, {3.0000001, 1}, {3.01, 0}, {-2.0, 1}, {2.9999999, 0}};
  for (const Row& row : rows) {
    // A new series for each row keeps an earlier value from influencing the flag.
    SeriesHolder held;
    held.series->bSetValue(1, row.value);
    EXPECT_EQ(held.series->bIntegral, row.bIntegral) << row.value;
  }
}

TEST(ChartSeries, PropertiesByNumber) {
  SeriesHolder held;
  CTypedValue value;
  int32_t error = 0;
  ASSERT_TRUE(held.series->bGetProperty(kPropertyMinimum, &value, &error));
  double read = 1;
  std::memcpy(&read, value.pData(), sizeof read);
  EXPECT_EQ(read, 0.0) << "no value yet: 0, not DBL_MAX";
  held.series->bSetValue(1, -4);
  held.series->bSetValue(2, 9);
  ASSERT_TRUE(held.series->bGetProperty(kPropertyMaximum, &value, &error));
  std::memcpy(&read, value.pData(), sizeof read);
  EXPECT_EQ(read, 9.0);
  for (int32_t number : {6, 10, -1}) {
    // Cleared before each call, so the 60024 checked below must come from this number and not from
    // the one before.
    error = 0;
    EXPECT_FALSE(held.series->bGetProperty(number, &value, &error));
    EXPECT_EQ(error, 60024) << number;
  }
  // These four can be read but not set. A missing setter reports the same error as an unknown
  // number.
  for (int32_t number : {kPropertyMinimum, kPropertyMaximum, kPropertySourceKind, kPropertySourceText}) {
    error = 0;
    EXPECT_FALSE(held.series->bSetProperty(number, value, &error)) << "no setter for " << number;
    EXPECT_EQ(error, 60024);
  }
  CTypedValue width;
  width.SetInt32(0);
  ASSERT_TRUE(held.series->bSetProperty(kPropertyLineWidth, width, &error));
  ASSERT_TRUE(held.series->bGetProperty(kPropertyLineWidth, &value, &error));
  int32_t lineWidth = 0;
  value.nGetInt32(&lineWidth);
  EXPECT_EQ(lineWidth, 1) << "a width of 0 reads as 1";
}

TEST(ChartSeriesList, StatisticsSpanEverySeriesAndItsAxis) {
  CChartSeriesList list;
  ASSERT_TRUE(list.bReady());
  // Series numbers start at 1; number 0 gives no series, whatever the second argument is.
  EXPECT_EQ(list.GetSeries(0, true), nullptr);
  ASSERT_TRUE(list.SetValue(1, 2, 5));
  ASSERT_TRUE(list.SetValue(3, -1, 1.5));
  // The axis is changed on the series itself, so the list recomputes before its fields are read.
  list.GetSeries(3, false)->SetSecondaryAxis(1);
  list.RecomputeStats();
  EXPECT_EQ(list.nSeriesCount(), 3) << "slot 2 stays empty";
  EXPECT_EQ(list.GetSeries(2, false), nullptr);
  EXPECT_EQ(list.nFirstPoint, -1);
  EXPECT_EQ(list.nLastPoint, 2);
  // dMinAll covers both axes, while the Y and Y2 fields each cover their own: series 1 gives the
  // 5.0 and series 3 the 1.5. That 1.5 also makes bAllIntegral 0.
  EXPECT_EQ(list.dMinAll, 1.5);
  EXPECT_EQ(list.dMaxY, 5.0);
  EXPECT_EQ(list.dMinY2, 1.5);
  EXPECT_EQ(list.bHasY2Series, 1);
  EXPECT_EQ(list.bAllIntegral, 0);
  // Slot 2 was empty, yet after this call no series counts for the secondary axis, where series 3
  // was. Don't take this number for the one GetSeries uses.
  list.RemoveSeries(2);
  EXPECT_EQ(list.bHasY2Series, 0);
  list.Clear();
  // The cleared limits are turned inside out, with the last point at the lowest int and the
  // minimum at the highest double, so the first real value replaces them in a plain comparison.
  EXPECT_EQ(list.nLastPoint, INT32_MIN);
  EXPECT_EQ(list.dMinAll, DBL_MAX);
}

TEST(ChartSeriesList, SourcesOfUnknownKindsAreRefusedAndTheSeriesKeepsItsOwn) {
  CChartSeriesList list;
  SourceDescription description;
  description.nKind = kSourceValues;
  description.sText1 = u"1;2;;4";
  int32_t error = 0;
  ASSERT_TRUE(list.SetSource(1, description, &error));
  // The pointer is compared after each refusal: an unknown kind must be rejected before the
  // present source is given up.
  CChartSource* source = list.GetSeries(1, false)->pSource();
  for (int32_t kind : {7, -1}) {
    description.nKind = kind;
    EXPECT_FALSE(list.SetSource(1, description, &error));
    EXPECT_EQ(error, 60003);
    EXPECT_EQ(list.GetSeries(1, false)->pSource(), source);
  }
  EXPECT_TRUE(list.Refresh(nullptr));
  double value = 0;
  // The fields 1, 2 and 4 take points 1, 2 and 3, because an empty field uses up no point. This
  // differs from AppendText, where a text without a number does.
  EXPECT_TRUE(list.GetValue(1, 3, &value)) << "the empty field is skipped";
  EXPECT_EQ(value, 4.0);
  EXPECT_EQ(list.nLastPoint, 3);
}

TEST(ChartLabels, LabelsAreFoundByTextAndDatesChecked) {
  CChartLabelSeries* labels = CChartLabelSeries::pCreate();
  ASSERT_NE(labels, nullptr);
  ASSERT_TRUE(labels->SetLabel(2, u"March"));
  EXPECT_EQ(labels->FindLabel(u"MARCH"), 2) << "case ignored";
  EXPECT_TRUE(labels->HasLabel(2));
  ASSERT_TRUE(labels->SetLabel(2, u""));
  EXPECT_FALSE(labels->HasLabel(2)) << "an empty text clears the label";
  EXPECT_EQ(labels->FindLabel(u"march"), -1);
  labels->nLabelKind = kLabelDate;
  struct Row {
    const char16_t* text;
    bool bDate;
  };
  // A date is exactly eight digits, year, month and day, and must exist in the calendar: 29
  // February passes for 2024 but not for 2023, and seven or nine digits are refused.
  const Row rows[] = {{u"20240229", true}, {u"20230229", false}, {u"20240230", false}, {u"20241301", false},
                      {u"2024022", false}, {u"202402290", false}, {u"19000228", true}};
  for (const Row& row : rows) {
    labels->SetLabel(1, row.text);
    LabelDate date;
    // The message copies eight units of each text, so a row needs at least seven digits; for
    // 2024022 the eighth unit is the terminator.
    EXPECT_EQ(labels->GetLabelDate(1, &date), row.bDate) << std::string(row.text, row.text + 8);
  }
  labels->SetLabelColour(4, 0x123456);
  labels->SetLabel(4, u"kept");
  // The coloured label 4 survives this reset, so the last point stays at 4 and doesn't fall back
  // to an empty range.
  labels->Reset(true);
  EXPECT_EQ(labels->GetLabelColour(4), 0x123456) << "a coloured label keeps its colour";
  EXPECT_EQ(labels->nLastPoint, 4);
  labels->Release();
}

}  // namespace
