#include "vm/types/dictionary/Arena.h"

#include <cstdlib>
#include <cstring>

namespace {

void StoreLink(uint8_t* block, uint8_t* link) { std::memcpy(block, &link, sizeof link); }
uint8_t* LoadLink(const uint8_t* block) {
  uint8_t* link;
  std::memcpy(&link, block, sizeof link);
  return link;
}

}  // namespace

// A block of size bytes (header included) from the reserve when it has the
// room, else from the heap.
uint8_t* CArena::pTakeBlock(uint32_t size) {
  if (m_reserveEnd && uint32_t(m_reserveEnd - m_reserveStart) >= size) {
    m_reserveEnd -= size;
    return m_reserveEnd;
  }
  return static_cast<uint8_t*>(std::malloc(size));
}

void* CArena::pAlloc(uint32_t size) {
  if (size > UINT32_MAX - kHeaderSize - 8) return nullptr;
  uint32_t n = size + kHeaderSize;
  uint8_t* answer;
  if (!m_current) {
    uint8_t* block = pTakeBlock(n > kBlockSize ? n : kBlockSize);
    if (!block) return nullptr;
    StoreLink(block, nullptr);
    m_current = block;
    answer = block + kHeaderSize;
  } else if (n > kBlockSize) {
    // A large request gets its own block, linked behind the current one,
    // which stays in use for the next small requests.
    uint8_t* block = pTakeBlock(n);
    if (!block) return nullptr;
    StoreLink(block, LoadLink(m_current));
    StoreLink(m_current, block);
    return block + kHeaderSize;
  } else if ((m_current + kBlockSize) - m_next < ptrdiff_t(size)) {
    uint8_t* block = pTakeBlock(kBlockSize);
    if (!block) return nullptr;
    StoreLink(block, m_current);
    m_current = block;
    answer = block + kHeaderSize;
  } else {
    answer = m_next;
  }
  m_next = answer + ((size + 7u) & ~7u);
  return answer;
}

const char16_t* CArena::pszCopy(const char16_t* text, int32_t n) {
  if (!text) text = u"";
  if (n < 0)
    for (n = 0; text[n];) ++n;
  auto* copy = static_cast<char16_t*>(pAlloc(uint32_t(n + 1) * sizeof(char16_t)));
  if (!copy) return nullptr;
  std::memcpy(copy, text, size_t(n) * sizeof(char16_t));
  copy[n] = 0;
  return copy;
}

void CArena::Release() {
  for (uint8_t* block = m_current; block;) {
    uint8_t* link = LoadLink(block);
    if (!bFromReserve(block)) std::free(block);
    block = link;
  }
  m_current = m_next = nullptr;
}
