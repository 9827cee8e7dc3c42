#include "vm/startup/embedding/NameText.h"

#include <unicode/uchar.h>

bool bNameLikeText(const char16_t* text) noexcept {
  for (; *text; ++text) {
    const char16_t c = *text;
    if (!u_isalpha(c) && !u_isdigit(c) && c != u' ' && c != u'_' && c != u'.') return false;
  }
  return true;
}
