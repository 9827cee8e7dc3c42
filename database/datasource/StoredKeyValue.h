#pragma once
// A value the language gives for a key item, in the item's stored form:
// what the searches and the filters and counts between two values compare.
#include <cstdint>
#include <vector>

#include "common/values/CTypedValue.h"

class CFileDescription;
class CItemDescription;

// A search value for the item: a one-character text U+0000 or U+FFFF (a
// one-byte byte string 0 or 0xFF) given for an item of a scalar type
// stands for the smallest or largest value of the type; any other value,
// and every open bound, is answered as it stands.
CTypedValue ConvertSearchValue(const CItemDescription& item, const CTypedValue& value, bool open);

// Written as a write of the item writes it: converted to its type, a text
// cut to its size (and padded with spaces when the description stores its
// texts so, unless a prefix is asked), zeros past the item up to the key's
// size. A value that does not convert raises the converter's error.
std::vector<uint8_t> StoredValue(const CFileDescription& description, const CItemDescription& item,
                                 const CTypedValue& value, bool prefix = false);

// The key of a composite key item from the values of its first parts, in
// order (the parts past them zeros), each written as StoredValue writes it.
std::vector<uint8_t> StoredCompositeValue(const CFileDescription& description, const CItemDescription& key,
                                          const std::vector<CTypedValue>& parts);
