#pragma once
// The colour quantiser: a packed bitmap reduced to a palette of at most a
// given number of colours by an octree of colour bits (leaves merged from
// the deepest level up, a subtree of only the transparent colour kept
// apart), then every pixel given its nearest palette colour.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace images {

// A packed bitmap of 1, 4, 8, 24 or 32 bits reduced to `count` colours (8
// to 256): an 8-bit packed bitmap with a 256-entry table. `transparent` is
// 0x00BBGGRR. Empty for a count outside 8..256, a damaged bitmap or when
// memory runs out.
std::vector<uint8_t> QuantizeDib(const uint8_t* dib, size_t size, uint32_t count, uint32_t transparent) noexcept;

}  // namespace images
