// Whether allocations of a chosen failing size reach the test program's own
// allocator: a checker that brings its own allocator (Valgrind) bypasses it.
#pragma once

#include <cstddef>
#include <new>

inline bool bFailingSizeHonoured(std::size_t& failingSize) {
  failingSize = 1;
  void* probe = ::operator new(1, std::nothrow);
  failingSize = 0;
  if (probe == nullptr) return true;
  ::operator delete(probe);
  return false;
}
