/*
 * Supplies the blocks behind string handles and sends allocate and reallocate calls to the bound
 * allocator, or to a malloc-based one while none is bound. Binding asks the level once and stores
 * the answer, which later picks between the pair with flags and the pair without. Callers hold the
 * text pointer; the header sits just before it.
 */
#include "common/strings/StringAllocator.h"

#include <atomic>
#include <cstdlib>
#include <new>

#include "common/strings/RefStringBlock.h"

namespace {

// Exact heap blocks of the block layout, used until the library is bound to
// the process's allocator. Both allocate from the one process heap, so a
// block made by either may be freed by the other.
class CHeapStringAllocator final : public IStringAllocator {
 public:
  int32_t nLevel() noexcept override { return 2; }
  int32_t nAllocate(char** pp, uint32_t n) noexcept override { return nAllocateEx(pp, n, 0); }
  int32_t nReallocate(char** pp, uint32_t n) noexcept override { return nReallocateEx(pp, n, 0); }
  void Free(char* pText) noexcept override {
    if (pText) std::free(RefStringHeaderOf(pText));
  }
  int32_t nAllocateEx(char** pp, uint32_t n, uint32_t) noexcept override {
    // Where size_t has 32 bits, a larger n would wrap the sum and give a block too small for the
    // writes below.
    if (n > UINT32_MAX - kRefStringBlockExtra) return 100;
    void* block = std::malloc(size_t(n) + kRefStringBlockExtra);
    if (!block) return 100;
    auto* header = new (block) SRefStringHeader{};
    header->nRefs.store(1, std::memory_order_relaxed);
    header->nCapacity = n;
    char* text = RefStringTextOf(header);
    text[0] = text[1] = 0;
    text[n] = text[n + 1] = 0;
    *pp = text;
    return 0;
  }
  int32_t nReallocateEx(char** pp, uint32_t n, uint32_t) noexcept override {
    if (n > UINT32_MAX - kRefStringBlockExtra) return 100;
    // *pp must already hold a block, since the header address is computed from it. On failure the
    // old block and *pp stay valid.
    void* block = std::realloc(RefStringHeaderOf(*pp), size_t(n) + kRefStringBlockExtra);
    if (!block) return 100;
    auto* header = static_cast<SRefStringHeader*>(block);
    header->nCapacity = n;
    // Shrinking cuts the text: length 40 resized to n = 10 becomes length 10, with the terminator
    // at bytes 10 and 11.
    if (header->nLength > n) header->nLength = n;
    char* text = RefStringTextOf(header);
    text[header->nLength] = text[header->nLength + 1] = 0;
    text[n] = text[n + 1] = 0;
    *pp = text;
    return 0;
  }
};

CHeapStringAllocator gHeapAllocator;
std::atomic<IStringAllocator*> gpBound{nullptr};
std::atomic<bool> gbBoundUsesFlags{true};  // the bound level is above 1

}  // namespace

void BindStringAllocator(IStringAllocator* pAllocator) noexcept {
  // The flag is stored before the pointer, so a thread that loads the new pointer with acquire
  // also sees its flag.
  gbBoundUsesFlags.store((pAllocator ? pAllocator : &gHeapAllocator)->nLevel() > 1);
  gpBound.store(pAllocator);
}

IStringAllocator* pBoundStringAllocator() noexcept {
  IStringAllocator* p = gpBound.load(std::memory_order_acquire);
  return p ? p : &gHeapAllocator;
}

int32_t nAllocateBoundBlock(char** ppText, uint32_t nBytes) noexcept {
  IStringAllocator* a = pBoundStringAllocator();
  return gbBoundUsesFlags.load(std::memory_order_relaxed) ? a->nAllocateEx(ppText, nBytes, 0)
                                                          : a->nAllocate(ppText, nBytes);
}

int32_t nReallocateBoundBlock(char** ppText, uint32_t nBytes) noexcept {
  IStringAllocator* a = pBoundStringAllocator();
  return gbBoundUsesFlags.load(std::memory_order_relaxed) ? a->nReallocateEx(ppText, nBytes, 0)
                                                          : a->nReallocate(ppText, nBytes);
}
