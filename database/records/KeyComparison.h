#pragma once
// The comparison of two key values of an item, as searches, filters and
// index trees use it: a Unicode text key with collation through its
// collation (negated when descending); a composite key component by
// component, each over its own size, a collated component through its
// collation (negated when descending); any other key byte by byte. And the link of an item that joins it to a
// file and item of another file.
#include <cstdint>
#include <string>

class CItemDescription;
struct SItemLink;

// Negative, 0 or positive; a collated key without its collation raises the
// internal error 72353.
int nCompareKeyValues(const CItemDescription& item, const uint8_t* a, const uint8_t* b);
// The comparison's answer in *order; false when the key cannot be compared
// (its collation is missing).
bool bCompareKeyValues(const CItemDescription& item, const uint8_t* a, const uint8_t* b, int* order) noexcept;

// Where pFindLink found the link.
enum : uint32_t {
  kLinkFoundCurrent = 0,  // the current link's first pair
  kLinkFoundSecond = 1,   // a link's second pair
  kLinkNotFound = 2,
};
// The current link when its first pair is (file, item) ignoring case; else
// the first link whose second pair is; else null.
const SItemLink* pFindLink(const CItemDescription& item, const std::u16string& fileName,
                           const std::u16string& itemName, uint32_t* where);
