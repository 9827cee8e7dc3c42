// How names are written back into SQL text, and which texts are names.
#include <string>

#include "common/charsets/CharacterSets.h"
#include "sql/tree/names/SqlColumnName.h"

namespace sql {
namespace {

// The accented letters a bare name may hold besides ASCII letters and "_".
constexpr char16_t kNameAccents[] = u"\u00E0\u00E2\u00E4\u00E7\u00E8\u00E9\u00EA\u00EB\u00EE\u00EF\u00F4\u00F6"
                                    u"\u00F9\u00FB\u00FC";

bool bIsNameLetter(char16_t c) noexcept {
  if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_') return true;
  return c != 0 && std::u16string_view(kNameAccents).find(c) != std::u16string_view::npos;
}

bool bIsDigit(char16_t c) noexcept { return c >= u'0' && c <= u'9'; }

// A digit may follow but not lead: "a2" is plain, "2a" and the empty text are not.
bool bIsPlainIdentifier(const std::u16string& text) noexcept {
  if (text.empty() || !bIsNameLetter(text[0])) return false;
  for (size_t i = 1; i < text.size(); ++i)
    if (!bIsNameLetter(text[i]) && !bIsDigit(text[i])) return false;
  return true;
}

}  // namespace

// Names that are not plain go into brackets: "unit price" becomes "[unit price]".
void WriteIdentifier(const std::u16string& text, std::u16string& out) {
  if (bIsPlainIdentifier(text)) {
    out += text;
    return;
  }
  out += u"[";
  out += text;
  out += u"]";
}

// Below 0x100 the rules of a bare name apply, so U+00E9 passes and U+00F1, absent from the accent
// list, does not. From 0x100 on the character set functions decide. Null and empty texts are
// refused.
bool bIsValidIdentifier(const char16_t* text) noexcept {
  if (!text || !*text) return false;
  if (*text < 0x100 ? !bIsNameLetter(*text) : !bIsIdentifierStart(*text)) return false;
  for (const char16_t* c = text + 1; *c; ++c) {
    const bool bValid = *c < 0x100 ? bIsNameLetter(*c) || bIsDigit(*c) : bIsIdentifierChar(*c);
    if (!bValid) return false;
  }
  return true;
}

// Replaces one character by one, so the length stays the same: "a b-c" becomes "a_b_c". Different
// names can end up equal, as "a b" and "a-b" do. Characters from 0x80 up are kept unexamined, and
// a leading digit stays.
std::u16string NameCharsOnly(const std::u16string& text) {
  std::u16string name = text;
  for (char16_t& c : name) {
    const bool bValid = c >= 0x80 || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || bIsDigit(c) ||
                        std::u16string_view(u"_%#$").find(c) != std::u16string_view::npos;
    if (!bValid) c = u'_';
  }
  return name;
}

}  // namespace sql
