/*
 * Checks how a feature set is stored as a block of bytes and read back, mostly with blocks put
 * together field by field so that a single one can be made wrong. nRead answers the number of
 * bytes it used, or 0 for a refused block, and a refusal must leave the features as they were. The
 * tests of refused blocks therefore switch a feature off beforehand and look at it afterwards. A
 * version out of range also leaves a pending error that lives outside the set, so a test that
 * causes one has to take and release it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "common/errors/CXError.h"
#include "controls/objectmodel/application/FeatureSet.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"

namespace {

// Lays out four 32-bit fields, low byte first, then a count byte and one byte for each
// switched-off feature. The length is written as given, so a test can make it wrong; a true one
// counts everything after the version, its own four bytes included.
std::vector<uint8_t> Block(uint32_t version, uint32_t length, uint32_t word0, uint32_t word1,
                           std::vector<uint8_t> bits, bool withCount = true) {
  std::vector<uint8_t> out;
  for (uint32_t value : {version, length, word0, word1})
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(value >> (8 * i)));
  // The oldest version ends after its two words and has neither count nor numbers.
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
  // 0x5 switches off features 0 and 2, and the top bit of the second word is feature 63. Features
  // from 64 up cannot be stored here and stay on.
  std::vector<uint8_t> block = Block(141201, 12, 0x5, 0x80000000u, {}, false);
  EXPECT_EQ(read.nRead(block), block.size());
  EXPECT_EQ(read.Words().words[0], 5u);
  EXPECT_EQ(read.Words().words[1], 0x80000000u);
  EXPECT_EQ(read.Words().words[2], 0u);
}

TEST(FeatureSet, DamagedBlocksLeaveTheSetAlone) {
  // The list names feature 9, so feature 9 still being on shows that nothing of a refused block
  // was taken, and feature 1 still being off shows that the set was not cleared.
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
  // The undamaged block is accepted, so the refusals above come from the damage.
  EXPECT_EQ(CFeatureSet().nRead(good), good.size());
}

TEST(FeatureSet, VersionsOutsideTheRangeLeaveAPendingError) {
  struct Row {
    uint32_t version, code;
  };
  // The two values next to the accepted range, 141201 to 141301. The error is taken in each turn
  // because an earlier one would stay pending and hide the second code.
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

TEST(FeatureSet, AVersionErrorKeepsTheSetAndTheFirstPendingError) {
  CFeatureSet set;
  set.SwitchOff(7, true);
  EXPECT_EQ(set.nRead(Block(141302, 14, 0, 0, {1})), 0u);
  // Too new comes first and too old second, so the code found below tells which of the two was
  // kept.
  EXPECT_EQ(set.nRead(Block(141200, 14, 0, 0, {1})), 0u);
  EXPECT_FALSE(set.bIsOn(7));
  EXPECT_TRUE(set.bIsOn(1));
  CXError* pending = pTakePendingError();
  ASSERT_NE(pending, nullptr);
  EXPECT_EQ(uint32_t(pending->nCode), kErrDescriptionTooNew) << "the first error stays pending";
  pending->Release();
  EXPECT_EQ(pTakePendingError(), nullptr);
}

// Each accepted version, the bit numbers at the word boundaries, and the
// record length taking the cursor past fields a later version may add.
TEST(FeatureSet, AcceptedBlocksGiveTheirWordsAndTheirRecordsEnd) {
  struct Row {
    const char* why;
    std::vector<uint8_t> block;
    size_t used;
    CFlagSet words;
  };
  // The length 18 is 14 for the known fields plus 4 bytes of the tail. Reading must use 4 + 18 =
  // 22 of the 23 bytes and leave 0xAA to whatever follows the record.
  std::vector<uint8_t> withTail = Block(141301, 18, 0, 0, {0});
  withTail.insert(withTail.end(), {0xEE, 0xEE, 0xEE, 0xEE, 0xAA});  // 4 bytes of the record, 1 beyond
  // In 141202 the list alone counts: 0 and 31 give 0x80000001, 32 gives bit 0 of the next word,
  // 127 the top bit of the last, and the 0xFF words are ignored. For 141201 a length of 0 is
  // accepted and the fixed 16 bytes are used.
  const Row rows[] = {
      {"141201: the two words", Block(141201, 12, 3, 4, {}, false), 16, {{3, 4, 0, 0}}},
      {"141201 without a record length", Block(141201, 0, 3, 4, {}, false), 16, {{3, 4, 0, 0}}},
      {"141202: the bits, the words set aside", Block(141202, 17, 0xFF, 0xFF, {0, 31, 32, 127}), 21,
       {{0x80000001u, 1, 0, 0x80000000u}}},
      {"141301 with a tail", withTail, 22, {{1, 0, 0, 0}}},
      {"no bits", Block(141202, 13, 0, 0, {}), 17, {{0, 0, 0, 0}}},
  };
  for (const Row& row : rows) {
    CFeatureSet set;
    // Feature 100 would be bit 4 of the last word. No row expects it, so an accepted block
    // replaces the whole set instead of adding to it.
    set.SwitchOff(100, true);
    EXPECT_EQ(set.nRead(row.block), row.used) << row.why;
    for (int i = 0; i < 4; ++i) EXPECT_EQ(set.Words().words[i], row.words.words[i]) << row.why << " word " << i;
  }
  EXPECT_EQ(pTakePendingError(), nullptr);
}

TEST(FeatureSet, ShortBlocksAreRefusedWithoutReadingPastThem) {
  const std::vector<uint8_t> bits = Block(141202, 16, 0, 0, {2, 64, 65});
  const std::vector<uint8_t> old = Block(141201, 12, 1, 1, {}, false);
  struct Row {
    const char* why;
    std::vector<uint8_t> block;
  };
  // The uncut list block has 20 bytes: cut to 19 its count of 3 has two numbers behind it, and cut
  // to 17 none. In the last row all 16 bytes are there, but a length of 13 puts the record's end
  // at 17.
  const Row rows[] = {
      {"bit count beyond the bytes", std::vector<uint8_t>(bits.begin(), bits.end() - 1)},
      {"bit count alone", std::vector<uint8_t>(bits.begin(), bits.begin() + 17)},
      {"141201 one byte short", std::vector<uint8_t>(old.begin(), old.end() - 1)},
      {"141201 one field short", std::vector<uint8_t>(old.begin(), old.end() - 4)},
      {"version only", std::vector<uint8_t>(old.begin(), old.begin() + 4)},
      {"141201 record beyond the block", Block(141201, 13, 1, 1, {}, false)},
  };
  for (const Row& row : rows) {
    // A copy of exactly the block's size lets the address checker see any read past it.
    std::vector<uint8_t> exact(row.block);
    exact.shrink_to_fit();
    CFeatureSet set;
    set.SwitchOff(9, true);
    EXPECT_EQ(set.nRead(exact), 0u) << row.why;
    // In the 141201 rows the words would switch off features 0 and 32, so there it is feature 9
    // staying off that shows the set was not replaced.
    EXPECT_FALSE(set.bIsOn(9)) << row.why;
    EXPECT_TRUE(set.bIsOn(2)) << row.why;
  }
  EXPECT_EQ(CFeatureSet().nRead(bits), bits.size());
}

}  // namespace
