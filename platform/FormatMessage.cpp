#include "platform/FormatMessage.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/CodePage1252.h"
#include "platform/LastError.h"
#include "platform/memory/LocalMemory.h"

namespace platform {
namespace {

constexpr int kMaxInsert = 99;
constexpr uint32_t kSupportedFlags =
    FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_FROM_STRING;

struct SInsert {
  int number = 0;            // 1-99
  std::u16string spec;       // between the exclamation marks, empty for none
  size_t end = 0;            // index after the insert
};

// Reads "%<digits>[!spec!]" at text[at] == '%'; number 0 when it is not one.
SInsert ParseInsert(const std::u16string& text, size_t at) {
  SInsert insert;
  size_t i = at + 1;
  int number = 0;
  while (i < text.size() && text[i] >= u'0' && text[i] <= u'9' && i - at <= 2) {
    number = number * 10 + (text[i] - u'0');
    ++i;
  }
  if (number < 1 || number > kMaxInsert) return insert;
  insert.number = number;
  insert.end = i;
  if (i < text.size() && text[i] == u'!') {
    const size_t close = text.find(u'!', i + 1);
    if (close != std::u16string::npos) {
      insert.spec = text.substr(i + 1, close - i - 1);
      insert.end = close + 1;
    }
  }
  return insert;
}

// A printf conversion of one 32-bit number, when the conversion holds only
// flags, width, precision and one of d i u x X.
bool bFormatNumber(const std::u16string& spec, uintptr_t word, std::u16string& out) {
  std::string format = "%";
  for (size_t i = 0; i + 1 < spec.size(); ++i) {
    const char16_t c = spec[i];
    const bool allowed = (c >= u'0' && c <= u'9') || c == u'-' || c == u'+' || c == u' ' || c == u'#' || c == u'.';
    if (!allowed || format.size() > 8) return false;
    format += static_cast<char>(c);
  }
  const char16_t type = spec.back();
  if (type != u'd' && type != u'i' && type != u'u' && type != u'x' && type != u'X') return false;
  format += static_cast<char>(type);
  char buffer[64];
  const int n = (type == u'd' || type == u'i')
                    ? std::snprintf(buffer, sizeof buffer, format.c_str(), static_cast<int32_t>(word))
                    : std::snprintf(buffer, sizeof buffer, format.c_str(), static_cast<uint32_t>(word));
  if (n < 0) return false;
  for (int k = 0; k < n && k < static_cast<int>(sizeof buffer) - 1; ++k) out += static_cast<char16_t>(buffer[k]);
  return true;
}

void AppendInsert(const SInsert& insert, uintptr_t word, std::u16string& out) {
  if (insert.spec.empty() || insert.spec == u"s" || insert.spec == u"ls" || insert.spec == u"ws") {
    if (const auto* text = reinterpret_cast<const char16_t*>(word)) out += text;
    return;
  }
  if (insert.spec == u"S" || insert.spec == u"hs") {
    if (const auto* text = reinterpret_cast<const char*>(word))
      for (; *text; ++text) out += nWide1252(static_cast<unsigned char>(*text));
    return;
  }
  if (!bFormatNumber(insert.spec, word, out)) out += u"?";
}

// The argument words of the highest insert the text names.
std::vector<uintptr_t> InsertWords(const std::u16string& text, va_list* arguments) {
  int highest = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != u'%') continue;
    const SInsert insert = ParseInsert(text, i);
    if (insert.number > highest) highest = insert.number;
    if (i + 1 < text.size()) ++i;
  }
  std::vector<uintptr_t> words(static_cast<size_t>(highest));
  if (!arguments) return words;
  va_list copy;
  va_copy(copy, *arguments);
  for (uintptr_t& word : words) word = va_arg(copy, uintptr_t);
  va_end(copy);
  return words;
}

std::u16string Format(const std::u16string& text, va_list* arguments, bool ignoreInserts) {
  const std::vector<uintptr_t> words = ignoreInserts ? std::vector<uintptr_t>() : InsertWords(text, arguments);
  std::u16string out;
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c != u'%' || i + 1 >= text.size()) {
      out += c;
      continue;
    }
    const SInsert insert = ParseInsert(text, i);
    if (insert.number > 0) {
      if (ignoreInserts)
        out.append(text, i, insert.end - i);
      else
        AppendInsert(insert, words[static_cast<size_t>(insert.number - 1)], out);
      i = insert.end - 1;
      continue;
    }
    const char16_t next = text[++i];
    if (next == u'0') break;
    if (next == u'n')
      out += u"\r\n";
    else
      out += next;
  }
  return out;
}

// Copies the result with its terminator into the caller's buffer or a new
// local block.
uint32_t nDeliver(const std::u16string& result, uint32_t flags, char16_t* buffer, uint32_t size) {
  const size_t needed = result.size() + 1;
  char16_t* target = buffer;
  if (flags & FORMAT_MESSAGE_ALLOCATE_BUFFER) {
    const size_t characters = needed > size ? needed : size;
    target = static_cast<char16_t*>(LocalAlloc(LMEM_FIXED, characters * sizeof(char16_t)));
    if (!target) return 0;  // LocalAlloc set error 8
    *reinterpret_cast<char16_t**>(buffer) = target;
  } else if (needed > size) {
    SetLastError(kErrorInsufficientBuffer);
    return 0;
  }
  std::memcpy(target, result.data(), result.size() * sizeof(char16_t));
  target[result.size()] = 0;
  SetLastError(kErrorSuccess);
  return static_cast<uint32_t>(result.size());
}

}  // namespace

uint32_t FormatMessageW(uint32_t flags, const void* source, uint32_t, uint32_t, char16_t* buffer, uint32_t size,
                        va_list* arguments) noexcept {
  if (!(flags & FORMAT_MESSAGE_FROM_STRING) || (flags & ~kSupportedFlags) || !source || !buffer) {
    SetLastError(kErrorInvalidParameter);
    return 0;
  }
  if (flags & FORMAT_MESSAGE_ALLOCATE_BUFFER) *reinterpret_cast<char16_t**>(buffer) = nullptr;
  try {
    const std::u16string result =
        Format(static_cast<const char16_t*>(source), arguments, (flags & FORMAT_MESSAGE_IGNORE_INSERTS) != 0);
    return nDeliver(result, flags, buffer, size);
  } catch (...) {
    SetLastError(kErrorNotEnoughMemory);
    return 0;
  }
}

}  // namespace platform
