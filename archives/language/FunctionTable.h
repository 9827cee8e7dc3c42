#pragma once
// The language elements the archive component declares to the virtual
// machine through InfoComposante: 33 functions with their overloads, 34
// integer constants, the records of its two types, and their names block.
// Compiled code names a function by its number and an overload by its
// position, so the tables keep their order exactly.
#include <cstdint>

namespace archives {

// One function or constant record (32 bytes in the 32-bit data model).
struct ArchiveElementRecord {
  uintptr_t number;
  uintptr_t word4;  // constants: the identifier word
  uintptr_t word8;
  uint32_t word12;
  uint32_t flags;
  uint32_t word20;  // functions: 1
  uint32_t id;      // functions: overload count << 24 | 42 << 16 | index; constants: the value
  uintptr_t word28;  // functions: the first overload; constants: the type word
};
static_assert(sizeof(uintptr_t) != 4 || sizeof(ArchiveElementRecord) == 32);

// One overload: its handler (0: not available in this build), its
// signature (result type, argument types, 0) and its flags (low byte the
// argument count, 0x100 the object form).
struct ArchiveOverload {
  uintptr_t handler;
  uint32_t reserved[3];
  uintptr_t signature;
  uint32_t flags;
};
static_assert(sizeof(uintptr_t) != 4 || sizeof(ArchiveOverload) == 24);

inline constexpr uint32_t kArchiveFunctionCount = 33;
inline constexpr uint32_t kArchiveConstantCount = 34;
inline constexpr uint32_t kObjectFormFlag = 0x100;

// The tables, built on first use; null when memory ran out.
const ArchiveElementRecord* ArchiveFunctionTable() noexcept;
const ArchiveElementRecord* ArchiveConstantTable() noexcept;

// InfoComposante's answers beyond the glue's own (0 for any other query).
uintptr_t nArchiveInfo(uint32_t query, uint32_t index) noexcept;

}  // namespace archives
