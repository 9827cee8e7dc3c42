/*
 * Finds where the run that starts at a place in wide text ends, and what kind it is. In normal
 * mode the first character chooses the way: an opening quote, a zero that may carry a prefix,
 * another digit, or else a word; inside a string only the word test is left. The helpers rely on
 * the zero that ends the text, which none of their character tests accepts. When nothing starts at
 * the place it comes back unchanged with kRunNone, so the caller has to step on by itself.
 */
#include "compiler/frontend/lexer/EditorScan.h"

#include "compiler/frontend/lexer/CharClasses.h"

namespace {

bool bIsZeroChar(char16_t c) noexcept { return c == u'0' || c == 0xFF10; }

bool bIsDigitChar(char16_t c) noexcept { return bIsDigit(c); }

// Up to and including the closing quote that is not doubled; the end of the
// text (kind 0) when there is none.
const char16_t* pQuotedEnd(const char16_t* at, bool (*closes)(char16_t), int32_t quotedKind,
                           int32_t* kind) noexcept {
  for (const char16_t* c = at + 1; *c; ++c) {
    if (!closes(*c)) continue;
    // A doubled quote belongs to the content: "a""b" is one run of six characters.
    if (closes(c[1])) {
      ++c;
      continue;
    }
    *kind = quotedKind;
    return c + 1;
  }
  *kind = kRunNone;
  const char16_t* end = at;
  while (*end) ++end;
  return end;
}

bool bClosesDouble(char16_t c) noexcept { return c == u'"' || c == 0xFF02; }
bool bClosesApostrophe(char16_t c) noexcept { return c == u'\'' || c == 0xFF07; }
bool bClosesCurlySingle(char16_t c) noexcept { return c == 0x2019; }
bool bClosesCorner(char16_t c) noexcept { return c == 0x300D; }
bool bClosesCurlyDouble(char16_t c) noexcept { return c == 0x201D; }
bool bClosesWhiteCorner(char16_t c) noexcept { return c == 0x300F; }

const char16_t* pDigitsEnd(const char16_t* c) noexcept {
  while (bIsDigitChar(*c)) ++c;
  return c;
}

const char16_t* pHexEnd(const char16_t* c) noexcept {
  while (bIsHexDigit(*c)) ++c;
  return c;
}

// Digits, optionally a point and digits.
const char16_t* pDecimalsEnd(const char16_t* c) noexcept {
  c = pDigitsEnd(c);
  if (*c == u'.' || *c == 0xFF0E) c = pDigitsEnd(c + 1);
  return c;
}

const char16_t* pNumberEnd(const char16_t* at) noexcept {
  const char16_t* c = pDecimalsEnd(at);
  // The E is taken even without digits after it, so "1e+" is a run of three characters, whereas
  // the lexer's nExponentAt asks for digits.
  if (FixedLetter(*c) == U'E') {
    ++c;
    if (*c == u'+' || *c == u'-' || *c == 0xFF0B || *c == 0xFF0D) ++c;
    c = pDigitsEnd(c);
  }
  return c;
}

const char16_t* pPrefixedEnd(const char16_t* at) noexcept {
  char32_t prefix = FixedLetter(at[1]);
  if (prefix == U'C') {
    if (FixedLetter(at[2]) == U'X') return pHexEnd(at + 3);
    // "0c" without a digit gives back the zero alone, and the c starts the next run.
    return bIsDigitChar(at[2]) ? pDigitsEnd(at + 2) : at + 1;
  }
  if (prefix == U'M' || prefix == U'N' || prefix == U'R') return pDecimalsEnd(at + 2);
  if (prefix == U'X') return pHexEnd(at + 2);
  return pNumberEnd(at);
}

}  // namespace

bool bIsIdentStartChar(char16_t c) noexcept {
  if (c >= 0x2000 && c <= 0x209F) return false;
  if (c >= 0x3000 && c <= 0x303F) return false;
  // Between these bounds everything but the two blocks above passes, surrogates included, so a
  // character beyond 0xFFFF reads as two word characters.
  if (c < 0x100 || c >= 0xFF00) return bIsLetter(c);
  return true;
}

bool bIsIdentChar(char16_t c) noexcept { return bIsIdentStartChar(c) || bIsDigit(c); }

const char16_t* EditorScanRun(const char16_t* at, int32_t* kind, int32_t mode) noexcept {
  char16_t c = *at;
  if (mode == kScanNormal) {
    struct Quote {
      char16_t open;
      bool (*closes)(char16_t);
      int32_t kind;
    };
    static constexpr Quote kQuotes[] = {
        {u'"', bClosesDouble, kRunString},         {0xFF02, bClosesDouble, kRunString},
        {u'\'', bClosesApostrophe, kRunWord},      {0xFF07, bClosesApostrophe, kRunWord},
        {0x2018, bClosesCurlySingle, kRunWord},    {0x300C, bClosesCorner, kRunWord},
        {0x201C, bClosesCurlyDouble, kRunString},  {0x300E, bClosesWhiteCorner, kRunString},
    };
    for (const Quote& quote : kQuotes)
      if (c == quote.open) return pQuotedEnd(at, quote.closes, quote.kind, kind);
    if (bIsZeroChar(c)) {
      *kind = kRunNumber;
      return pPrefixedEnd(at);
    }
    if (bIsDigitChar(c)) {
      *kind = kRunNumber;
      return pNumberEnd(at);
    }
  }
  // Inside a string a digit may start a word run too, as the number test above was left out.
  if (!bIsIdentStartChar(c) && !(mode == kScanInString && bIsIdentChar(c))) {
    *kind = kRunNone;
    return at;
  }
  *kind = kRunWord;
  // In "d'article" the run is "d'" alone. Otherwise the apostrophe would be left to open a quoted
  // name.
  if (c == u'd' && (at[1] == u'\'' || at[1] == 0x2019 || at[1] == 0xFF07)) return at + 2;
  const char16_t* end = at + 1;
  while (*end && bIsIdentChar(*end)) ++end;
  return end;
}
