// Images of symbols made by qrencode, read back: at several module sizes,
// rotated, with noise and with uneven lighting; and images that hold no
// symbol, no contrast, or are too narrow for the block thresholds.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "barcodes/qrcode/QrBinarizer.h"
#include "barcodes/qrcode/QrDecoder.h"
#include "barcodes/qrcode/QrDetector.h"
#include "barcodes/qrcode/QrImageReader.h"
#include "common/text/Utf8.h"
#include "tests/barcodes/qrcode/QrTestSymbols.h"

namespace {

QrLuminance FromGrey(const qr_tests::GreyImage& image) {
  return QrLuminance{image.width, image.height, image.pixels};
}

// Given no -m option, qrencode adds its margin of 4 modules. It takes -v as the smallest version,
// so a longer text could come out larger.
QrLuminance Symbol(const std::string& options, const std::string& text) {
  return FromGrey(qr_tests::QrencodeImage(options, text));
}

// The image turned by `degrees` about its centre onto a white canvas of
// the diagonal's size (nearest pixel).
QrLuminance Rotated(const QrLuminance& image, double degrees) {
  // The angle runs clockwise on the screen because y grows downwards: at 90 degrees c = 0 and s =
  // 1, so the pixel straight below the new centre comes from the right of the old one.
  const double angle = degrees * M_PI / 180.0, c = std::cos(angle), s = std::sin(angle);
  const int32_t size = int32_t(std::ceil(std::hypot(image.width, image.height))) + 4;
  QrLuminance out{size, size, std::vector<uint8_t>(size_t(size) * size_t(size), 255)};
  const double cx = image.width / 2.0, cy = image.height / 2.0, half = size / 2.0;
  // Goes over the canvas and looks up the source pixel; going over the source instead would leave
  // holes where rounding sends two pixels to one place.
  for (int32_t y = 0; y < size; ++y)
    for (int32_t x = 0; x < size; ++x) {
      const double dx = x - half, dy = y - half;
      // floor and not a plain cast: -0.4 must become -1 and be refused below, while a cast would
      // make it 0 and smear the edge outwards.
      const int32_t sx = int32_t(std::floor(cx + c * dx + s * dy)), sy = int32_t(std::floor(cy - s * dx + c * dy));
      if (sx >= 0 && sy >= 0 && sx < image.width && sy < image.height)
        out.pixels[size_t(y) * size_t(size) + size_t(x)] = image.At(sx, sy);
    }
  return out;
}

// The image resized by `factor` (nearest pixel): modules of a fractional
// number of pixels.
QrLuminance Scaled(const QrLuminance& image, double factor) {
  // Cutting to whole pixels also keeps the lookup in range: the last x is at most image.width *
  // factor - 1, which divided by factor is less than image.width.
  const int32_t width = int32_t(image.width * factor), height = int32_t(image.height * factor);
  QrLuminance out{width, height, std::vector<uint8_t>(size_t(width) * size_t(height))};
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x)
      out.pixels[size_t(y) * size_t(width) + size_t(x)] = image.At(int32_t(x / factor), int32_t(y / factor));
  return out;
}

// Gaussian noise of the deviation, the same every run.
QrLuminance Noisy(QrLuminance image, double deviation) {
  std::mt19937 random(12345);
  std::normal_distribution<double> noise(0.0, deviation);
  // Clamped before the narrowing: 255 with noise of +40 is 295, which as a byte would wrap to 39
  // and turn a white pixel dark.
  for (uint8_t& p : image.pixels) p = uint8_t(std::clamp(int32_t(std::lround(p + noise(random))), 0, 255));
  return image;
}

// Light falling from left to right: dark modules at the right are lighter
// than light ones at the left, so no single threshold separates them.
QrLuminance UnevenlyLit(QrLuminance image) {
  for (int32_t y = 0; y < image.height; ++y)
    for (int32_t x = 0; x < image.width; ++x) {
      uint8_t& p = image.pixels[size_t(y) * size_t(image.width) + size_t(x)];
      // Dark runs from 20 at the left to at most 159 at the right, and light lies 80 above it,
      // from 100 to at most 239. The multiplication must come first, since x / image.width alone
      // is 0 in whole numbers.
      const int32_t dark = 20 + 140 * x / image.width;
      p = uint8_t(p > 128 ? dark + 80 : dark);
    }
  return image;
}

struct ImageCase {
  const char* name;
  // A function, so that qrencode runs when the case is tested and not while kImages is set up; the
  // lambdas convert to it because they capture nothing.
  QrLuminance (*make)();
  const char* text;
};

// Its 28 bytes do not fit the 16 data codewords of version 1 at level M or version 2 at level H,
// so those cases use shorter texts.
const char kUrl[] = "https://example.org/qr?id=42";

