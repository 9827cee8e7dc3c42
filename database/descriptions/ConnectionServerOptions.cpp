// The options of a server connection in its extended information: entries
// "key=value" separated by ';', keys and values without regard to case:
//   Cipher=RC5 | Stream | None   the channel cipher of its frames
//   Compression=Yes | No         whether its frames travel packed
#include <string>

#include "database/descriptions/ConnectionDescription.h"
#include "database/descriptions/FileDescription.h"

namespace {

std::u16string Trimmed(const std::u16string& text) {
  const size_t first = text.find_first_not_of(u" \t");
  if (first == std::u16string::npos) return {};
  return text.substr(first, text.find_last_not_of(u" \t") - first + 1);
}

bool bIs(const std::u16string& text, const char16_t* word) { return FoldedName(text) == FoldedName(std::u16string(word)); }

}  // namespace

void CConnectionDescription::ReadServerOptions() {
  size_t start = 0;
  while (start <= extended.size()) {
    size_t end = extended.find(u';', start);
    if (end == std::u16string::npos) end = extended.size();
    const std::u16string entry = extended.substr(start, end - start);
    const size_t equals = entry.find(u'=');
    if (equals != std::u16string::npos) {
      const std::u16string key = Trimmed(entry.substr(0, equals));
      const std::u16string value = Trimmed(entry.substr(equals + 1));
      if (bIs(key, u"Cipher")) {
        if (bIs(value, u"RC5")) cipherKind = 3;
        else if (bIs(value, u"Stream")) cipherKind = 1;
        else if (bIs(value, u"None")) cipherKind = 0;
      } else if (bIs(key, u"Compression")) {
        if (bIs(value, u"Yes") || value == u"1") optionFlags |= 1;
        else if (bIs(value, u"No") || value == u"0") optionFlags &= ~1u;
      }
    }
    start = end + 1;
  }
}
