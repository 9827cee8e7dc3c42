/*
 * Formats the six tab-separated memo fields with only type and length filled: name, date, time and
 * comment stay empty.
 */
#include "database/records/RecordMemo.h"

#include <string>

#include "common/text/Utf8.h"

std::u16string DescribeMemoLength(const char16_t* type, uint32_t length) {
  if (length == 0) return {};
  std::u16string text = type;
  text += u"\t\t";
  text += Utf8ToUtf16(std::to_string(length));
  return text + u"\t\t\t";
}
