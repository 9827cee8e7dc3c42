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
