#pragma once
// The language elements the image component declares to the virtual
// machine through InfoComposante: 17 functions with their syntaxes and 40
// integer constants (picture tag numbers, then plain values), and the
// names block. Compiled code names a function by its number and a syntax
// by its position, so the tables keep their order.
#include <cstdint>

#include "vm/types/dictionary/ElementRecords.h"

inline constexpr uint32_t kImageFunctionCount = 17;
inline constexpr uint32_t kImageConstantCount = 40;

// The tables, built on first use; null when memory ran out.
const SElementRecord* ImageFunctionTable() noexcept;
const SElementRecord* ImageConstantTable() noexcept;

// InfoComposante's answers about the language elements (0 for any other query).
uintptr_t nImageLanguageInfo(uint32_t query, uint32_t index) noexcept;
