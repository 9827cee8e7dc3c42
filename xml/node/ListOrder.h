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

// Whether b comes after a in their sibling list.
template <typename T>
bool bComesAfter(const T* a, const T* b) {
  for (const T* item = a ? a->next : nullptr; item; item = item->next)
    if (item == b) return true;
  return false;
}

// Points a's neighbours (or the list's head and last links) at it.
template <typename T>
void LinkNeighbours(T* a, T** ppHead, T** ppLast) {
  if (a->prev) a->prev->next = a;
  else *ppHead = a;
  if (a->next) a->next->prev = a;
  else if (ppLast) *ppLast = a;
}

// Exchanges the places of two siblings of one doubly linked list, adjacent
// or not; the list's head (and last link, when it has one) follow.
template <typename T>
void SwapSiblings(T** ppHead, T** ppLast, T* a, T* b) {
  if (a == b) return;
  T* aPrev = a->prev;
  T* aNext = a->next;
  T* bPrev = b->prev;
  T* bNext = b->next;
  if (aNext == b) {
    a->prev = b, a->next = bNext, b->prev = aPrev, b->next = a;
  } else if (bNext == a) {
    b->prev = a, b->next = aNext, a->prev = bPrev, a->next = b;
  } else {
    a->prev = bPrev, a->next = bNext, b->prev = aPrev, b->next = aNext;
  }
  LinkNeighbours(a, ppHead, ppLast);
  LinkNeighbours(b, ppHead, ppLast);
}

// Unlinks a and links it immediately before b, or immediately after it.
template <typename T>
void MoveSibling(T** ppHead, T** ppLast, T* a, T* b, bool before) {
  if (a == b) return;
  if (a->prev) a->prev->next = a->next;
  else *ppHead = a->next;
  if (a->next) a->next->prev = a->prev;
  else if (ppLast) *ppLast = a->prev;
  a->prev = before ? b->prev : b;
  a->next = before ? b : b->next;
  LinkNeighbours(a, ppHead, ppLast);
}
