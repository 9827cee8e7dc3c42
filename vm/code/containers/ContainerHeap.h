#pragma once
// Allocator of a library container's directory: a chain of blocks cut in
// 8-byte pieces, freed all at once. Blocks come from the top of the virtual
// machine's arena while it has room (when allowed), else from the heap.
#include <cstdint>
#include <string_view>

class CContainerHeap {
 public:
  static constexpr uint32_t kBlockSize = 4096;
  static constexpr uint32_t kLinkSize = 8;  // the first word links the previous block

  explicit CContainerHeap(bool useArena = false) noexcept : m_useArena(useArena) {}
  CContainerHeap(const CContainerHeap&) = delete;
  CContainerHeap& operator=(const CContainerHeap&) = delete;
  ~CContainerHeap() { FreeAll(); }

  // n bytes aligned on 8, zeroed; null when memory runs out.
  void* pAlloc(uint32_t n) noexcept;
  // A terminated copy of the text.
  const char16_t* pszCopy(std::u16string_view text) noexcept;
  // Frees every heap block; arena blocks stay with the arena.
  void FreeAll() noexcept;

 private:
  uint8_t* pNewBlock(uint32_t size) noexcept;

  bool m_useArena;
  uint8_t* m_current = nullptr;  // block being cut
  uint32_t m_used = 0;           // bytes of the current block in use
  uint8_t* m_chain = nullptr;    // last block linked
};
