#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>

// The header in front of the text of every CRefString block; the text
// follows it, then two zero bytes after the length and two more at the end
// of the capacity. A block is one heap allocation of capacity + 24 bytes.
struct SRefStringHeader {
  uintptr_t nLink;              // the allocator's free-list link
  uint32_t nFlags;              // kRefStringEndsWithMarker
  std::atomic<int32_t> nRefs;   // changed with interlocked operations only
  uint32_t nCapacity;           // room for text in bytes, terminators not counted
  uint32_t nLength;             // text length in bytes
};
static_assert(sizeof(void*) != 4 || sizeof(SRefStringHeader) == 20);
static_assert(std::atomic<int32_t>::is_always_lock_free);

constexpr uint32_t kRefStringHeaderSize = sizeof(SRefStringHeader);
constexpr uint32_t kRefStringBlockExtra = kRefStringHeaderSize + 4;
// Longest text in bytes (and characters for the wide allocation).
constexpr uint32_t kRefStringMaxLength = 0x7ffffeff;
// The text ends with the marker character (0xFF or 0xFFFF) added by a
// code-page conversion.
constexpr uint32_t kRefStringEndsWithMarker = 1;

inline SRefStringHeader* RefStringHeaderOf(char* pText) {
  return reinterpret_cast<SRefStringHeader*>(pText - kRefStringHeaderSize);
}
inline char* RefStringTextOf(SRefStringHeader* pHeader) {
  return reinterpret_cast<char*>(pHeader) + kRefStringHeaderSize;
}
