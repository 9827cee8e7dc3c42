#include "common/errors/MessageFormat.h"

#include <cstdint>
#include <cstdio>
#include <vector>

#include "common/text/CodePages.h"

namespace {

constexpr int kMaxInsert = 99;

struct Insert {
  int number = 0;         // 1-99
  std::u16string spec;    // between the exclamation marks, empty for none
  size_t end = 0;         // index after the insert
};

// Reads "%<digits>[!spec!]" at text[at] == '%'; number 0 when it is not one.
Insert ParseInsert(const std::u16string& text, size_t at) {
  Insert insert;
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
    size_t close = text.find(u'!', i + 1);
    if (close != std::u16string::npos) {
      insert.spec = text.substr(i + 1, close - i - 1);
      insert.end = close + 1;
    }
  }
  return insert;
}

// A printf conversion of one 32-bit number, when the conversion holds only flags,
// width, precision and one of d i u x X.
bool bFormatNumber(const std::u16string& spec, uintptr_t word, std::u16string& out) {
  std::string format = "%";
  for (size_t i = 0; i + 1 < spec.size(); ++i) {
    char16_t c = spec[i];
    bool allowed = (c >= u'0' && c <= u'9') || c == u'-' || c == u'+' || c == u' ' || c == u'#' || c == u'.';
    if (!allowed || format.size() > 8) return false;
    format += static_cast<char>(c);
  }
  char16_t type = spec.back();
  if (type != u'd' && type != u'i' && type != u'u' && type != u'x' && type != u'X') return false;
  format += static_cast<char>(type);
  char buffer[64];
  int n = (type == u'd' || type == u'i')
              ? std::snprintf(buffer, sizeof buffer, format.c_str(), static_cast<int32_t>(word))
              : std::snprintf(buffer, sizeof buffer, format.c_str(), static_cast<uint32_t>(word));
  if (n < 0) return false;
  for (int k = 0; k < n && k < static_cast<int>(sizeof buffer) - 1; ++k) out += static_cast<char16_t>(buffer[k]);
  return true;
}

void AppendInsert(const Insert& insert, uintptr_t word, std::u16string& out) {
  if (insert.spec.empty() || insert.spec == u"s" || insert.spec == u"ls" || insert.spec == u"ws") {
    if (const auto* text = reinterpret_cast<const char16_t*>(word)) out += text;
    return;
  }
  if (insert.spec == u"S" || insert.spec == u"hs") {
    if (const auto* text = reinterpret_cast<const char*>(word)) {
      for (; *text; ++text) out += nAnsi1252ToWideChar(static_cast<uint8_t>(*text));
    }
    return;
  }
  if (!bFormatNumber(insert.spec, word, out)) out += u"?";
}

}  // namespace

std::u16string FormatMessageInserts(const std::u16string& text, va_list arguments) {
  int highest = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != u'%') continue;
    Insert insert = ParseInsert(text, i);
    if (insert.number > highest) highest = insert.number;
    if (i + 1 < text.size()) ++i;
  }
  std::vector<uintptr_t> words(static_cast<size_t>(highest));
  va_list copy;
  va_copy(copy, arguments);
  for (auto& word : words) word = va_arg(copy, uintptr_t);
  va_end(copy);

  std::u16string out;
  for (size_t i = 0; i < text.size(); ++i) {
    char16_t c = text[i];
    if (c != u'%' || i + 1 >= text.size()) {
      out += c;
      continue;
    }
    Insert insert = ParseInsert(text, i);
    if (insert.number > 0) {
      AppendInsert(insert, words[static_cast<size_t>(insert.number - 1)], out);
      i = insert.end - 1;
      continue;
    }
    char16_t next = text[++i];
    if (next == u'0') break;
    if (next == u'n') out += u"\r\n";
    else out += next;
  }
  return out;
}
