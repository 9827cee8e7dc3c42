/*
 * Keeps copies of resolved candidate sets under a text key made of the hints, two settings and the
 * name. StoreResolvedSet places both the set and its key text in the cache's text blocks, and the
 * table holds only a view and a pointer into them. The blocks therefore have to outlive the
 * table's entries. Running short of memory is never an error here: a lookup then reads as a miss
 * and a store is dropped.
 */
#include "compiler/designators/ResolutionCache.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

CTextBlocks::~CTextBlocks() {
  while (m_current) {
    Block* previous = m_current->previous;
    std::free(m_current);
    m_current = previous;
  }
}

CTextBlocks::Block* CTextBlocks::pNewBlock(size_t size, Block* previous) noexcept {
  auto* block = static_cast<Block*>(std::malloc(size));
  if (block) block->previous = previous;
  return block;
}

void* CTextBlocks::pTextBlockAlloc(size_t size) noexcept {
  uint8_t* start = nullptr;
  if (!m_current) {
    // The first block grows to fit a large request: 5000 bytes take a block of 5008, while 100
    // bytes take the usual 4096.
    const size_t blockSize = size + kHeaderSize > kBlockSize ? size + kHeaderSize : kBlockSize;
    m_current = pNewBlock(blockSize, nullptr);
    if (!m_current) return nullptr;
    start = reinterpret_cast<uint8_t*>(m_current) + kHeaderSize;
    m_end = reinterpret_cast<uint8_t*>(m_current) + blockSize;
  } else if (size + kHeaderSize > kBlockSize) {
    // A block of its own, behind the current one, which stays current.
    Block* own = pNewBlock(size + kHeaderSize, m_current->previous);
    if (!own) return nullptr;
    m_current->previous = own;
    return reinterpret_cast<uint8_t*>(own) + kHeaderSize;
  } else if (size_t(m_end - m_next) < size) {
    // The rest of the old block is given up. On failure the current block and its free space stay
    // as they were, so a smaller request can still succeed.
    Block* block = pNewBlock(kBlockSize, m_current);
    if (!block) return nullptr;
    m_current = block;
    start = reinterpret_cast<uint8_t*>(block) + kHeaderSize;
    m_end = reinterpret_cast<uint8_t*>(block) + kBlockSize;
  } else {
    start = m_next;
  }
  // Rounding up keeps the next start aligned on 8: 13 bytes take 16. The rounded size can pass the
  // end of an oversized first block, so the next start is held at the end.
  const size_t taken = (size + 7) & ~size_t(7);
  m_next = start + taken < m_end ? start + taken : m_end;
  return start;
}

size_t CResolutionCache::KeyHash::operator()(std::u16string_view key) const noexcept {
  uint32_t hash = 5381;
  // The 32-bit sum wraps on long keys, which is harmless for a hash. The key "a" gives 5381 * 33 +
  // 97 = 177670.
  for (char16_t c : key) hash = hash * 33 + c;
  return hash;
}

std::u16string ResolutionKey(const char16_t* name, int32_t hintKind, int32_t hintDetail, bool second, bool first) {
  char prefix[32];
  // Kind 2, detail 0, second set and first clear give "2010" and eight zeros, twelve characters
  // before the name.
  std::snprintf(prefix, sizeof prefix, "%1d%1d%1d%1d%08x", int(hintKind), int(hintDetail), second ? 1 : 0,
                first ? 1 : 0, 0u);
  prefix[12] = '\0';  // values of two digits push the zero field's last characters out
  std::u16string key(prefix, prefix + std::strlen(prefix));
  return key + (name ? name : u"");
}

CResolutionCache::~CResolutionCache() {
  // The sets were built by placement new in block memory, which is freed without running
  // destructors, so each is destroyed here. The blocks go afterwards, as members are destroyed
  // after this body.
  for (auto& [key, value] : m_table) value->~CResolvedSet();
}

CResolvedSet* CResolutionCache::pFindResolvedSet(const char16_t* name, int32_t hintKind, int32_t hintDetail,
                                                 bool second, bool first) noexcept {
  if (m_table.empty()) return nullptr;
  try {
    const auto found = m_table.find(ResolutionKey(name, hintKind, hintDetail, second, first));
    return found == m_table.end() ? nullptr : found->second;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

void CResolutionCache::StoreResolvedSet(const CCandidateSet& set, const char16_t* name, int32_t hintKind,
                                        int32_t hintDetail) noexcept {
  try {
    const CandidateSettings settings = set.Settings();
    // The settings come from the set itself, so a lookup finds the entry only when given the same
    // second and first values.
    const std::u16string key = ResolutionKey(name, hintKind, hintDetail, settings.second, settings.first);
    void* room = m_blocks.pTextBlockAlloc(sizeof(CResolvedSet));
    auto* text = static_cast<char16_t*>(m_blocks.pTextBlockAlloc((key.size() + 1) * sizeof(char16_t)));
    if (!room || !text) return;
    std::memcpy(text, key.c_str(), (key.size() + 1) * sizeof(char16_t));
    auto* stored = new (room) CResolvedSet{CCandidateSet({true, true, settings.third}), false};
    stored->set.ReplaceCandidates(set, CSourceSpan{});
    stored->valid = true;
    // The table keeps the earlier entry for a key already present. The new copy is then destroyed,
    // but its room stays taken until the blocks are freed.
    if (!m_table.emplace(std::u16string_view(text, key.size()), stored).second) stored->~CResolvedSet();
  } catch (const std::bad_alloc&) {
    // Not stored: the name is resolved again where it is met.
  }
}