const ImageCase kImages[] = {
    {"version 1, 4 pixels a module", [] { return Symbol("-v 1 -l M -s 4", "V1 SAMPLED"); }, "V1 SAMPLED"},
    {"version 2, 3 pixels", [] { return Symbol("-v 2 -l L -s 3", kUrl); }, kUrl},
    {"version 7, 5 pixels", [] { return Symbol("-v 7 -l H -s 5", kUrl); }, kUrl},
    {"version 10, 2 pixels", [] { return Symbol("-v 10 -l Q -s 2", kUrl); }, kUrl},
    {"version 25, 3 pixels", [] { return Symbol("-v 25 -l M -s 3", kUrl); }, kUrl},
    {"version 40, 2 pixels", [] { return Symbol("-v 40 -l L -s 2", kUrl); }, kUrl},
    {"rotated 90", [] { return Rotated(Symbol("-v 3 -l Q -s 5", kUrl), 90.0); }, kUrl},
    {"rotated 180", [] { return Rotated(Symbol("-v 3 -l Q -s 5", kUrl), 180.0); }, kUrl},
    {"rotated 15", [] { return Rotated(Symbol("-v 3 -l Q -s 6", kUrl), 15.0); }, kUrl},
    {"rotated 33", [] { return Rotated(Symbol("-v 5 -l M -s 6", kUrl), 33.0); }, kUrl},
    {"rotated 300", [] { return Rotated(Symbol("-v 2 -l H -s 6", "TURNED"), 300.0); }, "TURNED"},
    // Larger symbols turned: the module size comes out a little wrong and the
    // first dimension found is not one; the retry's neighbours are.
    {"version 13 rotated 45", [] { return Rotated(Symbol("-v 13 -l M -s 4", kUrl), 45.0); }, kUrl},
    {"version 34 rotated 7", [] { return Rotated(Symbol("-v 34 -l M -s 4", kUrl), 7.0); }, kUrl},
    {"version 22 rotated 100", [] { return Rotated(Symbol("-v 22 -l M -s 4", kUrl), 100.0); }, kUrl},
    {"version 6 at 3.5 pixels a module", [] { return Scaled(Symbol("-v 6 -l Q -s 5", kUrl), 0.7); }, kUrl},
    {"version 20 at 2.6 pixels a module", [] { return Scaled(Symbol("-v 20 -l L -s 4", kUrl), 0.65); }, kUrl},
    {"noisy", [] { return Noisy(Symbol("-v 4 -l H -s 5", kUrl), 40.0); }, kUrl},
    {"unevenly lit", [] { return UnevenlyLit(Symbol("-v 4 -l L -s 5", kUrl)); }, kUrl},
};

class QrImages : public ::testing::TestWithParam<ImageCase> {};

