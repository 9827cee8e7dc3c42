#pragma once
// The names block of a component library: the names of all its elements,
// stored sealed (framed by two 8-byte markers, the payload enciphered with
// the byte-buffer stream's cipher). Opened, it is:
//   u32 count, count u32 offsets (index 1 first, relative to the name data),
//   then per element a list of items ended by a 0 byte. An item is a column
//   byte (column + 1, or 255 for a name of every column); for a column byte
//   other than 255 the exact-spelling and folded-spelling columns + 1 follow;
//   then a padding byte and the name as 0-terminated UTF-16 LE.
#include <cstdint>
#include <vector>

class CBinaryStream;

// Opens a sealed block into the stream (plain bytes, cursor at 0); false
// when the markers or the length do not match.
bool bOpenNamesBlock(const uint8_t* sealed, uint32_t size, CBinaryStream& opened);
// The sealed form of an opened block, as the library build writes it.
bool bSealNamesBlock(const uint8_t* opened, uint32_t size, std::vector<uint8_t>& sealed);

// The number of elements of an opened block; 0 when its offset table does
// not fit.
uint32_t nNamesBlockCount(const uint8_t* block, uint32_t size);

// One item of an element's name list in an opened block.
struct SNamesBlockItem {
  uint8_t column;        // 0-2, or 254
  uint8_t exactColumn;   // 254 for a 254 item
  uint8_t foldedColumn;  // 254 for a 254 item
  const uint8_t* text;   // UTF-16 LE, not aligned
  uint32_t length;       // in units
};

// Walks the items of element index (1-based) in an opened block; false when
// the block has no such element. Items past a malformed byte are dropped.
bool bReadNamesBlockItems(const uint8_t* block, uint32_t size, uint32_t index, std::vector<SNamesBlockItem>& items);
