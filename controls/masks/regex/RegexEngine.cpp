/*
 * Wraps GNU regex for the masks. RegexCompile turns a wide expression into code page 1252 bytes,
 * adds that page's letters to the bracket classes and compiles it; the matching methods run it on
 * 8-bit text and leave the group offsets in registers_. RegexExpandFormat reads those offsets, so
 * it must follow a match on the very same text, before another match replaces them.
 * RegexReplaceAll pairs the two at each position.
 */
#include "controls/masks/regex/RegexEngine.h"

#include <locale.h>
#include <unicode/uchar.h>

#include <cstdlib>
#include <cstring>

#include "common/text/CodePages.h"

namespace {

// RE_CHAR_CLASSES, RE_DOT_NEWLINE, RE_INTERVALS, RE_NO_BK_BRACES,
// RE_NO_BK_PARENS, RE_NO_BK_VBAR and RE_UNMATCHED_RIGHT_PAREN_ORD.
constexpr reg_syntax_t kMaskSyntax = 0x2B244;
// Fails the build if the library's flags do not add up to the number above.
static_assert(kMaskSyntax == (RE_CHAR_CLASSES | RE_DOT_NEWLINE | RE_INTERVALS | RE_NO_BK_BRACES |
                              RE_NO_BK_PARENS | RE_NO_BK_VBAR | RE_UNMATCHED_RIGHT_PAREN_ORD));

// Runs the regex library under the C locale whatever the process uses, so
// that every byte is one character.
class CLocaleScope {
 public:
  // uselocale changes the calling thread alone and returns its former locale, which the destructor
  // puts back.
  CLocaleScope() noexcept : previous_(uselocale(CLocale())) {}
  ~CLocaleScope() { uselocale(previous_); }

 private:
  static locale_t CLocale() noexcept {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
    return c;
  }
  locale_t previous_;
};

// Any name but the first three is taken as "lower", so callers must pass one of the four in
// kClasses.
bool bInClass(const std::string& name, UChar32 character) {
  if (name == "alpha") return u_isalpha(character);
  if (name == "alnum") return u_isalnum(character);
  if (name == "upper") return u_isupper(character);
  return u_islower(character);
}

std::string HighBytesOf(const std::string& name) {
  std::string bytes;
  for (int byte = 0x80; byte <= 0xFF; ++byte)
    if (bInClass(name, nAnsi1252ToWideChar(uint8_t(byte)))) bytes += char(byte);
  return bytes;
}

}  // namespace

std::string WidenCharacterClasses(const std::string& expression) {
  static const char* const kClasses[] = {"alpha", "alnum", "upper", "lower"};
  std::string out;
  bool inBracket = false;
  for (size_t i = 0; i < expression.size(); ++i) {
    const char c = expression[i];
    if (!inBracket) {
      out += c;
      // An escaped character is copied together with its backslash, so that "\[" does not open a
      // bracket.
      if (c == '\\' && i + 1 < expression.size()) out += expression[++i];
      else if (c == '[') {
        inBracket = true;
        // A ']' or "^]" first in a bracket is a member.
        if (i + 1 < expression.size() && expression[i + 1] == '^') out += expression[++i];
        if (i + 1 < expression.size() && expression[i + 1] == ']') out += expression[++i];
      }
      continue;
    }
    if (c == ']') {
      inBracket = false;
      out += c;
      continue;
    }
    if (c == '[' && i + 1 < expression.size() && expression[i + 1] == ':') {
      const size_t end = expression.find(":]", i + 2);
      if (end == std::string::npos) return out + expression.substr(i);
      const std::string name = expression.substr(i + 2, end - i - 2);
      out += expression.substr(i, end + 2 - i);
      for (const char* known : kClasses)
        if (name == known) out += HighBytesOf(name);
      // Stands on the ']' of ":]"; the loop's own step then moves past it.
      i = end + 1;
      continue;
    }
    out += c;
  }
  return out;
}

std::string NarrowText(const std::u16string& text, uint32_t codePage) {
  if (text.empty()) return {};
  const int32_t count = int32_t(text.size());
  // Four bytes per UTF-16 unit leave room for UTF-8, which needs at most three.
  std::string out(size_t(count) * 4, '\0');
  const int32_t written = nWideToMultiByte(codePage, text.data(), count, out.data(), int32_t(out.size()));
  out.resize(size_t(written > 0 ? written : 0));
  return out;
}

