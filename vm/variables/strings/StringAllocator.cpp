#include "vm/variables/strings/StringAllocator.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

SRefStringHeader* pHeapBlock(uint32_t nCapacity) {
  if (nCapacity > UINT32_MAX - kRefStringBlockExtra) return nullptr;
  void* p = std::malloc(size_t(nCapacity) + kRefStringBlockExtra);
  if (!p) return nullptr;
  auto* h = new (p) SRefStringHeader{};
  h->nCapacity = nCapacity;
  char* text = RefStringTextOf(h);
  text[nCapacity] = text[nCapacity + 1] = 0;
  return h;
}

// Readies a block for a new string and writes the zero bytes of the empty
// text. The two after the capacity were written when the block got its
// capacity; strings never write past it, so a pooled block keeps them.
char* pReady(SRefStringHeader* h) {
  h->nLink = 0;
  h->nFlags = 0;
  h->nRefs.store(1, std::memory_order_relaxed);
  h->nLength = 0;
  char* text = RefStringTextOf(h);
  text[0] = text[1] = 0;
  return text;
}

// Cuts a text longer than the block's capacity and writes the zero bytes
// after the text and after the capacity. A cut text no longer ends with the
// marker character of a code-page conversion.
void FitText(SRefStringHeader* h) {
  if (h->nLength > h->nCapacity) {
    h->nLength = h->nCapacity;
    h->nFlags &= ~kRefStringEndsWithMarker;
  }
  char* text = RefStringTextOf(h);
  text[h->nLength] = text[h->nLength + 1] = 0;
  text[h->nCapacity] = text[h->nCapacity + 1] = 0;
}

}  // namespace

CStringAllocator::~CStringAllocator() {
  for (SFreeList* list : {&m_small, &m_large}) {
    while (SRefStringHeader* h = list->pHead) {
      list->pHead = reinterpret_cast<SRefStringHeader*>(h->nLink);
      std::free(h);
    }
    list->nCount = 0;
  }
}

uint32_t CStringAllocator::nAllocationCapacity(uint32_t nBytes) noexcept {
  if (nBytes <= kSmallCapacity) return kSmallCapacity;
  if (nBytes <= kLargeCapacity) return kLargeCapacity;
  return nBytes > UINT32_MAX / 2 ? UINT32_MAX : nBytes * 2;
}

uint32_t CStringAllocator::nReallocationCapacity(uint32_t c, uint32_t n) noexcept {
  if (n <= kSmallCapacity) return kSmallCapacity;
  if (n <= kLargeCapacity) return kLargeCapacity;
  uint32_t e = n - c;  // a request below c wraps to a large increase
  if (e < c / 10) return c + c / 5;
  if (e < c / 5) return c + c / 2;
  if (e < c / 2) return 2 * c;
  return n > UINT32_MAX / 2 ? UINT32_MAX : 2 * n;
}

CStringAllocator::SFreeList* CStringAllocator::pListFor(uint32_t nCapacity) noexcept {
  if (nCapacity == kSmallCapacity) return &m_small;
  if (nCapacity == kLargeCapacity) return &m_large;
  return nullptr;
}

SRefStringHeader* CStringAllocator::pTakePooled(uint32_t nCapacity) noexcept {
  SFreeList* list = pListFor(nCapacity);
  if (!list) return nullptr;
  std::lock_guard<CSpinLock> guard(m_lock);
  SRefStringHeader* h = list->pHead;
  if (h) {
    list->pHead = reinterpret_cast<SRefStringHeader*>(h->nLink);
    --list->nCount;
  }
  return h;
}

int32_t CStringAllocator::nAllocateEx(char** ppText, uint32_t nBytes, uint32_t nFlags) noexcept {
  const bool bExact = nFlags & kAllocExact;
  const uint32_t nCapacity = bExact ? nBytes : nAllocationCapacity(nBytes);
  SRefStringHeader* h = bExact ? nullptr : pTakePooled(nCapacity);
  if (!h) h = pHeapBlock(nCapacity);
  if (!h) return 100;
  *ppText = pReady(h);
  return 0;
}

int32_t CStringAllocator::nReallocateEx(char** ppText, uint32_t nBytes, uint32_t nFlags) noexcept {
  if (!*ppText) return nAllocateEx(ppText, nBytes, nFlags);
  SRefStringHeader* old = RefStringHeaderOf(*ppText);
  const bool bExact = nFlags & kAllocExact;
  const uint32_t nCapacity = bExact ? nBytes : nReallocationCapacity(old->nCapacity, nBytes);
  if (SRefStringHeader* h = bExact ? nullptr : pTakePooled(nCapacity)) {
    // Moves the text into the pooled block; a request below the text's
    // length keeps only what fits in the new capacity.
    char* text = pReady(h);
    h->nFlags = old->nFlags;
    h->nLength = old->nLength;
    std::memcpy(text, *ppText, std::min(old->nLength, nCapacity));
    FitText(h);
    old->nRefs.store(0, std::memory_order_relaxed);
    Free(*ppText);
    *ppText = text;
    return 0;
  }
  if (nCapacity > UINT32_MAX - kRefStringBlockExtra) return 100;
  void* p = std::realloc(old, size_t(nCapacity) + kRefStringBlockExtra);
  if (!p) return 100;
  auto* h = static_cast<SRefStringHeader*>(p);
  h->nCapacity = nCapacity;
  FitText(h);
  *ppText = RefStringTextOf(h);
  return 0;
}

void CStringAllocator::Free(char* pText) noexcept {
  if (!pText) return;
  SRefStringHeader* h = RefStringHeaderOf(pText);
  if (SFreeList* list = pListFor(h->nCapacity)) {
    std::lock_guard<CSpinLock> guard(m_lock);
    if (list->nCount < kMaxPooled) {
      h->nLink = reinterpret_cast<uintptr_t>(list->pHead);
      list->pHead = h;
      ++list->nCount;
      return;
    }
  }
  std::free(h);
}

uint32_t CStringAllocator::nSmallFree() const noexcept {
  std::lock_guard<CSpinLock> guard(m_lock);
  return m_small.nCount;
}

uint32_t CStringAllocator::nLargeFree() const noexcept {
  std::lock_guard<CSpinLock> guard(m_lock);
  return m_large.nCount;
}

CStringAllocator& VmStringAllocator() noexcept {
  // Lives as long as the process: strings may be released by any library
  // until the very end.
  static CStringAllocator* p = new CStringAllocator;
  return *p;
}
