/*
 * Checks the block written by bWriteItemImage: a 12-byte header with total size, item count and
 * highest item number, then one record per item in enumeration order. The reader's answer decides
 * each item: 0 writes it, 1 skips it and 2 ends the enumeration.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "common/binarystream/BinaryStream.h"
#include "common/values/CTypedValue.h"
#include "vm/code/project/ItemImage.h"

namespace {

class Items : public IItemEnumeration {
 public:
  explicit Items(std::vector<uint16_t> items) : items_(std::move(items)) {}
  bool bEnumerate(uint32_t kind, IItemVisitor& visitor) noexcept override {
    lastKind = kind;
    for (uint16_t item : items_) {
      ++visited;
      // Counted before the visitor is asked, so the item that stops the enumeration is included.
      if (visitor.nWriteItem(item) == 1) break;
    }
    return true;
  }
  uint32_t lastKind = 0;
  int visited = 0;

 private:
  std::vector<uint16_t> items_;
};

uint32_t U32(CBinaryStream& stream, uint32_t at) {
  uint32_t value;
  std::memcpy(&value, stream.pData() + at, 4);
  return value;
}

TEST(ItemImageTest, ItemsAreCountedInEnumerationOrderWithTheHighestNumber) {
  Items items({5, 2, 9});
  CBinaryStream stream;
  std::vector<uint16_t> order;
  ASSERT_TRUE(bWriteItemImage(stream, 1, items, [&](uint16_t item, CTypedValue& value) {
    value.SetInt32(item * 10);
    order.push_back(item);
    return 0;
  }));
  EXPECT_EQ(items.lastKind, 1u);
  EXPECT_EQ(U32(stream, 0), stream.nSize());
  EXPECT_EQ(U32(stream, 4), 3u);
  EXPECT_EQ(U32(stream, 8), 9u);
  // The first record: its size, the item number 5, then the tagged value.
  const uint32_t first = U32(stream, 12);
  EXPECT_EQ(stream.pData()[16] | stream.pData()[17] << 8, 5);
  EXPECT_EQ(stream.pData()[18] | stream.pData()[19] << 8, 0x8001);
  // The record size includes its own four bytes, so the second record starts at 12 + first and its
  // item number, 2, lies four bytes further.
  EXPECT_EQ(stream.pData()[12 + first + 4] | stream.pData()[12 + first + 5] << 8, 2);
}

TEST(ItemImageTest, SkippedAndStoppingReadersLeaveAnEmptyBlock) {
  struct Case {
    int32_t answer;
    int visited;
  } cases[] = {{1, 3}, {2, 1}};
  for (const Case& c : cases) {
    Items items({5, 2, 9});
    CBinaryStream stream;
    ASSERT_TRUE(bWriteItemImage(stream, 3, items, [&](uint16_t, CTypedValue&) { return c.answer; }));
    EXPECT_EQ(stream.nSize(), 12u);
    EXPECT_EQ(U32(stream, 0), 12u);
    EXPECT_EQ(U32(stream, 4), 0u);
    // With no item written the highest number is all ones, which cannot be mistaken for item 0.
    EXPECT_EQ(U32(stream, 8), 0xFFFFFFFFu);
    EXPECT_EQ(items.visited, c.visited) << c.answer;
  }
}

}  // namespace
