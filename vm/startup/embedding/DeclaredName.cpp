#include "vm/startup/embedding/DeclaredName.h"

#include <array>
#include <cwctype>

namespace {

bool bBlank(char16_t c) noexcept { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

bool bNameCharacter(char16_t c) noexcept { return c == u'_' || std::iswalnum(wint_t(c)); }

std::u16string Folded(std::u16string word) {
  for (char16_t& c : word) c = char16_t(std::towupper(wint_t(c)));
  return word;
}

bool bRoutineKeyword(const std::u16string& word) {
  static const std::array<std::u16string, 5> keywords = {u"PROCEDURE", u"PROCÉDURE", u"FONCTION", u"FUNCTION",
                                                         u"\u8FC7\u7A0B"};
  const std::u16string folded = Folded(word);
  for (const std::u16string& keyword : keywords)
    if (folded == keyword) return true;
  return false;
}

// The first line that holds code: blank lines and lines of comments
// ("//") are passed over.
std::u16string FirstCodeLine(const std::u16string& text) {
  size_t at = 0;
  while (at < text.size()) {
    const size_t end = text.find_first_of(u"\r\n", at);
    std::u16string line = text.substr(at, end == std::u16string::npos ? std::u16string::npos : end - at);
    at = end == std::u16string::npos ? text.size() : end + 1;
    const size_t first = line.find_first_not_of(u" \t");
    if (first == std::u16string::npos || line.compare(first, 2, u"//") == 0) continue;
    return line.substr(first);
  }
  return u"";
}

}  // namespace

std::u16string DeclaredRoutineName(const std::u16string& text) {
  const std::u16string line = FirstCodeLine(text);
  const size_t open = line.find(u'(');
  const std::u16string head = line.substr(0, open);
  // The words of the header before its parameters: the keyword first, the
  // name last.
  std::u16string first, last;
  for (size_t at = 0; at < head.size();) {
    while (at < head.size() && bBlank(head[at])) ++at;
    size_t end = at;
    while (end < head.size() && !bBlank(head[end])) ++end;
    if (end == at) break;
    if (first.empty()) first = head.substr(at, end - at);
    else last = head.substr(at, end - at);
    at = end;
  }
  if (first.empty() || last.empty() || !bRoutineKeyword(first)) return u"";
  for (char16_t c : last)
    if (!bNameCharacter(c)) return u"";
  return last;
}
