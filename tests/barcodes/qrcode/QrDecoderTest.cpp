// Symbols made by qrencode decode to the text they were made from, at the
// version boundaries, every level and every mask; damaged symbols within
// and one beyond what their correction codewords and their format and
// version information can bear.
#include <gtest/gtest.h>

#include <bit>

#include "barcodes/qrcode/QrDecoder.h"
#include "barcodes/qrcode/QrReedSolomon.h"
#include "common/text/Utf8.h"
#include "tests/barcodes/qrcode/QrTestSymbols.h"

namespace {

using qr_tests::QrencodeGrid;

// Has qrencode make a grid of modules, damages or rewrites a copy of it where the test calls for
// that, and compares what DecodeQRCode returns with the text that went in. Other tests call the
// stages on their own: ReadVersion and ReadFormatInformation give the version and mask,
// ReadCodewords needs both to collect the codewords, GetDataBlocks splits them and CorrectErrors
// repairs one block. Level numbers index this table and the levels of a version, so L, M, Q, H
// must keep the order 0 to 3.
const char* const kLevelNames[] = {"L", "M", "Q", "H"};

struct RoundTrip {
  int32_t version;
  int32_t level;
  const char* options;  // mode options of qrencode
  const char* bytes;
  const char* text;  // UTF-8
};

class QrRoundTrip : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(QrRoundTrip, DecodesTheEncodedText) {
  const RoundTrip& c = GetParam();
  const CBitMatrix grid = QrencodeGrid(std::string("-v ") + std::to_string(c.version) + " -l " +
                                           kLevelNames[c.level] + " " + c.options,
                                       c.bytes);
  // qrencode takes a larger version when the text does not fit, so the width is checked first:
  // version 7 has 4 x 7 + 17 = 45 modules a side.
  ASSERT_EQ(grid.nWidth(), 4 * c.version + 17) << "qrencode made no symbol of this version";
  QrResult result;
  ASSERT_EQ(DecodeQRCode(grid, &result), kQrOk);
  EXPECT_EQ(Utf16ToUtf8(result.text), c.text);
  EXPECT_EQ(result.level, c.level);
  // raw holds the data codewords alone. Version 5 at level Q has 134 codewords in four blocks with
  // 18 correction codewords each, which leaves 134 - 72 = 62.
  EXPECT_EQ(int32_t(result.raw.size()),
            nQrTotalCodewords(*pQrVersion(c.version), c.level) -
                [&] {
                  const QrBlockLevel& l = pQrVersion(c.version)->levels[c.level];
                  return (l.blocks1 + l.blocks2) * l.correctionPerBlock;
                }());
}

std::vector<RoundTrip> RoundTrips() {
  std::vector<RoundTrip> cases;
  // Version 6 is the last without version information and 7 the first with it; 1 and 40 are the
  // ends of the range.
  for (int32_t version : {1, 6, 7, 40})
    for (int32_t level = 0; level < 4; ++level) cases.push_back({version, level, "", "HELLO 1234", "HELLO 1234"});
  cases.push_back({1, 3, "", "0123", "0123"});
  cases.push_back({2, 1, "", "31415926535897932384626", "31415926535897932384626"});
  // The literal is split after \x9F because e is a hexadecimal digit and would be read into the
  // escape.
  cases.push_back({3, 0, "-8", "Gr\xC3\xBC\xC3\x9F" "e aus K\xC3\xB6ln", "Gr\xC3\xBC\xC3\x9F" "e aus K\xC3\xB6ln"});
  cases.push_back({2, 0, "-8", "caf\xE9 cr\xE8me", "caf\xC3\xA9 cr\xC3\xA8me"});
  cases.push_back({1, 0, "-k", "\x93\xFA\x96\x7B", "\xE6\x97\xA5\xE6\x9C\xAC"});
  cases.push_back({10, 2, "-8", "https://example.org/a?b=c&d=e", "https://example.org/a?b=c&d=e"});
  cases.push_back({27, 3, "", "MIXED mode 0123456789 text", "MIXED mode 0123456789 text"});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Symbols, QrRoundTrip, ::testing::ValuesIn(RoundTrips()));

bool Masked(int32_t mask, int32_t i, int32_t j) {
  // i is the row and j the column; a data module is inverted where the condition of its mask is 0.
  // For mask 4, row 2 and column 3 give (1 + 1) % 2 = 0, inverted; row 0 and column 3 give 1, left
  // alone.
  const int32_t conditions[8] = {(i + j) % 2,
                                 i % 2,
                                 j % 3,
                                 (i + j) % 3,
                                 (i / 2 + j / 3) % 2,
                                 (i * j) % 2 + (i * j) % 3,
                                 ((i * j) % 2 + (i * j) % 3) % 2,
                                 ((i + j) % 2 + (i * j) % 3) % 2};
  return conditions[mask] == 0;
}

// The symbol with its data under another mask, its format information
// rewritten to say so.
CBitMatrix Remasked(const CBitMatrix& grid, int32_t level, int32_t from, int32_t to) {
  CBitMatrix result = grid;
  // Function modules carry no mask and must stay as they are. The grid has to be one whose version
  // can be read.
  const CBitMatrix function = QrFunctionPattern(*ReadVersion(grid));
  // One flip takes the old mask off and puts the new one on; where both masks agree nothing
  // changes, so equal masks leave the data as it was.
  for (int32_t y = 0; y < grid.nHeight(); ++y)
    for (int32_t x = 0; x < grid.nWidth(); ++x)
      if (!function.bGet(x, y) && Masked(from, y, x) != Masked(to, y, x)) result.Flip(x, y);
  // The format information numbers the levels differently: L is 1, M 0, Q 3 and H 2. Level Q with
  // mask 7 gives 3 x 8 + 7 = 31.
  const uint32_t levelBits[4] = {1, 0, 3, 2};
  const uint32_t code = nQrFormatInformation((levelBits[level] << 3) | uint32_t(to));
  qr_tests::WriteFormatCopies(&result, code, code);
  return result;
}

TEST(QrDecoder, EveryMaskDecodes) {
  const CBitMatrix grid = QrencodeGrid("-v 2 -l Q", "MASKS 0-7");
  QrFormat format;
  ASSERT_TRUE(ReadFormatInformation(grid, &format));
  for (int32_t mask = 0; mask < 8; ++mask) {
    const CBitMatrix remasked = Remasked(grid, format.level, format.mask, mask);
    QrFormat read;
    ASSERT_TRUE(ReadFormatInformation(remasked, &read));
    EXPECT_EQ(read.mask, mask);
    QrResult result;
    ASSERT_EQ(DecodeQRCode(remasked, &result), kQrOk) << "mask " << mask;
    EXPECT_EQ(Utf16ToUtf8(result.text), "MASKS 0-7");
  }
}

TEST(QrDecoder, LevelHMaskSevenOfVersionOne) {
  const CBitMatrix grid = QrencodeGrid("-v 1 -l H", "H7");
  QrFormat format;
  ASSERT_TRUE(ReadFormatInformation(grid, &format));
  QrResult result;
  ASSERT_EQ(DecodeQRCode(Remasked(grid, kQrLevelH, format.mask, 7), &result), kQrOk);
  EXPECT_EQ(result.level, kQrLevelH);
  EXPECT_EQ(Utf16ToUtf8(result.text), "H7");
}

// A value whose 15 bits lie more than 3 bits from every format code,
// masked or not.
uint32_t FarFromEveryFormat() {
  for (uint32_t bits = 0; bits < 0x8000; ++bits) {
    bool far = true;
    for (uint32_t content = 0; content < 32 && far; ++content) {
      // Both forms are tested, with and without the mask 0x5412, so that the value cannot be
      // corrected to either.
      const uint32_t code = nQrFormatInformation(content);
      far = std::popcount(bits ^ code) > 3 && std::popcount(bits ^ code ^ 0x5412u) > 3;
    }
    if (far) return bits;
  }
  // 0 can mean "none found", since it is itself the unmasked code of content 0 and so never far.
  return 0;
}

uint32_t FlipBits(uint32_t value, int32_t count) {
  for (int32_t i = 0; i < count; ++i) value ^= 1u << (2 * i + 1);
  return value;
}

TEST(QrDecoder, FormatInformationWithinAndBeyondThreeBitErrors) {
  const CBitMatrix grid = QrencodeGrid("-v 1 -l M", "FORMAT");
  QrFormat format;
  ASSERT_TRUE(ReadFormatInformation(grid, &format));
  const uint32_t code = nQrFormatInformation((0u << 3) | uint32_t(format.mask));
  const uint32_t far = FarFromEveryFormat();
  ASSERT_NE(far, 0u);
  struct Case {
    uint32_t first, second;
    int32_t expected;
  };
  // Two format codes differ in at least 7 bits, so three wrong bits still leave one nearest code.
  // One readable copy is enough.
  const Case cases[] = {
      {code, code, kQrOk},
      {far, code, kQrOk},                                 // the second copy alone
      {code, far, kQrOk},                                 // the first copy alone
      {FlipBits(code, 3), FlipBits(code, 3), kQrOk},      // three bits wrong in each
      {FlipBits(code, 3), far, kQrOk},
      {far, far, kQrFormatError},
  };
  for (const Case& c : cases) {
    CBitMatrix damaged = grid;
    qr_tests::WriteFormatCopies(&damaged, c.first, c.second);
    QrResult result;
    EXPECT_EQ(DecodeQRCode(damaged, &result), c.expected) << std::hex << c.first << " " << c.second;
    if (c.expected == kQrOk) {
      EXPECT_EQ(Utf16ToUtf8(result.text), "FORMAT");
    }
  }
}

TEST(QrDecoder, TheSecondFormatCopyAsTheEncoderWroteIt) {
  // The first copy destroyed; the second one's modules left as qrencode
  // placed them, so its reading order is the standard's.
  const CBitMatrix grid = QrencodeGrid("-v 2 -l Q", "SECOND COPY");
  const uint32_t far = FarFromEveryFormat();
  CBitMatrix damaged = grid;
  qr_tests::WriteFormatCopies(&damaged, far, far);
  const int32_t d = grid.nWidth();
  // Both copies were overwritten, and the second is now put back from the untouched grid: eight
  // modules at the right end of row 8 and seven at the foot of column 8, 15 bits in all.
  for (int32_t i = 0; i < 8; ++i) qr_tests::SetModule(&damaged, d - 1 - i, 8, grid.bGet(d - 1 - i, 8));
  for (int32_t y = d - 7; y < d; ++y) qr_tests::SetModule(&damaged, 8, y, grid.bGet(8, y));
  QrResult result;
  ASSERT_EQ(DecodeQRCode(damaged, &result), kQrOk);
  EXPECT_EQ(Utf16ToUtf8(result.text), "SECOND COPY");
  EXPECT_EQ(result.level, kQrLevelQ);
}

// Inverts the modules of the rectangle.
CBitMatrix Inverted(const CBitMatrix& grid, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  CBitMatrix damaged = grid;
  // Both edges are included: columns 17 to 20 by rows 9 to 20 are 4 x 12 = 48 modules, six
  // codewords.
  for (int32_t y = top; y <= bottom; ++y)
    for (int32_t x = left; x <= right; ++x) damaged.Flip(x, y);
  return damaged;
}

TEST(QrDecoder, CodewordErrorsUpToTheCorrectionCapacity) {
  // In version 1 the first codewords fill the two-column strips at the
  // bottom right, four rows each: columns 19-20 up, 17-18 down, 15-16 up.
  struct Case {
    int32_t level;
    int32_t left, top, right, bottom;
    int32_t expected;
  };
  // Each wrong codeword costs two correction codewords: version 1 has 17 at level H, enough for 8,
  // and 7 at level L, enough for 3.
  const Case cases[] = {
      {kQrLevelH, 17, 9, 20, 20, kQrOk},             // 6 codewords of 8 correctable
      {kQrLevelH, 15, 9, 20, 20, kQrTooManyErrors},  // 9
      {kQrLevelL, 19, 13, 20, 20, kQrOk},            // 2 of 3
      {kQrLevelL, 17, 9, 20, 20, kQrTooManyErrors},  // 6 of 3
  };
  for (const Case& c : cases) {
    const CBitMatrix grid = QrencodeGrid(std::string("-v 1 -l ") + kLevelNames[c.level], "ERRORS");
    QrResult result;
    EXPECT_EQ(DecodeQRCode(Inverted(grid, c.left, c.top, c.right, c.bottom), &result), c.expected)
        << kLevelNames[c.level] << " " << c.left << "," << c.top;
    if (c.expected == kQrOk) {
      EXPECT_EQ(Utf16ToUtf8(result.text), "ERRORS");
    }
    if (c.expected != kQrOk) {
      EXPECT_TRUE(result.text.empty());
    }
  }
}

TEST(QrDecoder, EightCodewordErrorsAreCorrectedAndNineAreNot) {
  const CBitMatrix grid = QrencodeGrid("-v 1 -l H", "BOUNDARY");
  CBitMatrix eight = Inverted(grid, 17, 9, 20, 20);
  // Columns 15-16, rows 13-20 add 16 modules, two codewords, to the first six; the last call adds
  // rows 9-12, the ninth.
  eight = Inverted(eight, 15, 13, 16, 20);
  QrResult result;
  ASSERT_EQ(DecodeQRCode(eight, &result), kQrOk);
  EXPECT_EQ(Utf16ToUtf8(result.text), "BOUNDARY");
  EXPECT_EQ(DecodeQRCode(Inverted(eight, 15, 9, 16, 12), &result), kQrTooManyErrors);
}

TEST(QrDecoder, CorrectErrorsOfOneBlock) {
  CBitMatrix grid = QrencodeGrid("-v 1 -l L", "BLOCK");
  QrFormat format;
  ASSERT_TRUE(ReadFormatInformation(grid, &format));
  std::vector<uint8_t> codewords;
  ASSERT_TRUE(ReadCodewords(&grid, *pQrVersion(1), format.mask, &codewords));
  const std::vector<QrDataBlock> blocks = GetDataBlocks(codewords, *pQrVersion(1), kQrLevelL);
  ASSERT_EQ(blocks.size(), 1u);
  const std::vector<uint8_t> clean = blocks[0].codewords;
  for (int32_t errors = 0; errors <= 4; ++errors) {
    std::vector<uint8_t> block = clean;
    // The errors fall on codewords 3, 8, 13 and 18, and the XOR values 0x5A to 0x5D are never 0,
    // so each one is a real change.
    for (int32_t i = 0; i < errors; ++i) block[size_t(5 * i + 3)] ^= uint8_t(0x5A + i);
    const bool corrected = CorrectErrors(&block, 7);
    EXPECT_EQ(corrected, errors <= 3) << errors;
    if (corrected) {
      EXPECT_EQ(block, clean);
    }
  }
  std::vector<uint8_t> lastCorrection = clean;
  lastCorrection.back() ^= 0xFF;
  EXPECT_TRUE(CorrectErrors(&lastCorrection, 7));
  EXPECT_EQ(lastCorrection, clean);
  std::vector<uint8_t> tooShort;
  EXPECT_FALSE(CorrectErrors(&tooShort, 7));
}

TEST(QrDecoder, BlocksAreDealtRoundRobin) {
  // Version 5 level Q: two blocks of 15 and two of 16 data codewords, 18
  // correction codewords each.
  std::vector<uint8_t> codewords(134);
  // Each value is its own index in the stream, so a block shows where its codewords came from:
  // index 14 of block 1 is 14 x 4 + 1 = 57. The short blocks sit out the sixteenth round, which
  // gives 60 and 61, and correction begins at 62.
  for (size_t i = 0; i < codewords.size(); ++i) codewords[i] = uint8_t(i);
  const std::vector<QrDataBlock> blocks = GetDataBlocks(codewords, *pQrVersion(5), kQrLevelQ);
  ASSERT_EQ(blocks.size(), 4u);
  EXPECT_EQ(blocks[0].dataCount, 15);
  EXPECT_EQ(blocks[3].dataCount, 16);
  EXPECT_EQ(blocks[0].codewords[0], 0);
  EXPECT_EQ(blocks[3].codewords[0], 3);
  EXPECT_EQ(blocks[1].codewords[14], 57);
  EXPECT_EQ(blocks[2].codewords[15], 60);  // the extra data codewords of the longer blocks
  EXPECT_EQ(blocks[3].codewords[15], 61);
  EXPECT_EQ(blocks[0].codewords[15], 62);  // then the correction codewords
  EXPECT_EQ(blocks[2].codewords[16], 64);
  EXPECT_EQ(blocks[3].codewords[33], 133);
}

TEST(QrDecoder, VersionInformation) {
  // The version stands in the high bits with 12 check bits below it: 7 x 0x1000 + 0xC94.
  EXPECT_EQ(nQrVersionInformation(7), 0x07C94u);
  EXPECT_EQ(nQrVersionInformation(40), 0x28C69u);
  const CBitMatrix grid = QrencodeGrid("-v 7 -l L", "VERSION SEVEN");
  ASSERT_EQ(grid.nWidth(), 45);
  // The top-right block at columns 34-36, rows 0-5; the bottom-left one at
  // rows 34-36, columns 0-5.
  struct Case {
    bool damageTopRight3, destroyTopRight, destroyBottomLeft;
    bool found;
  };
  const Case cases[] = {
      {false, false, false, true},
      {true, false, false, true},   // three bits wrong
      {false, true, false, true},   // the bottom-left copy answers
      {false, false, true, true},
      {false, true, true, false},
  };
  for (const Case& c : cases) {
    CBitMatrix damaged = grid;
    if (c.damageTopRight3) {
      damaged.Flip(34, 0);
      damaged.Flip(35, 2);
      damaged.Flip(36, 5);
    }
    // Inverts 9 of the copy's 18 bits, too many to correct, so the other copy has to answer.
    if (c.destroyTopRight) damaged = Inverted(damaged, 34, 0, 36, 2);
    if (c.destroyBottomLeft) damaged = Inverted(damaged, 0, 34, 2, 36);
    const QrVersion* version = ReadVersion(damaged);
    EXPECT_EQ(version != nullptr, c.found);
    if (version) {
      EXPECT_EQ(version->version, 7);
    }
    QrResult result;
    EXPECT_EQ(DecodeQRCode(damaged, &result), c.found ? kQrOk : kQrFormatError);
  }
}

TEST(QrDecoder, GridsOfNoVersion) {
  // A side is 4 x version + 17: 17 would be version 0 and 181 version 41, while 20, 22, 23 and 24
  // fall between versions.
  for (int32_t dimension : {0, 17, 20, 22, 23, 24, 181}) {
    CBitMatrix grid(dimension, dimension);
    QrResult result;
    EXPECT_EQ(DecodeQRCode(grid, &result), kQrFormatError) << dimension;
  }
  // Each side alone belongs to a version, 21 to 1 and 25 to 2, but the two must be equal.
  CBitMatrix notSquare(21, 25);
  QrResult result;
  EXPECT_EQ(DecodeQRCode(notSquare, &result), kQrFormatError);
}

}  // namespace
