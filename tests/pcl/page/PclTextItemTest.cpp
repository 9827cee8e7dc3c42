// A text item lays its text out when it is made: its box moves up by the
// element's height, then spans the measured text from the font's descent;
// condensed and expanded weight codes narrow and widen the font; each row
// draws the text over the page beneath it.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "common/charsets/NumberText.h"
#include "pcl/output/FontWeight.h"
#include "pcl/page/PclTextItem.h"
#include "pcl/text/TextBox.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/Text.h"

namespace gdi = platform::gdi;

namespace {

constexpr uint32_t kRowWidth = 2000;

PclTextLook Look(uint32_t weightCode = 0) {
  PclTextLook look;
  look.face = u"Arial";
  look.points = 12;
  look.weightCode = weightCode;
  return look;
}

// The extent and descent of a text in the look's normal font.
struct Extent {
  int32_t width, height, descent;
};
Extent Measure(const char16_t* text) {
  gdi::LogFont font = {};
  font.height = -nMulDiv(12, 300, 72);
  std::memcpy(font.faceName, u"Arial", sizeof u"Arial");
  const gdi::Hgdi handle = gdi::CreateFont(font);
  const gdi::Hdc dc = gdi::CreateMemoryDc(0);
  const gdi::Hgdi previous = gdi::SelectObject(dc, handle);
  gdi::TextMetric metrics = {};
  gdi::TextMetrics(dc, &metrics);
  gdi::Rect box = {0, 0, 1000, 1000};
  nDrawTextBox(text, dc, handle, &box, kTextBoxMeasure);
  gdi::SelectObject(dc, previous);
  gdi::DeleteDc(dc);
  gdi::DeleteObject(handle);
  return {box.right, box.bottom, metrics.descent};
}

TEST(PclTextItem, TheBoxIsTheMeasuredTextAboveTheElementsTop) {
  const Extent extent = Measure(u"Hello");
  ASSERT_GT(extent.width, 0);
  CPclTextItem item(nullptr, {100, 500, 400, 560}, kRowWidth, u"Hello", Look());
  EXPECT_EQ(item.nKind(), uint32_t(kItemText));
  EXPECT_EQ(item.nLayer(), uint32_t(kLayerText));
  const DotRect& box = item.Box();
  EXPECT_EQ(box.left, 100);
  EXPECT_EQ(box.top, 440 + extent.descent);
  EXPECT_EQ(box.bottom, 440 + extent.descent + extent.height - 1);
  EXPECT_EQ(box.right, 100 + extent.width - 1);
}

TEST(PclTextItem, CondensedAndExpandedCodesChangeTheFontsWidth) {
  auto width = [](uint32_t code) {
    CPclTextItem item(nullptr, {0, 500, 400, 560}, kRowWidth, u"Condensed text", Look(code));
    return item.Box().right - item.Box().left;
  };
  const int32_t normal = width(2), condensed = width(2 | kWeightCondensed), expanded = width(2 | kWeightExpanded);
  EXPECT_LT(condensed, normal);
  EXPECT_GT(expanded, normal);
  EXPECT_EQ(width(2 | kWeightCondensed | kWeightExpanded), width(kWeightCondensed | kWeightExpanded));
}

// Every row of the item draws the text over the page's own colours there.
TEST(PclTextItem, RowsDrawTheTextOverThePage) {
  CPclTextItem item(nullptr, {10, 500, 400, 560}, kRowWidth, u"Hi", Look());
  const DotRect box = item.Box();
  std::vector<uint8_t> colour(3 * kRowWidth), black(kRowWidth / 8);
  int32_t inked = 0, kept = 0;
  for (int32_t row = box.top; row <= box.bottom; ++row) {
    std::fill(colour.begin(), colour.end(), 0xff);
    colour[3 * size_t(box.right)] = 0x12;  // a page dot under the item, left of no ink
    bool blackUsed = false, colourUsed = false;
    ASSERT_TRUE(item.bRenderRow(row, black.data(), colour.data(), &blackUsed, &colourUsed));
    EXPECT_TRUE(colourUsed);
    EXPECT_FALSE(blackUsed);
    for (int32_t x = box.left; x < box.right; ++x) inked += colour[3 * size_t(x)] < 128 ? 1 : 0;
    kept += colour[3 * size_t(box.right)] == 0x12 ? 1 : 0;
  }
  EXPECT_GT(inked, 10);
  EXPECT_EQ(kept, box.bottom - box.top + 1) << "the page beneath stays where there is no ink";
}

}  // namespace
