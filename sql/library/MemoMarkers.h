#pragma once
// The markers of an SQL text that stand for files to store in binary memo
// columns, ‹{KVMemoBinaire('path')}› and ‹{KVMemoBinaire('path', 'kind')}›:
// a small token reader with a table of three token patterns finds each one
// with its kind, its place in the text and its file text.
#include <array>
#include <cstdint>
#include <string>

namespace sql {

enum MemoMarkerKind : uint32_t {
  kMarkerBinaryFile = 0,  // the file's content as binary
  kMarkerField = 1,       // "Champ" or "Field"
  kMarkerTextFile = 2,    // "FichierTexte" or "TextFile"
  kMarkerTextField = 3,   // "ChampTexte" or "TextField"
};

struct SqlMemoMarker {
  uint32_t kind = 0;
  uint32_t start = 0;   // position of the opening "{"
  uint32_t length = 0;  // characters from the "{" through the closing "}"
  std::u16string text;  // the first quoted string, quotes removed
};

inline constexpr uint32_t kMaxMemoMarkers = 256;

struct SqlMarkerList {
  uint32_t reserved = 0;
  uint32_t count = 0;
  std::array<SqlMemoMarker, kMaxMemoMarkers> entries;
};

// A new empty list, or null when memory is short.
SqlMarkerList* pNewMarkerList() noexcept;
// Clears the list, scans the text and answers the number of markers found;
// markers past the 256th are not kept.
uint32_t nScanMarkers(SqlMarkerList* list, const std::u16string& sql);
// Clears the list and frees it (null is accepted).
void FreeMarkerList(SqlMarkerList* list) noexcept;
// Frees the text of every entry; the count becomes 0.
void ClearMarkerList(SqlMarkerList* list) noexcept;

}  // namespace sql
