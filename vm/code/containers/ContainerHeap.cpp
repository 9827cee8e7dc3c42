#include "vm/code/containers/ContainerHeap.h"

#include <cstdlib>
#include <cstring>

#include "vm/code/containers/ContainerArena.h"

namespace {
uint32_t nRound8(uint32_t n) { return (n + 7u) & ~7u; }
}  // namespace

uint8_t* CContainerHeap::pNewBlock(uint32_t size) noexcept {
  uint8_t* block = m_useArena ? static_cast<uint8_t*>(VmContainerArena().pTakeFromTop(size)) : nullptr;
  if (!block) block = static_cast<uint8_t*>(std::malloc(size));
  if (!block) return nullptr;
  std::memcpy(block, &m_chain, sizeof m_chain);
  m_chain = block;
  return block;
}

void* CContainerHeap::pAlloc(uint32_t n) noexcept {
  if (n > 0xFFFFFFFFu - 15u) return nullptr;
  uint32_t rounded = nRound8(n == 0 ? 1 : n);
  uint8_t* piece;
  if (rounded > kBlockSize - kLinkSize) {
    // A large request gets a block of its own; the current block stays in use.
    uint8_t* block = pNewBlock(rounded + kLinkSize);
    if (!block) return nullptr;
    piece = block + kLinkSize;
  } else {
    if (!m_current || m_used + rounded > kBlockSize) {
      m_current = pNewBlock(kBlockSize);
      if (!m_current) return nullptr;
      m_used = kLinkSize;
    }
    piece = m_current + m_used;
    m_used += rounded;
  }
  std::memset(piece, 0, rounded);
  return piece;
}

const char16_t* CContainerHeap::pszCopy(std::u16string_view text) noexcept {
  if (text.size() >= 0x7FFFFFF0u) return nullptr;
  auto* copy = static_cast<char16_t*>(pAlloc(static_cast<uint32_t>((text.size() + 1) * sizeof(char16_t))));
  if (!copy) return nullptr;
  if (!text.empty()) std::memcpy(copy, text.data(), text.size() * sizeof(char16_t));
  copy[text.size()] = 0;
  return copy;
}

void CContainerHeap::FreeAll() noexcept {
  while (m_chain) {
    uint8_t* block = m_chain;
    std::memcpy(&m_chain, block, sizeof m_chain);
    if (!VmContainerArena().bContains(block)) std::free(block);
  }
  m_current = nullptr;
  m_used = 0;
}
