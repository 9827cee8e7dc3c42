#pragma once
// Swapping and moving one item of a sibling list, held as a vector in list
// order: the caller relinks the list afterwards.
#include <algorithm>
#include <vector>

// swap: a and b exchange places. Otherwise a moves immediately after b when
// b follows it, else immediately before b.
template <typename T>
void ReorderSiblings(std::vector<T*>& list, T* a, T* b, bool swap) {
  const auto ia = std::find(list.begin(), list.end(), a) - list.begin();
  const auto ib = std::find(list.begin(), list.end(), b) - list.begin();
  if (swap) {
    std::swap(list[ia], list[ib]);
    return;
  }
  // Once a is removed, b's old index is just after b when b followed a, and
  // b's own place when it preceded a.
  list.erase(list.begin() + ia);
  list.insert(list.begin() + ib, a);
}
