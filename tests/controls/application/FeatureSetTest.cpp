#include <gtest/gtest.h>

#include <vector>

#include "common/errors/CXError.h"
#include "controls/objectmodel/application/FeatureSet.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"

namespace {

std::vector<uint8_t> Block(uint32_t version, uint32_t length, uint32_t word0, uint32_t word1,
                           std::vector<uint8_t> bits, bool withCount = true) {
  std::vector<uint8_t> out;
  for (uint32_t value : {version, length, word0, word1})
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(value >> (8 * i)));
  if (withCount) out.push_back(uint8_t(bits.size()));
  out.insert(out.end(), bits.begin(), bits.end());
  return out;
}

TEST(FeatureSet, WrittenBlocksReadBack) {
  CFeatureSet set;
  set.SwitchOff(3, true);
  set.SwitchOff(127, true);
  std::vector<uint8_t> block = set.Write();
  // version, length 14 + 3 (count and two bits), then the words and the bits
  EXPECT_EQ(block, Block(141202, 15, 8, 0, {3, 127}));
  CFeatureSet read;
  EXPECT_EQ(read.nRead(block), block.size());
  EXPECT_FALSE(read.bIsOn(3));
  EXPECT_FALSE(read.bIsOn(127));
  EXPECT_TRUE(read.bIsOn(4));
}

TEST(FeatureSet, TheOldestVersionKeepsTwoWords) {
  CFeatureSet read;
  std::vector<uint8_t> block = Block(141201, 12, 0x5, 0x80000000u, {}, false);
  EXPECT_EQ(read.nRead(block), block.size());
  EXPECT_EQ(read.Words().words[0], 5u);
  EXPECT_EQ(read.Words().words[1], 0x80000000u);
  EXPECT_EQ(read.Words().words[2], 0u);
}

TEST(FeatureSet, DamagedBlocksLeaveTheSetAlone) {
  const std::vector<uint8_t> good = Block(141202, 14, 0, 0, {9});
  struct Row {
    const char* why;
    std::vector<uint8_t> block;
  };
  std::vector<uint8_t> oneShort(good.begin(), good.end() - 1);
  std::vector<uint8_t> fieldShort(good.begin(), good.begin() + 15);
  const Row rows[] = {
      {"one byte short", oneShort},
      {"no bit count", fieldShort},
      {"bit number 128", Block(141202, 14, 0, 0, {128})},
      {"record longer than the block", Block(141202, 99, 0, 0, {9})},
      {"record shorter than its fields", Block(141202, 2, 0, 0, {9})},
      {"empty", {}},
  };
  for (const Row& row : rows) {
    CFeatureSet set;
    set.SwitchOff(1, true);
    EXPECT_EQ(set.nRead(row.block), 0u) << row.why;
    EXPECT_FALSE(set.bIsOn(1)) << row.why;
    EXPECT_TRUE(set.bIsOn(9)) << row.why;
  }
  EXPECT_EQ(CFeatureSet().nRead(good), good.size());
}

TEST(FeatureSet, VersionsOutsideTheRangeLeaveAPendingError) {
  struct Row {
    uint32_t version, code;
  };
  for (Row row : {Row{141200, kErrDescriptionTooOld}, Row{141302, kErrDescriptionTooNew}}) {
    CFeatureSet set;
    EXPECT_EQ(set.nRead(Block(row.version, 14, 0, 0, {1})), 0u);
    CXError* pending = pTakePendingError();
    ASSERT_NE(pending, nullptr);
    EXPECT_EQ(uint32_t(pending->nCode), row.code);
    pending->Release();
  }
  CFeatureSet set;
  EXPECT_NE(set.nRead(Block(141301, 14, 0, 0, {1})), 0u);  // the newest accepted
}

}  // namespace
