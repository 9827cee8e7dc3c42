// Tagged sized blocks written and read back, and readers of damaged ones.
#include <gtest/gtest.h>

#include <vector>

#include "common/binarystream/BinaryStream.h"
#include "compiler/codegen/TaggedBlocks.h"

namespace {

std::vector<uint8_t> Bytes(const CBinaryStream& stream) {
  return {stream.pData(), stream.pData() + stream.nSize()};
}

// A block opens with an eight-byte head, a four-byte count and then a four-byte tag, low byte
// first. The count takes in the head itself, so a block without content counts 8, not 0.
TEST(TaggedBlocksTest, AnEmptyBlockIsItsCountAndTag) {
  CBinaryStream stream;
  TaggedBlockWriter writer;
  BeginTaggedBlock(writer, stream, 2);
  EXPECT_EQ(stream.nEndSizedBlock(writer.start), 8u);
  EXPECT_EQ(Bytes(stream), (std::vector<uint8_t>{8, 0, 0, 0, 2, 0, 0, 0}));
}

TEST(TaggedBlocksTest, NestedBlocksCountTheirInnerBlocks) {
  CBinaryStream stream;
  TaggedBlockWriter outer, inner;
  BeginTaggedBlock(outer, stream, 2);
  BeginTaggedBlock(inner, stream, 1);
  stream.WriteInt16(0x1234);
  // The inner block is closed first, so that its bytes are complete when the outer count is taken:
  // 8 + 2 = 10 for the inner, 8 + 10 = 18 for the outer.
  stream.nEndSizedBlock(inner.start);
  stream.nEndSizedBlock(outer.start);
  ASSERT_TRUE(stream.bSetPosition(0));
  TaggedBlockReader first, second;
  ASSERT_TRUE(OpenTaggedBlock(first, stream));
  EXPECT_EQ(first.tag, 2u);
  EXPECT_EQ(first.end, 18u);
  ASSERT_TRUE(OpenTaggedBlock(second, stream));
  EXPECT_EQ(second.tag, 1u);
  // An end is a position in the stream, not a size: the inner block starts at 8 and counts 10, so
  // it ends at 18, where the outer one ends too.
  EXPECT_EQ(second.end, 18u);
  EXPECT_EQ(stream.ReadInt16(), 0x1234);
}

TEST(TaggedBlocksTest, ADamagedBlockIsNotOpened) {
  struct Row {
    std::vector<uint8_t> bytes;
    const char* why;
  };
  const Row rows[] = {
      {{8, 0, 0, 0, 2, 0, 0}, "one byte short of its head"},
      {{12, 0, 0, 0, 2, 0, 0, 0, 1, 2, 3}, "one byte short of its count"},
      {{4, 0, 0, 0, 2, 0, 0, 0}, "a count below its head"},
      {{}, "nothing"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.why);
    CBinaryStream stream;
    // The empty row skips the write, since data() of an empty vector may be null.
    if (!row.bytes.empty()) stream.WriteBytes(row.bytes.data(), uint32_t(row.bytes.size()));
    stream.bSetPosition(0);
    TaggedBlockReader reader;
    EXPECT_FALSE(OpenTaggedBlock(reader, stream));
    EXPECT_EQ(stream.nPosition(), 0u) << "the cursor stays";
    EXPECT_EQ(stream.nSize(), uint32_t(row.bytes.size())) << "the data does not grow";
  }
}

}  // namespace
