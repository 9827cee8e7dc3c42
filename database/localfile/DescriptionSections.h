#pragma once
// The parts of the data file's description block shared by its header
// and item sections and by the later sections: the texts in the form of
// the feature level, the directory texts, and the sections after the user
// word (item flag words, type data, extra texts, full-text indexes,
// creation time, cipher modes, extension block).
#include <cstdint>
#include <string>

#include "database/foundation/CountedText.h"

class CBinaryStream;
class CFileDescription;

inline constexpr uint32_t kNameLimit = 255;
inline constexpr uint32_t kPathLimit = 260;

// From level 10 every counted text is stored as zero-terminated UTF-8.
inline constexpr uint32_t kUtf8TextLevel = 10;
inline constexpr uint32_t kUtf8BytesPerCharacter = 3;

inline bool bWriteText(CBinaryStream& out, const std::u16string& text, uint32_t countBytes, uint32_t limit,
                       uint32_t kind, bool utf8) {
  if (utf8) return bWriteUtf8Z(out, text, limit);
  return bWriteCountedText(out, std::u16string_view(text).substr(0, limit), countBytes, kind);
}

inline bool bReadText(CBinaryStream& in, uint32_t countBytes, uint32_t kind, uint32_t capacity, bool utf8,
                      std::u16string* text) {
  if (utf8) return bReadUtf8Z(in, capacity * kUtf8BytesPerCharacter, capacity, text);
  return bReadCountedText(in, countBytes, kind, capacity, text);
}

inline bool bWriteDirectoryText(CBinaryStream& out, const std::u16string& text, bool utf8) {
  return bWriteText(out, text, 2, kPathLimit, kCountedTextTerminatedIfAny, utf8);
}

// An empty or over-long directory text takes the description's default,
// the empty text.
inline bool bReadDirectoryText(CBinaryStream& in, bool utf8, std::u16string* text) {
  if (!bReadText(in, 2, kCountedTextTerminatedIfAny, kPathLimit + 1, utf8, text)) return false;
  if (text->size() > kPathLimit) text->clear();
  return true;
}

// Sections 7 to 19, each read while data remain and the file's minor
// version has it.
bool bWriteLaterSections(const CFileDescription& d, uint32_t version, CBinaryStream& out);
bool bReadLaterSections(CBinaryStream& in, uint32_t version, CFileDescription& d);
