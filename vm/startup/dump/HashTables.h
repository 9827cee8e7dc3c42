#pragma once
// The tables of the dump and memory report writers: CAddressHashTable maps
// an object's address to a 32-bit value (its index in the dump's item
// list); CVisitedBlocks keeps the memory report's flags of each block by
// its address and kind; CHashTable64 keeps 64-bit identities of the
// objects a dump has written.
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
};

// A block as the memory report tells blocks apart: its address and its
// kind (0, or for a structure its description), so that a structure and
// the structure it holds first, which share an address, are two blocks.
struct SBlockKey {
  uintptr_t address;
  uintptr_t kind;
  bool operator==(const SBlockKey&) const noexcept = default;
};
struct SBlockKeyHash {
  static uint32_t nHash(const SBlockKey& key) noexcept { return uint32_t(key.address) ^ uint32_t(key.kind) * 31u; }
};

class CVisitedBlocks : public TPrimeHashTable<SBlockKey, uint32_t, SBlockKeyHash> {
 public:
  using TPrimeHashTable::TPrimeHashTable;
};

class CHashTable64 : public TPrimeHashTable<uint64_t, uint64_t, SIdentityHash> {
 public:
  using TPrimeHashTable::TPrimeHashTable;
};
