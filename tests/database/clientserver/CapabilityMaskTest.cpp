// The capability numbers and their bits of the 14-byte mask.
#include <gtest/gtest.h>

#include <cstring>

#include "database/clientserver/peer/ServerPeer.h"

namespace {

TEST(CapabilityMask, NamesTheBitsOfTheTable) {
  struct SCase {
    uint32_t capability;
    uint32_t byte;
    uint8_t bit;
  } const cases[] = {
      {41, 0, 0x80}, {2, 0, 0x01},   {6, 2, 0x80},  {7, 2, 0x80},   // 6 and 7 share one bit
      {31, 8, 0x20}, {32, 8, 0x20},  {33, 9, 0x80}, {88, 9, 0x80},  {89, 9, 0x40}, {90, 9, 0x40},
      {95, 9, 0x02}, {98, 10, 0x40}, {53, 2, 0x20}, {57, 3, 0x40},  {106, 11, 0x20},
      {122, 13, 0x80}, {124, 13, 0x20},
  };
  for (const SCase& c : cases) {
    uint32_t byte = 99;
    uint8_t bit = 0;
    ASSERT_TRUE(bCapabilityBit(c.capability, &byte, &bit)) << c.capability;
    EXPECT_EQ(byte, c.byte) << c.capability;
    EXPECT_EQ(bit, c.bit) << c.capability;
  }
}

TEST(CapabilityMask, NumbersWithoutABitAnswerFalseWhateverTheMask) {
  uint8_t full[kCapabilityMaskSize];
  std::memset(full, 0xFF, sizeof full);
  uint8_t empty[kCapabilityMaskSize] = {};
  for (uint32_t capability : {5u, 8u, 12u, 14u, 16u, 26u, 37u, 100u, 103u, 104u, 105u, 107u, 112u, 125u, 500u})
    EXPECT_FALSE(bMaskHasCapability(full, capability)) << capability;
  uint32_t withBit = 0;
  for (uint32_t capability = 0; capability < 125; ++capability) {
    uint32_t byte;
    uint8_t bit;
    const bool has = bCapabilityBit(capability, &byte, &bit);
    EXPECT_EQ(bMaskHasCapability(full, capability), has) << capability;
    EXPECT_FALSE(bMaskHasCapability(empty, capability)) << capability;
    withBit += has;
  }
  EXPECT_EQ(withBit, 125u - 13u);
}

TEST(CapabilityMask, SharedBitsAnswerAlike) {
  uint8_t mask[kCapabilityMaskSize] = {};
  SetMaskCapability(mask, 7);
  EXPECT_TRUE(bMaskHasCapability(mask, 6));
  SetMaskCapability(mask, 32);
  EXPECT_TRUE(bMaskHasCapability(mask, 31));
  EXPECT_FALSE(bMaskHasCapability(mask, 30));
}

}  // namespace
