#include "controls/objectmodel/containers/SortByIndex.h"

#include <tuple>
#include <utility>
#include <vector>

namespace {

constexpr int32_t kInsertionRange = 7;

void InsertionSort(void* object, int32_t first, int32_t last, IndexCompare compare, IndexSwap swap) {
  for (int32_t i = first + 1; i <= last; ++i)
    for (int32_t j = i; j > first && compare(object, j - 1, j) > 0; --j) swap(object, j - 1, j);
}

// Partitions first..last around the element moved to first; the pivot's
// final position.
int32_t Partition(void* object, int32_t first, int32_t last, IndexCompare compare, IndexSwap swap) {
  swap(object, first, first + (last - first) / 2);
  int32_t store = first;
  for (int32_t i = first + 1; i <= last; ++i)
    if (compare(object, first, i) > 0) swap(object, ++store, i);
  swap(object, first, store);
  return store;
}

}  // namespace

void SortByIndex(void* object, int32_t count, IndexCompare compare, IndexSwap swap) {
  if (count < 2) return;
  std::vector<std::pair<int32_t, int32_t>> pending;
  int32_t first = 0, last = count - 1;
  for (;;) {
    if (last - first + 1 <= kInsertionRange) {
      InsertionSort(object, first, last, compare, swap);
      if (pending.empty()) return;
      std::tie(first, last) = pending.back();
      pending.pop_back();
      continue;
    }
    int32_t pivot = Partition(object, first, last, compare, swap);
    // The larger side waits; the smaller one is sorted next.
    if (pivot - first < last - pivot) {
      pending.emplace_back(pivot + 1, last);
      last = pivot - 1;
    } else {
      pending.emplace_back(first, pivot - 1);
      first = pivot + 1;
    }
    if (first > last) {
      if (pending.empty()) return;
      std::tie(first, last) = pending.back();
      pending.pop_back();
    }
  }
}
