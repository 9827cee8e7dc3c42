/*
 * Checks a gauge field that shows a value within a range as a bar or as a dial. Records built
 * here, byte by byte and per version, are loaded and written back to check reading; direct calls
 * then check the limits of the value, the filled rectangle, the text and the dial's angles.
 * Painting is judged by screenshots, in which pixels of the expected colour are counted. A gauge
 * comes either from the test window, which then owns it, or from Fresh, whose reference the
 * fixture releases. Later parts cover the appearance record, delayed repainting and damaged input.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <array>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <unistd.h>

#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "controls/appearance/descriptions/StyleDesc.h"
#include "controls/objectmodel/colours/Colours.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/standard/gauge/Gauge.h"
#include "controls/standard/gauge/GaugeAppearance.h"
#include "controls/standard/gauge/GaugeBarPainter.h"
#include "controls/standard/gauge/GaugeDialPainter.h"
#include "controls/standard/gauge/GaugeEventHandler.h"
#include "platform/display/Backend.h"
#include "platform/display/Png.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Text.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Window.h"
#include "platform/Clock.h"
#include "platform/ui/Messages.h"
#include "tests/controls/standard/StandardFixture.h"
#include "tools/fixturekit/StandardPartsWriter.h"

namespace standardtest {
namespace {

namespace ui = platform::ui;

// The defaults give a complete record of version 9. Their range of 10 to 200 with the value 60
// leads to 26 percent, which several tests expect.
struct GaugeSpec {
  int32_t version = 9;
  std::u16string background, bar = u"bar.png";
  int32_t showText = 1, direction = 0;
  double maximum = 200, minimum = 10, value = 60;
  int32_t sourceMode = 0, hideAtZero = 1, renderer = 0, dial3 = 4, dialOption = 0, dialCount = 12;
  int32_t orientation = 0, symmetric = 0, follows = 1;
};

void PutReal(Bytes& out, double x) {
  const uint64_t bits = std::bit_cast<uint64_t>(x);
  // The number is stored as two 32-bit words, the low one first: 1.0 becomes 0x00000000 and then
  // 0x3FF00000.
  Put(out, {uint32_t(bits), uint32_t(bits >> 32)});
}

// Writes the gauge's own part in the layout of the version asked for. A reader has to follow the
// same order, so a new word belongs at the end of its block and behind a version test.
Bytes GaugePart(const GaugeSpec& spec) {
  Bytes out;
  Put(out, {uint32_t(spec.version)});
  PutText(out, spec.background);
  PutText(out, spec.bar);
  Put(out, {uint32_t(spec.showText), uint32_t(spec.direction)});
  PutReal(out, spec.maximum);
  PutReal(out, spec.minimum);
  PutReal(out, spec.value);
  // From version 3 on, the later words sit in a block with its size in front. At version 3 that
  // block is empty, and at version 5 it holds two words, the source mode and the text flag again.
  if (spec.version >= 3) {
    Bytes rest;
    if (spec.version >= 4) Put(rest, {uint32_t(spec.sourceMode)});
    if (spec.version >= 5) Put(rest, {uint32_t(spec.showText)});
    if (spec.version >= 6) Put(rest, {uint32_t(spec.hideAtZero)});
    if (spec.version >= 7) Put(rest, {uint32_t(spec.renderer)});
    if (spec.version >= 8) Put(rest, {uint32_t(spec.dial3), uint32_t(spec.dialOption)});
    if (spec.version >= 9) Put(rest, {uint32_t(spec.dialCount)});
    const Bytes sized = Sized(rest);
    out.insert(out.end(), sized.begin(), sized.end());
  }
  // These words come after the sized block and not inside it, so their place in the record shifts
  // with the block's length.
  Put(out, {uint32_t(spec.orientation), uint32_t(spec.symmetric)});
  if (spec.version >= 2) Put(out, {uint32_t(spec.follows)});
  return out;
}

// A gauge from LoadGauge belongs to the window and goes with its fields. One from Fresh is kept in
// `gauge_` with a reference that TearDown gives back; SetValue works on `gauge_` alone.
class Gauge : public StandardTest {
 protected:
  CGauge* LoadGauge(const GaugeSpec& spec) {
    return dynamic_cast<CGauge*>(Load({Record(CGauge::kControlType, GaugePart(spec), u"Label", 1, fixture::GaugeAppearanceRecord({}))}));
  }
  CGauge* Fresh() {
    // This gauge has no window and no record, which suits tests of plain calculation. A second
    // call in the same test would overwrite the only pointer to the first gauge.
    IFieldWindowPart* made = nullptr;
    EXPECT_EQ(nCreateObjectOfType(CGauge::kControlType, &made), 0);
    gauge_ = dynamic_cast<CGauge*>(made);
    return gauge_;
  }
  void TearDown() override {
    // The gauge is released while the base fixture is still set up. Tests that never set the
    // pointer pass by here.
    if (gauge_) gauge_->nReleaseReference();
    StandardTest::TearDown();
  }
  void SetValue(double x) {
    CTypedValue in;
    // The number is handed over as raw bytes tagged as a 64-bit real, so fractions such as 42.9
    // and values such as infinity arrive unchanged. The buffer may be larger than the number,
    // hence the zeros.
    uint8_t data[kTypedValueDataSize] = {};
    std::memcpy(data, &x, sizeof x);
    in.AttachRaw(kTypeReal64, data);
    gauge_->SetProperty1(&in);
  }
  CGauge* gauge_ = nullptr;
};

TEST_F(Gauge, AWindowDescriptionMakesItAndItWritesItBackByteForByte) {
  const Bytes record = Record(CGauge::kControlType, GaugePart({}), u"Label", 1, fixture::GaugeAppearanceRecord({}));
  auto* gauge = dynamic_cast<CGauge*>(Load({record}));
  ASSERT_NE(gauge, nullptr) << "type 10 is made by the factory from library start";
  EXPECT_TRUE(NoPendingError());
  EXPECT_EQ(gauge->barImageName, u"bar.png");
  EXPECT_EQ(gauge->dialCount, 12);
  EXPECT_EQ(gauge->percent, 26) << "(60 - 10) * 100 / 190, toward zero";
  // Default values and named ones alike have to survive, as the comparison covers the entire
  // record.
  const Bytes written = Written(gauge);
  EXPECT_EQ(written, record);
}

TEST_F(Gauge, EachVersionReadsWhatItHoldsAndADamagedRecordLeavesAPendingError) {
  GaugeSpec v1, v2, v5, tooNew, zero;
  v1.version = 1, v2.version = 2, v5.version = 5, tooNew.version = 101, zero.version = 0;
  // Both records ask for 0, but only version 2 has room for the word. Version 1 therefore keeps
  // the default 1, which proves that the word was not read from elsewhere.
  v1.follows = v2.follows = 0;
  const Bytes whole = GaugePart({});
  Bytes oneFieldShort = whole;
  oneFieldShort.resize(whole.size() - 4);
  struct Row {
    const char* what;
    Bytes part;
    uint32_t error;
    // A `follows` of -1 marks a row that expects an error. The dial count is 16 in the good rows
    // although the spec says 12, because that word exists only from version 9 on.
    int32_t follows, dialCount;
  } rows[] = {
      {"version 1", GaugePart(v1), 0, 1, 16},  // no following-image word: the default stays
      {"version 2", GaugePart(v2), 0, 0, 16},
      {"version 5", GaugePart(v5), 0, 1, 16},
      {"version 0", GaugePart(zero), kErrDescriptionTooOld, -1, 0},
      {"version 101", GaugePart(tooNew), kErrDescriptionTooNew, -1, 0},
      {"one byte short", Bytes(whole.begin(), whole.end() - 1), kErrRecordOverrun, -1, 0},
      {"one field short", oneFieldShort, kErrRecordOverrun, -1, 0},
  };
  for (const Row& row : rows) {
    // Taking the code first keeps an earlier row's error out of this one.
    TakePendingCode();
    auto* gauge = dynamic_cast<CGauge*>(Load({Record(CGauge::kControlType, row.part, u"Label", 1, fixture::GaugeAppearanceRecord({}))}));
    EXPECT_EQ(TakePendingCode(), row.error) << row.what;
    if (row.follows >= 0) {
      ASSERT_NE(gauge, nullptr) << row.what;
      EXPECT_EQ(gauge->barImageFollowsBar, row.follows) << row.what;
      EXPECT_EQ(gauge->dialCount, row.dialCount) << row.what;
    }
    // The gauge is gone after this, so its pointer must not be used in the next round.
    window_->ClearFields();
  }
}

TEST_F(Gauge, ARangeOfNoWidthAndValuesThatAreNoNumbersShowNothingAndStopNothing) {
  constexpr double kInfinity = std::numeric_limits<double>::infinity(), kNaN = std::numeric_limits<double>::quiet_NaN();
  struct Row {
    // A range that is empty, reversed or not finite gives 0 percent whatever the value is. In the
    // range 0 to 100 an infinite value is limited like any other, to 100 or 0, and a NaN gives 0.
    double maximum, minimum, value;
    int32_t percent;
  } rows[] = {
      {50, 50, 50, 0}, {50, 50, 10, 0}, {kInfinity, 0, 10, 0}, {100, 0, kNaN, 0}, {100, 0, kInfinity, 100},
      {100, 0, -kInfinity, 0}, {kNaN, 0, 10, 0}, {10, 90, 50, 0},
  };
  for (const Row& row : rows) {
    GaugeSpec spec;
    spec.maximum = row.maximum, spec.minimum = row.minimum, spec.value = row.value;
    auto* gauge = LoadGauge(spec);
    ASSERT_NE(gauge, nullptr);
    EXPECT_EQ(gauge->percent, row.percent) << row.maximum << " " << row.minimum << " " << row.value;
    // A NaN compares false with any number, so once stored it would slip through later comparisons
    // with the limits.
    EXPECT_FALSE(std::isnan(gauge->value));
    window_->ClearFields();
  }
}

TEST_F(Gauge, TheValueIsKeptInTheRangeAndThePercentFollowsIt) {
  ASSERT_NE(Fresh(), nullptr);
  EXPECT_EQ(gauge_->percent, 0);
  struct Row {
    int32_t symmetric;
    // A symmetric gauge lets the value fall below the minimum by the width of the range: with -50
    // to 50 the lowest value is -50 - 100 = -150, so -400 is kept as -150. Its percent is then
    // negative and stops at -100. With a minimum of 0 the kept -100 still shows 0 percent.
    // Fractions are cut off, so 42.9 gives 42.
    double minimum, value, kept;
    int32_t percent;
  } rows[] = {
      {0, 0, 150, 100, 100}, {0, 0, -5, 0, 0}, {0, 0, 42.9, 42.9, 42}, {1, 0, -150, -100, 0},
      {1, -50, -25, -25, -25}, {1, -50, -80, -80, -80}, {1, -50, -400, -150, -100},
  };
  for (const Row& row : rows) {
    gauge_->symmetric = row.symmetric;
    // The maximum is chosen so that the range is 100 wide in each row, which makes the percents
    // easy to compare with the values.
    gauge_->minimum = row.minimum, gauge_->maximum = row.minimum < 0 ? 50 : 100;
    // The limits were written straight into the fields, so it is this call that applies them and
    // works out the percent.
    SetValue(row.value);
    EXPECT_DOUBLE_EQ(gauge_->value, row.kept) << row.value;
    EXPECT_EQ(gauge_->percent, row.percent) << row.value;
  }
  gauge_->symmetric = 0, gauge_->minimum = 0, gauge_->maximum = 100;
  CTypedValue hundred;
  hundred.SetInt32(100);
  // Accepting either of the two calls would leave a range of no width, and so a division by zero
  // in the percent.
  gauge_->SetProperty56(&hundred);
  EXPECT_EQ(gauge_->minimum, 0) << "a minimum at the maximum changes nothing";
  CTypedValue zero;
  zero.SetInt32(0);
  gauge_->SetProperty57(&zero);
  EXPECT_EQ(gauge_->maximum, 100) << "nor a maximum at the minimum";
}

// Property 78 is the field's own until the next layout gives it the
// described word (property 82) again.
TEST_F(Gauge, ALayoutGivesTheSecondDialWordTheThirdsValue) {
  ASSERT_TRUE(bOpenTopLevel(window_, {0, 0, 200, 100}));
  CGauge* gauge = LoadGauge({});
  ASSERT_NE(gauge, nullptr);
  CTypedValue seven;
  seven.SetInt32(7);
  // Seven differs from the 4 that GaugeSpec gives the third word, so the check at the end can tell
  // which of the two was kept.
  gauge->SetProperty78(&seven);
  ASSERT_EQ(gauge->dialWord2, 7);
  ASSERT_TRUE(gauge->bCreateFieldWindow(window_->hWnd(), true, nullptr, nullptr));
  // The new size is what brings about the layout. SWP_NOMOVE makes the position arguments count
  // for nothing.
  ui::SetWindowPosition(gauge->hWnd(), 0, 0, 0, 150, 40, ui::SWP_NOZORDER | ui::SWP_NOMOVE);
  ui::RunUntilIdle();
  CTypedValue read;
  gauge->GetProperty78(&read);
  int32_t word = 0;
  read.nGetInt32(&word);
  EXPECT_EQ(word, 4) << "the description's third dial word";
}

TEST_F(Gauge, ThePrivateMessagesAndTheProgressInterfaceTakeIntegers) {
  ASSERT_TRUE(bOpenTopLevel(window_, {0, 0, 200, 100}));
  ASSERT_NE(Fresh(), nullptr);
  ASSERT_TRUE(gauge_->bCreateFieldWindow(window_->hWnd(), true, nullptr, nullptr));
  // The range is set before the value, so 15 is measured within 10 to 20: (15 - 10) * 100 / 10 =
  // 50.
  ui::SendMessage(gauge_->hWnd(), CGauge::kMsgSetMinimum, 10, 0);
  ui::SendMessage(gauge_->hWnd(), CGauge::kMsgSetMaximum, 20, 0);
  ui::SendMessage(gauge_->hWnd(), CGauge::kMsgSetValue, 15, 0);
  EXPECT_EQ(gauge_->minimum, 10);
  EXPECT_EQ(gauge_->maximum, 20);
  EXPECT_EQ(gauge_->percent, 50);
  IProgressIndicator* progress = gauge_;
  EXPECT_EQ(progress->nVersion(), 2);
  EXPECT_EQ(progress->hGetWindow(), gauge_->hWnd());
  // The interface ends in the same calculation as the messages: (18 - 10) * 100 / 10 = 80.
  progress->SetValue(18);
  EXPECT_EQ(gauge_->percent, 80);
  CTypedValue two;
  two.SetInt32(2);
  gauge_->SetProperty183(&two);
  EXPECT_EQ(gauge_->renderer, CGauge::kBar) << "renderer 2 is refused";
}

TEST_F(Gauge, TheFilledPartGrowsFromItsEndOrFromTheMiddle) {
  ASSERT_NE(Fresh(), nullptr);
  const ui::Rect r{0, 0, 100, 20}, tall{0, 0, 20, 100};
  struct Row {
    // Orientation 1 is vertical and fills from the bottom; direction 1 turns the end round. The
    // symmetric form starts one pixel off the middle at 50: a quarter of the half is 12, so -25
    // covers 51 to 51 + 12 = 63 and +25 covers 49 - 12 = 37 to 49. Negative percents lie to the
    // right unless the direction is turned. At -100 the part stops at the frame's edge.
    int32_t orientation, direction, symmetric, percent;
    ui::Rect expected;
  } rows[] = {
      {0, 0, 0, 25, {0, 0, 25, 20}},   {0, 1, 0, 25, {75, 0, 100, 20}},  {1, 0, 0, 25, {0, 75, 20, 100}},
      {1, 1, 0, 25, {0, 0, 20, 25}},   {0, 0, 0, 0, {0, 0, 0, 0}},       {0, 0, 1, -25, {51, 0, 63, 20}},
      {0, 0, 1, 25, {37, 0, 100 - 51, 20}}, {0, 1, 1, 25, {51, 0, 63, 20}}, {0, 0, 1, -100, {51, 0, 100, 20}},
  };
  for (const Row& row : rows) {
    gauge_->orientation = row.orientation, gauge_->direction = row.direction;
    const ui::Rect frame = row.orientation == 1 ? tall : r;
    // The percent and the frame are passed in, so no window or stored value is needed; only
    // orientation and direction are read from the gauge.
    const ui::Rect got = row.symmetric ? gauge_->FillRectSymmetric(row.percent, frame) : gauge_->FillRect(row.percent, frame);
    EXPECT_EQ(got.left, row.expected.left) << row.orientation << row.direction << row.symmetric << " " << row.percent;
    EXPECT_EQ(got.top, row.expected.top) << row.orientation << row.direction << row.symmetric << " " << row.percent;
    EXPECT_EQ(got.right, row.expected.right) << row.orientation << row.direction << row.symmetric << " " << row.percent;
    EXPECT_EQ(got.bottom, row.expected.bottom) << row.orientation << row.direction << row.symmetric << " " << row.percent;
  }
}

TEST_F(Gauge, ItPaintsTheFilledPartOfItsBarInItsColour) {
  ASSERT_TRUE(bOpenTopLevel(window_, {0, 0, 200, 100}));
  GaugeSpec spec;
  // With a range of 0 to 100 the value 50 fills exactly half, so the client width can be split in
  // the middle below.
  spec.minimum = 0, spec.maximum = 100, spec.value = 50;
  auto* gauge = LoadGauge(spec);
  ASSERT_NE(gauge, nullptr);
  ASSERT_TRUE(gauge->bCreateFieldWindow(window_->hWnd(), true, nullptr, nullptr));
  // The whole window is marked for painting, children included, and running the queue until idle
  // carries it out before the screenshot.
  ui::RedrawWindow(window_->hWnd(), nullptr, 0, ui::RDW_INVALIDATE | ui::RDW_ERASE | ui::RDW_ALLCHILDREN);
  ui::RunUntilIdle();
  // The process number keeps test runs at the same time from writing to one file.
  const std::string path = "/tmp/kp-gauge-" + std::to_string(getpid()) + ".png";
  ASSERT_TRUE(platform::display::WriteScreenshot(path));
  auto shot = platform::display::ReadPng(path);
  // The file is removed before any check on the picture, so a failing check leaves nothing behind.
  unlink(path.c_str());
  ASSERT_NE(shot, nullptr);
  ui::Point origin{0, 0};
  // The screenshot covers the screen, so client coordinates need the gauge's origin added.
  ui::ClientToScreen(gauge->hWnd(), &origin);
  const uint32_t bar = nColourToRgb(gauge->pStyle()->nPositiveColour);
  auto barPixels = [&](int32_t left, int32_t right) {
    int count = 0;
    for (int32_t y = 0; y < gauge->nClientHeight; ++y)
      for (int32_t x = left; x < right; ++x) {
        const uint32_t rgb = shot->Read(origin.x + x, origin.y + y);
        // The colour is accepted in either order of red and blue: 0x112233 also matches as
        // 0x332211.
        count += ((rgb & 0xFF) << 16 | (rgb & 0xFF00) | (rgb >> 16 & 0xFF)) == bar || rgb == bar ? 1 : 0;
      }
    return count;
  };
  const int32_t half = gauge->nClientWidth / 2;
  // More than half the client width in pixels means more than a single row of the filled part,
  // while the text may still cover some of it.
  EXPECT_GT(barPixels(0, half), half) << "the filled half";
  // Two columns beside the middle are left out, so rounding at the bar's edge does not count.
  EXPECT_EQ(barPixels(half + 2, gauge->nClientWidth), 0) << "the rest";
}

TEST(GaugeDial, TheGraduationStepFollowsTheRange) {
  struct Row {
    // For ordinary ranges the step gives 8 to 10 parts: 100 / 10 and 20 / 2 are 10, 40 / 5 is 8.
    // It does not fall below 1, as 0 to 2 shows. An empty, reversed or infinite range also gives
    // 1, so a loop over the marks still advances.
    double minimum, maximum, step;
  } rows[] = {{0, 100, 10}, {0, 20, 2}, {0, 40, 5}, {0, 10, 1}, {0, 2, 1}, {5, 5, 1}, {9, 3, 1}};
  for (const Row& row : rows)
    EXPECT_DOUBLE_EQ(CGaugeDial::GraduationStep(row.minimum, row.maximum), row.step) << row.maximum;
  EXPECT_DOUBLE_EQ(CGaugeDial::GraduationStep(0, std::numeric_limits<double>::infinity()), 1);
}

TEST(GaugeDial, ValuesTurnTheNeedleOverTheScaleAndTheRadiusKeepsItInside) {
  const GaugeDialGeometry geometry;
  const CGaugeDial dial(geometry, 200, 100);
  // The scale covers 270 degrees, from -225 to 45, so the middle value lies at -225 + 135 = -90.
  EXPECT_DOUBLE_EQ(dial.ValueToAngle(0, 0, 100), -225);
  EXPECT_DOUBLE_EQ(dial.ValueToAngle(100, 0, 100), 45);
  EXPECT_DOUBLE_EQ(dial.ValueToAngle(50, 0, 100), -90);
  EXPECT_DOUBLE_EQ(dial.ValueToAngle(500, 0, 100), 45) << "limited to the scale";
  EXPECT_DOUBLE_EQ(dial.ValueToAngle(7, 5, 5), -225) << "a range of no width";
  // Without a usable fraction the needle rests at the start of the scale instead of at an
  // undefined angle.
  EXPECT_DOUBLE_EQ(dial.ValueToAngle(std::numeric_limits<double>::quiet_NaN(), 0, 100), -225);
  // The smaller side decides: half of 100 and not half of 200.
  EXPECT_EQ(dial.nRadius(), 50);
  // The vertical axis points down, so -90 degrees is straight up: from the centre (100, 50) a
  // length of 40 leads to (100, 10).
  const ui::Point top = dial.PolarPoint(-90, 40);
  EXPECT_EQ(top.x, 100);
  EXPECT_EQ(top.y, 10);
  GaugeDialGeometry left;
  // The centre moves left, and the nearer left edge now limits the radius, though the dial is 200
  // high and wide.
  left.centreX = 250;
  EXPECT_EQ(CGaugeDial(left, 200, 200).nRadius(), 50) << "a centre at 250/500 is limited by cx on the left";
}

TEST_F(Gauge, AsADialTheNeedleMovesWithTheValue) {
  ASSERT_TRUE(bOpenTopLevel(window_, {0, 0, 200, 100}));
  GaugeSpec spec;
  spec.minimum = 0, spec.maximum = 100, spec.value = 0, spec.renderer = CGauge::kDial;
  auto* gauge = LoadGauge(spec);
  ASSERT_NE(gauge, nullptr);
  ASSERT_TRUE(gauge->bCreateFieldWindow(window_->hWnd(), true, nullptr, nullptr));
  // The fixture's SetValue would use `gauge_`, which is null here because this gauge was loaded
  // into the window. The lambda therefore sets the value itself, repaints and counts needle
  // pixels.
  auto needleInk = [&](double x) {
    CTypedValue in;
    uint8_t data[kTypedValueDataSize] = {};
    std::memcpy(data, &x, sizeof x);
    in.AttachRaw(kTypeReal64, data);
    gauge->SetProperty1(&in);
    ui::RedrawWindow(window_->hWnd(), nullptr, 0, ui::RDW_INVALIDATE | ui::RDW_ERASE | ui::RDW_ALLCHILDREN);
    ui::RunUntilIdle();
    const std::string path = "/tmp/kp-dial-" + std::to_string(getpid()) + ".png";
    EXPECT_TRUE(platform::display::WriteScreenshot(path));
    auto shot = platform::display::ReadPng(path);
    unlink(path.c_str());
    ui::Point origin{0, 0};
    ui::ClientToScreen(gauge->hWnd(), &origin);
    // The geometry is taken from the gauge's own style and client size, so the point that is
    // examined follows the same calculation as the dial.
    const CGaugeDial dial(gauge->pStyle()->Dial, gauge->nClientWidth, gauge->nClientHeight);
    const ui::Point end = dial.NeedleEnd(x, 0, 100), centre = dial.Centre();
    // The sample lies three quarters of the way from the centre to the needle's end, away from the
    // hub and the marks at the rim.
    const ui::Point middle{(end.x * 3 + centre.x) / 4, (end.y * 3 + centre.y) / 4};
    int32_t ink = 0;
    // Nine pixels around the point are examined, so a needle that is off by one pixel through
    // rounding is still found.
    for (int32_t dy = -1; dy <= 1; ++dy)
      for (int32_t dx = -1; dx <= 1; ++dx) {
        const uint32_t rgb = shot->Read(origin.x + middle.x + dx, origin.y + middle.y + dy);
        const uint32_t colour = nColourToRgb(gauge->pStyle()->nPositiveColour);
        ink += rgb == colour || ((rgb & 0xFF) << 16 | (rgb & 0xFF00) | (rgb >> 16 & 0xFF)) == colour ? 1 : 0;
      }
    return ink;
  };
  EXPECT_GT(needleInk(100), 0) << "the needle toward the maximum";
  EXPECT_GT(needleInk(50), 0) << "and straight up at the middle";
}

}  // namespace
}  // namespace standardtest

namespace standardtest {
namespace {

// The bar's text in a memory device context of the default font.
class GaugeText : public Gauge {
 protected:
  void SetUp() override {
    Gauge::SetUp();
    // Measuring text needs a device context but no visible window, so this one exists only in
    // memory.
    dc_ = platform::gdi::CreateMemoryDc(0);
    ASSERT_NE(Fresh(), nullptr);
  }
  void TearDown() override {
    // The device context is released before the gauge; the painter that used it lived only within
    // the call to Text.
    platform::gdi::DeleteDc(dc_);
    Gauge::TearDown();
  }
  // A new painter is made per call and reads the gauge's current fields. The rectangle goes in as
  // the whole area and comes back as what is left for the bar.
  std::u16string Text(ui::Rect* content) { return CGaugeBarPainter(*gauge_).BuildText(dc_, content); }
  ui::Hdc dc_ = 0;
};

TEST_F(GaugeText, TheTextIsTheValueOverTheRangeThroughTheMaskAndTheFormat) {
  struct Row {
    const char* what;
    // The text shows the value divided by the width of the range: 60 in 20 to 120 gives 60 / 100,
    // that is 60,0 % and not 40. A mask of its own shows the plain fraction 0,50, so the factor of
    // 100 belongs to the default percent mask. A format without a mark replaces the number
    // altogether.
    double value, minimum, maximum;
    int32_t symmetric, hideAtZero;
    std::u16string mask, format, text;
  } rows[] = {
      {"the default mask", 50, 0, 100, 0, 1, u"", u"", u"50,0 %"},
      {"nothing at zero", 0, 0, 100, 0, 1, u"", u"", u""},
      {"zero shown when asked", 0, 0, 100, 0, 0, u"", u"", u"0,0 %"},
      {"the minimum is not subtracted", 60, 20, 120, 0, 1, u"", u"", u"60,0 %"},
      {"a range of no width", 50, 50, 50, 0, 0, u"", u"", u""},
      {"the value in the format", 50, 0, 100, 0, 1, u"", u"Done %1 now", u"Done 50,0 % now"},
      {"only the first mark", 50, 0, 100, 0, 1, u"", u"%1 of %1", u"50,0 % of %1"},
      {"a format without the mark", 25, 0, 50, 0, 1, u"", u"Busy", u"Busy"},
      {"a mask of its own", 50, 0, 100, 0, 1, u"999,99", u"", u"0,50"},
  };
  for (const Row& row : rows) {
    // The fields are written directly and bypass the setter, so nothing limits the value or
    // recalculates the percent between rows.
    gauge_->value = row.value, gauge_->minimum = row.minimum, gauge_->maximum = row.maximum;
    gauge_->symmetric = row.symmetric, gauge_->hideTextAtZero = row.hideAtZero;
    gauge_->displayMask = row.mask, gauge_->textFormat = row.format;
    // The rectangle is made anew for each row because BuildText may shrink it.
    ui::Rect content{0, 0, 200, 20};
    EXPECT_EQ(Text(&content), row.text) << row.what;
    EXPECT_EQ(content.right, 200) << "a centred text takes no room: " << row.what;
  }
}

TEST_F(GaugeText, ASideAlignedTextTakesItsRoomAndTheBarKeepsFiftyPixels) {
  gauge_->value = 50;
  platform::gdi::TextMetric metrics{};
  platform::gdi::TextMetrics(dc_, &metrics);
  // The font height can be negative by the convention for character heights, hence the absolute
  // value.
  const int32_t reserved = 4 * std::abs(metrics.height);
  ASSERT_GT(reserved, 0);
  struct Row {
    // Alignment 2 takes the room for the text on the right and 0 on the left. With a width of
    // `reserved` + 10 only 10 pixels would be left, so the bar's area is widened to the least
    // width and reaches beyond what the text leaves free.
    int32_t alignment, width, left, right;
  } rows[] = {
      {2, 300, 0, 300 - reserved},
      {0, 300, reserved, 300},
      {2, reserved + 10, 0, CGaugeBarPainter::kLeastContentWidth},
      {0, reserved + 10, reserved, reserved + CGaugeBarPainter::kLeastContentWidth},
  };
  for (const Row& row : rows) {
    gauge_->pStyle()->Text.nHorizontalAlignment = uint32_t(row.alignment);
    ui::Rect content{0, 0, row.width, 20};
    // The text must not be empty, as a gauge without text would have no reason to give up any
    // room.
    EXPECT_FALSE(Text(&content).empty());
    EXPECT_EQ(content.left, row.left) << row.alignment << " " << row.width;
    EXPECT_EQ(content.right, row.right) << row.alignment << " " << row.width;
  }
}

TEST_F(Gauge, ACentredTextTakesTheComplementaryColourOverTheFilledPart) {
  ASSERT_TRUE(bOpenTopLevel(window_, {0, 0, 300, 100}));
  GaugeSpec spec;
  spec.minimum = 0, spec.maximum = 100, spec.value = 50, spec.bar = u"";
  auto* gauge = LoadGauge(spec);
  ASSERT_NE(gauge, nullptr);
  ASSERT_TRUE(gauge->bCreateFieldWindow(window_->hWnd(), true, nullptr, nullptr));
  const uint32_t ink = nColourToRgb(gauge->pStyle()->Frame.CaptionStyle.nFontColour) & 0xFFFFFF;
  auto inkCounts = [&](int32_t inverted) {
    // The option is changed in the style directly, so the forced repaint that follows is needed to
    // make it visible.
    gauge->pStyle()->bInvertedText = inverted;
    ui::RedrawWindow(window_->hWnd(), nullptr, 0, ui::RDW_INVALIDATE | ui::RDW_ERASE | ui::RDW_ALLCHILDREN);
    ui::RunUntilIdle();
    const std::string path = "/tmp/kp-gauge-text-" + std::to_string(getpid()) + ".png";
    EXPECT_TRUE(platform::display::WriteScreenshot(path));
    auto shot = platform::display::ReadPng(path);
    unlink(path.c_str());
    std::array<int, 4> counts{};  // ink, complement: in the filled half, then in the rest
    // Without a picture the counts stay zero, and the checks for more than zero fail instead of a
    // null pointer being read.
    if (!shot) return counts;
    ui::Point origin{0, 0};
    ui::ClientToScreen(gauge->hWnd(), &origin);
    const int32_t half = gauge->nClientWidth / 2;
    for (int32_t y = 0; y < gauge->nClientHeight; ++y)
      for (int32_t x = 0; x < gauge->nClientWidth; ++x) {
        const uint32_t raw = shot->Read(origin.x + x, origin.y + y) & 0xFFFFFF;
        const uint32_t rgb = (raw & 0xFF) << 16 | (raw & 0xFF00) | (raw >> 16 & 0xFF);
        // Three columns around the middle belong to neither side, so an edge that is off by a
        // pixel does not spoil the counts that must be zero.
        const int side = x < half - 1 ? 0 : x > half + 1 ? 2 : -1;
        if (side < 0) continue;
        counts[size_t(side)] += rgb == ink || raw == ink;
        // The complement turns over each of the 24 colour bits: black 0x000000 becomes white
        // 0xFFFFFF.
        counts[size_t(side) + 1] += rgb == (ink ^ 0xFFFFFF) || raw == (ink ^ 0xFFFFFF);
      }
    return counts;
  };
  // The same gauge is painted twice and only the option differs, so a difference in the counts
  // comes from it.
  const std::array<int, 4> inverted = inkCounts(1);
  EXPECT_GT(inverted[1], 0) << "the complement over the bar";
  EXPECT_EQ(inverted[0], 0) << "no plain ink over the bar";
  EXPECT_GT(inverted[2], 0) << "the plain ink beside it";
  const std::array<int, 4> plain = inkCounts(0);
  EXPECT_GT(plain[0], 0) << "without the option the ink is plain over the bar too";
  EXPECT_EQ(plain[1], 0);
}

TEST_F(Gauge, ThePainterFollowsTheRenderer) {
  ASSERT_NE(Fresh(), nullptr);
  EXPECT_NE(dynamic_cast<CGaugeBarPainter*>(gauge_->pPainter()), nullptr);
  // The painter is asked for again after each change, because the old one may no longer fit the
  // renderer.
  auto setRenderer = [&](int32_t renderer) {
    CTypedValue in;
    in.SetInt32(renderer);
    gauge_->SetProperty183(&in);
  };
  setRenderer(CGauge::kDial);
  EXPECT_NE(dynamic_cast<CGaugeDialPainter*>(gauge_->pPainter()), nullptr);
  // The refusal is tried while the dial is set, which shows that the current renderer is kept
  // rather than reset to the bar.
  setRenderer(2);
  EXPECT_EQ(gauge_->renderer, CGauge::kDial) << "an unknown renderer is refused";
  EXPECT_NE(dynamic_cast<CGaugeDialPainter*>(gauge_->pPainter()), nullptr);
  setRenderer(CGauge::kBar);
  EXPECT_NE(dynamic_cast<CGaugeBarPainter*>(gauge_->pPainter()), nullptr);
  GaugeSpec dial;
  dial.renderer = CGauge::kDial;
  EXPECT_NE(dynamic_cast<CGaugeDialPainter*>(LoadGauge(dial)->pPainter()), nullptr) << "from the description";
}

TEST(GaugeEventHandler, OnlyThePrivateMessagesAndTheTimerAreTheGaugesOwn) {
  // Message 275 is WM_TIMER, which the delayed repaint depends on; the number just below it must
  // find no handler.
  for (uint32_t message : {CGauge::kMsgSetMinimum, CGauge::kMsgSetMaximum, CGauge::kMsgSetValue, 275u})
    EXPECT_NE(CGaugeEventHandler::pHandlerFor(message), nullptr) << message;
  for (uint32_t message : {0u, 274u, 1833u, 1837u}) EXPECT_EQ(CGaugeEventHandler::pHandlerFor(message), nullptr) << message;
}

TEST_F(Gauge, AnImageNameThatDoesNotLoadIsKeptWithoutImage) {
  ASSERT_NE(Fresh(), nullptr);
  CTypedValue name;
  name.SetString(u"missing-bar.png");
  gauge_->SetProperty52(&name);
  EXPECT_EQ(gauge_->barImageName, u"missing-bar.png");
  EXPECT_EQ(gauge_->barImage, nullptr);
  // A failed load does not stop the setter; it leaves a warning number that the test can read.
  EXPECT_EQ(gauge_->nLastWarning, 10600u);
  name.SetString(u"missing-back.png");
  // The warning is cleared, so that the second check cannot pass on the number left by the bar
  // image.
  gauge_->nLastWarning = 0;
  gauge_->SetProperty54(&name);
  EXPECT_EQ(gauge_->backgroundImageName, u"missing-back.png");
  EXPECT_EQ(gauge_->backgroundImage, nullptr);
  EXPECT_EQ(gauge_->nLastWarning, 10600u);
  CTypedValue out;
  gauge_->GetProperty54(&out);
  const char16_t* text = nullptr;
  // The name has to come back through the property as well, so that writing the field later does
  // not lose it.
  ASSERT_EQ(out.nGetTextW(&text), 0);
  EXPECT_EQ(std::u16string(text), u"missing-back.png");
}

}  // namespace
}  // namespace standardtest

namespace standardtest {
namespace {

// Adds a loader in which the gauge's own part stays at its defaults and only the appearance record
// changes.
class GaugeLook : public Gauge {
 protected:
  CGauge* LoadWithLook(const Bytes& look) {
    return dynamic_cast<CGauge*>(Load({Record(CGauge::kControlType, GaugePart({}), u"Label", 1, look)}));
  }
};

TEST_F(GaugeLook, TheAppearanceRecordReadsEachVersionAndWritesItselfBack) {
  fixture::GaugeAppearanceSpec custom;
  // The options are set away from what an older version yields, so a version that does not hold
  // them is recognised by its zeros.
  custom.continuous = 1, custom.inverted = 0, custom.gradient = 1, custom.endColour = 0x000000FF;
  custom.text.horizontal = 2, custom.text.vertical = 0;
  custom.positive = 0x0000FF00, custom.negative = 0x00FF0000, custom.fourth = 7;
  const Bytes record = Record(CGauge::kControlType, GaugePart({}), u"Label", 1, fixture::GaugeAppearanceRecord(custom));
  CGauge* gauge = dynamic_cast<CGauge*>(Load({record}));
  ASSERT_NE(gauge, nullptr);
  EXPECT_TRUE(NoPendingError());
  EXPECT_EQ(Written(gauge), record) << "version 23 written as read";

  fixture::GaugeAppearanceSpec v15 = custom, v16 = custom, v17 = custom, v23dial = custom;
  // `v15` stands for the layouts below 16 and carries version 3. In those the leading word is
  // itself the frame kind, so the same 3 is expected as `nFrameKind` in the first row.
  v15.version = 3, v16.version = 16, v17.version = 17;
  v17.text.horizontal = 0;  // the text style's own alignment stays: none in the options
  v23dial.afterAlignments = {1, 0, 0, 0, 9, 9, 9, 9, 1, 0, 0, 0, 5, 5, 5, 5};  // a dial part and an image set
  // This is the complete record that the last two rows cut short, by one byte and by one whole
  // word.
  const Bytes whole = fixture::GaugeAppearanceRecord(custom);
  struct Row {
    const char* what;
    Bytes look;
    uint32_t error;
    // A frame kind of -1 marks a row that expects an error. Version 16 gives 0 for both options
    // although the spec asks for 1, since it does not hold them, while the colour is the same
    // throughout.
    int32_t frameKind, continuous, gradient;
    uint32_t horizontal, positive;
  } rows[] = {
      {"below 16 the word is the frame kind", fixture::GaugeAppearanceRecord(v15), 0, 3, 0, 0, 2, 0x0000FF00},
      {"version 16: no options", fixture::GaugeAppearanceRecord(v16), 0, 1, 0, 0, 2, 0x0000FF00},
      {"version 17: options, no alignments", fixture::GaugeAppearanceRecord(v17), 0, 1, 1, 1, 0, 0x0000FF00},
      {"the dial's bytes are passed over", fixture::GaugeAppearanceRecord(v23dial), 0, 1, 1, 1, 2, 0x0000FF00},
      {"one byte short", Bytes(whole.begin(), whole.end() - 1), kErrRecordOverrun, -1, 0, 0, 0, 0},
      {"one field short", Bytes(whole.begin(), whole.end() - 4), kErrRecordOverrun, -1, 0, 0, 0, 0},
  };
  for (const Row& row : rows) {
    window_->ClearFields();
    TakePendingCode();
    CGauge* read = LoadWithLook(row.look);
    if (row.frameKind < 0) {
      // For a shortened record any pending code will do, and the gauge itself is not examined.
      EXPECT_NE(TakePendingCode(), 0u) << row.what;
      continue;
    }
    EXPECT_EQ(TakePendingCode(), row.error) << row.what;
    ASSERT_NE(read, nullptr) << row.what;
    EXPECT_EQ(read->pStyle()->nFrameKind, row.frameKind) << row.what;
    EXPECT_EQ(read->pStyle()->bContinuousUpdate, row.continuous) << row.what;
    EXPECT_EQ(read->pStyle()->bGradient, row.gradient) << row.what;
    EXPECT_EQ(read->pStyle()->Text.nHorizontalAlignment, row.horizontal) << row.what;
    EXPECT_EQ(read->pStyle()->nPositiveColour, row.positive) << row.what;
    // The gauge's part is read after the appearance, so the right percent proves that the
    // appearance reader stopped at the right byte.
    EXPECT_EQ(read->percent, 26) << row.what << ": the gauge's own part follows";
  }
}

// A dial part: its present word, then its sized body from the two angles on.
Bytes DialPart(double start, double end, const Bytes& rest) {
  Bytes body;
  PutReal(body, start);
  PutReal(body, end);
  body.insert(body.end(), rest.begin(), rest.end());
  Bytes out;
  // The word 1 says that the part is present. The size that follows covers the two angles, 16
  // bytes, and whatever `rest` adds.
  Put(out, {1});
  const Bytes sized = Sized(body);
  out.insert(out.end(), sized.begin(), sized.end());
  return out;
}

// The dial part gives the scale its angles and is written back as read; an
// older dial part gets the offsets it lacks; before version 19 there is
// none and the scale keeps -225 to 45.
TEST_F(GaugeLook, TheDialPartGivesTheScaleItsAnglesAndIsWrittenBack) {
  // The bytes after the angles have no meaning in this test; they only have to come back unchanged
  // and in their place.
  const Bytes rest = {7, 7, 7, 7, 8, 8, 8, 8};
  fixture::GaugeAppearanceSpec newest;
  // The angles differ from the default of -225 to 45, so a part that was skipped would be noticed.
  newest.afterAlignments = DialPart(-180, 0, rest);
  Put(newest.afterAlignments, {1, 0x55555555, 0});  // the first image set (its word) and none second
  const Bytes record = Record(CGauge::kControlType, GaugePart({}), u"Label", 1, fixture::GaugeAppearanceRecord(newest));
  CGauge* gauge = dynamic_cast<CGauge*>(Load({record}));
  ASSERT_NE(gauge, nullptr);
  EXPECT_TRUE(NoPendingError());
  EXPECT_DOUBLE_EQ(gauge->pStyle()->Dial.startAngle, -180);
  EXPECT_DOUBLE_EQ(gauge->pStyle()->Dial.endAngle, 0);
  EXPECT_EQ(Written(gauge), record) << "the dial part and the image sets are kept";

  fixture::GaugeAppearanceSpec v19 = newest, v18 = newest;
  v19.version = 19;
  v19.afterAlignments = DialPart(-90, 90, rest);
  // The expected result is the old body with two more numbers at its end, 0.1 and 0.065. An
  // upgrade thus appends and leaves the existing bytes alone.
  Bytes upgraded = rest;
  PutReal(upgraded, 0.1);
  PutReal(upgraded, 0.065);
  fixture::GaugeAppearanceSpec expected = newest;
  expected.afterAlignments = DialPart(-90, 90, upgraded);
  // Version 19 gives no image sets, so the newest layout records two absent ones.
  Put(expected.afterAlignments, {0, 0});
  window_->ClearFields();
  CGauge* old = LoadWithLook(fixture::GaugeAppearanceRecord(v19));
  ASSERT_NE(old, nullptr);
  EXPECT_TRUE(NoPendingError());
  EXPECT_DOUBLE_EQ(old->pStyle()->Dial.startAngle, -90);
  const Bytes written = Written(old), look = fixture::GaugeAppearanceRecord(expected);
  // The appearance stands somewhere inside the field's record, so it is searched for as one
  // unbroken run of bytes instead of being compared at a fixed place.
  EXPECT_NE(std::search(written.begin(), written.end(), look.begin(), look.end()), written.end())
      << "written in the newest layout, the offsets at their defaults";

  // The copy still carries the angles -180 and 0 in its spec, but at this version they must not
  // reach the scale.
  v18.version = 18;
  window_->ClearFields();
  CGauge* older = LoadWithLook(fixture::GaugeAppearanceRecord(v18));
  ASSERT_NE(older, nullptr);
  EXPECT_DOUBLE_EQ(older->pStyle()->Dial.startAngle, -225);
  EXPECT_DOUBLE_EQ(older->pStyle()->Dial.endAngle, 45);
}

TEST(GaugeAppearanceColour, TheGradientBlendsTheBarColourTowardTheEndColourByTheFill) {
  CGaugeAppearance look;
  // The three colours differ from each other, so it is clear from the result which of them took
  // part.
  look.nPositiveColour = 0x00000000, look.nNegativeColour = 0x00FF0000, look.nEndColour = 0x00C864FF;
  struct Row {
    // At 50 percent each channel goes half the way from black: C8 gives 64, 64 gives 32 and FF
    // gives 7F, rounded down. A percent above 100 is limited, so 150 equals 100. On a symmetric
    // gauge a negative percent starts from the negative colour, and at -100 with the gradient on
    // it is that colour unchanged.
    int32_t gradient, percent, symmetric;
    uint32_t rgb;
  } rows[] = {
      {0, 50, 0, 0x00000000},   {0, -10, 1, 0x00FF0000}, {1, 0, 0, 0x00000000},
      {1, 50, 0, 0x0064327F},  // each channel halfway
      {1, 100, 0, 0x00C864FF}, {1, 150, 0, 0x00C864FF}, {1, -100, 1, 0x00FF0000}, {1, 100, 1, 0x00C864FF},
  };
  for (const Row& row : rows) {
    look.bGradient = row.gradient;
    EXPECT_EQ(look.nBarRgb(row.percent, row.symmetric != 0), nColourToRgb(row.rgb) & 0xFFFFFF)
        << row.gradient << " " << row.percent << " " << row.symmetric;
  }
}

TEST_F(GaugeLook, ContinuousUpdateHoldsBackAChangeWithinASecondAndTheTimerShowsIt) {
  ASSERT_TRUE(bOpenTopLevel(window_, {0, 0, 300, 100}));
  fixture::GaugeAppearanceSpec continuous;
  continuous.continuous = 1;
  gauge_ = LoadWithLook(fixture::GaugeAppearanceRecord(continuous));
  ASSERT_NE(gauge_, nullptr);
  // The window owns this gauge, but TearDown releases `gauge_` too. The added reference balances
  // that second release.
  gauge_->nAddReference();
  ASSERT_TRUE(gauge_->bCreateFieldWindow(window_->hWnd(), true, nullptr, nullptr));
  // The four fields are set directly, so the state is consistent without a call that could already
  // start a repaint or a timer.
  gauge_->minimum = 0, gauge_->maximum = 100, gauge_->value = 40, gauge_->percent = 40;
  // A value of 40.5 still gives 40 percent, so with continuous update the comparison has to look
  // at the value itself and not just at the percent.
  EXPECT_TRUE(gauge_->bValueChangesDisplay(40.5)) << "the same percent, but the value moved";
  EXPECT_FALSE(gauge_->bValueChangesDisplay(40.005)) << "closer than 0.009";
  // The last repaint is moved two seconds into the past, which spares the test a real wait.
  gauge_->lastRepaintTick = platform::TickCount() - 2000;
  SetValue(60);
  EXPECT_FALSE(gauge_->repaintPending) << "a second has passed: shown at once";
  // This call follows the repaint for 60 at once, so less than a second has gone by and the
  // display has to wait.
  SetValue(70);
  EXPECT_TRUE(gauge_->repaintPending) << "within the second: held back";
  EXPECT_EQ(gauge_->percent, 70) << "the value is taken all the same";
  // The timer message is sent by hand instead of waiting for the timer, which keeps the test quick
  // and independent of its timing.
  ui::SendMessage(gauge_->hWnd(), ui::WM_TIMER, CGauge::kRepaintTimer, 0);
  EXPECT_FALSE(gauge_->repaintPending) << "the timer showed the last value";
}

}  // namespace
}  // namespace standardtest

namespace standardtest {
namespace {

// Every prefix of a gauge record with its appearance, and the record with
// each byte changed, reads without harm.
TEST_F(GaugeLook, EveryCutAndEveryChangedByteOfTheRecordReadsWithoutHarm) {
  fixture::GaugeAppearanceSpec look;
  // The gradient is switched on so that the record also differs from the default appearance.
  look.gradient = 1;
  const Bytes record = Record(CGauge::kControlType, GaugePart({}), u"Label", 1, fixture::GaugeAppearanceRecord(look));
  // The appearance and the gauge's own part are in one record, so the cuts fall into both, and
  // into the words in front of them. Nothing is asserted on the outcome; reading only has to
  // return.
  for (size_t cut = 0; cut < record.size(); ++cut) {
    window_->ClearFields();
    Load({Bytes(record.begin(), record.begin() + cut)});
    TakePendingCode();
  }
  for (size_t at = 0; at < record.size(); ++at) {
    Bytes changed = record;
    // Changed bytes can hit versions and block sizes as well as plain values, so the readers meet
    // sizes that do not fit the data that follows.
    changed[at] ^= 0xA5;
    window_->ClearFields();
    Load({changed});
    // The code is taken and dropped, because a changed byte may either give a valid record or an
    // error.
    TakePendingCode();
  }
}

}  // namespace
}  // namespace standardtest
