#pragma once
// A packed bitmap of 8 or 24 bits reduced to the 16-colour table: every
// pixel becomes the index of the nearest of its colours (the lowest index
// on a tie), two pixels a byte.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace images {

// A 4-bit packed bitmap; empty for another depth, a damaged bitmap or
// when memory runs out.
std::vector<uint8_t> ReduceToSixteenColours(const uint8_t* dib, size_t size) noexcept;

}  // namespace images
