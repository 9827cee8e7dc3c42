// A replacement of the global allocator without exceptions whose allocations
// of one chosen size fail, for tests of what code does when memory runs out.
// It defines the program's operator new(size_t, nothrow_t): include it in one
// source of a test program only (a second one would not link).
#pragma once

#include <cstddef>
#include <new>

namespace failingallocator {

// Allocations without exceptions of this size fail on this thread (0: none).
inline thread_local std::size_t gnFailingSize = 0;

}  // namespace failingallocator

void* operator new(std::size_t nSize, const std::nothrow_t&) noexcept {
  if (nSize == failingallocator::gnFailingSize) return nullptr;
  try {
    return ::operator new(nSize);
  } catch (...) {
    return nullptr;
  }
}

namespace failingallocator {

// Whether failing allocations reach this allocator: a checker that brings its
// own allocator (Valgrind) bypasses it.
inline bool bFailingAllocationsHonoured() {
  gnFailingSize = 1;
  void* probe = ::operator new(1, std::nothrow);
  gnFailingSize = 0;
  if (probe == nullptr) return true;
  ::operator delete(probe);
  return false;
}

}  // namespace failingallocator
