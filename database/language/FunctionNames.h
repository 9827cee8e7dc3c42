#pragma once
// The names block of the database functions (InfoComposante 40 and 41):
// each built function under its number (element + 1), the same name in
// every language column.
#include <cstdint>
#include <span>

std::span<const uint8_t> DatabaseNamesBlock() noexcept;
