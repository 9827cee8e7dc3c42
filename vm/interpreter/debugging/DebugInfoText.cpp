#include "vm/interpreter/debugging/DebugInfoText.h"

#include <cstdarg>

#include "common/heapstrings/HeapString.h"

std::u16string CutToDebugInfoBuffer(std::u16string_view text) noexcept {
  try {
    return std::u16string(text.substr(0, kDebugInfoBuffer - 1));
  } catch (...) {
    return {};
  }
}

std::u16string DebugInfoText(const char16_t* pszFormat, ...) noexcept {
  char16_t* pszText = nullptr;
  va_list arguments;
  va_start(arguments, pszFormat);
  const int32_t nWritten = HStrFormatV(&pszText, pszFormat, arguments);
  va_end(arguments);
  std::u16string text = nWritten >= 0 && pszText ? CutToDebugInfoBuffer(pszText) : std::u16string();
  HStrFree(&pszText);
  return text;
}
