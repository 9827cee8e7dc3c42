#pragma once
// The component's names block (InfoComposante 40 and 41): the names of its
// functions, constants, variables, types and members by serial number, in
// the sealed form the machine opens.
#include <cstdint>
#include <span>

namespace com {

// Serial numbers run from 1 (the first function) to the last member.
inline constexpr uint32_t kLastSerial = 1329;

// Empty when it could not be made.
std::span<const uint8_t> ComNamesBlock() noexcept;

}  // namespace com
