#pragma once
// The description of a data file as serialisation sees it: the owner's and
// the file's names, and the items and keys of the file with the flags and
// attributes that decide whether each takes part.
#include <cstdint>
#include <string>
#include <vector>

// Item attributes that serialisation reads.
enum : uint32_t {
  kItemAttrSerialised = 26,  // the item takes part only when the value is true
  kItemAttrModeOne = 34,     // the item takes part in mode 1 (and mode 0) only
};

// Item flags.
enum : uint32_t {
  kItemNotSerialised = 0x40,
};

// One attribute of an item: its kind and its value as a type code and a
// 32-bit word.
struct SItemAttribute {
  uint32_t nKind = 0;
  uint16_t nTypeCode = 0;
  uint32_t nValue = 0;
};

struct SDataItemDescription {
  std::u16string name;
  uint32_t nFlags = 0;
  std::vector<SItemAttribute> attributes;
};

struct SDataFileDescription {
  std::u16string ownerName;  // empty when the owner has no name
  std::u16string fileName;
  std::vector<SDataItemDescription> items;
  std::vector<SDataItemDescription> keys;
};
