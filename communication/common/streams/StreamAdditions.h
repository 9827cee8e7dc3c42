#pragma once
// The byte-buffer stream operations the communication library adds: 16-
// and 32-bit integers and 16-byte identifiers in network byte order (the
// OBEX packets), a seek that extends the data, the used size, and a string
// record read into a reference-counted string. The big-endian reads leave
// it to their callers to check that enough bytes remain.
#include <cstdint>

#include "common/binarystream/BinaryStream.h"

class CRefString;

// A 16-byte identifier: a 32-bit field, two 16-bit fields, eight bytes.
struct SUuid {
  uint32_t data1;
  uint16_t data2;
  uint16_t data3;
  uint8_t data4[8];
};

bool WriteInt16BE(CBinaryStream& stream, uint16_t value) noexcept;
bool WriteInt32BE(CBinaryStream& stream, uint32_t value) noexcept;
bool WriteUuidBE(CBinaryStream& stream, const SUuid& value) noexcept;
bool ReadInt16BE(CBinaryStream& stream, uint16_t* value) noexcept;
bool ReadInt32BE(CBinaryStream& stream, uint32_t* value) noexcept;
// Origin 0 from the start, 1 from the cursor, 2 from the end of the data;
// a cursor beyond the data extends the data to it. False for another
// origin, a place before the start, or when the buffer cannot grow.
bool Seek(CBinaryStream& stream, int32_t offset, int32_t origin) noexcept;
// Sets the used size; with packing on, prepares the packer again.
bool SetUsedSize(CBinaryStream& stream, uint32_t size) noexcept;
void PreparePack(CBinaryStream& stream) noexcept;
// The string at the cursor (plain 8-bit strings in the code page) into the
// reference-counted string; false when no string of the kind stands there.
bool bReadRefString(CBinaryStream& stream, CRefString& text, int32_t kind, uint32_t codePage) noexcept;
