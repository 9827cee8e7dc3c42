// The communication library's text services fed with outside bytes: heap
// strings built and cut from them, protocol-line trimming and searches,
// code page conversions both ways, and a pattern compiled from them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/heapstrings/HeapString.h"
#include "communication/common/regex/RegexMatcher.h"
#include "communication/common/strings/HeapAnsiStrings.h"
#include "communication/common/strings/HeapWideStrings.h"
#include "communication/common/text/CodePageConversions.h"
#include "communication/common/text/TextUtilities.h"

namespace {

// Remainders of the one selector byte give the indexes, positions and lengths, so values beyond
// the end of a short text occur too. The calls share holder: later steps see what the replacement
// and deletion left.
void WideStrings(const std::u16string& text, uint8_t selector) {
  char16_t* holder = nullptr;
  HStrInitFromN(&holder, text.c_str(), int32_t(text.size()));
  int32_t start = 0, length = 0;
  bHStrFindFieldByChar(&holder, selector % 4, u';', &start, &length);
  nHStrToInt64(&holder, 2 + selector % 35, selector % 3, -1);
  // The search text is empty when the selector is a multiple of three or the text itself is empty.
  HStrReplaceFromEx(&holder, text.substr(0, selector % 3).c_str(), u"xy", (selector & 1) != 0, selector % 5);
  char16_t* mid = nullptr;
  HStrMid(&holder, &mid, selector % 7, selector % 11);
  HStrDeleteLeft(&holder, selector % 9);
  HStrToLower(&holder);
  char16_t buffer[16];
  bool cut = false;
  // The limit runs from 1 to 16 and so never exceeds the buffer: selector 15 gives 16, selector 16
  // gives 1.
  nCopyWideTrunc(buffer, 1 + selector % 16, HStrGet(&holder), &cut);
  // Appends behind the text just copied, so the copy must come first.
  nAppendWideBounded(buffer, 16, HStrGet(&mid), selector % 5, &cut);
  std::free(mid);
  std::free(holder);
}

void AnsiStrings(const std::string& text, uint8_t selector) {
  char* holder = nullptr;
  HAStrInitFrom(&holder, text.c_str());
  HAStrTrim(&holder);
  HAStrTrimLeftChar(&holder, char(selector));
  nHAStrFindNoCase(&holder, text.substr(0, selector % 3).c_str(), selector % 4);
  HAStrReplaceAll(&holder, "\r\n", "\n");
  char* right = nullptr;
  HAStrRight(&holder, &right, selector % 6);
  HAStrPrependChar(&right, 'x');
  std::free(right);
  nHAStrTruncate(&holder, selector % 8);
  std::free(holder);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t selector = data[0];
  const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::string text(bytes.c_str());  // up to the first 0
  // Windows-1252 has one byte per character, so one unit per byte is enough room.
  std::u16string wide(text.size(), u'\0');
  Bytes1252ToWide(reinterpret_cast<const uint8_t*>(text.data()), text.size(), wide.data());
  // An odd last byte is dropped: five bytes give two units.
  std::u16string units(bytes.size() / 2, u'\0');
  std::memcpy(units.data(), bytes.data(), units.size() * 2);
  units = units.c_str();
  char* narrow = pszWideToNew1252(units.c_str(), -1);
  std::free(narrow);
  char* converted = nullptr;
  int32_t length = 0;
  // The converted text is freed here only when the conversion reports success.
  if (bConvertCodePage(text.c_str(), int32_t(text.size()), 65001, &converted, &length, 1252)) std::free(converted);
  WideStrings(wide, selector);
  WideStrings(units, selector);
  AnsiStrings(text, selector);
  // Only 16 of the 256 selector values, with texts under 64 bytes, reach the matcher, which bounds
  // the time spent on compiling and matching patterns.
  if (selector < 16 && text.size() < 64) {
    CRegexMatcher matcher;
    if (matcher.nCompile(text.c_str()) == 0) matcher.nMatch("abcabc@example.org", 0, 0);
  }
  return 0;
}
