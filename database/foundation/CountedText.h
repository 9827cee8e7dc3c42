#pragma once
// Counted texts of the engine's byte-buffer streams: a 1- or 2-byte
// character count, then the characters in code page 1252, then a 0 byte
// always (kind 1) or only after a text that is not empty (kind 2).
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
