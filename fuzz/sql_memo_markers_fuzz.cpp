// The binary memo marker scanner over arbitrary bytes taken as UTF-8 SQL
// text: every marker found lies inside the text, starts at a "{" and ends
// at a "}", and no more than 256 are kept.
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/text/Utf8.h"
#include "sql/library/MemoMarkers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::u16string text = Utf8ToUtf16(std::string_view(reinterpret_cast<const char*>(data), size));
  sql::SqlMarkerList* list = sql::pNewMarkerList();
  if (!list) return 0;
  const uint32_t count = sql::nScanMarkers(list, text);
  if (count > sql::kMaxMemoMarkers) __builtin_trap();
  for (uint32_t i = 0; i < count; ++i) {
    const sql::SqlMemoMarker& entry = list->entries[i];
    if (entry.length < 2 || entry.start + entry.length > text.size()) __builtin_trap();
    if (text[entry.start] != u'{' || text[entry.start + entry.length - 1] != u'}') __builtin_trap();
  }
  sql::FreeMarkerList(list);
  return 0;
}
