/*
 * Stores texts in a binary stream in three forms: counted code page 1252, zero-terminated 1252 and
 * zero-terminated UTF-8. The writers convert the whole text before the first byte goes out, so a
 * text that cannot be converted leaves the stream untouched. The readers consume as they go and
 * may leave the stream advanced when they fail.
 */
#include "database/foundation/CountedText.h"

#include <unicode/ustring.h>

#include <string>

#include "common/binarystream/BinaryStream.h"
#include "common/text/CodePages.h"

bool bWriteCountedText(CBinaryStream& stream, std::u16string_view text, uint32_t countBytes, uint32_t kind) noexcept {
  // One character gives one byte, so the text's length can be checked against the largest count
  // directly.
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
  // The count leaves out the final zero. With a one-byte count "AB" is 02 41 42 00; an empty text
  // is 00 00 in the terminated kind and a lone 00 otherwise.
  const bool terminated = kind == kCountedTextTerminated || !bytes.empty();
  return counted && stream.WriteBytes(bytes.data(), uint32_t(bytes.size())) && (!terminated || stream.WriteByte(0));
}

bool bReadCountedText(CBinaryStream& stream, uint32_t countBytes, uint32_t kind, uint32_t capacity,
                      std::u16string* text) noexcept {
  if ((countBytes != 1 && countBytes != 2) || stream.nRemaining() < countBytes) return false;
  const uint32_t count = countBytes == 1 ? stream.ReadByte() : stream.ReadInt16();
  const bool terminated = kind == kCountedTextTerminated || count != 0;
  // Checked before the text is cleared: a truncated stream leaves the caller's text as it was,
  // though the count has been consumed.
  if (stream.nRemaining() < count + (terminated ? 1 : 0)) return false;
  text->clear();
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t b = stream.ReadByte();
    // Characters beyond the capacity are still read, so that the stream ends up behind the text.
    if (i < capacity) text->push_back(nAnsi1252ToWideChar(b));
  }
  return !terminated || stream.ReadByte() == 0;
}

// The limit includes the final zero: with 4, at most three characters can be read. On false the
// text holds what was read so far.
bool bReadAnsiZ1252(CBinaryStream& stream, uint32_t limit, std::u16string* text) noexcept {
  text->clear();
  for (uint32_t i = 0; i < limit && stream.nRemaining() > 0; ++i) {
    const uint8_t b = stream.ReadByte();
    if (b == 0) return true;
    text->push_back(nAnsi1252ToWideChar(b));
  }
  return false;
}

bool bWriteAnsiZ1252(CBinaryStream& stream, std::u16string_view text, uint32_t limit) noexcept {
  // Zero would leave no room for the terminator and make limit - 1 wrap around.
  if (limit == 0) return false;
  std::string bytes;
  for (char16_t c : text.substr(0, limit - 1)) {
    uint8_t b = 0;
    // An embedded zero would end the text early when read back.
    if (c == 0 || !bWideCharTo1252(c, &b)) return false;
    bytes.push_back(char(b));
  }
  return stream.WriteBytes(bytes.data(), uint32_t(bytes.size())) && stream.WriteByte(0);
}

bool bFitsCodePage1252(std::u16string_view text) noexcept {
  uint8_t b = 0;
  for (char16_t c : text) {
    if (!bWideCharTo1252(c, &b)) return false;
  }
  return true;
}

bool bWriteUtf8Z(CBinaryStream& stream, std::u16string_view text, uint32_t limit) noexcept {
  // The limit counts UTF-16 units here, but bytes in bReadUtf8Z: "é" is one unit and two bytes.
  text = text.substr(0, limit);
  if (text.find(u'\0') != std::u16string_view::npos) return false;
  UErrorCode status = U_ZERO_ERROR;
  int32_t length = 0;
  // The first call only measures; its overflow status is expected.
  u_strToUTF8(nullptr, 0, &length, reinterpret_cast<const UChar*>(text.data()), int32_t(text.size()), &status);
  if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) return false;
  std::string bytes(size_t(length), '\0');
  // ICU functions do nothing when entered with a failure status, so it must be reset.
  status = U_ZERO_ERROR;
  u_strToUTF8(bytes.data(), length, nullptr, reinterpret_cast<const UChar*>(text.data()), int32_t(text.size()),
              &status);
  if (U_FAILURE(status) && status != U_STRING_NOT_TERMINATED_WARNING) return false;
  return stream.WriteBytes(bytes.data(), uint32_t(bytes.size())) && stream.WriteByte(0);
}

bool bReadUtf8Z(CBinaryStream& stream, uint32_t limit, uint32_t capacity, std::u16string* text) noexcept {
  std::string bytes;
  for (;;) {
    if (stream.nRemaining() == 0) return false;
    const uint8_t b = stream.ReadByte();
    // Tested before the limit, so a text of exactly limit bytes is accepted.
    if (b == 0) break;
    if (bytes.size() == limit) return false;
    bytes.push_back(char(b));
  }
  UErrorCode status = U_ZERO_ERROR;
  int32_t length = 0;
  u_strFromUTF8(nullptr, 0, &length, bytes.data(), int32_t(bytes.size()), &status);
  if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) return false;
  text->assign(size_t(length), u'\0');
  status = U_ZERO_ERROR;
  u_strFromUTF8(reinterpret_cast<UChar*>(text->data()), length, nullptr, bytes.data(), int32_t(bytes.size()), &status);
  if (U_FAILURE(status) && status != U_STRING_NOT_TERMINATED_WARNING) return false;
  // The capacity counts UTF-16 units, so the cut can only be made after decoding.
  if (text->size() > capacity) text->resize(capacity);
  return true;
}
