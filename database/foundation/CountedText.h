#pragma once
// Counted texts of the engine's byte-buffer streams: a 1- or 2-byte
// character count, then the characters in code page 1252, then a 0 byte
// always (kind 1) or only after a text that is not empty (kind 2). Newer
// stored forms keep zero-terminated UTF-8 texts instead.
#include <cstdint>
#include <string>
#include <string_view>

class CBinaryStream;

enum : uint32_t {
  kCountedTextTerminated = 1,  // a 0 byte after every text
  kCountedTextTerminatedIfAny = 2,  // a 0 byte after a text that is not empty
};

// countBytes is 1 or 2; a text longer than the count allows, or a character
// outside code page 1252, is refused.
bool bWriteCountedText(CBinaryStream& stream, std::u16string_view text, uint32_t countBytes, uint32_t kind) noexcept;
// Reads one text; characters past capacity are skipped but consumed. False
// when the stream ends inside the text or its terminator is missing.
bool bReadCountedText(CBinaryStream& stream, uint32_t countBytes, uint32_t kind, uint32_t capacity,
                      std::u16string* text) noexcept;
// A zero-terminated code page 1252 text of at most `limit` bytes into a wide
// text; false when no terminator comes within the limit.
bool bReadAnsiZ1252(CBinaryStream& stream, uint32_t limit, std::u16string* text) noexcept;
// A zero-terminated code page 1252 text of at most `limit` - 1 characters
// (longer texts are cut, so that bReadAnsiZ1252 with the same limit reads
// it); false for a character outside the code page or a 0 character.
bool bWriteAnsiZ1252(CBinaryStream& stream, std::u16string_view text, uint32_t limit) noexcept;
// True when every character of the text has its code page 1252 byte.
bool bFitsCodePage1252(std::u16string_view text) noexcept;
// At most `limit` characters of the text in UTF-8, then a 0 byte; false for
// a text holding a 0 character or an unpaired surrogate.
bool bWriteUtf8Z(CBinaryStream& stream, std::u16string_view text, uint32_t limit) noexcept;
// A zero-terminated UTF-8 text of at most `limit` bytes before its
// terminator; characters past capacity are dropped. False when no
// terminator comes within the limit or the bytes are not UTF-8.
bool bReadUtf8Z(CBinaryStream& stream, uint32_t limit, uint32_t capacity, std::u16string* text) noexcept;
