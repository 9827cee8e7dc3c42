#pragma once
// The function table of the component as InfoComposante hands it out
// (queries 33 and 34): one 32-byte record per element in index order, each
// pointing to its 24-byte overload entries, which follow each other in one
// array, and the signature descriptors they point to. Built once, on first
// use, with the handlers the families registered.
#include <cstdint>

#include "vm/types/dictionary/ElementRecords.h"

namespace com {

constexpr uint32_t kComponentWord = 10u << 16;
constexpr uint32_t kSyntaxMethodForm = 0x100;

// Null when memory ran out.
const SElementRecord* FunctionTable() noexcept;
// Every overload entry, element after element (kOverloadCount of them).
const SOverloadEntry* OverloadEntries() noexcept;
inline constexpr uint32_t kOverloadCount = 1144;

}  // namespace com
