#pragma once
// InfoComposante of the communication component: its protocol version,
// number, the two numbers the machine reads, the component information
// list and its element tables, descriptors and names.
#include <cstdint>

namespace com {

inline constexpr uint32_t kComProtocol = 13;
inline constexpr uint32_t kComNumber2 = 954;
inline constexpr uint32_t kComNumber3 = 809;

uintptr_t nComInfo(uint32_t query, uint32_t index) noexcept;

}  // namespace com
