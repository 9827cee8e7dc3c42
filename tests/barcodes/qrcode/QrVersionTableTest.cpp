// The version table against the standard's rules: every level of a version
// fills exactly the data modules that its function pattern leaves, the
// alignment centres are spaced as the standard places them, and the rows
// that the standard lists as examples.
#include <gtest/gtest.h>

#include "barcodes/qrcode/QrDecoder.h"
#include "barcodes/qrcode/QrVersionTable.h"

namespace {

TEST(QrVersionTable, EveryLevelFillsTheDataModules) {
  for (int32_t v = kQrMinVersion; v <= kQrMaxVersion; ++v) {
    const QrVersion& version = *pQrVersion(v);
    ASSERT_EQ(version.version, v);
    const CBitMatrix function = QrFunctionPattern(version);
    int32_t free = 0;
    for (int32_t y = 0; y < function.nHeight(); ++y)
      for (int32_t x = 0; x < function.nWidth(); ++x) free += !function.bGet(x, y);
    // The dark module beside the bottom-left finder lies in its format area.
    for (int32_t level = 0; level < 4; ++level) {
      // Version 1 leaves 208 modules free, 26 codewords, which level L splits into 19 for data and
      // 7 for correction. The division drops remainder bits: version 2 has 359 free modules, 44
      // codewords and 7 bits over.
      EXPECT_EQ(nQrTotalCodewords(version, level), free / 8) << "version " << v << " level " << level;
      const QrBlockLevel& l = version.levels[level];
      // blocks2 is 0 where the blocks of a level all have one length; otherwise those of the
      // second group carry one data codeword more.
      if (l.blocks2) {
        EXPECT_EQ(l.data2, l.data1 + 1) << "version " << v;
      }
    }
  }
}

TEST(QrVersionTable, AlignmentCentresFollowTheSpacingRule) {
  // Tested apart, because v / 7 + 2 would give 2 for version 1.
  EXPECT_EQ(nQrAlignmentCount(*pQrVersion(1)), 0);
  for (int32_t v = 2; v <= kQrMaxVersion; ++v) {
    const QrVersion& version = *pQrVersion(v);
    const int32_t count = nQrAlignmentCount(version);
    EXPECT_EQ(count, v / 7 + 2) << v;
    EXPECT_EQ(version.alignmentCentres[0], 6) << v;
    // The last centre lies 7 modules in from the symbol's width: version 40 is 177 wide, and 177 -
    // 7 = 170 = 4 * 40 + 10.
    EXPECT_EQ(version.alignmentCentres[count - 1], 4 * v + 10) << v;
    // Starts at 2 because the first gap may differ from the rest: version 40 has 24 and then 28
    // throughout.
    for (int32_t i = 2; i < count; ++i)
      EXPECT_EQ(version.alignmentCentres[i] - version.alignmentCentres[i - 1],
                version.alignmentCentres[count - 1] - version.alignmentCentres[count - 2])
          << v;
  }
}

TEST(QrVersionTable, RowsOfTheStandard) {
  struct Row {
    int32_t version;
    std::vector<int32_t> centres;
    // Correction codewords per block, then two groups as block count and data codewords. Version 5
    // at level Q has 2 blocks of 15 and 2 of 16, each with 18 for correction: 30 + 32 + 72 = 134,
    // the same total as 108 + 26 at level L.
    QrBlockLevel l, m, q, h;
  };
  const Row rows[] = {
      {1, {}, {7, 1, 19, 0, 0}, {10, 1, 16, 0, 0}, {13, 1, 13, 0, 0}, {17, 1, 9, 0, 0}},
      {2, {6, 18}, {10, 1, 34, 0, 0}, {16, 1, 28, 0, 0}, {22, 1, 22, 0, 0}, {28, 1, 16, 0, 0}},
      {5, {6, 30}, {26, 1, 108, 0, 0}, {24, 2, 43, 0, 0}, {18, 2, 15, 2, 16}, {22, 2, 11, 2, 12}},
      {7, {6, 22, 38}, {20, 2, 78, 0, 0}, {18, 4, 31, 0, 0}, {18, 2, 14, 4, 15}, {26, 4, 13, 1, 14}},
      {32, {6, 34, 60, 86, 112, 138}, {30, 17, 115, 0, 0}, {28, 10, 46, 23, 47}, {30, 10, 24, 35, 25}, {30, 19, 15, 35, 16}},
      {40, {6, 30, 58, 86, 114, 142, 170}, {30, 19, 118, 6, 119}, {28, 18, 47, 31, 48}, {30, 34, 24, 34, 25}, {30, 20, 15, 61, 16}},
  };
  auto same = [](const QrBlockLevel& a, const QrBlockLevel& b) {
    return a.correctionPerBlock == b.correctionPerBlock && a.blocks1 == b.blocks1 && a.data1 == b.data1 &&
           a.blocks2 == b.blocks2 && a.data2 == b.data2;
  };
  for (const Row& row : rows) {
    const QrVersion& version = *pQrVersion(row.version);
    // Must hold before the loop, which indexes the table's centres by the row's count.
    ASSERT_EQ(nQrAlignmentCount(version), int32_t(row.centres.size())) << row.version;
    for (size_t i = 0; i < row.centres.size(); ++i) EXPECT_EQ(version.alignmentCentres[i], row.centres[i]);
    EXPECT_TRUE(same(version.levels[kQrLevelL], row.l)) << row.version;
    EXPECT_TRUE(same(version.levels[kQrLevelM], row.m)) << row.version;
    EXPECT_TRUE(same(version.levels[kQrLevelQ], row.q)) << row.version;
    EXPECT_TRUE(same(version.levels[kQrLevelH], row.h)) << row.version;
  }
}

TEST(QrVersionTable, LookupOutsideTheVersionsFindsNothing) {
  EXPECT_EQ(pQrVersion(0), nullptr);
  EXPECT_EQ(pQrVersion(41), nullptr);
  EXPECT_EQ(pQrVersion(40)->version, 40);
}

}  // namespace
