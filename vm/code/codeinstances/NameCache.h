#pragma once
// The cache of resolved names that spares the interpreter a full search
// when code names a procedure or an element by text: ten entries, most
// recently used first, keyed by the name, its owner part (case ignored)
// and the library scope searched.
#include <cstdint>
#include <string>

// What a name resolution asks and finds.
struct SNameRequest {
  std::u16string name;
  std::u16string owner;  // empty when the text has no owner part
  uint32_t scope = 0;
  const void* foundItem = nullptr;  // null: nothing found
  const void* foundLibrary = nullptr;
};

class CNameCache {
 public:
  static constexpr uint32_t kEntries = 10;

  // True with the request's results filled, the entry moved first.
  bool bLookup(SNameRequest& request) noexcept;
  // Puts the request's key and results first; the least recently used
  // entry goes when the cache is full.
  void Remember(const SNameRequest& request) noexcept;
  // Every entry freed; the cache is uninitialised again.
  void Clear() noexcept;
  uint32_t nTaken() const noexcept;

 private:
  struct SEntry {
    std::u16string name;
    std::u16string owner;
    uint32_t scope = 0;
    const void* foundItem = nullptr;  // null marks a free entry
    const void* foundLibrary = nullptr;
  };

  bool m_bInitialised = false;
  SEntry m_entries[kEntries];
};
