#pragma once
// The names block of the image component (written by CNamesBlockWriter):
// its 17 functions (names 1-17) and 40 constants (names 18-57).
#include <cstdint>
#include <span>

inline constexpr uint32_t kImageNameCount = 57;

// Built once; empty when it could not be built.
std::span<const uint8_t> ImageNamesBlock() noexcept;
