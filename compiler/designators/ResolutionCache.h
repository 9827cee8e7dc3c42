#pragma once
// Identifiers already resolved in one compilation: the identifier step
// looks a name up here first and copies the readings found instead of
// resolving again; a resolution that gave readings is stored. The keys and
// the stored sets live in text blocks freed with the cache.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "compiler/designators/CandidateSet.h"

// Memory handed out in 8-byte steps from 4096-byte blocks (a larger
// request gets a block of its own), freed all together.
class CTextBlocks {
 public:
  static constexpr size_t kBlockSize = 4096;
  static constexpr size_t kHeaderSize = 8;

  CTextBlocks() noexcept = default;
  ~CTextBlocks();
  CTextBlocks(const CTextBlocks&) = delete;
  CTextBlocks& operator=(const CTextBlocks&) = delete;

  // size bytes aligned on 8, or null when memory is short.
  void* pTextBlockAlloc(size_t size) noexcept;

 private:
  struct Block {
    Block* previous;
  };
  Block* pNewBlock(size_t size, Block* previous) noexcept;

  Block* m_current = nullptr;
  uint8_t* m_next = nullptr;
  uint8_t* m_end = nullptr;
};

// A stored resolution: its readings (copies, without positions) and
// whether they may be used.
struct CResolvedSet {
  CCandidateSet set;
  bool valid = false;
};

class CResolutionCache {
 public:
  CResolutionCache() noexcept = default;
  ~CResolutionCache();
  CResolutionCache(const CResolutionCache&) = delete;
  CResolutionCache& operator=(const CResolutionCache&) = delete;

  // The stored resolution of the name under the argument hint and the
  // set's two settings, or null.
  CResolvedSet* pFindResolvedSet(const char16_t* name, int32_t hintKind, int32_t hintDetail, bool second,
                                 bool first) noexcept;
  // Stores copies of the set's readings under its key.
  void StoreResolvedSet(const CCandidateSet& set, const char16_t* name, int32_t hintKind,
                        int32_t hintDetail) noexcept;

  CTextBlocks& TextBlocks() noexcept { return m_blocks; }

 private:
  // The djb2 hash of the key's 16-bit characters.
  struct KeyHash {
    size_t operator()(std::u16string_view key) const noexcept;
  };

  CTextBlocks m_blocks;
  std::unordered_map<std::u16string_view, CResolvedSet*, KeyHash> m_table;
};

// The key of a resolution: twelve characters (hint kind, hint detail,
// second and first setting, a zero field), then the name.
std::u16string ResolutionKey(const char16_t* name, int32_t hintKind, int32_t hintDetail, bool second, bool first);
