#pragma once
// The names block of the archive component (written by CNamesBlockWriter):
// the names of its 33 functions and 34 constants by element number, in the
// sealed form the virtual machine opens. Numbers 68 to 86 belong to the
// archive types and their members.
#include <cstdint>
#include <span>

namespace archives {

inline constexpr uint32_t kArchiveNameCount = 86;

// Built once; empty when it could not be built.
std::span<const uint8_t> ArchiveNamesBlock() noexcept;

}  // namespace archives
