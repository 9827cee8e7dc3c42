#pragma once
// The names block of the drawing component (written by CNamesBlockWriter): the names of its 47
// functions, 22 constants and the properties of its colour and palette
// types, in the sealed form the virtual machine opens:
//   "KPNAMES\x01", u32 payload length, payload, "KPNAMEND"
// where the payload, enciphered with the byte-buffer stream's cipher, opens
// to: u32 count, count u32 offsets (relative to the name data), then per
// name number its items ended by a 0 byte (column + 1, exact and folded
// columns + 1, a padding byte, the name as 0-terminated UTF-16 LE).
#include <cstdint>
#include <span>

inline constexpr uint32_t kDrawingNameCount = 100;

// Built once; empty when it could not be built.
std::span<const uint8_t> DrawingNamesBlock() noexcept;
