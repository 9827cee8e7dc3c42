// Rendered barcodes read back from their pixel matrices: linear ones into
// module groups, DataMatrix symbols into the listing of their codewords, with
// names where the kind has them.
#include <gtest/gtest.h>

#include "barcodes/object/Barcode.h"
#include "barcodes/symbologies/DataMatrix.h"
#include "common/text/Utf8.h"
#include "tests/barcodes/TestBitmap.h"

namespace {

using barcode_tests::CTestBitmap;

std::string ReadBack(int32_t type, const char16_t* text, int32_t width, bool withNames, int32_t* code = nullptr) {
  CBarcode writer;
  const int32_t rect[4] = {10, 5, 10 + width, 45};
  if (writer.Init(type, text, rect, kOptionAlignLeft | kOptionAlignTop, 0, 0) != 0) return "not drawn";
  CTestBitmap bitmap(width + 20, 50);
  writer.DrawOn(&bitmap, 0.0f);
  const std::vector<int32_t> pixels = bitmap.Pixels();
  CBarcode reader;
  const char16_t* read = reader.Read(type, pixels.data(), bitmap.nHeight(), bitmap.nWidth(), 0, withNames);
  if (!read) return "failed: " + Utf16ToUtf8(reader.GetLastErrorMessage());
  return Utf16ToUtf8(read);
}

TEST(ReadBack, Code128GivesItsNamesByCodeSet) {
  // START B, "a", "b", the check (104 + 65 + 2 x 66 = 301, 301 mod 103 = 95,
  // character 127 in set B) and STOP, at 2 pixels a module.
  EXPECT_EQ(ReadBack(kTypeCode128, u"ab", 2 * 57, true), "<START B> <a> <b> <\x7f> <STOP>");
}

TEST(ReadBack, KindsWithoutNamesGiveModuleGroups) {
  // MSI groups one module at a time: START "nnb", then "1" is 0001.
  EXPECT_EQ(ReadBack(kTypeMsi, u"1", 31, false).substr(0, 17), "n n b n b b n b b") << "start, then the first bits";
}

TEST(ReadBack, AFirstBarOfTheWrongWidthIsARoundingError) {
  // MSI's first bar is 2 modules: drawn at 3 pixels a module, 6 pixels; at
  // an odd width it cannot be halved.
  CTestBitmap bitmap(40, 10);
  bitmap.FillRectangle(FillDescription{24, 0, 6, 0, 255}, nullptr, {5, 0, 5, 10});
  const std::vector<int32_t> pixels = bitmap.Pixels();
  CBarcode reader;
  EXPECT_EQ(reader.Read(kTypeMsi, pixels.data(), 10, 40, 0, false), nullptr);
  EXPECT_NE(Utf16ToUtf8(reader.GetLastErrorMessage()).find("Taille de la premiere barre = 5 pixels"), std::string::npos);
}

TEST(ReadBack, RefusesMatricesItCannotHold) {
  CBarcode reader;
  int32_t pixel = 0;
  EXPECT_EQ(reader.Read(kTypeCode128, &pixel, 0, 1, 0, false), nullptr);
  EXPECT_EQ(reader.Read(kTypeCode128, nullptr, 1, 1, 0, false), nullptr);
  EXPECT_EQ(reader.Read(kTypeCode128, &pixel, 1 << 16, 1 << 16, 0, false), nullptr) << "over the pixel cap";
  EXPECT_EQ(reader.Read(7, &pixel, 1, 1, 0, false), nullptr);
}

// A DataMatrix symbol of `text` drawn at `module` pixels a module, read back.
std::string ReadDataMatrix(const char16_t* text, int32_t rows, int32_t columns, int32_t module, bool withNames,
                           std::vector<int>* written = nullptr) {
  CBarcode writer;
  const int32_t rect[4] = {7, 9, 7 + 144 * module, 9 + 144 * module};
  if (writer.Init(kTypeDataMatrix, text, rect, kOptionEscapes | kOptionAlignLeft | kOptionAlignTop, rows, columns) != 0)
    return "not drawn";
  const auto* symbology = static_cast<CDataMatrixSymbology*>(writer.pSymbology());
  if (written) written->assign(symbology->Codewords().begin(), symbology->Codewords().end());
  CTestBitmap bitmap(144 * module + 20, 144 * module + 20);
  writer.DrawOn(&bitmap, 0.0f);
  const std::vector<int32_t> pixels = bitmap.Pixels();
  CBarcode reader;
  const char16_t* read = reader.Read(kTypeDataMatrix, pixels.data(), bitmap.nHeight(), bitmap.nWidth(), 0, withNames);
  if (!read) return "failed: " + Utf16ToUtf8(reader.GetLastErrorMessage());
  return Utf16ToUtf8(read);
}

TEST(ReadBack, DataMatrixListsItsCodewordsWithTheCorrectionNumbered) {
  EXPECT_EQ(ReadDataMatrix(u"123456", 0, 0, 3, false), "<142><164><186><114><25><5><88><102>\r\nData=8, PAD=0, ECC=5");
  EXPECT_EQ(ReadDataMatrix(u"123456", 0, 0, 3, true),
            "<142><164><186><ECC_1=114><ECC_2=25><ECC_3=5><ECC_4=88><ECC_5=102>\r\nData=8, PAD=0, ECC=5");
  const std::string named = ReadDataMatrix(u"<FNC1>A", 0, 0, 1, true);
  EXPECT_EQ(named.substr(0, 23), "<FNC1=232><66><PAD=129>") << named;
  EXPECT_EQ(named.substr(named.size() - 22), "\r\nData=8, PAD=1, ECC=5") << "the later pads are scrambled";
}

TEST(ReadBack, DataMatrixOfEveryRegionLayoutGivesTheWrittenCodewords) {
  // One region, a rectangle of two regions, four regions of two blocks and
  // thirty-six regions of ten blocks.
  struct Case {
    int32_t rows, columns, module;
    const char16_t* text;
  } cases[] = {{10, 10, 2, u"K7"}, {16, 48, 2, u"Kelvara 2027"}, {52, 52, 2, u"Kelvara 2027"},
               {144, 144, 1, u"Kelvara runtime 2027"}};
  for (const Case& c : cases) {
    const int32_t size[3] = {c.rows, c.columns, c.module};
    std::vector<int> written;
    const std::string listing = ReadDataMatrix(c.text, size[0], size[1], size[2], false, &written);
    std::string expected;
    for (int codeword : written) expected += "<" + std::to_string(codeword) + ">";
    const DataMatrixSize* attributes = pFindDataMatrixSize(size[0], size[1]);
    expected += "\r\nData=" + std::to_string(written.size()) + ", PAD=0, ECC=" +
                std::to_string(attributes->correctionCodewords);
    EXPECT_EQ(listing, expected) << size[0] << "x" << size[1];
  }
}

TEST(ReadBack, DataMatrixBoundsThatAreNoSymbolAreRefused) {
  struct Case {
    int32_t width, height;
    const char* message;
  } cases[] = {
      {10, 10, "0 codewords do not fill a 10 x 10 symbol, which holds 8."},  // one dark run to the edge
      {11, 11, "of 11 rows and 11 columns does not exist"},
      {30, 30, "of 10 rows and 1 columns does not exist"},  // a dark column 3 pixels wide
  };
  for (const Case& c : cases) {
    CTestBitmap bitmap(c.width + 4, c.height + 4);
    bitmap.FillRectangle(FillDescription{24, 0, 6, 0, 255}, nullptr,
                         {4, 4, c.width == 30 ? 3 : c.width, c.height});
    const std::vector<int32_t> pixels = bitmap.Pixels();
    CBarcode reader;
    EXPECT_EQ(reader.Read(kTypeDataMatrix, pixels.data(), bitmap.nHeight(), bitmap.nWidth(), 0, false), nullptr);
    EXPECT_NE(Utf16ToUtf8(reader.GetLastErrorMessage()).find(c.message), std::string::npos)
        << Utf16ToUtf8(reader.GetLastErrorMessage());
  }
}

}  // namespace
