#pragma once
// A value the language gives for a key item, in the item's stored form:
// what the searches and the filters and counts between two values compare.
#include <cstdint>
#include <vector>

class CFileDescription;
class CItemDescription;
class CTypedValue;

// Written as a write of the item writes it: converted to its type, a text
// cut to its size, zeros past the item up to the key's size. A value that
// does not convert raises the converter's error.
std::vector<uint8_t> StoredValue(const CFileDescription& description, const CItemDescription& item,
                                 const CTypedValue& value);

// The key of a composite key item from the values of its first parts, in
// order (the parts past them zeros), each written as StoredValue writes it.
std::vector<uint8_t> StoredCompositeValue(const CFileDescription& description, const CItemDescription& key,
                                          const std::vector<CTypedValue>& parts);
