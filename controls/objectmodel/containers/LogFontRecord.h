#pragma once
// The 92-byte font record of descriptions (the system's logical font): 28
// bytes of metrics and flags, then the face name, either as a string record
// or as 32 bytes of code page 1252 text.
#include <cstdint>

class CBinaryStream;

struct LogFontRecord {
  uint8_t metrics[28];
  char16_t faceName[32];
};
static_assert(sizeof(LogFontRecord) == 92);

inline constexpr uint32_t kFaceNameLength = 32;

// False (the font cleared) when the stream ends inside the record.
bool ReadLogFont(CBinaryStream& stream, LogFontRecord* font) noexcept;
