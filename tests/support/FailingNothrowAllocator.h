// A replacement of the global allocator without exceptions whose allocations
// of one chosen size fail, for tests of what code does when memory runs out.
// It defines the program's operator new(size_t, nothrow_t): include it in one
// source of a test program only (a second one would not link).
#pragma once

#include <cstddef>
#include <new>

#include "tests/support/FailingAllocationProbe.h"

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

inline bool bFailingAllocationsHonoured() { return bFailingSizeHonoured(gnFailingSize); }

}  // namespace failingallocator
