#pragma once
// The set of automatic features switched off for every field of a project:
// 128 bits, one per feature, and its stored block in the project
// description:
//   u32 version (141202 written; 141201 to 141301 read)
//   u32 record length (bytes from this field to the record's end)
//   u32 feature word 0, u32 feature word 1
//   versions above 141201: u8 count n, then n ascending bit numbers 0-127
// Version 141201 keeps the two words (words 2 and 3 clear); later versions
// set the listed bits on the library's default set.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "controls/objectmodel/library/StaticObjects.h"

inline constexpr uint32_t kFeatureBlockVersion = 141202;
inline constexpr uint32_t kOldestFeatureBlock = 141201;
inline constexpr uint32_t kNewestFeatureBlock = 141301;
inline constexpr uint32_t kFeatureBits = 128;

class CFeatureSet {
 public:
  CFeatureSet() noexcept : set_(kEmptyFlagSet) {}
  explicit CFeatureSet(const CFlagSet& set) noexcept : set_(set) {}

  const CFlagSet& Words() const noexcept { return set_; }
  // A feature bit is set when the feature is switched off.
  bool bIsOn(uint32_t bit) const noexcept;
  void SwitchOff(uint32_t bit, bool off) noexcept;
  // Switches off every feature whose bit is set in bits.
  void SwitchOffAll(const CFlagSet& bits) noexcept;

  // Reads a block; the number of bytes used, or 0 when the block is
  // damaged or of a version outside the accepted ones (the set is then
  // unchanged; a version error is left pending).
  size_t nRead(std::span<const uint8_t> block) noexcept;
  std::vector<uint8_t> Write() const;

 private:
  CFlagSet set_;
};
