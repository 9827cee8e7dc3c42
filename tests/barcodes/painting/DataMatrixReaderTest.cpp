// DataMatrix symbols: their codewords against the standard's worked example,
// their sizes, and every one of the 30 sizes painted, saved as PNG and read
// back by dmtxread.
#include <gtest/gtest.h>

#include "barcodes/object/Barcode.h"
#include "barcodes/symbologies/DataMatrix.h"
#include "common/text/Utf8.h"
#include "tests/barcodes/TestBitmap.h"

namespace {

using barcode_tests::CTestBitmap;

// Checks DataMatrix symbols at two levels: the codewords that the symbology holds after Init, with
// no painting, and whole symbols that are painted, saved as PNG and decoded by the external
// program dmtxread. Codewords come back as an empty list when Init fails, so a test that indexes
// them checks the size first. Rows and columns of 0 leave the choice of the size to the code. Init
// must have succeeded before the symbology is used or the barcode drawn.
std::vector<int> CodewordsOf(const char16_t* text, int32_t rows = 0, int32_t columns = 0) {
  CBarcode barcode(kBarcodeForLanguage);
  if (barcode.Init(kTypeDataMatrix, text, nullptr, kOptionEscapes, rows, columns) != 0) return {};
  const auto* symbology = static_cast<CDataMatrixSymbology*>(barcode.pSymbology());
  return std::vector<int>(symbology->Codewords().begin(), symbology->Codewords().end());
}

TEST(DataMatrix, CodewordsOfTheWorkedExample) {
  // A digit pair is written as 130 plus its value: 12, 34 and 56 give 142, 164 and 186. These fill
  // the 3 data codewords of a 10 x 10 symbol, and the other 5 are error correction.
  EXPECT_EQ(CodewordsOf(u"123456"), (std::vector<int>{142, 164, 186, 114, 25, 5, 88, 102}));
  const std::vector<int> empty = CodewordsOf(u"");
  ASSERT_EQ(empty.size(), 8u) << "an empty text is a 10 x 10 symbol of pads";
  // The first pad is a plain 129, later ones are scrambled by their position p with (149 x p) mod
  // 253 + 1. Position 2 adds 46 and gives 175; position 3 adds 195 and gives 324, less 254 is 70.
  EXPECT_EQ(std::vector<int>(empty.begin(), empty.begin() + 3), (std::vector<int>{129, 175, 70}));
  EXPECT_EQ(CodewordsOf(u"A\u00e9<FNC1>").front(), 'A' + 1);
  // A character above 127 takes two codewords: the shift 235, then its value less 128 plus 1, here
  // 233 - 127 = 106.
  const std::vector<int> shifted = CodewordsOf(u"\u00e9<FNC1>");
  ASSERT_GE(shifted.size(), 3u);
  EXPECT_EQ(std::vector<int>(shifted.begin(), shifted.begin() + 3), (std::vector<int>{235, 0xE9 - 127, 232}))
      << "upper shift, then FNC1";
}

TEST(DataMatrix, SizesAreChosenOrChecked) {
  struct Case {
    const char16_t* text;
    int32_t rows, columns;
    int32_t code;
  } cases[] = {
      {u"12345678", 0, 0, 0},     // 4 codewords: 12 x 12
      {u"ABCDEFGHIJKL", 8, 18, 26},  // 9 data codewords in C40, 8 x 18 holds 5
      {u"ABCDEF", 8, 18, 0},         // C40: the latch and two triples
      {u"A", 18, 8, 24},           // not a size: rectangles are wider than high
      {u"A", 11, 11, 24},
  };
  // The two C40 texts lie on either side of the 5 data codewords of 8 x 18: ABCDEF takes a latch
  // and 2 x 2 codewords, exactly 5, while ABCDEFGHIJKL takes 1 + 4 x 2 = 9.
  for (const Case& c : cases) {
    CBarcode barcode(kBarcodeForLanguage);
    EXPECT_EQ(barcode.Init(kTypeDataMatrix, c.text, nullptr, 0, c.rows, c.columns), c.code) << c.rows;
  }
  CBarcode barcode(kBarcodeForLanguage);
  const std::u16string longest(3116, u'1');  // 1558 digit pairs
  EXPECT_EQ(barcode.Init(kTypeDataMatrix, longest.c_str(), nullptr, 0, 0, 0), 0);
  EXPECT_EQ(static_cast<CDataMatrixSymbology*>(barcode.pSymbology())->pSize()->rows, 144);
  // One pair more than the largest symbol holds: 3118 digits make 1559 codewords.
  const std::u16string tooLong(3118, u'1');
  EXPECT_EQ(barcode.Init(kTypeDataMatrix, tooLong.c_str(), nullptr, 0, 0, 0), kBarcodeBadLength);
  EXPECT_NE(Utf16ToUtf8(barcode.GetLastErrorMessage()).find("at most 1558"), std::string::npos);
}

TEST(DataMatrix, ListsItsThirtySizes) {
  CBarcode barcode;
  const char16_t* text = nullptr;
  ASSERT_EQ(barcode.GetTypePossibleMatrixDimensions(&text, kTypeDataMatrix), 0);
  const std::string list = Utf16ToUtf8(text);
  EXPECT_EQ(list.substr(0, 7), "10*10\r\n");
  EXPECT_EQ(list.substr(list.size() - 5), "16*48");
  // Separators are counted, and the last size has none after it, so the count starts at 1: 29
  // separators make 30 sizes.
  size_t lines = 1;
  for (size_t at = list.find("\r\n"); at != std::string::npos; at = list.find("\r\n", at + 2)) ++lines;
  EXPECT_EQ(lines, 30u);
}

TEST(DataMatrix, EverySizeIsReadByDmtxread) {
  const int32_t sizes[][2] = {{10, 10},   {12, 12},   {14, 14},   {16, 16},   {18, 18},   {20, 20},
                              {22, 22},   {24, 24},   {26, 26},   {32, 32},   {36, 36},   {40, 40},
                              {44, 44},   {48, 48},   {52, 52},   {64, 64},   {72, 72},   {80, 80},
                              {88, 88},   {96, 96},   {104, 104}, {120, 120}, {132, 132}, {144, 144},
                              {8, 18},    {8, 32},    {12, 26},   {12, 36},   {16, 36},   {16, 48}};
  for (const auto& size : sizes) {
    const DataMatrixSize* attributes = pFindDataMatrixSize(size[0], size[1]);
    ASSERT_NE(attributes, nullptr);
    // A text of letters and digit pairs that fills about half the symbol.
    std::string text = "Kelvara";
    while (int32_t(text.size()) < attributes->dataCodewords) text += char('A' + text.size() % 26);
    // A letter takes one codeword in the ASCII encodation, so half as many letters as data
    // codewords surely fit. The 10 x 10 symbol, with 3, carries just "K".
    text.resize(size_t(std::max(1, attributes->dataCodewords / 2)));
    // The rectangle is an exact multiple of the module, so that modules fall on whole pixels. At
    // 144 x 144 the symbol is 432 pixels wide, and 462 with its two margins of 15.
    const int32_t module = size[0] > 80 ? 3 : 4;
    const int32_t margin = 5 * module;
    const int32_t width = size[1] * module, height = size[0] * module;
    const int32_t rect[4] = {margin, margin, margin + width, margin + height};
    CBarcode barcode;
    ASSERT_EQ(barcode.Init(kTypeDataMatrix, Utf8ToUtf16(text).c_str(), rect, 0, size[0], size[1]), 0)
        << size[0] << "x" << size[1] << ": " << Utf16ToUtf8(barcode.GetLastErrorMessage());
    CTestBitmap bitmap(width + 2 * margin, height + 2 * margin);
    ASSERT_EQ(barcode.DrawOn(&bitmap, 0.0f), 0);
    const std::string path = barcode_tests::TempPath("dm" + std::to_string(size[0]) + "x" + std::to_string(size[1]) + ".png");
    ASSERT_TRUE(bitmap.bSavePng(path));
    // -N1 stops after one symbol and -m 2000 ends the search after 2000 ms, so an unreadable
    // symbol fails the comparison instead of holding up the run.
    EXPECT_EQ(barcode_tests::RunReader("dmtxread -N1 -m 2000 '" + path + "' 2>/dev/null"), text)
        << size[0] << "x" << size[1];
    std::remove(path.c_str());
  }
}

// Texts that the look-ahead writes in each encodation, and texts that name
// their encodations, read back whole by dmtxread.
TEST(DataMatrix, EveryEncodationIsReadByDmtxread) {
  struct Case {
    const char16_t* text;
    uint32_t options;
    int32_t firstCodeword;  // the latch the look-ahead or the text chose
    // Empty when the text has characters above 127; the expected bytes are then taken from the
    // symbology's display text.
    const char* read;
  } cases[] = {
      {u"KELVARA MOBILE 2026 RUNTIME", 0, 230, "KELVARA MOBILE 2026 RUNTIME"},          // C40
      {u"kelvara mobile runtime framework", 0, 239, "kelvara mobile runtime framework"},  // Text
      {u"ABC>DEF*GHI\rJKL>MNO*PQR", 0, 0, "ABC>DEF*GHI\rJKL>MNO*PQR"},
      {u"A.B/C-D;E:F.G/H-I;J:K.L/M", 0, 0, "A.B/C-D;E:F.G/H-I;J:K.L/M"},
      {u"\u00e9\u00e8\u00ea\u00eb\u00e0\u00e2\u00e4\u00f4\u00f6\u00fb\u00fc\u00e7", 0, 231, ""},  // Base 256
      {u"<C40>AB12<ASCII>ab", kOptionManualCodeSets, 230, "AB12ab"},
      {u"<X12>ABC123<ASCII>x", kOptionManualCodeSets, 238, "ABC123x"},
      {u"<EDIFACT>AB.C<ASCII>z", kOptionManualCodeSets, 240, "AB.Cz"},
      {u"<BASE256>\u00e9t\u00e9<FNC1>1", kOptionManualCodeSets, 231, ""},
      {u"12345678901234567890", 0, 142, "12345678901234567890"},                         // digit pairs
  };
  for (const Case& c : cases) {
    CBarcode barcode;
    const int32_t rect[4] = {20, 20, 20 + 4 * 48, 20 + 4 * 48};
    // The size is left open, so the symbol may not fill the rectangle. The two alignment options
    // fix its corner at 20, 20.
    ASSERT_EQ(barcode.Init(kTypeDataMatrix, c.text, rect, c.options | kOptionAlignLeft | kOptionAlignTop, 0, 0), 0)
        << Utf16ToUtf8(c.text) << ": " << Utf16ToUtf8(barcode.GetLastErrorMessage());
    const auto* symbology = static_cast<CDataMatrixSymbology*>(barcode.pSymbology());
    // A first codeword of 0 in the table means that it is not checked. The latches are 230 for
    // C40, 231 for Base 256, 238 for X12, 239 for Text and 240 for EDIFACT; 142 is the digit pair
    // 12.
    if (c.firstCodeword) EXPECT_EQ(symbology->Codewords()[0], c.firstCodeword) << Utf16ToUtf8(c.text);
    CTestBitmap bitmap(4 * 48 + 40, 4 * 48 + 40);
    ASSERT_EQ(barcode.DrawOn(&bitmap, 0.0f), 0);
    const std::string path = barcode_tests::TempPath("dmenc.png");
    ASSERT_TRUE(bitmap.bSavePng(path));
    std::string expected = c.read;
    if (expected.empty()) {  // bytes above 127: compared in code page 1252 as dmtxread prints them
      std::u16string shown = symbology->DisplayText();
      // Narrowing to one byte is enough here, because the accented letters used have the same
      // values in UTF-16 and in code page 1252, such as 0xE9.
      for (char16_t ch : shown) expected += char(ch);
    }
    EXPECT_EQ(barcode_tests::RunReader("dmtxread -N1 '" + path + "' 2>/dev/null"), expected) << Utf16ToUtf8(c.text);
    std::remove(path.c_str());
  }
}

}  // namespace
