#pragma once
// Counting, swapping and moving the items of a sibling list (libxml2 nodes,
// attributes or declarations, linked by next, and by prev where they have it).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

// The siblings from head on, in list order.
template <typename T>
std::vector<T*> SiblingList(T* head) {
  std::vector<T*> list;
  for (T* item = head; item; item = item->next) list.push_back(item);
  return list;
}

// The number of siblings from head on.
template <typename T>
int32_t nListLength(T* head) {
  int32_t n = 0;
  for (T* item = head; item; item = item->next) ++n;
  return n;
}

// swap: a and b exchange places. Otherwise a moves immediately after b when
// b follows it, else immediately before b.
template <typename T>
void ReorderItems(std::vector<T*>& list, T* a, T* b, bool swap) {
  const auto ia = std::find(list.begin(), list.end(), a) - list.begin();
  const auto ib = std::find(list.begin(), list.end(), b) - list.begin();
  if (swap) {
    std::swap(list[ia], list[ib]);
  } else {
    // Once a is removed, b's old index is just after b when b followed a,
    // and b's own place when it preceded a.
    list.erase(list.begin() + ia);
    list.insert(list.begin() + ib, a);
  }
}

// ReorderItems, then the prev/next links are set in the new order.
template <typename T>
void ReorderSiblings(std::vector<T*>& list, T* a, T* b, bool swap) {
  ReorderItems(list, a, b, swap);
  for (size_t i = 0; i < list.size(); ++i) {
    list[i]->prev = i ? list[i - 1] : nullptr;
    list[i]->next = i + 1 < list.size() ? list[i + 1] : nullptr;
  }
}

// Swaps or moves a and b (as ReorderSiblings) in the list that starts at
// *ppHead, which then points at the new first item; answers the new last.
template <typename T>
T* ReorderList(T** ppHead, T* a, T* b, bool swap) {
  std::vector<T*> list = SiblingList(*ppHead);
  ReorderSiblings(list, a, b, swap);
  *ppHead = list.front();
  return list.back();
}
