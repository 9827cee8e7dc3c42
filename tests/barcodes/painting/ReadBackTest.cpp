// A rendered linear barcode read back from its pixel matrix into module
// groups, with names where the kind has them.
#include <gtest/gtest.h>

#include "barcodes/object/Barcode.h"
#include "common/text/Utf8.h"
#include "tests/barcodes/TestBitmap.h"

namespace {

using barcode_tests::CTestBitmap;

std::string ReadBack(int32_t type, const char16_t* text, int32_t width, bool withNames, int32_t* code = nullptr) {
  CBarcode writer;
  const int32_t rect[4] = {10, 5, 10 + width, 45};
  if (writer.Init(type, text, rect, kOptionAlignLeft | kOptionAlignTop, 0, 0) != 0) return "not drawn";
  CTestBitmap bitmap(width + 20, 50);
  writer.Draw(&bitmap, 0.0f);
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

}  // namespace
