#pragma once
// A set of three-word keys with a 32-bit value each: the machine's record
// of the warnings it has reported, keyed by {value, owner, position}.
#include <cstdint>
#include <mutex>

#include "vm/startup/dump/PrimeHashTable.h"

struct STripleKey {
  uint32_t a, b, c;
  bool operator==(const STripleKey&) const = default;
};
struct STripleKeyHash {
  static uint32_t nHash(const STripleKey& key) noexcept { return key.c ^ ((key.a + 2) * (key.b + 2)); }
};

class CTripleKeySet : public TPrimeHashTable<STripleKey, uint32_t, STripleKeyHash> {
 public:
  bool bContains(const STripleKey& key) noexcept { return pFind(key) != nullptr; }
};

// The reported warnings under their own lock: each {owner, value, position}
// is noted once.
class CReportedWarnings {
 public:
  // True when the key was not noted yet; with bAdd it is noted now (without
  // memory it is reported again later). No owner: always true.
  bool bNoteOnce(const void* owner, uint32_t value, int32_t position, bool bAdd) noexcept;

 private:
  std::mutex m_lock;
  CTripleKeySet m_keys;
};
