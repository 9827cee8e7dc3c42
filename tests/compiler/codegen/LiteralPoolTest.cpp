#include "compiler/codegen/LiteralPool.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "common/bytebuffer/LittleEndian.h"
#include "compiler/codebuffers/CompilerWorkBuffers.h"

namespace {

uint32_t WordAt(const CGrowBuffer& pool, uint32_t at) { return LoadU32(pool.pData() + at); }

// Each length gets its entry of 8 header bytes and its bytes padded to 4;
// the header word carries the length and the kind flags, the link the
// reference given.
TEST(LiteralPoolTest, ANewLiteralIsOneHeaderedPaddedEntry) {
  struct Row {
    uint32_t length;
    uint32_t entryBytes;
  };
  const char bytes[] = "abcdefgh";
  for (Row row : {Row{0, 8}, Row{1, 12}, Row{3, 12}, Row{4, 12}, Row{5, 16}, Row{8, 16}}) {
    CompilerWorkBuffers buffers;
    ASSERT_TRUE(buffers.bAllocated());
    EXPECT_EQ(nAddLiteral(buffers, bytes, kLiteralAnsiText, row.length, 40), 0u) << row.length;
    ASSERT_EQ(buffers.literals.nLength(), row.entryBytes) << row.length;
    EXPECT_EQ(WordAt(buffers.literals, 0), row.length | kLiteralAnsiText) << row.length;
    EXPECT_EQ(WordAt(buffers.literals, 4), 40u) << row.length;
    EXPECT_EQ(std::memcmp(buffers.literals.pData() + 8, bytes, row.length), 0) << row.length;
    for (uint32_t at = 8 + row.length; at < row.entryBytes; ++at)
      EXPECT_EQ(buffers.literals.pData()[at], 0) << row.length;
  }
}

// Every use of a literal answers the reference of the use before it and
// becomes the entry's link: the uses form a chain that ends with 0. Equal
// bytes of another kind are the same literal; a literal one byte shorter or
// longer is another one.
TEST(LiteralPoolTest, UsesOfOneLiteralAreChained) {
  CompilerWorkBuffers buffers;
  ASSERT_TRUE(buffers.bAllocated());
  EXPECT_EQ(nAddLiteral(buffers, "hello", kLiteralAnsiText, 5, 100), 0u);
  EXPECT_EQ(nAddLiteral(buffers, "hello", kLiteralAnsiText, 5, 200), 100u);
  EXPECT_EQ(nAddLiteral(buffers, "hello", kLiteralWideText, 5, 300), 200u);
  EXPECT_EQ(buffers.literals.nLength(), 16u);
  EXPECT_EQ(WordAt(buffers.literals, 4), 300u);

  EXPECT_EQ(nAddLiteral(buffers, "hell", kLiteralAnsiText, 4, 400), 0u);
  EXPECT_EQ(nAddLiteral(buffers, "hello!", kLiteralAnsiText, 6, 500), 0u);
  EXPECT_EQ(buffers.literals.nLength(), 16u + 12u + 16u);
  EXPECT_EQ(nAddLiteral(buffers, "hell", kLiteralAnsiText, 4, 600), 400u);
  EXPECT_EQ(nAddLiteral(buffers, "", kLiteralAnsiText, 0, 700), 0u);
  EXPECT_EQ(nAddLiteral(buffers, "x", kLiteralAnsiText, 0, 800), 700u);  // any empty literal
  EXPECT_EQ(buffers.literals.nLength(), 16u + 12u + 16u + 8u);
}

// A pool whose last entry claims more bytes than the pool holds (one byte
// short, or a header alone) is not read past its end: the walk stops there
// and the literal is appended.
TEST(LiteralPoolTest, ACutEntryEndsTheWalk) {
  struct Row {
    uint32_t claimed;
    uint32_t present;
  };
  for (Row row : {Row{5, 4}, Row{5, 0}, Row{1, 0}}) {
    CompilerWorkBuffers buffers;
    ASSERT_TRUE(buffers.bAllocated());
    buffers.literals.AppendInt32(row.claimed);
    buffers.literals.AppendInt32(9);
    buffers.literals.Append("hello", row.present);
    const uint32_t before = buffers.literals.nLength();
    EXPECT_EQ(nAddLiteral(buffers, "hello", kLiteralAnsiText, 5, 100), 0u) << row.present;
    EXPECT_EQ(buffers.literals.nLength(), before + 16) << row.present;
    EXPECT_EQ(WordAt(buffers.literals, before + 4), 100u) << row.present;
  }
}

// The pool grows past its first block and finds every entry it kept.
TEST(LiteralPoolTest, ThePoolGrowsAndKeepsItsEntries) {
  CompilerWorkBuffers buffers;
  ASSERT_TRUE(buffers.bAllocated());
  std::vector<uint32_t> numbers(3000);
  for (uint32_t i = 0; i < numbers.size(); ++i) {
    numbers[i] = i;
    ASSERT_EQ(nAddLiteral(buffers, &numbers[i], kLiteralAnsiText, 4, i + 1), 0u);
  }
  EXPECT_GT(buffers.literals.nCapacity(), CompilerWorkBuffers::kInitialCapacity);
  EXPECT_EQ(buffers.literals.nLength(), 3000u * 12u);
  EXPECT_EQ(nAddLiteral(buffers, &numbers[2999], kLiteralAnsiText, 4, 1), 3000u);
  EXPECT_EQ(nAddLiteral(buffers, &numbers[0], kLiteralAnsiText, 4, 1), 1u);
}

}  // namespace
