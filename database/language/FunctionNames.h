#pragma once
// The names block of the database component (InfoComposante 40 and 41):
// each built function under its number (element + 1), the same name in
// every language column, then the names of its language types.
#include <cstdint>
#include <span>

std::span<const uint8_t> DatabaseNamesBlock() noexcept;
