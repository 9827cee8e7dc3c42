// The 70-byte block of an engine file: its byte image and its round trip.
#include <gtest/gtest.h>

#include <cstring>

#include "database/localfile/EngineHeaderBlock.h"

namespace {

// Encodes a block into its 70 bytes, compares them with fixed offsets and decodes them again. Two
// names of 33 bytes each come first, then the state, the flags, the cipher mode and the pack mode
// at 66 to 69. The buffer is filled with 0xEE beforehand, so a byte the encoder left alone would
// not pass for a zero.
TEST(EngineHeaderBlock, TheByteImage) {
  SEngineHeaderBlock block;
  block.name1 = u"Caf\u00e9";
  block.name2 = u"Second";
  block.state = 7;
  block.enciphered = true;
  block.cipherKind = kCipherKind2052;
  block.cipherMode = 3;
  block.packMode = 1;
  uint8_t bytes[kEngineHeaderBlockSize];
  std::memset(bytes, 0xEE, sizeof bytes);
  EncodeEngineHeaderBlock(block, bytes);
  EXPECT_EQ(std::memcmp(bytes, "Caf\xe9\0", 5), 0);
  EXPECT_EQ(bytes[32], 0);
  EXPECT_EQ(std::memcmp(bytes + 33, "Second\0", 7), 0);
  EXPECT_EQ(bytes[65], 0);
  EXPECT_EQ(bytes[66], 7);
  EXPECT_EQ(bytes[67], 0x50);
  EXPECT_EQ(bytes[68], 3);
  EXPECT_EQ(bytes[69], 1);
  EXPECT_EQ(DecodeEngineHeaderBlock(bytes), block);
}

TEST(EngineHeaderBlock, RoundTripsAndItsRules) {
  struct Row {
    bool marked, enciphered;
    uint32_t kind;
    uint8_t flags;
    uint32_t kindRead;
  };
  // The flags add up: mark 0x80, encipherment 0x40 and 0x10 for kind 2052 make 0xD0. The mark is
  // independent of the rest and survives alone.
  const Row rows[] = {
      {false, false, kCipherKindPlain, 0x00, kCipherKindPlain},
      {true, false, kCipherKindPlain, 0x80, kCipherKindPlain},
      {false, true, kCipherKindPlain, 0x40, kCipherKindPlain},
      {false, true, kCipherKind2051, 0x60, kCipherKind2051},
      {true, true, kCipherKind2052, 0xD0, kCipherKind2052},
      {false, false, kCipherKind2051, 0x00, kCipherKindPlain},  // no encipherment, no kind
  };
  for (const Row& row : rows) {
    SEngineHeaderBlock block;
    // The longest name that fits: 32 characters with the NUL in the field's last byte.
    block.name1 = std::u16string(32, u'N');
    block.marked = row.marked;
    block.enciphered = row.enciphered;
    block.cipherKind = row.kind;
    uint8_t bytes[kEngineHeaderBlockSize];
    EncodeEngineHeaderBlock(block, bytes);
    EXPECT_EQ(bytes[67], row.flags) << int(row.flags);
    const SEngineHeaderBlock read = DecodeEngineHeaderBlock(bytes);
    EXPECT_EQ(read.cipherKind, row.kindRead) << int(row.flags);
    EXPECT_EQ(read.name1, block.name1) << "a name of exactly 32 characters";
    EXPECT_EQ(read.marked, row.marked);
  }

  SEngineHeaderBlock block;
  block.name1 = std::u16string(33, u'L');
  block.name2 = u"\u4e2d";
  uint8_t bytes[kEngineHeaderBlockSize];
  EncodeEngineHeaderBlock(block, bytes);
  const SEngineHeaderBlock read = DecodeEngineHeaderBlock(bytes);
  EXPECT_EQ(read.name1, std::u16string(32, u'L')) << "cut to 32 characters";
  EXPECT_EQ(read.name2, u"?") << "a character cp1252 lacks";

  // No name field holds a NUL now, so the decoder must stop by length, at 32 characters. The flag
  // byte is set separately because 0x41 contains the encipherment bit.
  std::memset(bytes, 0x41, sizeof bytes);
  bytes[67] = 0x30;  // kind bits without encipherment
  const SEngineHeaderBlock damaged = DecodeEngineHeaderBlock(bytes);
  EXPECT_EQ(damaged.name1.size(), 32u) << "a name without its NUL ends at the block's field";
  EXPECT_EQ(damaged.cipherKind, kCipherKindPlain);
  EXPECT_FALSE(damaged.enciphered);
}

}  // namespace
