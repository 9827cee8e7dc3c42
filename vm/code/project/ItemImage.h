#pragma once
// The item value image block: for each numbered item the caller can read,
// its 16-bit number and its current value, in the order the virtual
// machine enumerates the items of a kind.
#include <cstdint>
#include <functional>

class CBinaryStream;
class CTypedValue;

// The per-item callback of an enumeration (the writer of one item record):
// 0 goes on, 1 stops it.
class IItemVisitor {
 public:
  virtual int32_t nWriteItem(uint16_t item) noexcept = 0;

 protected:
  ~IItemVisitor() = default;
};

// The virtual machine's enumeration of saved items of a kind; false when it
// did not run.
class IItemEnumeration {
 public:
  virtual bool bEnumerate(uint32_t kind, IItemVisitor& visitor) noexcept = 0;

 protected:
  ~IItemEnumeration() = default;
};

// Reads an item's value: 0 read (written), 2 stop, anything else passes it over.
using ItemReader = std::function<int32_t(uint16_t item, CTypedValue& value)>;

// Writes the block: its size, the count of items written, the highest item
// number written (-1 when none), then one sized record per item. True when
// the enumeration ran.
bool bWriteItemImage(CBinaryStream& stream, uint32_t kind, IItemEnumeration& items, const ItemReader& reader);
