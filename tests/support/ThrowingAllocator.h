// A replacement of the global allocator whose allocations of one chosen size
// fail on the calling thread (new throws std::bad_alloc, the form without
// exceptions answers null), for tests of code that must answer the lack of
// memory instead of ending the process. It defines the program's operator
// new and delete, all over malloc and free: include it in one source of a
// test program only, never beside FailingNothrowAllocator.h.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <new>

#include "tests/support/FailingAllocationProbe.h"

namespace throwingallocator {

// Allocations of this size fail on this thread (0: none).
inline thread_local std::size_t gnFailingSize = 0;

}  // namespace throwingallocator

void* operator new(std::size_t nSize, const std::nothrow_t&) noexcept {
  if (throwingallocator::gnFailingSize && nSize == throwingallocator::gnFailingSize) return nullptr;
  return std::malloc(nSize ? nSize : 1);
}

void* operator new(std::size_t nSize) {
  if (void* p = ::operator new(nSize, std::nothrow)) return p;
  throw std::bad_alloc();
}

void* operator new[](std::size_t nSize, const std::nothrow_t&) noexcept { return ::operator new(nSize, std::nothrow); }
void* operator new[](std::size_t nSize) { return ::operator new(nSize); }

void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace throwingallocator {

inline bool bFailingAllocationsHonoured() { return bFailingSizeHonoured(gnFailingSize); }

}  // namespace throwingallocator
