#pragma once
// The names block of the archive component (written by CNamesBlockWriter):
// the names of its 33 functions and 34 constants by element number, in the
// sealed form the virtual machine opens, then the names of the archive
// types and their members (68 to 86).
#include <cstdint>
#include <span>

namespace archives {

inline constexpr uint32_t kArchiveNameCount = 86;

// The name of an element by number; empty for a number without one.
const char16_t* pszArchiveElementName(uint32_t number) noexcept;

// Built once; empty when it could not be built.
std::span<const uint8_t> ArchiveNamesBlock() noexcept;

}  // namespace archives
