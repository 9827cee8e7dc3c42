/*
 * Carves node places out of 64 KiB chunks by advancing a pointer, and counts one hold per place so
 * that the last release frees the chunks.
 */
#include "xml/json/JsonArena.h"

#include <cstdlib>

namespace {

constexpr size_t kChunkSize = 64 * 1024;
constexpr size_t kAlignment = alignof(std::max_align_t);

}  // namespace

CJsonArena::~CJsonArena() {
  for (char* chunk : m_chunks) std::free(chunk);
}

void CJsonArena::Release() noexcept {
  if (m_nHolds.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
}

void* CJsonArena::pAllocate(size_t size) noexcept {
  // Keeps the following place aligned too: with 16-byte alignment, a request of 40 takes 48.
  size = (size + kAlignment - 1) / kAlignment * kAlignment;
  if (size > m_nLeft) {
    if (size > kChunkSize) return nullptr;
    char* chunk = static_cast<char*>(std::malloc(kChunkSize));
    if (!chunk) return nullptr;
    try {
      m_chunks.push_back(chunk);
    } catch (...) {
      std::free(chunk);
      return nullptr;
    }
    // Whatever was left of the previous chunk stays unused.
    m_pNext = chunk;
    m_nLeft = kChunkSize;
  }
  void* place = m_pNext;
  m_pNext += size;
  m_nLeft -= size;
  m_nHolds.fetch_add(1, std::memory_order_relaxed);
  return place;
}
