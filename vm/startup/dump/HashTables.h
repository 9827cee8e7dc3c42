#pragma once
// The two tables of the dump and memory report writers: CAddressHashTable maps an
// object's address to a 32-bit value (its index in the dump's item list, or
// the memory report's flags of a block); CHashTable64 keeps 64-bit
// identities of the objects a dump has written.
#include <cstdint>

#include "vm/startup/dump/PrimeHashTable.h"

struct SAddressHash {
  static uint32_t nHash(uintptr_t key) noexcept { return uint32_t(key); }
};
struct SIdentityHash {
  static uint32_t nHash(uint64_t key) noexcept { return uint32_t(key) ^ uint32_t(key >> 32); }
};

class CAddressHashTable : public TPrimeHashTable<uintptr_t, uint32_t, SAddressHash> {
 public:
  using TPrimeHashTable::TPrimeHashTable;
  // The flags the key had (0 when new, then added with the flag); the
  // new flag is ORed in.
  uint32_t nMarkFlags(uintptr_t key, uint32_t flag) noexcept {
    if (uint32_t* flags = pFind(key)) {
      const uint32_t had = *flags;
      *flags |= flag;
      return had;
    }
    bAdd(key, flag);
    return 0;
  }
};

class CHashTable64 : public TPrimeHashTable<uint64_t, uint64_t, SIdentityHash> {
 public:
  using TPrimeHashTable::TPrimeHashTable;
};
