#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <vector>

#include "common/containers/DynArray.h"
#include "controls/objectmodel/containers/CountedInterface.h"
#include "controls/objectmodel/containers/GatherRanges.h"
#include "controls/objectmodel/containers/PathBuilder.h"
#include "controls/objectmodel/containers/SipBinding.h"
#include "controls/objectmodel/containers/SortByIndex.h"
#include "controls/objectmodel/containers/StorageObject.h"

namespace {

struct Counted {
  std::vector<int> values;
  int compares = 0, swaps = 0;
};

int32_t Compare(void* object, int32_t i, int32_t j) {
  auto* data = static_cast<Counted*>(object);
  ++data->compares;
  return data->values[i] > data->values[j] ? 1 : data->values[i] < data->values[j] ? -1 : 0;
}
void Swap(void* object, int32_t i, int32_t j) {
  auto* data = static_cast<Counted*>(object);
  ++data->swaps;
  std::swap(data->values[i], data->values[j]);
}

TEST(SortByIndex, SortsThroughCompareAndSwapOnly) {
  std::mt19937 random(7);
  for (int count : {2, 7, 8, 9, 100, 1000}) {
    Counted data;
    for (int i = 0; i < count; ++i) data.values.push_back(int(random() % 50));
    SortByIndex(&data, count, Compare, Swap);
    EXPECT_TRUE(std::is_sorted(data.values.begin(), data.values.end())) << count;
  }
  for (int count : {0, 1}) {
    Counted data{{5}};
    SortByIndex(&data, count, Compare, Swap);
    EXPECT_EQ(data.compares + data.swaps, 0);
  }
}

TEST(PathBuilder, KeepsSegmentsAndTheirCoordinates) {
  CPathBuilder path;
  path.AddLine({0, 0}, {1, 2});
  path.AddCurve({1, 2}, {3, 4}, {5, 6});
  EXPECT_EQ(path.Segments(), (std::vector<uint8_t>{2, 3}));
  EXPECT_EQ(path.Coordinates().size(), 10u);
  EXPECT_EQ(path.Coordinates()[9], 6.0);
}

class CCounted final : public ICountedInterface {
 public:
  uint32_t AddReference() noexcept override { return ++count; }
  uint32_t Release() noexcept override { return --count; }
  uint32_t count = 1;
};

TEST(CountedInterface, TheHolderKeepsOneReferenceToWhatItHolds) {
  CCounted first, second;
  CountedInterfaceHolder holder;
  SetCountedInterface(&holder, &first, 0, 5);
  SetCountedInterface(&holder, &second, 0, 6);
  EXPECT_EQ(first.count, 1u);
  EXPECT_EQ(second.count, 2u);
  EXPECT_EQ(holder.value, 6u);
  SetCountedInterface(&holder, nullptr, 0, 0);
  EXPECT_EQ(second.count, 1u);
}

TEST(SipBinding, AMissingLibraryLeavesEveryEntryNull) {
  SipBinding binding;
  binding.Load();
  EXPECT_EQ(binding.module, nullptr);  // this device has no input panel library
  EXPECT_EQ(binding.SipShowIM, nullptr);
  binding.Free();
}

}  // namespace

namespace {

std::vector<int> Contents(const CDynArray& array) {
  std::vector<int> out;
  for (uint32_t i = 0; i < array.nCount(); ++i) out.push_back(*static_cast<int*>(array.pAt(i)));
  return out;
}

TEST(GatherRanges, PlacesTheRangesAfterTheFirstElements) {
  CDynArray array(sizeof(int));
  for (int i = 0; i < 6; ++i) array.bAdd(&i);
  const ElementRange ranges[] = {{3, 2}, {1, 2}};
  ASSERT_TRUE(GatherRanges(array, 1, ranges, 2));
  EXPECT_EQ(Contents(array), (std::vector<int>{0, 3, 4, 1, 2, 5}));  // 5 keeps its place
  const ElementRange past[] = {{5, 2}};  // one element past the end
  EXPECT_FALSE(GatherRanges(array, 0, past, 1));
  EXPECT_FALSE(GatherRanges(array, 7, nullptr, 0));
  EXPECT_EQ(Contents(array), (std::vector<int>{0, 3, 4, 1, 2, 5}));
}

}  // namespace

namespace {

TEST(StorageObject, AnOwningStorageFreesItsThreeBuffersAndEmpties) {
  StorageObject storage;
  storage.data = static_cast<uint8_t*>(std::malloc(8));
  storage.second = static_cast<uint8_t*>(std::malloc(4));
  storage.third = static_cast<uint8_t*>(std::malloc(2));
  storage.size = 8;
  storage.length = 5;
  storage.flags = StorageObject::kFilledFlag | 0x3;
  storage.owns = true;
  FreeStorageObject(storage);  // LeakSanitizer checks the three buffers
  EXPECT_EQ(storage.data, nullptr);
  EXPECT_EQ(storage.second, nullptr);
  EXPECT_EQ(storage.third, nullptr);
  EXPECT_EQ(storage.size, 0u);
  EXPECT_EQ(storage.length, 0u);
  EXPECT_EQ(storage.flags, 0x3u);
  EXPECT_FALSE(storage.owns);
}

TEST(StorageObject, AStorageThatDoesNotOwnItsBuffersKeepsThem) {
  uint8_t block[4] = {};
  StorageObject storage;
  storage.data = block;
  storage.size = storage.length = 4;
  storage.flags = StorageObject::kFilledFlag;
  FreeStorageObject(storage);
  EXPECT_EQ(storage.data, block);
  EXPECT_EQ(storage.size, 4u);
  EXPECT_EQ(storage.flags, StorageObject::kFilledFlag);
}

}  // namespace
