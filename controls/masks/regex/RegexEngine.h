#pragma once
// One compiled expression of the masks: GNU regex's pattern buffer under
// the C locale, with the classes of letters widened to the code page 1252
// letters, and the registers of the groups of its last match. Matches are
// the longest at their position, as POSIX asks.
#include <regex.h>

#include <cstdint>
#include <string>

class CRegex {
 public:
  CRegex() noexcept;
  ~CRegex();
  CRegex(const CRegex&) = delete;
  CRegex& operator=(const CRegex&) = delete;

  // Compiles a wide expression (converted to code page 1252); false when
  // it does not compile, and the expression is then not compiled.
  bool RegexCompile(const std::u16string& expression) noexcept;
  bool bCompiled() const noexcept { return compiled_; }
  // The length of the match anchored at a position of an 8-bit text, -1
  // for no match, -2 when nothing is compiled.
  int32_t nMatchAt8(const std::string& text, int32_t position) noexcept;
  // The same for a wide text, converted to code page 1252.
  int32_t RegexMatchAt(const std::u16string& text, int32_t position) noexcept;
  // The whole 8-bit text matches from its start.
  bool RegexFullMatch(const std::string& text) noexcept;
  // The format with "%n", "%An" and "%an" replaced by the groups of the
  // last match of the 8-bit text, "%%" by '%'.
  std::u16string RegexExpandFormat(const std::u16string& format, const std::string& text) const noexcept;
  // Every match of length above 0 from the start replaced by the format.
  std::u16string RegexReplaceAll(const std::u16string& text, const std::u16string& format) noexcept;

 private:
  void Free() noexcept;

  re_pattern_buffer pattern_{};
  re_registers registers_{};
  bool compiled_ = false;
};

// The expression with "[:alpha:]", "[:alnum:]", "[:upper:]" and
// "[:lower:]" inside brackets followed by the code page 1252 bytes above
// 127 of their class (the C locale knows only the ASCII ones).
std::string WidenCharacterClasses(const std::string& expression);
// Wide text to 8-bit text of a code page (0: 1252), missing characters '?'.
std::string NarrowText(const std::u16string& text, uint32_t codePage);
