/*
 * Keeps the switched-off features as bits in four 32-bit words and converts them to and from the
 * stored block. Feature n is bit n % 32 of word n / 32, so feature 40 is bit 8 of word 1. Reading
 * parses into a local set and stores it only after the last check.
 */
#include "controls/objectmodel/application/FeatureSet.h"

#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"

namespace {

constexpr size_t kHeaderBytes = 16;  // version, record length, two words
constexpr size_t kLengthFieldAt = 4;

// Least significant byte first whatever the processor's byte order: 92 27 02 00 in hex gives
// 0x22792.
uint32_t LoadU32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

void PutU32(std::vector<uint8_t>& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(value >> (8 * i)));
}

}  // namespace

bool CFeatureSet::bIsOn(uint32_t bit) const noexcept {
  // A number of 128 or more counts as on; testing it first also keeps the index inside the four
  // words.
  return bit >= kFeatureBits || !(set_.words[bit / 32] & (1u << (bit % 32)));
}

void CFeatureSet::SwitchOff(uint32_t bit, bool off) noexcept {
  if (bit >= kFeatureBits) return;
  uint32_t mask = 1u << (bit % 32);
  if (off) set_.words[bit / 32] |= mask;
  else set_.words[bit / 32] &= ~mask;
}

void CFeatureSet::SwitchOffAll(const CFlagSet& bits) noexcept {
  for (size_t i = 0; i < 4; ++i) set_.words[i] |= bits.words[i];
}

size_t CFeatureSet::nRead(std::span<const uint8_t> block) noexcept {
  if (block.size() < 4) return 0;
  uint32_t version = LoadU32(block.data());
  if (version < kOldestFeatureBlock || version > kNewestFeatureBlock) {
    SetPendingError(version < kOldestFeatureBlock ? kErrDescriptionTooOld : kErrDescriptionTooNew,
                    kDescriptionModuleName, kDescriptionModuleNumber);
    return 0;
  }
  // Checked after the version, so a 4-byte block of a refused version still leaves its version
  // error.
  if (block.size() < kHeaderBytes) return 0;
  uint32_t recordLength = LoadU32(block.data() + kLengthFieldAt);
  CFlagSet read = {{LoadU32(block.data() + 8), LoadU32(block.data() + 12), 0, 0}};
  size_t at = kHeaderBytes;
  if (version > kOldestFeatureBlock) {
    if (at >= block.size()) return 0;
    uint8_t count = block[at++];
    if (block.size() - at < count) return 0;
    // The two header words are dropped for these versions; the list alone decides which bits are
    // added.
    read = kEmptyFlagSet;
    for (uint8_t i = 0; i < count; ++i, ++at) {
      uint8_t bit = block[at];
      if (bit >= kFeatureBits) return 0;
      read.words[bit / 32] |= 1u << (bit % 32);
    }
  }
  // A length of 0 ends the record where parsing stopped. A larger one may reach past the list, and
  // the extra bytes are skipped; one that ends before the parsed data is refused below.
  size_t end = recordLength ? kLengthFieldAt + size_t(recordLength) : at;
  if (end < at || end > block.size()) return 0;
  set_ = read;
  return end;
}

std::vector<uint8_t> CFeatureSet::Write() const {
  std::vector<uint8_t> out;
  PutU32(out, kFeatureBlockVersion);
  PutU32(out, 0);  // record length, filled in below
  PutU32(out, set_.words[0]);
  PutU32(out, set_.words[1]);
  std::vector<uint8_t> bits;
  for (uint32_t bit = 0; bit < kFeatureBits; ++bit)
    if (!bIsOn(bit)) bits.push_back(uint8_t(bit));
  // At most 128 entries, so the count fits its byte.
  out.push_back(uint8_t(bits.size()));
  out.insert(out.end(), bits.begin(), bits.end());
  // With only bits 3 and 40 set the block has 16 + 1 + 2 = 19 bytes and the length is 15; nRead
  // gets back to 4 + 15 = 19.
  uint32_t length = uint32_t(out.size() - kLengthFieldAt);
  for (int i = 0; i < 4; ++i) out[kLengthFieldAt + i] = uint8_t(length >> (8 * i));
  return out;
}
