// The numbering of the capability mask: each capability number names one
// bit of the 14 bytes the server sends at the handshake (byte 0 first, bit
// 0x80 first within a byte); some numbers share a bit and some have none.
#include "database/clientserver/peer/ServerPeer.h"

namespace {

constexpr int16_t kNone = -1;

// One row per mask byte, its columns from bit 0x80 down to bit 0x01; the
// shared bits list their smallest number here and the others below.
constexpr int16_t kMaskLayout[kCapabilityMaskSize][8] = {
    {41, 42, 43, 0, 1, 44, 45, 2},     {46, 47, 3, 48, 49, 4, 50, 51},
    {6, 52, 53, 54, 9, 10, 11, 55},    {56, 57, 58, 59, 60, 13, 15, 17},
    {61, 18, 62, 63, 64, 65, 66, 67},  {68, 19, 69, 70, 71, 20, 21, 22},
    {kNone, 23, 72, 24, 73, 74, 75, 76}, {77, 78, 25, 79, 27, 28, 80, 81},
    {29, 30, 31, 82, 83, 84, 85, 86},  {33, 89, 91, 34, 92, 93, 94, 35},
    {96, 97, 36, 38, kNone, 39, 40, 99}, {101, 102, 106, 108, 109, 110, 111, 113},
    {114, 115, 116, 117, 118, 119, 120, 121}, {122, 123, 124, kNone, kNone, kNone, kNone, kNone},
};

// The numbers that share a bit with a smaller one.
struct SSharedBit {
  uint32_t capability;
  uint32_t sameAs;
};
constexpr SSharedBit kSharedBits[] = {{7, 6}, {32, 31}, {87, 33}, {88, 33}, {90, 89}, {95, 94}, {98, 97}};

struct SBitTable {
  int8_t byte[125];
  uint8_t bit[125];
  constexpr SBitTable() : byte{}, bit{} {
    for (uint32_t n = 0; n < 125; ++n) byte[n] = -1;
    for (uint32_t b = 0; b < kCapabilityMaskSize; ++b)
      for (uint32_t column = 0; column < 8; ++column)
        if (kMaskLayout[b][column] != kNone) {
          byte[kMaskLayout[b][column]] = int8_t(b);
          bit[kMaskLayout[b][column]] = uint8_t(0x80 >> column);
        }
    for (const SSharedBit& shared : kSharedBits) {
      byte[shared.capability] = byte[shared.sameAs];
      bit[shared.capability] = bit[shared.sameAs];
    }
  }
};
constexpr SBitTable kBits;

}  // namespace

bool bCapabilityBit(uint32_t capability, uint32_t* byte, uint8_t* bit) noexcept {
  if (capability >= 125 || kBits.byte[capability] < 0) return false;
  *byte = uint32_t(kBits.byte[capability]);
  *bit = kBits.bit[capability];
  return true;
}

bool bMaskHasCapability(const uint8_t mask[kCapabilityMaskSize], uint32_t capability) noexcept {
  uint32_t byte;
  uint8_t bit;
  return bCapabilityBit(capability, &byte, &bit) && (mask[byte] & bit) != 0;
}

void SetMaskCapability(uint8_t mask[kCapabilityMaskSize], uint32_t capability) noexcept {
  uint32_t byte;
  uint8_t bit;
  if (bCapabilityBit(capability, &byte, &bit)) mask[byte] |= bit;
}
