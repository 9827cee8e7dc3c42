/*
 * Builds the block in one pass, so added backslashes are never escaped again.
 */
#include "controls/windows/functions/MarkupLiteral.h"

#include "controls/lists/listbox/ListBox.h"

std::u16string MarkupLiteral(std::u16string_view text) {
  const std::u16string mark{CListBox::kEscape, u'K'};
  std::u16string literal = mark;
  for (const char16_t c : text) {
    // Backslash then n becomes \\n, distinct from a line feed's \n.
    if (c == u'\0') literal += u"\\0";
    else if (c == u'\n') literal += u"\\n";
    else if (c == u'\\') literal += u"\\\\";
    else literal += c;
  }
  return literal + mark;
}
