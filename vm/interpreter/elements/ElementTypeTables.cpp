#include "vm/interpreter/elements/ElementTypeTables.h"

#include <array>
#include <cstddef>
#include <vector>

namespace {

constexpr uint32_t kTableSize = 150;
constexpr uint32_t kSubKindCount = 13;

struct SMapping {
  uint16_t nCode;
  std::vector<uint8_t> kinds;
};

// Every entry stands for its own index except those listed.
template <size_t N>
std::array<uint16_t, kTableSize> MakeTable(const SMapping (&mappings)[N]) {
  std::array<uint16_t, kTableSize> table{};
  for (uint32_t i = 0; i < kTableSize; ++i) table[i] = uint16_t(i);
  for (const SMapping& mapping : mappings)
    for (uint8_t nKind : mapping.kinds) table[nKind] = mapping.nCode;
  return table;
}

// Type byte to value type code, for the argument conversion.
const std::array<uint16_t, kTableSize>& ElementTypeTable() {
  static const SMapping kMappings[] = {
      {0, {21, 22, 23, 29, 33, 35, 36, 37, 51, 52, 60, 87, 90, 107, 108, 109, 147}},
      {122, {38, 47, 48, 49, 56, 59, 63, 67, 68, 69, 84, 85, 91, 98, 101, 105, 106, 114, 115, 116, 117, 118, 120}},
      {15, {40}},
      {43, {41, 45}},
      {5, {92}},
      {31, {95, 145}},
      {74, {97}},
      {112, {100}},  // an array the component only reads gets the array face too
  };
  static const auto table = MakeTable(kMappings);
  return table;
}

// Parameter kind to type code, for the overload choice.
const std::array<uint16_t, kTableSize>& KindTable() {
  static const SMapping kMappings[] = {
      {0, {21, 22, 23, 33, 51, 52, 60, 87, 90, 107, 108, 109}},
      {50, {32, 62, 74, 93, 96, 119, 140}},
      {31, {73, 75}},
      {80, {86, 121, 122, 126, 127, 130, 131}},
      {78, {94}},
      {38, {97}},
      {77, {99}},
      {9, {104}},
  };
  static const auto table = MakeTable(kMappings);
  return table;
}

// The codes of the sub-kinds of kind 132 (0 to 12).
constexpr uint16_t kSubKindCodes[kSubKindCount] = {0, 132, 132, 132, 132, 132, 45, 132, 132, 132, 132, 132, 160};

constexpr uint32_t kIndirectDescriptors[] = {0,    0x7a, 0x00020084, 0x00030084, 0x87, 0x88,
                                             0x2b, 0x7a, 0x7a,       0x7a,       0x7a, 0x7a};

}  // namespace

uint32_t nTranslateDescriptor(uint32_t nDescriptor) noexcept {
  const uint32_t nFlags = nDescriptor & kDescriptorFlagMask;
  const uint32_t nType = nDescriptor & 0xff;
  if (nType == kDescriptorIndirect) {
    const uint32_t nIndex = nDescriptor >> 16;
    // An index past the table names no descriptor: the parameter has no type.
    const uint32_t nEntry = nIndex < std::size(kIndirectDescriptors) ? kIndirectDescriptors[nIndex] : 0;
    return (nEntry & ~kDescriptorFlagMask) | nFlags;
  }
  // Type bytes past the table stand for themselves.
  const uint32_t nCode = nType < kTableSize ? (ElementTypeTable()[nType] & 0xff) : nType;
  return nCode | nFlags | (nDescriptor & 0xffff0000u);
}

uint16_t nParameterKindCode(uint32_t nKind, uint32_t nSubKind) noexcept {
  if (nKind == kKindWithSubKind) return nSubKind < kSubKindCount ? kSubKindCodes[nSubKind] : 0;
  return nKind < kTableSize ? KindTable()[nKind] : uint16_t(nKind);
}
