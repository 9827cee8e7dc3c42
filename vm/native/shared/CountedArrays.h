#pragma once
// Emptying arrays of objects: of counted objects (each loses the array's
// reference and is deleted by its last holder), of owned objects (each
// deleted), and of named entries (name, text and an embedded object). The
// array's block is freed with it; the "AndDelete" and "Owner" forms also
// delete the array or the object holding it when asked to.
#include <cstdint>
#include <vector>

#include "common/heapstrings/HeapString.h"

// Flag of the deleting forms: the array or its owner is deleted as well.
inline constexpr uint32_t kDeleteHolder = 1;

template <class T>
void ReleaseAllInArray(std::vector<T*>& array) noexcept {
  for (T* p : array)
    if (p) p->Release();
  std::vector<T*>().swap(array);
}

template <class T>
void ReleaseAllInArrayAndDelete(std::vector<T*>* pArray, uint32_t nFlags) noexcept {
  ReleaseAllInArray(*pArray);
  if (nFlags & kDeleteHolder) delete pArray;
}

template <class T>
void DeleteAllInArray(std::vector<T*>& array) noexcept {
  for (T* p : array) delete p;
  std::vector<T*>().swap(array);
}

// An object holding an array of owned objects.
template <class T>
struct SCountedArrayOwner {
  std::vector<T*> elements;
};

template <class T>
void DeleteCountedArrayOwner(SCountedArrayOwner<T>* pOwner, uint32_t nFlags) noexcept {
  DeleteAllInArray(pOwner->elements);
  if (nFlags & kDeleteHolder) delete pOwner;
}

// An element of a record array: a name and a text (heap wide strings) and
// an object embedded in the entry.
// Deleting an entry destroys its object and frees both texts.
template <class TObject>
struct CNamedEntry {
  CNamedEntry() = default;
  CNamedEntry(const CNamedEntry&) = delete;
  CNamedEntry& operator=(const CNamedEntry&) = delete;
  ~CNamedEntry() {
    HStrFree(&pszText);
    HStrFree(&pszName);
  }
  char16_t* pszName = nullptr;
  char16_t* pszText = nullptr;
  TObject object;
};

template <class TObject>
void DestroyNamedEntries(std::vector<CNamedEntry<TObject>*>& array) noexcept {
  DeleteAllInArray(array);
}

template <class TObject>
void DeleteNamedEntryArray(std::vector<CNamedEntry<TObject>*>* pArray, uint32_t nFlags) noexcept {
  DestroyNamedEntries(*pArray);
  if (nFlags & kDeleteHolder) delete pArray;
}

// An object holding a text, an array of named entries and a second text.
template <class TObject>
struct SNamedEntryOwner {
  char16_t* pszFirst = nullptr;
  std::vector<CNamedEntry<TObject>*> entries;
  char16_t* pszSecond = nullptr;
};

template <class TObject>
void DeleteNamedEntryOwner(SNamedEntryOwner<TObject>* pOwner, uint32_t nFlags) noexcept {
  HStrFree(&pOwner->pszSecond);
  DestroyNamedEntries(pOwner->entries);
  HStrFree(&pOwner->pszFirst);
  if (nFlags & kDeleteHolder) delete pOwner;
}
