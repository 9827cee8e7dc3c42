#include "controls/objectmodel/containers/LogFontRecord.h"

#include <cstring>

#include "common/binarystream/BinaryStream.h"
#include "common/text/CodePages.h"

namespace {
constexpr uint32_t kWesternCodePage = 1252;
}

bool ReadLogFont(CBinaryStream& stream, LogFontRecord* font) noexcept {
  std::memset(font, 0, sizeof *font);
  if (!stream.ReadBytes(font->metrics, sizeof font->metrics)) return false;
  const char* text = nullptr;
  uint32_t length = 0;
  if (stream.bCheckStringRecord(&text, &length, false))
    // A whole record, also one of an empty name (at most 31 characters kept).
    return stream.nReadWide(font->faceName, kFaceNameLength, kStringRecordAlways, kWesternCodePage) >= 0;
  char face[kFaceNameLength];
  if (!stream.ReadBytes(face, sizeof face)) {
    std::memset(font, 0, sizeof *font);
    return false;
  }
  int32_t n = 0;
  while (n < int32_t(kFaceNameLength) && face[n]) ++n;
  int32_t written = n ? nMultiByteToWide(kWesternCodePage, face, n, font->faceName, kFaceNameLength - 1) : 0;
  font->faceName[written > 0 ? written : 0] = 0;
  return true;
}
