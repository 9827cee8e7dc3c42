#pragma once
// The lexer's reading ahead of the read position while it matches a rule,
// and the steps shared by its rules. Offsets are bytes after the read
// position; a match is taken into the token text with Take.
#include <cstdint>

#include "compiler/frontend/lexer/CharClasses.h"
#include "compiler/frontend/lexer/Scanner.h"

// A rule that produced no token: scanning goes on.
inline constexpr int32_t kContinueScanning = -1;

// The code point at the offset ({0, 0} at the end of the input).
inline CodePoint PeekAt(CScanner& s, int32_t offset) noexcept {
  if (!s.bHasByte(offset)) return {0, 0};
  const char* at = s.buffer.bytes + s.buffer.cursor + offset;
  if (uint8_t(*at) < 0x80) return {char32_t(uint8_t(*at)), 1};
  int32_t available = 1;
  int32_t wanted = nUtf8SequenceLength(uint8_t(*at));
  while (available < wanted && available < 4 && s.bHasByte(offset + available)) ++available;
  return DecodeUtf8(s.buffer.bytes + s.buffer.cursor + offset, available);
}

// The bytes of a sign (in any of its forms) at the offset, 0 when another.
inline int32_t nSignAt(CScanner& s, int32_t offset, char32_t sign) noexcept {
  CodePoint c = PeekAt(s, offset);
  return c.length && CanonicalSign(c.value) == sign ? c.length : 0;
}

// The bytes of a line end (LF, or CR LF) at the offset.
inline int32_t nLineEndAt(CScanner& s, int32_t offset) noexcept {
  CodePoint c = PeekAt(s, offset);
  if (c.value == U'\n' && c.length) return 1;
  if (c.value == U'\r' && PeekAt(s, offset + 1).value == U'\n') return 2;
  return 0;
}

// The bytes of the run of code points that pass the test.
template <class Test>
int32_t nRunAt(CScanner& s, int32_t offset, Test test) noexcept {
  int32_t at = offset;
  while (s.bHasByte(at)) {
    uint8_t byte = uint8_t(s.buffer.bytes[s.buffer.cursor + at]);
    if (byte < 0x80) {
      if (!test(char32_t(byte))) break;
      ++at;
      continue;
    }
    CodePoint c = PeekAt(s, at);
    if (!c.length || !test(c.value)) break;
    at += c.length;
  }
  return at - offset;
}

inline int32_t nBlanksAt(CScanner& s, int32_t offset) noexcept {
  return nRunAt(s, offset, [](char32_t c) { return bIsBlank(c); });
}
inline int32_t nDigitsAt(CScanner& s, int32_t offset) noexcept {
  return nRunAt(s, offset, [](char32_t c) { return bIsDigit(c); });
}
inline int32_t nHexDigitsAt(CScanner& s, int32_t offset) noexcept {
  return nRunAt(s, offset, [](char32_t c) { return bIsHexDigit(c); });
}

// The bytes of a fixed word spelled in either case, ASCII or full-width.
int32_t nFixedWordAt(CScanner& s, int32_t offset, const char* word) noexcept;

// Takes the bytes into the token text and runs the rule hook.
void Take(CScanner& s, int32_t bytes) noexcept;
// Runs the rule hook for matches taken without it (inside quoted texts).
void TickWindows(CScanner& s) noexcept;
// A token of a plain rule: taken, set in the token record and the location,
// the after-FOR flags cleared.
int32_t nPlainToken(CScanner& s, int32_t bytes, int32_t token) noexcept;

// The rules of the other start conditions and the actions of a few of CODE.
int32_t nScanQuoted(CScanner& s) noexcept;
int32_t nScanMultiLine(CScanner& s) noexcept;
int32_t nScanMarker(CScanner& s) noexcept;
int32_t nScanComment(CScanner& s) noexcept;
int32_t nSkipContinuation(CScanner& s) noexcept;
void CheckBlockLine(CScanner& s) noexcept;
// Opens a multi-line string after its opening text (lines: 1 or 2).
int32_t nOpenMultiLine(CScanner& s, int32_t bytes, int32_t lines) noexcept;
