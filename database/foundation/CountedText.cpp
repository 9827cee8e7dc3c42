#include "database/foundation/CountedText.h"

#include "common/binarystream/BinaryStream.h"
#include "common/text/CodePages.h"

bool bWriteCountedText(CBinaryStream& stream, std::u16string_view text, uint32_t countBytes, uint32_t kind) noexcept {
  const size_t limit = countBytes == 1 ? 0xFF : 0xFFFF;
  if ((countBytes != 1 && countBytes != 2) || text.size() > limit) return false;
  std::string bytes;
  for (char16_t c : text) {
    uint8_t b = 0;
    if (!bWideCharTo1252(c, &b)) return false;
    bytes.push_back(char(b));
  }
  const bool counted = countBytes == 1 ? stream.WriteByte(uint8_t(bytes.size()))
                                       : stream.WriteInt16(uint16_t(bytes.size()));
  const bool terminated = kind == kCountedTextTerminated || !bytes.empty();
  return counted && stream.WriteBytes(bytes.data(), uint32_t(bytes.size())) && (!terminated || stream.WriteByte(0));
}

bool bReadCountedText(CBinaryStream& stream, uint32_t countBytes, uint32_t kind, uint32_t capacity,
                      std::u16string* text) noexcept {
  if ((countBytes != 1 && countBytes != 2) || stream.nRemaining() < countBytes) return false;
  const uint32_t count = countBytes == 1 ? stream.ReadByte() : stream.ReadInt16();
  const bool terminated = kind == kCountedTextTerminated || count != 0;
  if (stream.nRemaining() < count + (terminated ? 1 : 0)) return false;
  text->clear();
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t b = stream.ReadByte();
    if (i < capacity) text->push_back(nAnsi1252ToWideChar(b));
  }
  return !terminated || stream.ReadByte() == 0;
}

bool bReadAnsiZ1252(CBinaryStream& stream, uint32_t limit, std::u16string* text) noexcept {
  text->clear();
  for (uint32_t i = 0; i < limit && stream.nRemaining() > 0; ++i) {
    const uint8_t b = stream.ReadByte();
    if (b == 0) return true;
    text->push_back(nAnsi1252ToWideChar(b));
  }
  return false;
}
