#pragma once
// Emptying arrays of objects: of counted objects (each loses the array's
// reference and is deleted by its last holder), and of owned objects (each
// deleted). The array's block is freed with it.
#include <vector>

template <class T>
void ReleaseAllInArray(std::vector<T*>& array) noexcept {
  for (T* p : array)
    if (p) p->Release();
  std::vector<T*>().swap(array);
}

template <class T>
void DeleteAllInArray(std::vector<T*>& array) noexcept {
  for (T* p : array) delete p;
  std::vector<T*>().swap(array);
}
