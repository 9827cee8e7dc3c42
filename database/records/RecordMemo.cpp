#include "database/records/RecordMemo.h"

#include <string>

std::u16string DescribeMemoLength(const char16_t* type, uint32_t length) {
  if (length == 0) return {};
  std::u16string text = type;
  text += u"\t\t";
  for (const char digit : std::to_string(length)) text += char16_t(digit);
  return text + u"\t\t\t";
}
