// Digits that have no symbol of their own are carried by the parities of
// others: the leading digit of an EAN-13 code by its six left-hand digits,
// the check digit of a UPC-E code by its six digits, the checksum of a
// 5-digit add-on by its digits. Each value of each is painted and read back
// by zbarimg; the EAN-13 modules are also read off the bitmap (a digit of
// odd parity has an odd number of dark modules).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "barcodes/object/Barcode.h"
#include "common/text/Utf8.h"
#include "tests/barcodes/TestBitmap.h"

namespace {

using barcode_tests::CTestBitmap;

constexpr int32_t kModules = 95;
constexpr int32_t kMargin = 40;

// The modules of one row, 1 dark and 0 light, between its first and its
// last dark pixel (the outer guards' bars), sampled at each module's middle.
std::string Modules(const CTestBitmap& bitmap, int32_t y) {
  int32_t first = 0, last = bitmap.nWidth() - 1;
  while (first < last && bitmap.Pixel(first, y) != 0) ++first;
  while (last > first && bitmap.Pixel(last, y) != 0) --last;
  const double moduleWidth = double(last - first + 1) / kModules;
  std::string modules;
  for (int32_t m = 0; m < kModules; ++m)
    modules += bitmap.Pixel(first + int32_t((m + 0.5) * moduleWidth), y) == 0 ? '1' : '0';
  return modules;
}

// The code painted bars only into a bitmap with a margin all round.
CTestBitmap Painted(int32_t type, const char* text) {
  const int32_t width = 900, height = 240;
  const int32_t rect[4] = {kMargin, kMargin, kMargin + width, kMargin + height};
  CBarcode barcode;
  CTestBitmap bitmap(width + 2 * kMargin, height + 2 * kMargin);
  EXPECT_EQ(barcode.Init(type, Utf8ToUtf16(text).c_str(), rect, kOptionBarsOnly, 0, 0), 0);
  barcode.SetForeColor(0x000000);
  barcode.SetBackColor(0xFFFFFF);
  EXPECT_EQ(barcode.DrawOn(&bitmap, 0.0f), 0);
  return bitmap;
}

// What zbarimg reads in the bitmap, saved as PNG.
std::string ReadBack(const CTestBitmap& bitmap, const std::string& name, const std::string& settings = "") {
  const std::string path = barcode_tests::TempPath(name + ".png");
  if (!bitmap.bSavePng(path)) return "no png";
  const std::string read = barcode_tests::RunReader("zbarimg -q " + settings + " '" + path + "' 2>/dev/null");
  std::remove(path.c_str());
  return read;
}

TEST(EanLeadingDigit, EachLeadingDigitGivesItsParitiesAndReadsBack) {
  const struct {
    const char* text;
    const char* parities;  // A: odd, B: even, for the six left-hand digits
    const char* read;
  } rows[] = {
      {"012345678901", "AAAAAA", "EAN-13:0123456789012"}, {"112345678901", "AABABB", "EAN-13:1123456789011"},
      {"212345678901", "AABBAB", "EAN-13:2123456789010"}, {"312345678901", "AABBBA", "EAN-13:3123456789019"},
      {"412345678901", "ABAABB", "EAN-13:4123456789018"}, {"512345678901", "ABBAAB", "EAN-13:5123456789017"},
      {"612345678901", "ABBBAA", "EAN-13:6123456789016"}, {"712345678901", "ABABAB", "EAN-13:7123456789015"},
      {"812345678901", "ABABBA", "EAN-13:8123456789014"}, {"912345678901", "ABBABA", "EAN-13:9123456789013"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.text);
    const CTestBitmap bitmap = Painted(kTypeEan13, row.text);
    const std::string modules = Modules(bitmap, bitmap.nHeight() / 2);
    EXPECT_EQ(modules.substr(0, 3), "101");
    EXPECT_EQ(modules.substr(45, 5), "01010");
    EXPECT_EQ(modules.substr(92, 3), "101");
    std::string parities;
    for (int digit = 0; digit < 6; ++digit) {
      const std::string symbol = modules.substr(size_t(3 + 7 * digit), 7);
      EXPECT_EQ(symbol.front(), '0') << "a left-hand digit starts light";
      EXPECT_EQ(symbol.back(), '1') << "and ends dark";
      parities += std::count(symbol.begin(), symbol.end(), '1') % 2 ? 'A' : 'B';
    }
    EXPECT_EQ(parities, row.parities);
    for (int digit = 0; digit < 6; ++digit) {
      const std::string symbol = modules.substr(size_t(50 + 7 * digit), 7);
      EXPECT_EQ(symbol.front(), '1') << "a right-hand digit starts dark";
      EXPECT_EQ(std::count(symbol.begin(), symbol.end(), '1') % 2, 0) << "and has even parity";
    }

    EXPECT_EQ(ReadBack(bitmap, row.text), row.read);
  }
}

// UPC-E codes of number system 0, one for each check digit.
TEST(UpcEParity, EachCheckDigitGivesItsParitiesAndReadsBack) {
  const struct {
    const char* text;
    const char* read;
  } rows[] = {
      {"01200000001", "UPC-E:01200100"}, {"01200000004", "UPC-E:01200401"}, {"01200000007", "UPC-E:01200702"},
      {"01200000000", "UPC-E:01200003"}, {"01200000003", "UPC-E:01200304"}, {"01200000006", "UPC-E:01200605"},
      {"01200000009", "UPC-E:01200906"}, {"01200000002", "UPC-E:01200207"}, {"01200000005", "UPC-E:01200508"},
      {"01200000008", "UPC-E:01200809"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(ReadBack(Painted(kTypeUpcE, row.text), row.text, "--set upce.enable=1"), row.read);
  }
}

// 5-digit add-ons, one for each checksum 0 to 9.
TEST(AddOn5Parity, EachChecksumGivesItsParitiesAndReadsBack) {
  for (const char* addOn : {"50005", "50002", "50009", "50006", "50003", "50000", "50007", "50004", "50001", "50008"}) {
    SCOPED_TRACE(addOn);
    const std::string text = std::string("978020137962+") + addOn;
    EXPECT_EQ(ReadBack(Painted(kTypeEan13, text.c_str()), addOn, "--set ean5.enable=1"),
              std::string("EAN-5:") + addOn + "\nEAN-13:9780201379624");
  }
}

}  // namespace
