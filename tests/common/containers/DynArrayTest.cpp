#include <gtest/gtest.h>

#include <vector>

#include "common/containers/DynArray.h"
#include "common/containers/FlaggedPtrArray.h"
#include "common/containers/ByteBuffer.h"
#include "common/containers/BinarySearch.h"

namespace {

std::vector<int32_t> Contents(const CDynArray& a) {
  std::vector<int32_t> out;
  for (uint32_t i = 0; i < a.nCount(); ++i) out.push_back(*static_cast<int32_t*>(a.pAt(i)));
  return out;
}

TEST(DynArray, StepOneGrowsByOneUpTo101ThenBy20) {
  CDynArray array(sizeof(int32_t), 1);
  std::vector<uint32_t> capacities;
  for (int32_t i = 0; i < 125; ++i) {
    ASSERT_TRUE(array.bAdd(&i));
    capacities.push_back(array.nCapacity());
  }
  EXPECT_EQ(capacities[100], 101u);
  EXPECT_EQ(capacities[101], 121u);
  EXPECT_EQ(capacities[121], 141u);
  for (int32_t i = 0; i < 125; ++i) EXPECT_EQ(*static_cast<int32_t*>(array.pAt(i)), i);
  // Large elements keep growing one at a time.
  CDynArray big(300, 1);
  uint8_t element[300] = {};
  for (int i = 0; i < 103; ++i) big.bAdd(element);
  EXPECT_EQ(big.nCapacity(), 103u);
}

TEST(DynArray, InsertRemoveSwapMove) {
  CDynArray array(sizeof(int32_t), 4);
  for (int32_t i = 0; i < 5; ++i) array.bAdd(&i);
  int32_t x = 9;
  ASSERT_TRUE(array.bInsertAt(&x, 2));
  EXPECT_EQ(Contents(array), (std::vector<int32_t>{0, 1, 9, 2, 3, 4}));
  EXPECT_FALSE(array.bInsertAt(&x, 7));  // beyond the end
  array.RemoveAt(1, 2);
  EXPECT_EQ(Contents(array), (std::vector<int32_t>{0, 2, 3, 4}));
  array.RemoveAt(3, 5);  // clipped to the count
  EXPECT_EQ(Contents(array), (std::vector<int32_t>{0, 2, 3}));
  array.Swap(0, 2);
  EXPECT_EQ(Contents(array), (std::vector<int32_t>{3, 2, 0}));
  array.bAdd(&x);
  array.Move(0, 3);
  EXPECT_EQ(Contents(array), (std::vector<int32_t>{2, 0, 9, 3}));
  array.Move(3, 1);
  EXPECT_EQ(Contents(array), (std::vector<int32_t>{2, 3, 0, 9}));
}

TEST(DynArray, EnsureRoomFillShrinkFree) {
  CDynArray array(sizeof(int32_t), 5);
  for (int32_t i = 0; i < 5; ++i) array.bAdd(&i);
  ASSERT_EQ(array.nCapacity(), 5u);
  ASSERT_TRUE(array.bEnsureRoom(7));  // full array, step 5: grows by 10
  EXPECT_EQ(array.nCapacity(), 15u);
  EXPECT_EQ(array.nGrowthStep(), 5u);  // the step is restored
  EXPECT_TRUE(array.bEnsureRoom(10));
  EXPECT_EQ(array.nCapacity(), 15u);
  array.ShrinkToFit();
  EXPECT_EQ(array.nCapacity(), 5u);
  int32_t seven = 7;
  ASSERT_TRUE(array.bInitFilled(3, &seven));
  EXPECT_EQ(Contents(array), (std::vector<int32_t>{7, 7, 7}));
  EXPECT_EQ(array.nCapacity(), 3u);
  array.RemoveAt(0, 3);
  array.ShrinkToFit();
  EXPECT_EQ(array.nCapacity(), 0u);
  EXPECT_EQ(array.pData(), nullptr);
  array.bAdd(&seven);
  array.FreeAll();
  EXPECT_EQ(array.nCount(), 0u);
}

TEST(FlaggedPtrArray, SetAtGrowsAndFlags) {
  CFlaggedPtrArray array(10);
  ASSERT_TRUE(array.bInit(10));
  int value = 0;
  void** slot = array.pSetAt(25);
  ASSERT_NE(slot, nullptr);
  *slot = &value;
  EXPECT_EQ(array.nCapacity(), 35u);
  EXPECT_EQ(array.nCount(), 26u);
  EXPECT_TRUE(array.bIsSet(25));
  EXPECT_FALSE(array.bIsSet(24));
  EXPECT_EQ(array.pGetAt(25), &value);
  EXPECT_EQ(array.pGetAt(30), nullptr);  // new slots are cleared
  array.pSetAt(3);
  EXPECT_EQ(array.nCount(), 26u);
  array.Clear();
  EXPECT_EQ(array.nCount(), 0u);
  EXPECT_FALSE(array.bIsSet(3));
}

TEST(ByteBuffer, SetSize) {
  CByteBuffer buffer;
  ASSERT_TRUE(buffer.bSetSize(16));
  EXPECT_EQ(buffer.nSize(), 16u);
  ASSERT_NE(buffer.pData(), nullptr);
  ASSERT_TRUE(buffer.bSetSize(0));
  EXPECT_EQ(buffer.pData(), nullptr);
}

int CompareInts(const void* key, const void* element) {
  int32_t a = *static_cast<const int32_t*>(key), b = *static_cast<const int32_t*>(element);
  return a < b ? -1 : a > b;
}

int g_calls = 0;
int CountingCompare(const void* key, const void* element) {
  ++g_calls;
  return CompareInts(key, element);
}

TEST(BinarySearch, FindsEveryElementAndNothingElse) {
  const int32_t sorted[] = {1, 3, 5, 7, 9, 11};
  for (uint32_t count = 0; count <= 6; ++count)
    for (int32_t key = 0; key <= 12; ++key) {
      auto* found = static_cast<const int32_t*>(pBinarySearch(&key, sorted, count, 4, CompareInts));
      bool present = key % 2 == 1 && key <= 2 * int32_t(count) - 1;
      EXPECT_EQ(found != nullptr, present) << count << " " << key;
      if (found) EXPECT_EQ(*found, key);
    }
  g_calls = 0;
  int32_t key = 1;
  EXPECT_EQ(pBinarySearch(&key, sorted, 0, 4, CountingCompare), nullptr);
  EXPECT_EQ(g_calls, 0);
  // Even count: the first probe is element n/2 - 1.
  key = 5;
  EXPECT_EQ(pBinarySearch(&key, sorted, 6, 4, CountingCompare), &sorted[2]);
  EXPECT_EQ(g_calls, 1);
}

}  // namespace
