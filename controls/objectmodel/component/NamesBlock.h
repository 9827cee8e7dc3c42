#pragma once
// The names block of the control library: the names of all its elements
// (functions 1-630, constants 631-1475, the third table 1476-1494,
// properties 1495-1789) in the three name columns, in the sealed form that
// the virtual machine opens:
//   "KPNAMES\x01", u32 payload length, payload, "KPNAMEND"
// where the payload is enciphered with the byte-buffer stream's cipher and
// opens to: u32 count, count u32 offsets (element 1 first, relative to the
// name data), then per element its items ended by a 0 byte. An item is the
// column + 1, the exact and folded spelling columns + 1, a padding byte and
// the name as 0-terminated UTF-16 LE.
#include <cstdint>
#include <span>

inline constexpr uint32_t kNamedElementCount = 1789;

// Built once; empty when it could not be built.
std::span<const uint8_t> ControlsNamesBlock() noexcept;
