/*
 * Cuts the text in one forward pass: each turn skips blanks, reads a quoted or a plain name, moves
 * to the next separator and keeps the name unless it is empty.
 */
#include "database/engine/core/NameLists.h"

namespace {

bool bIsSeparator(char16_t c) noexcept { return c == u',' || c == u'\r' || c == u'\n'; }
bool bIsBlank(char16_t c) noexcept { return c == u' ' || c == u'\t'; }

}  // namespace

std::vector<std::u16string> SplitNameList(const std::u16string& text) {
  std::vector<std::u16string> names;
  size_t at = 0;
  while (at <= text.size()) {
    while (at < text.size() && bIsBlank(text[at])) ++at;
    std::u16string name;
    if (at < text.size() && text[at] == u'"') {
      for (++at; at < text.size(); ++at) {
        if (text[at] != u'"') {
          name += text[at];
        } else if (at + 1 < text.size() && text[at + 1] == u'"') {
          // The second quote of a pair is taken and stepped over, so "a""b" gives a"b.
          name += text[++at];
        } else {
          ++at;
          break;
        }
      }
      while (at < text.size() && !bIsSeparator(text[at])) ++at;
    } else {
      const size_t start = at;
      while (at < text.size() && !bIsSeparator(text[at])) ++at;
      // Blanks inside a plain name stay and those at its end go: "my file , b" gives "my file" and
      // "b".
      name = text.substr(start, at - start);
      while (!name.empty() && bIsBlank(name.back())) name.pop_back();
    }
    if (!name.empty()) names.push_back(name);
    if (at < text.size() && text[at] == u'\r' && at + 1 < text.size() && text[at + 1] == u'\n') ++at;
    ++at;
  }
  return names;
}