CRegex::CRegex() noexcept { registers_.num_regs = 0; }

CRegex::~CRegex() { Free(); }

// The register arrays come from re_match, which allocates them with malloc, so they are released
// here with free. Clearing the fields lets the method run again without releasing anything twice.
void CRegex::Free() noexcept {
  if (compiled_) regfree(&pattern_);
  pattern_ = re_pattern_buffer{};
  free(registers_.start);
  free(registers_.end);
  registers_ = re_registers{};
  compiled_ = false;
}

bool CRegex::RegexCompile(const std::u16string& expression) noexcept {
  Free();
  const std::string narrow = WidenCharacterClasses(NarrowText(expression, kCodePage1252));
  CLocaleScope scope;
  // The syntax is a global of the library, so the former one is put back as soon as the pattern is
  // compiled.
  const reg_syntax_t before = re_set_syntax(kMaskSyntax);
  const char* failure = re_compile_pattern(narrow.data(), narrow.size(), &pattern_);
  re_set_syntax(before);
  if (failure) {
    regfree(&pattern_);
    pattern_ = re_pattern_buffer{};
    return false;
  }
  // Makes re_match allocate the register arrays itself on the first match.
  pattern_.regs_allocated = REGS_UNALLOCATED;
  compiled_ = true;
  return true;
}

int32_t CRegex::nMatchAt8(const std::string& text, int32_t position) noexcept {
  if (!compiled_) return -2;
  if (position < 0 || size_t(position) > text.size()) return -1;
  CLocaleScope scope;
  const regoff_t length = re_match(&pattern_, text.data(), regoff_t(text.size()), position, &registers_);
  // re_match returns -2 for an internal error; it is reported as -1, because -2 means here that
  // nothing is compiled.
  return length < 0 ? -1 : int32_t(length);
}

int32_t CRegex::RegexMatchAt(const std::u16string& text, int32_t position) noexcept {
  return nMatchAt8(NarrowText(text, kCodePage1252), position);
}

// The match is the longest one, so comparing its length with the text is enough and the expression
// needs no end anchor.
bool CRegex::RegexFullMatch(const std::string& text) noexcept {
  const int32_t length = nMatchAt8(text, 0);
  return length >= 0 && size_t(length) >= text.size();
}

std::u16string CRegex::RegexExpandFormat(const std::u16string& format, const std::string& text) const noexcept {
  std::u16string out;
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] != u'%') {
      out += format[i];
      continue;
    }
    if (++i >= format.size()) break;
    char16_t letter = 0;
    // "%A1" with "ab" in group 1 gives "AB"; the letter counts only when another character follows
    // it.
    if ((format[i] == u'A' || format[i] == u'a') && i + 1 < format.size()) letter = format[i++];
    const char16_t c = format[i];
    if (c == u'%' && !letter) {
      out += u'%';
      continue;
    }
    if (c < u'1' || c > u'9') continue;
    const unsigned group = unsigned(c - u'0');
    // A group that took no part in the match has offset -1 and adds nothing.
    if (group >= registers_.num_regs || registers_.start[group] < 0) continue;
    const std::string part = text.substr(size_t(registers_.start[group]),
                                         size_t(registers_.end[group] - registers_.start[group]));
    for (char byte : part) {
      char16_t wide = nAnsi1252ToWideChar(uint8_t(byte));
      if (letter == u'A') wide = char16_t(u_toupper(wide));
      else if (letter == u'a') wide = char16_t(u_tolower(wide));
      out += wide;
    }
  }
  return out;
}

std::u16string CRegex::RegexReplaceAll(const std::u16string& text, const std::u16string& format) noexcept {
  const std::string narrow = NarrowText(text, kCodePage1252);
  std::u16string out;
  out.reserve(1024);
  for (size_t position = 0; position < narrow.size();) {
    const int32_t length = nMatchAt8(narrow, int32_t(position));
    // No match and an empty match both copy one character and step on, so the loop ends. Copied
    // characters have been through code page 1252 as well, so those it lacks are not kept.
    if (length > 0) {
      out += RegexExpandFormat(format, narrow);
      position += size_t(length);
    } else {
      out += nAnsi1252ToWideChar(uint8_t(narrow[position++]));
    }
  }
  return out;
}
