/*
 * Passes integers through a four-byte stack buffer, so the byte order on the stream does not
 * depend on the machine's own. The 16-bit, 32-bit and identifier calls share one write helper and
 * one read helper. The other functions move the cursor, set the data size and restart the packer
 * after it, and load a string record in two passes, measuring first and reading second.
 */
#include "communication/common/streams/StreamAdditions.h"

#include "common/strings/CRefString.h"

namespace {

bool WriteBigEndian(CBinaryStream& stream, uint32_t value, uint32_t bytes) noexcept {
  uint8_t out[4];
  // The highest byte goes first: 0x1234 in 2 bytes is shifted by 8 for 0x12, then by 0 for 0x34.
  for (uint32_t i = 0; i < bytes; ++i) out[i] = uint8_t(value >> (8 * (bytes - 1 - i)));
  return stream.WriteBytes(out, bytes);
}

bool ReadBigEndian(CBinaryStream& stream, uint32_t* value, uint32_t bytes) noexcept {
  // Zeroed so that bytes a failed read leaves untouched count as 0; the value is stored even then,
  // so the result must be checked.
  uint8_t in[4] = {};
  const bool read = stream.ReadBytes(in, bytes);
  uint32_t v = 0;
  for (uint32_t i = 0; i < bytes; ++i) v = v << 8 | in[i];
  *value = v;
  return read;
}

}  // namespace

bool WriteInt16BE(CBinaryStream& stream, uint16_t value) noexcept { return WriteBigEndian(stream, value, 2); }
bool WriteInt32BE(CBinaryStream& stream, uint32_t value) noexcept { return WriteBigEndian(stream, value, 4); }

bool WriteUuidBE(CBinaryStream& stream, const SUuid& value) noexcept {
  return WriteBigEndian(stream, value.data1, 4) && WriteBigEndian(stream, value.data2, 2) &&
         WriteBigEndian(stream, value.data3, 2) && stream.WriteBytes(value.data4, 8);
}

bool ReadInt16BE(CBinaryStream& stream, uint16_t* value) noexcept {
  uint32_t v = 0;
  const bool read = ReadBigEndian(stream, &v, 2);
  *value = uint16_t(v);
  return read;
}

bool ReadInt32BE(CBinaryStream& stream, uint32_t* value) noexcept { return ReadBigEndian(stream, value, 4); }

bool Seek(CBinaryStream& stream, int32_t offset, int32_t origin) noexcept {
  // In 64 bits, position 10 with offset -20 gives -10 and is refused instead of wrapping round.
  int64_t target;
  switch (origin) {
    case 0: target = offset; break;
    case 1: target = int64_t(stream.nPosition()) + offset; break;
    case 2: target = int64_t(stream.nSize()) + offset; break;
    default: return false;
  }
  if (target < 0 || target > 0xFFFFFFFFll) return false;
  if (uint64_t(target) > stream.nSize() && !stream.SetSize(uint32_t(target))) return false;
  return stream.bSetPosition(uint32_t(target));
}

void PreparePack(CBinaryStream& stream) noexcept {
  if (stream.nPackMode()) stream.InitPacker(stream.nPackMode());
}

bool SetUsedSize(CBinaryStream& stream, uint32_t size) noexcept {
  if (!stream.SetSize(size)) return false;
  PreparePack(stream);
  return true;
}

bool bReadRefString(CBinaryStream& stream, CRefString& text, int32_t kind, uint32_t codePage) noexcept {
  // The size includes the terminator, so 1 or less means an empty text, whose record must still be
  // skipped.
  const int32_t size = stream.nReadWide(nullptr, -1, kind, codePage);
  if (size < 0) return false;
  if (size <= 1) {
    text.Release();
    return stream.bSkipString(kind);
  }
  if (text.nAllocWide(size - 1, nullptr, 0) != 0) return false;
  char16_t* buffer = reinterpret_cast<char16_t*>(text.pText());
  const int32_t read = stream.nReadWide(buffer, size, kind, codePage);
  if (read < 0) return false;
  text.nSetLengthWide(uint32_t(read > 0 ? read - 1 : 0));
  return true;
}