TEST_P(QrImages, ReadBack) {
  const QrLuminance image = GetParam().make();
  // Fails when no symbol was made. Rotated() turns an empty image into a white 4 by 4 canvas that
  // passes here, so for turned cases that shows at the read.
  ASSERT_GT(image.width, 0);
  QrResult result;
  ASSERT_EQ(ReadQRCodeFromLuminance(image, &result), kQrOk) << GetParam().name;
  EXPECT_EQ(Utf16ToUtf8(result.text), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Symbols, QrImages, ::testing::ValuesIn(kImages));

// Reads two levels of each version, 80 symbols in all: odd versions get M and H, even ones L and
// Q. Version 1 gives 1 % 4 = 1 and 3 % 4 = 3.
TEST(QrImageReader, EveryVersionAndLevel) {
  for (int32_t version = 1; version <= 40; ++version)
    for (int32_t level : {version % 4, (version + 2) % 4}) {
      // The letters follow the level numbers 0 to 3 that result.level is compared with. The text
      // must stay short: version 1 at level H has 72 data bits, and "VERSION 1" takes 63 in
      // alphanumeric mode.
      const std::string options = std::string("-v ") + std::to_string(version) + " -l " + "LMQH"[level] + " -s " +
                                  (version > 20 ? "2" : "3");
      const QrLuminance image = Symbol(options, "VERSION " + std::to_string(version));
      QrResult result;
      ASSERT_EQ(ReadQRCodeFromLuminance(image, &result), kQrOk) << options;
      EXPECT_EQ(Utf16ToUtf8(result.text), "VERSION " + std::to_string(version));
      EXPECT_EQ(result.level, level);
    }
}

TEST(QrImageReader, UnevenLightNeedsTheBlockThresholds) {
  const QrLuminance image = UnevenlyLit(Symbol("-v 4 -l L -s 5", kUrl));
  CBitMatrix bits;
  ASSERT_EQ(BinarizeGlobal(image, &bits), kQrOk);
  QrDetection detection;
  QrResult result;
  // Failing at either stage counts, and the decoder runs only on a grid that was found.
  // BinarizeGlobal() itself succeeds on this image; it is the bits that are of no use.
  const bool global = DetectQRCode(bits, &detection) == kQrOk && DecodeQRCode(detection.grid, &result) == kQrOk;
  EXPECT_FALSE(global);
  ASSERT_EQ(BinarizeLocal(image, &bits), kQrOk);
  ASSERT_EQ(DetectQRCode(bits, &detection), kQrOk);
  EXPECT_EQ(DecodeQRCode(detection.grid, &result), kQrOk);
}

TEST(QrImageReader, VersionOneIsSampledWithoutAlignment) {
  const QrLuminance image = Symbol("-v 1 -l M -s 4", "V1");
  CBitMatrix bits;
  ASSERT_EQ(BinarizeLocal(image, &bits), kQrOk);
  QrDetection detection;
  ASSERT_EQ(DetectQRCode(bits, &detection), kQrOk);
  EXPECT_EQ(detection.grid.nWidth(), 21);
  EXPECT_EQ(detection.centres.size(), 3u);
  // Finder centres 3.5 modules in from the corners, after the 4-module margin.
  EXPECT_NEAR(detection.centres[1].x, (4 + 3.5) * 4, 1.0);
  EXPECT_NEAR(detection.centres[1].y, (4 + 3.5) * 4, 1.0);
  // The centres come in the order bottom-left, top-left, top-right. 17.5 is 21 - 3.5, so this one
  // lies at 21.5 * 4 = 86 pixels.
  EXPECT_NEAR(detection.centres[0].y, (4 + 17.5) * 4, 1.0);
  EXPECT_NEAR(detection.centres[2].x, (4 + 17.5) * 4, 1.0);

  const QrLuminance larger = Symbol("-v 2 -l M -s 4", "V2");
  ASSERT_EQ(BinarizeLocal(larger, &bits), kQrOk);
  ASSERT_EQ(DetectQRCode(bits, &detection), kQrOk);
  // The detection is reused, so this also shows that the centres are replaced: added to the
  // earlier three they would be 7.
  EXPECT_EQ(detection.centres.size(), 4u);  // with its alignment pattern
}

TEST(QrImageReader, NarrowImagesUseTheHistogram) {
  // 39 pixels wide: below the block thresholds' minimum of 40.
  QrLuminance image{39, 100, std::vector<uint8_t>(39 * 100, 255)};
  for (int32_t y = 0; y < 100; ++y)
    for (int32_t x = 0; x < 39; ++x)
      if ((x / 4 + y / 4) % 2) image.pixels[size_t(y) * 39 + size_t(x)] = 0;
  CBitMatrix local, global;
  ASSERT_EQ(BinarizeLocal(image, &local), kQrOk);
  ASSERT_EQ(BinarizeGlobal(image, &global), kQrOk);
  // Equality at each pixel shows that the local method falls back to the global one below its
  // minimum width.
  for (int32_t y = 0; y < 100; ++y)
    for (int32_t x = 0; x < 39; ++x) ASSERT_EQ(local.bGet(x, y), global.bGet(x, y));
  QrResult result;
  EXPECT_EQ(ReadQRCodeFromLuminance(image, &result), kQrNotFound);
}

TEST(QrImageReader, ImagesWithoutASymbol) {
  struct Case {
    const char* name;
    QrLuminance image;
    int32_t expected;
  };
  QrLuminance stripes{120, 120, std::vector<uint8_t>(120 * 120, 255)};
  for (int32_t y = 0; y < 120; ++y)
    for (int32_t x = 0; x < 120; ++x)
      if ((x / 6) % 2) stripes.pixels[size_t(y) * 120 + size_t(x)] = 10;
  // Stripes have contrast but equal runs, never a finder's 1:1:3:1:1. The last two cases announce
  // more pixels than they hold, so they must be refused before the pixels are read.
  const Case cases[] = {
      {"uniform grey", {100, 100, std::vector<uint8_t>(100 * 100, 128)}, kQrNoContrast},
      {"uniform grey, narrow", {30, 30, std::vector<uint8_t>(30 * 30, 128)}, kQrNoContrast},
      {"stripes", stripes, kQrNotFound},
      {"no pixels", {0, 0, {}}, kQrNotFound},
      {"pixels one short", {10, 10, std::vector<uint8_t>(99, 0)}, kQrNotFound},
      {"too large", {8192, 4097, {}}, kQrNotFound},
  };
  for (const Case& c : cases) {
    QrResult result;
    EXPECT_EQ(ReadQRCodeFromLuminance(c.image, &result), c.expected) << c.name;
  }
}

TEST(QrImageReader, HistogramPeaksTooClose) {
  // Two levels two buckets apart give no contrast; three apart do.
  for (const auto& [dark, expected] : {std::pair{8 * 10, kQrNoContrast}, std::pair{8 * 9, kQrOk}}) {
    QrLuminance image{50, 50, std::vector<uint8_t>(50 * 50, 8 * 12)};
    // With an even width of 50 each row alternates dark and light, so both levels are equally
    // frequent. At 8 levels a bucket, 96 lies in bucket 12, 80 in 10 and 72 in 9.
    for (size_t i = 0; i < image.pixels.size(); i += 2) image.pixels[i] = uint8_t(dark);
    CBitMatrix bits;
    EXPECT_EQ(BinarizeGlobal(image, &bits), expected) << dark;
  }
}

}  // namespace
