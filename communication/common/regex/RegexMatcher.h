#pragma once
// A matcher of one regular expression through GNU regex's own interface
// (re_set_syntax, re_compile_pattern, re_match, regfree): patterns and texts
// are matched as code page 1252 bytes, a match is anchored at its start
// position, and the syntax has (), {}, | and [[:class:]] without
// backslashes. The syntax bits are process-wide: compiles must not run on
// two threads at once.
#include <regex.h>

#include <cstdint>

class CRegexMatcher {
 public:
  CRegexMatcher() noexcept;
  CRegexMatcher(const CRegexMatcher&) = delete;
  CRegexMatcher& operator=(const CRegexMatcher&) = delete;
  ~CRegexMatcher();

  // 0 when compiled, -1 when the pattern does not compile (nothing is then
  // compiled).
  int32_t nCompile(const char* pattern) noexcept;
  int32_t nCompileW(const char16_t* pattern) noexcept;
  // The characters matched from the start position (0 or more), -1 when the
  // pattern does not match there, -2 when nothing is compiled or the match
  // fails inside. A length of 0 takes the whole text.
  int32_t nMatch(const char* text, int32_t start, int32_t length) noexcept;
  int32_t nMatchW(const char16_t* text, int32_t start, int32_t length) noexcept;

 private:
  void FreeRegisters() noexcept;

  re_pattern_buffer m_pattern;
  int32_t m_compiled = 0;
  re_registers m_registers;
};
