#pragma once
// The cache of resolved names that spares the interpreter a full search
// when code names a procedure or an element by text: ten entries, most
// recently used first, keyed by the name, its owner part (case ignored)
// and the library scope searched. A cache may serve several threads (a
// code element's code runs on any of them): its operations are locked.
#include <cstdint>
#include <mutex>
#include <string>

// What a name resolution asks and finds.
struct SNameRequest {
  std::u16string name;
  std::u16string owner;  // empty when the text has no owner part
  uint32_t scope = 0;
  const void* foundItem = nullptr;  // null: nothing found
  const void* foundLibrary = nullptr;
  // The state of the code when the search began (the interpreter counts
  // code destroyed and names changed): what was found under another stamp
  // may name freed or other code, so the cache drops it.
  uint32_t nCodeStamp = 0;
};

class CNameCache {
 public:
  static constexpr uint32_t kEntries = 10;

  // True with the request's results filled, the entry moved first. A
  // request under a newer code stamp empties the cache and misses; one
  // under an older stamp misses and leaves the cache as it is.
  bool bLookup(SNameRequest& request) noexcept;
  // Puts the request's key and results first; the least recently used
  // entry goes when the cache is full. A request under a newer code stamp
  // empties the cache first; one under an older stamp is not remembered.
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

  // Whether a request under the stamp may use the cache: a newer stamp
  // than its entries were found under empties it and is taken, an older
  // one may not.
  bool bTakeStamp(uint32_t nCodeStamp) noexcept;
  void ClearLocked() noexcept;

  mutable std::mutex m_lock;
  bool m_bInitialised = false;
  uint32_t m_nCodeStamp = 0;
  SEntry m_entries[kEntries];
};
