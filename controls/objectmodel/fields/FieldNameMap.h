#pragma once
// A map from field and element names to objects, compared without regard
// to case and accents. The hash of a name is the sum of the folded code
// page 1252 values of its units' low bytes (the letter without accent, in
// upper case), so names that compare equal share a bucket.
#include <cstdint>

#include "common/containers/HashMap.h"

class CFieldNameMap final : public CHashMap {
 public:
  static constexpr uint32_t kInitialBuckets = 31;
  static constexpr uint32_t kGrowthFactor = 3;

  CFieldNameMap();
  ~CFieldNameMap() override;

  uint32_t nHash(uintptr_t key) override;
  bool bEqual(uintptr_t key1, uintptr_t key2) override;

  // Adds a copy of the name with its value (no duplicate test).
  bool bAddName(const char16_t* name, void* value) noexcept;
  void* pFind(const char16_t* name) noexcept;
  // Removes the name's first entry.
  bool bRemoveName(const char16_t* name) noexcept;
  void Clear() noexcept;
  // Rebuckets (entries kept).
  bool bResizeTo(uint32_t buckets) noexcept { return bResize(buckets); }
};

// The folded value of one unit (its low byte).
uint8_t nFoldedByte(char16_t unit) noexcept;

// The map's two callbacks. Names compare through the application's name
// comparison (case and accents ignored, 0 when equal); the hash is the sum
// of the names' units upper-cased the same way, so equal names share a bucket.
int NameEqualsIgnoringCase(const char16_t* name1, const char16_t* name2) noexcept;
uint32_t NameHashUpperSum(const char16_t* name) noexcept;
