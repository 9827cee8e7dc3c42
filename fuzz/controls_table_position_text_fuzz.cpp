// Feeds arbitrary UTF-16 text to the reader of a table's saved position
// and selection: a text it accepts writes back to a text that reads to the
// same record.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "controls/tables/savedstate/TablePositionText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::u16string text(size / 2, u'\0');
  if (!text.empty()) std::memcpy(text.data(), data, text.size() * 2);
  TablePositionText record;
  if (!TablePositionText::Parse(record, text)) return 0;
  std::u16string written;
  TablePositionText::Format(record, &written);
  TablePositionText again;
  if (!TablePositionText::Parse(again, written)) std::abort();
  if (again.firstRow != record.firstRow || again.secondPosition != record.secondPosition || again.rows != record.rows)
    std::abort();
  return 0;
}
