#pragma once
// CKeyCursor: where a browse by one key stands in its index tree: the
// entry reached (its record number, key bytes, page and that page's write
// counter) and the bounds of the browse. The tree sets it; the next step
// starts from its page without a new descent while the page is unchanged.
#include <cstdint>
#include <vector>

struct CKeyCursor {
  int64_t recordNumber = -1;
  std::vector<uint8_t> key;  // key value and record number of the entry
  int64_t pagePosition = -1;
  uint32_t writeCounter = 0;
  bool positioned = false;
  uint8_t outOfRange = 0;  // below the lower bound (1), above the upper one (2)

  bool boundsActive = false;
  std::vector<uint8_t> lower, upper;  // compared over their own lengths
  bool lowerInclusive = true, upperInclusive = true;

  bool bIsPositioned() const noexcept { return positioned && pagePosition != -1; }
  void Invalidate() noexcept {
    positioned = false;
    pagePosition = -1;
    recordNumber = -1;
  }
};
