// Every linear symbology an outside reader knows is painted into a bitmap in
// each of the four orientations, saved as PNG and decoded by zbarimg; the
// painting itself is checked against the geometry (background fill, bar
// positions, human-readable text).
#include <gtest/gtest.h>

#include <algorithm>

#include "barcodes/object/Barcode.h"
#include "common/text/Utf8.h"
#include "tests/barcodes/TestBitmap.h"

namespace {

using barcode_tests::CTestBitmap;

// Paints a symbol in memory, hands it to zbarimg as a PNG and compares the printed symbology and
// data with a table row. PaintAndRead carries that whole path and returns its failures as text
// too, so a refused Init or a failed drawing appears as a mismatch with its reason. The Painting
// tests need no reader and look at the fills, pixels and texts recorded by CTestBitmap. On both
// ways Init must accept the text before DrawOn can draw bars.
constexpr uint32_t kOrientations[] = {0, kOptionReversed, kOptionVertical, kOptionVertical | kOptionReversed};
constexpr int32_t kMargin = 40;

struct ReaderCase {
  int32_t type;
  const char* text;
  uint32_t options;
  const char* read;  // what zbarimg prints, symbology and data
};

std::string PaintAndRead(const ReaderCase& c, uint32_t orientation, const std::string& name) {
  CBarcode barcode;
  // Only the vertical bit swaps the sides; a reversed symbol keeps them. With the margin the
  // bitmap is 980 x 320 lying and 320 x 980 standing.
  const bool vertical = orientation & kOptionVertical;
  const int32_t along = 900, across = 240;
  const int32_t width = vertical ? across : along, height = vertical ? along : across;
  const int32_t rect[4] = {kMargin, kMargin, kMargin + width, kMargin + height};
  const int32_t code = barcode.Init(c.type, Utf8ToUtf16(c.text).c_str(), rect, c.options | orientation |
                                        kOptionFreeHeight, 0, 0);
  if (code != 0) return "init " + std::to_string(code) + ": " + Utf16ToUtf8(barcode.GetLastErrorMessage());
  CTestBitmap bitmap(width + 2 * kMargin, height + 2 * kMargin);
  if (int32_t drawn = barcode.DrawOn(&bitmap, 0.0f)) return "draw " + std::to_string(drawn);
  const std::string path = barcode_tests::TempPath(name + ".png");
  if (!bitmap.bSavePng(path)) return "no png";
  // The path stands in single quotes so that the shell takes it as one word, and stderr is dropped
  // so that messages of the tool stay out of the comparison.
  const std::string read = barcode_tests::RunReader(
      "zbarimg -q --set upca.enable=1 --set upce.enable=1 --set ean2.enable=1 --set ean5.enable=1 --set i25.enable=1 --set codabar.enable=1 "
      "--set code93.enable=1 '" + path + "' 2>/dev/null");
  std::remove(path.c_str());
  // One symbol a line, in the order found: sorted, joined by a space.
  std::vector<std::string> lines;
  // A trailing newline leaves start equal to the size: find gives npos, the empty rest is skipped
  // and start moves past the size, which ends the loop.
  for (size_t start = 0; start <= read.size();) {
    size_t end = read.find('\n', start);
    if (end == std::string::npos) end = read.size();
    if (end > start) lines.push_back(read.substr(start, end - start));
    start = end + 1;
  }
  // Longest first puts the main symbol before its add-on: "EAN-13:9780201379624" has 20
  // characters, "EAN-2:12" has 8. Lines of equal length would have no fixed order.
  std::sort(lines.begin(), lines.end(), [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
  std::string joined;
  for (const std::string& line : lines) joined += (joined.empty() ? "" : " ") + line;
  return joined;
}

class ReadBackByZbar : public ::testing::TestWithParam<ReaderCase> {};

TEST_P(ReadBackByZbar, InEveryOrientation) {
  const ReaderCase& c = GetParam();
  for (uint32_t orientation : kOrientations)
    EXPECT_EQ(PaintAndRead(c, orientation, std::to_string(c.type) + "_" + std::to_string(orientation)), c.read)
        << c.text << " orientation " << std::hex << orientation;
}

// EAN and UPC rows leave out the check digit, which the writer adds: for 400638133393 the weighted
// sum is 89, so 1 follows. Code 39 shows its check character as data (the values of CODE39 add up
// to 75, 75 mod 43 = 32, W), while the Code 93 rows show none. The seven digits of Interleaved 2
// of 5 become eight with the check, the even number its pairs need.
INSTANTIATE_TEST_SUITE_P(
    Table, ReadBackByZbar,
    ::testing::Values(
        ReaderCase{kTypeEan13, "400638133393", 0, "EAN-13:4006381333931"},
        ReaderCase{kTypeEan13, "978020137962+12", 0, "EAN-13:9780201379624 EAN-2:12"},
        ReaderCase{kTypeEan13, "978020137962+52495", 0, "EAN-13:9780201379624 EAN-5:52495"},
        ReaderCase{kTypeEan8, "9638507", 0, "EAN-8:96385074"},
        ReaderCase{kTypeUpcA, "03600029145", 0, "UPC-A:036000291452"},
        ReaderCase{kTypeUpcE, "04210000526", 0, "UPC-E:04252614"},
        ReaderCase{kTypeCode128, "Kelvara 2026 <abc>", 0, "CODE-128:Kelvara 2026 <abc>"},
        ReaderCase{kTypeCode128, "AB1234\tz", 0, "CODE-128:AB1234\tz"},
        ReaderCase{kTypeGs1128, "0112345678901231<FNC1>10ABC", kOptionEscapes, "CODE-128:0112345678901231\x1d" "10ABC"},
        ReaderCase{kTypeCode39, "CODE39", kOptionCheckCharacter, "CODE-39:CODE39W"},
        ReaderCase{kTypeCode39, "Full ascii!", kOptionFullAscii, "CODE-39:F+U+L+L +A+S+C+I+I/A"},
        ReaderCase{kTypeCode93, "TEST93", kOptionCheckCharacter, "CODE-93:TEST93"},
        ReaderCase{kTypeCode93, "lower", kOptionFullAscii | kOptionCheckCharacter, "CODE-93:lower"},
        ReaderCase{kTypeInterleaved25, "1234567", kOptionCheckCharacter, "I2/5:12345670"},
        ReaderCase{kTypeCodabar, "A40156B", 0, "Codabar:A40156B"}));

TEST(Painting, FillsTheBackgroundFirstAndDrawsBarsInTheForeground) {
  CBarcode barcode;
  const int32_t rect[4] = {5, 7, 305, 107};
  // Aligned left, the first bar starts at x = 5 although 57 modules of 5 pixels fill only 285 of
  // the 300.
  ASSERT_EQ(barcode.Init(kTypeCode128, u"AB", rect, kOptionAlignLeft | kOptionAlignTop, 0, 0), 0);
  barcode.SetForeColor(0x0000FF);
  barcode.SetBackColor(0x00FF00);
  CTestBitmap bitmap(320, 120);
  ASSERT_EQ(barcode.DrawOn(&bitmap, 0.0f), 0);
  ASSERT_FALSE(bitmap.fills.empty());
  EXPECT_EQ(bitmap.fills[0].x, 5);
  EXPECT_EQ(bitmap.fills[0].y, 7);
  EXPECT_EQ(bitmap.fills[0].width, 300);
  EXPECT_EQ(bitmap.fills[0].height, 100);
  // START A (211412) at 300 / 57 = 5 pixels a module: a 10-pixel bar first.
  EXPECT_EQ(bitmap.Pixel(5, 50), 0x0000FFu);
  EXPECT_EQ(bitmap.Pixel(14, 50), 0x0000FFu);
  EXPECT_EQ(bitmap.Pixel(15, 50), 0x00FF00u);
  EXPECT_TRUE(bitmap.texts.empty()) << "no human-readable text unless asked";
}

TEST(Painting, HumanReadableTextTakesItsRatio) {
  struct Case {
    float given;
    uint32_t options;
    int32_t code;
    int32_t textHeight;  // 0: no text drawn
  } cases[] = {
      {0.0f, kOptionHumanReadable, 0, int32_t(100 / 6.92)},  // the default ratio
      {4.0f, kOptionHumanReadable, 0, 25},
      {4.0f, 0, 0, 0},                                        // option clear: no text whatever the ratio
      {0.5f, kOptionHumanReadable, kBarcodeTextRatioTooSmall, 0},
  };
  for (const Case& c : cases) {
    CBarcode barcode;
    const int32_t rect[4] = {0, 0, 300, 100};
    ASSERT_EQ(barcode.Init(kTypeCode39, u"AB", rect, c.options, 0, 0), 0);
    CTestBitmap bitmap(300, 100);
    EXPECT_EQ(barcode.DrawOn(&bitmap, c.given), c.code) << c.given;
    if (c.textHeight == 0) {
      EXPECT_TRUE(bitmap.texts.empty());
      continue;
    }
    ASSERT_EQ(bitmap.texts.size(), 1u);
    EXPECT_EQ(Utf16ToUtf8(bitmap.texts[0].text), "AB");
    // The height is the whole part of 100 / ratio: 14 for 6.92, so y = 86, and 25 for 4, so y =
    // 75.
    EXPECT_EQ(bitmap.texts[0].y, 100 - c.textHeight) << "anchored at the bottom less the text height";
    EXPECT_LE(bitmap.texts[0].height, c.textHeight);
    EXPECT_EQ(bitmap.nLiveFonts(), 0) << "the font is released";
  }
}

TEST(Painting, EanDigitsStandUnderTheirSymbols) {
  CBarcode barcode;
  const int32_t rect[4] = {0, 0, 226, 156};
  ASSERT_EQ(barcode.Init(kTypeEan13, u"400638133393", rect, 0, 0, 0), 0);
  CTestBitmap bitmap(226, 156);
  ASSERT_EQ(barcode.DrawOn(&bitmap, 0.0f), 0);
  std::string digits;
  // Joined in drawing order, however many pieces the digits are drawn in. The thirteenth is the
  // check digit, and no option had to ask for the text.
  for (const barcode_tests::DrawnText& text : bitmap.texts) digits += Utf16ToUtf8(text.text);
  EXPECT_EQ(digits, "4006381333931");
  ASSERT_EQ(barcode.Init(kTypeEan13, u"400638133393", rect, kOptionBarsOnly, 0, 0), 0);
  CTestBitmap barsOnly(226, 156);
  ASSERT_EQ(barcode.DrawOn(&barsOnly, 0.0f), 0);
  EXPECT_TRUE(barsOnly.texts.empty());
}

TEST(Painting, ARefusedTextPaintsNothing) {
  CBarcode barcode;
  const int32_t rect[4] = {0, 0, 300, 100};
  // After a refused Init the object can still be called: Paint with a null target returns 0, and
  // DrawOn makes one fill and reports kBarcodeNotReady.
  EXPECT_NE(barcode.Init(kTypeEan13, u"12", rect, 0, 0, 0), 0);
  EXPECT_EQ(barcode.Paint(nullptr, 0.0f), 0);
  CTestBitmap bitmap(300, 100);
  EXPECT_EQ(barcode.DrawOn(&bitmap, 0.0f), kBarcodeNotReady) << "the background only";
  EXPECT_EQ(bitmap.fills.size(), 1u);
}

}  // namespace
