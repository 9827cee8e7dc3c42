#pragma once
// A filter scan: the ranges of values of one key that a filtered walk goes
// through in turn, each record delivered once. A scan does not change once
// made; the walk keeps its place in it (the range it is in).
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// One range of a key filter: the significant bytes of its bounds as the
// key's images (empty: open end).
struct SKeyRange {
  std::vector<uint8_t> lower, upper;
};

class CFilterScan {
 public:
  // forCondition: the ranges were read out of a filter condition, to walk
  // only the parts of the key it can match.
  CFilterScan(std::u16string keyName, std::vector<SKeyRange> ranges, bool forCondition = false)
      : m_keyName(std::move(keyName)), m_ranges(std::move(ranges)), m_forCondition(forCondition) {}

  const char16_t* pszGetKeyName() const noexcept { return m_keyName.c_str(); }
  size_t nGetRangeCount() const noexcept { return m_ranges.size(); }
  // The range at the index, null past the last.
  const SKeyRange* pGetRange(size_t index) const noexcept {
    return index < m_ranges.size() ? &m_ranges[index] : nullptr;
  }
  bool bIsForCondition() const noexcept { return m_forCondition; }

 private:
  std::u16string m_keyName;
  std::vector<SKeyRange> m_ranges;
  bool m_forCondition;
};
