// The lexer's rules of program text (start condition CODE): at each place
// the longest match wins, the earlier rule between matches of equal length.
#include "compiler/frontend/classifier/WordClassifier.h"
#include "compiler/frontend/lexer/LexerMatch.h"
#include "compiler/frontend/lexer/Tokens.h"
#include "compiler/frontend/tree/SyntaxErrors.h"
#include "compiler/frontend/tree/TreeBuilders.h"

namespace {

// Set after a real number and read by nPoint, where an open window turns ".." into a line
// continuation.
constexpr int32_t kRealWindow = 2;
// nSignRule's answer when the character is no sign of its rules.
constexpr int32_t kNoSignRule = -2;
constexpr int32_t kPlusWindow = 2;

bool bIsZero(char32_t c) noexcept { return c == U'0' || c == 0xFF10; }

// Bytes of an exponent (E, optional sign, digits) at the offset, 0 when none.
int32_t nExponentAt(CScanner& s, int32_t offset) noexcept {
  CodePoint e = PeekAt(s, offset);
  if (!e.length || FixedLetter(e.value) != U'E') return 0;
  int32_t at = offset + e.length;
  CodePoint sign = PeekAt(s, at);
  if (sign.length && (CanonicalSign(sign.value) == U'+' || CanonicalSign(sign.value) == U'-')) at += sign.length;
  int32_t digits = nDigitsAt(s, at);
  // Without digits the exponent counts as absent: in "12e" the number ends after the 2 and the e
  // starts a word.
  return digits ? at + digits - offset : 0;
}

// A number with a prefix after its zero (0x, 0c, 0cx, 0m, 0n, 0r): its
// bytes, 0 when none matches.
int32_t nPrefixedNumber(CScanner& s, int32_t zeroBytes, int32_t* token) noexcept {
  CodePoint prefix = PeekAt(s, zeroBytes);
  if (!prefix.length) return 0;
  int32_t at = zeroBytes + prefix.length;
  // The token may be set although 0 is returned. That does no harm, because nNumber then calls
  // nDecimalNumber, which sets it anew.
  switch (FixedLetter(prefix.value)) {
    case U'X':
      *token = TK_HEX_INTEGER;
      return nHexDigitsAt(s, at) ? at + nHexDigitsAt(s, at) : 0;
    case U'C': {
      CodePoint x = PeekAt(s, at);
      if (x.length && FixedLetter(x.value) == U'X' && nHexDigitsAt(s, at + x.length)) {
        *token = TK_NUMBER_CX;
        return at + x.length + nHexDigitsAt(s, at + x.length);
      }
      *token = TK_NUMBER_C;
      // "0cx" without a hex digit ends up here and gives 0, so it reads as the integer 0 followed
      // by the word "cx".
      return nDigitsAt(s, at) ? at + nDigitsAt(s, at) : 0;
    }
    case U'M':
    case U'N':
    case U'R': {
      char32_t letter = FixedLetter(prefix.value);
      int32_t digits = nDigitsAt(s, at);
      if (!digits) return 0;
      at += digits;
      // Only the ASCII full stop makes the decimals of these numbers.
      bool point = PeekAt(s, at).value == U'.';
      // The R form needs its point: "0r5" is the integer 0 and then a word, while "0m5" is one
      // number.
      if (letter == U'R' && !point) return 0;
      // The 1 is the single byte of the ASCII point. Decimals may be missing; "0m5.25" makes 6
      // bytes.
      if (point) at += 1 + nDigitsAt(s, at + 1);
      *token = letter == U'M' ? TK_NUMBER_M : letter == U'N' ? TK_NUMBER_N : TK_NUMBER_R;
      return at;
    }
    default:
      return 0;
  }
}

// Digits, with a point and decimals, with an exponent.
int32_t nDecimalNumber(CScanner& s, int32_t* token) noexcept {
  int32_t at = nDigitsAt(s, 0);
  *token = TK_INTEGER;
  CodePoint point = PeekAt(s, at);
  // No digit has to follow the point, so "12." is a real number of three bytes. Points in the
  // other forms count as well, hence the length from the code point.
  if (point.length && bIsPoint(point.value)) {
    at += point.length;
    at += nDigitsAt(s, at);
    *token = TK_REAL;
  }
  if (int32_t exponent = nExponentAt(s, at)) {
    at += exponent;
    *token = TK_REAL_EXPONENT;
  }
  return at;
}

int32_t nNumber(CScanner& s, const CodePoint& first) noexcept {
  int32_t token = 0;
  int32_t bytes = bIsZero(first.value) ? nPrefixedNumber(s, first.length, &token) : 0;
  if (!bytes) bytes = nDecimalNumber(s, &token);
  int32_t answer = nPlainToken(s, bytes, token);
  // Set after nPlainToken, whose Take runs the bookkeeping of a rule, so that the window is full
  // when the next token starts.
  if (token == TK_REAL || token == TK_REAL_EXPONENT) s.realWindow = kRealWindow;
  return answer;
}

// Letters, digits and points after a word's first letter; ASCII bytes are
// classed straight from the buffer. asciiWord: whether all were ASCII
// letters and digits.
int32_t nWordTailAt(CScanner& s, int32_t offset, bool* asciiWord) noexcept {
  // A point belongs to the tail, so "a.b" is one word, but it makes asciiWord false and thereby
  // keeps nWord off its short way.
  constexpr uint8_t kTail = kAsciiLetter | kAsciiDigit | kAsciiPoint;
  int32_t at = offset;
  uint8_t seen = 0;
  bool wide = false;
  while (s.bHasByte(at)) {
    // The pointer and the count are read anew after each bHasByte call, since a buffer that takes
    // in more bytes need not stay where it was.
    const char* bytes = s.buffer.bytes + s.buffer.cursor;
    int32_t held = s.buffer.held - s.buffer.cursor;
    uint8_t byte = 0;
    for (; at < held && (byte = uint8_t(bytes[at])) < 0x80 && (AsciiClassOf(byte) & kTail); ++at)
      seen |= AsciiClassOf(byte);
    // An ASCII byte outside the classes ends the word; a byte from 0x80 goes on to be decoded.
    if (at < held && byte < 0x80) break;
    // The held bytes ran out within the word, so bHasByte is asked again before the end is
    // decided.
    if (at == held) continue;
    CodePoint c = PeekAt(s, at);
    if (!c.length || !(bIsLetter(c.value) || bIsDigit(c.value) || bIsPoint(c.value))) break;
    at += c.length;
    wide = true;
  }
  *asciiWord = !wide && !(seen & kAsciiPoint);
  return at - offset;
}

// "PROCEDURE" blanks "INTERNE", or "INTERNAL" blanks "PROCEDURE": the bytes.
int32_t nInternalProcedureAt(CScanner& s) noexcept {
  static constexpr const char* kForms[][2] = {{"PROCEDURE", "INTERNE"}, {"INTERNAL", "PROCEDURE"}};
  for (const auto& form : kForms) {
    int32_t first = nFixedWordAt(s, 0, form[0]);
    if (!first) continue;
    int32_t blanks = nBlanksAt(s, first);
    // At least one blank must part the two words; written together they are an ordinary word.
    if (!blanks) continue;
    if (int32_t second = nFixedWordAt(s, first + blanks, form[1])) return first + blanks + second;
  }
  return 0;
}

// Whether blanks and then the first letter of a name follow the offset.
bool bNameAfterBlanks(CScanner& s, int32_t offset) noexcept {
  const int32_t blanks = nBlanksAt(s, offset);
  // Without blanks a code point of length 0 stands in, which the test below reads as no name.
  const CodePoint next = blanks ? PeekAt(s, offset + blanks) : CodePoint{0, 0};
  return next.length && (bIsLetter(next.value) || next.value == U'_');
}

int32_t nWord(CScanner& s, const CodePoint& first) noexcept {
  bool asciiTail = false;
  int32_t bytes = first.length + nWordTailAt(s, first.length, &asciiTail);
  bool asciiWord = asciiTail && first.value < 0x80;
  // Only a word of the length of PROCEDURE or INTERNAL (or one spelled in
  // other forms) can start those two-word keywords.
  char32_t letter = FixedLetter(first.value);
  bool twoWords = (letter == U'P' || letter == U'I') && (!asciiWord || bytes == 9 || bytes == 8);
  // The two words open an internal procedure, whose name follows them; as
  // the first words of the code without a name after them they are a
  // procedure header's keyword and the procedure's name.
  const bool firstWord = !s.bWordSeen;
  // Set only after firstWord has read it, because firstWord tells whether a word came before this
  // one.
  s.bWordSeen = 1;
  if (int32_t pair = twoWords ? nInternalProcedureAt(s) : 0) {
    // Must be asked before Take: the offset counts from the cursor, which Take moves.
    const bool named = bNameAfterBlanks(s, pair);
    Take(s, pair);
    if (firstWord && !named) return nClassifyWordBeforeBlank(s);
    s.SetTokenRecord(TK_522);
    s.ClearAfterFor();
    return TK_522;
  }
  // The short way needs a token with no text taken so far. As each character is ASCII, the byte
  // count is the count of units too and nothing has to be decoded.
  if (asciiWord && s.nTokenLength() == 0) {
    s.buffer.cursor += bytes;
    s.OnRuleOfUnits(bytes);
    return nClassifyAsciiWord(s);
  }
  Take(s, bytes);
  return nClassifyIdeographicWord(s);
}

// Gives back the bytes of the token after its first keep bytes; the token's
// last column becomes that of the part kept.
void GiveBack(CScanner& s, int32_t keep) noexcept {
  const char* text = s.pTokenText();
  // Goes from the last byte down, so that the bytes come back in their old order. With a length of
  // 5 and keep 1, the bytes at 4, 3, 2 and 1 are given back.
  for (int32_t at = s.nTokenLength(); at-- > keep;) s.Unput(text[at]);
  // Columns count UTF-16 units and the last one is inclusive, hence the 1 taken off: a kept ":" at
  // column 7 ends at column 7.
  s.tokenRecord.span.lastColumn = uint16_t(s.tokenRecord.span.firstColumn + nUtf16Units(text, keep) - 1);
}

// ":" or "::" followed by a name.
int32_t nColonName(CScanner& s, int32_t colons, int32_t colonBytes, int32_t bytes) noexcept {
  Take(s, bytes);
  // Where colon names are not allowed, a single colon is a token by itself and the name is read
  // again as a word. "::" before a name is not subject to the flag.
  if (colons == 1 && !s.bColonNames) {
    GiveBack(s, colonBytes);
    s.SetTokenRecord(TK_COLON);
    s.ClearAfterFor();
    return TK_COLON;
  }
  // The record now covers the name alone. The step is the number of colons and not their bytes,
  // since a full-width colon has three bytes but one column.
  s.tokenRecord.span.firstColumn = uint16_t(s.tokenRecord.span.firstColumn + colons);
  int32_t token = colons == 1 ? TK_COLON_NAME : TK_DOUBLE_COLON_NAME;
  s.tokenRecord.kind = token;
  std::string name(s.pTokenText() + colonBytes, size_t(bytes - colonBytes));
  CNod* node = pMakeLeafNodeUtf8(s.pools, s.tokenRecord, name.c_str(), 0);
  if (s.pTokenValue) *s.pTokenValue = node;
  s.CopyLocation();
  return token;
}

int32_t nColon(CScanner& s, const CodePoint& colon) noexcept {
  int32_t at = colon.length;
  int32_t second = nSignAt(s, at, U':');
  CodePoint next = PeekAt(s, at + second);
  if (next.length && bIsLetter(next.value)) {
    // Unlike the tail of a word, this name takes no points: ":a.b" gives the name a and leaves
    // ".b".
    int32_t name = next.length + nRunAt(s, at + second + next.length,
                                        [](char32_t c) { return bIsLetter(c) || bIsDigit(c); });
    return nColonName(s, second ? 2 : 1, at + second, at + second + name);
  }
  if (second) return nPlainToken(s, at + second, TK_DOUBLE_COLON);
  // Only a single colon gets this far, because "::" has returned above.
  StartCondition quoted = bIsApostrophe(next.value)        ? COLON_APOSTROPHE
                          : next.value == kLeftSingleQuote    ? COLON_CURLY
                          : next.value == kLeftCornerBracket  ? COLON_CORNER
                                                              : kConditionNone;
  if (quoted != kConditionNone && next.length) {
    Take(s, at + next.length);
    s.PushStartCondition(quoted);
    s.keepText = true;
    s.continuing = true;
    return kContinueScanning;
  }
  return nPlainToken(s, at, TK_COLON);
}

int32_t nOpenQuoted(CScanner& s, int32_t bytes, StartCondition quoted) noexcept {
  Take(s, bytes);
  s.PushStartCondition(quoted);
  // Keeps the start of the token at the opening quote when LexNextToken goes round again, where
  // the pushed condition chooses the rules for the rest.
  s.keepText = true;
  s.continuing = true;
  return kContinueScanning;
}

// A quote that opens a quoted name or a string, or kConditionNone.
StartCondition QuotedCondition(char32_t c) noexcept {
  if (bIsApostrophe(c)) return APOSTROPHE;
  if (c == kLeftSingleQuote) return CURLY_SINGLE;
  if (c == kLeftCornerBracket) return CORNER;
  if (bIsQuotation(c)) return DOUBLE_QUOTE;
  if (c == kLeftDoubleQuote) return CURLY_DOUBLE;
  if (c == kLeftWhiteCorner) return WHITE_CORNER;
  return kConditionNone;
}

// The bytes of a two-sign operator, 0 when the second sign differs.
int32_t nPairAt(CScanner& s, int32_t first, char32_t second) noexcept {
  // The first argument is the length of the sign already seen. The sum covers both signs and can
  // go straight to nPlainToken.
  int32_t bytes = nSignAt(s, first, second);
  return bytes ? first + bytes : 0;
}

int32_t nLess(CScanner& s, int32_t at) noexcept {
  // BLOCK is tried before BLOC, which would match its first four letters and leave the K behind.
  int32_t block = nFixedWordAt(s, at, "BLOCK");
  if (!block) block = nFixedWordAt(s, at, "BLOC");
  if (block) {
    Take(s, at + block);
    CheckBlockLine(s);
    s.SetTokenRecord(TK_BLOCK_START);
    s.ClearAfterFor();
    return TK_BLOCK_START;
  }
  // Without the closing ">" nothing has been taken, so "<FIN" falls through to a plain "<" and the
  // word is read next.
  for (const char* end : {"FIN", "END"})
    if (int32_t word = nFixedWordAt(s, at, end))
      if (int32_t close = nSignAt(s, at + word, U'>')) return nPlainToken(s, at + word + close, TK_BLOCK_END);
  // Longer operators are tried first: "<=>" before "<=", and both before "<".
  if (int32_t equal = nSignAt(s, at, U'=')) {
    if (int32_t greater = nSignAt(s, at + equal, U'>')) return nPlainToken(s, at + equal + greater, TK_SPACESHIP);
    return nPlainToken(s, at + equal, TK_LESS_EQUAL);
  }
  if (int32_t bytes = nPairAt(s, at, U'<')) return nPlainToken(s, bytes, TK_SHIFT_LEFT);
  if (int32_t bytes = nPairAt(s, at, U'>')) return nPlainToken(s, bytes, TK_NOT_EQUAL);
  if (int32_t bytes = nPairAt(s, at, U'-')) return nPlainToken(s, bytes, TK_ARROW);
  return nPlainToken(s, at, TK_LESS);
}

int32_t nGreater(CScanner& s, int32_t at) noexcept {
  if (int32_t bytes = nPairAt(s, at, U'>')) return nPlainToken(s, bytes, TK_SHIFT_RIGHT);
  if (int32_t bytes = nPairAt(s, at, U'=')) return nPlainToken(s, bytes, TK_GREATER_EQUAL);
  if (int32_t bytes = nPairAt(s, at, U':')) {
    // The flag serves for one ">:" and is cleared by it. Without it only the ">" is a token, and
    // the colon is given back to be scanned on its own.
    if (s.bNamedArgEnd) {
      s.bNamedArgEnd = 0;
      return nPlainToken(s, bytes, TK_NAMED_ARG_END);
    }
    Take(s, bytes);
    GiveBack(s, at);
    s.SetTokenRecord(TK_GREATER);
    s.ClearAfterFor();
    return TK_GREATER;
  }
  return nPlainToken(s, at, TK_GREATER);
}

int32_t nOpenBracket(CScanner& s, int32_t at) noexcept {
  // Asked before the operators, so that a "[" at the end of its line opens a multi-line string and
  // not a bracket.
  if (int32_t lineEnd = nLineEndAt(s, at)) return nOpenMultiLine(s, at + lineEnd, 1);
  if (int32_t bytes = nPairAt(s, at, U'[')) return nPlainToken(s, bytes, TK_DOUBLE_LBRACKET);
  // At each level the form with the closing bracket comes first: "[=]" before "[=", and below
  // "[~~]" before "[~~". Otherwise the "]" would become a token of its own.
  if (int32_t equal = nSignAt(s, at, U'=')) {
    if (int32_t close = nSignAt(s, at + equal, U']'))
      return nPlainToken(s, at + equal + close, TK_LBRACKET_EQUAL_RBRACKET);
    return nPlainToken(s, at + equal, TK_LBRACKET_EQUAL);
  }
  if (int32_t tilde = nSignAt(s, at, U'~')) {
    int32_t after = at + tilde;
    if (int32_t second = nSignAt(s, after, U'~')) {
      if (int32_t close = nSignAt(s, after + second, U']'))
        return nPlainToken(s, after + second + close, TK_LBRACKET_DOUBLE_TILDE_RBRACKET);
      return nPlainToken(s, after + second, TK_LBRACKET_DOUBLE_TILDE);
    }
    if (int32_t close = nSignAt(s, after, U']')) return nPlainToken(s, after + close, TK_LBRACKET_TILDE_RBRACKET);
    return nPlainToken(s, after, TK_LBRACKET_TILDE);
  }
  return nPlainToken(s, at, TK_LBRACKET);
}

int32_t nTilde(CScanner& s, int32_t at) noexcept {
  if (int32_t bytes = nPairAt(s, at, U'=')) return nPlainToken(s, bytes, TK_TILDE_ASSIGN);
  if (int32_t second = nSignAt(s, at, U'~')) {
    if (int32_t close = nSignAt(s, at + second, U']'))
      return nPlainToken(s, at + second + close, TK_DOUBLE_TILDE_RBRACKET);
    return nPlainToken(s, at + second, TK_DOUBLE_TILDE);
  }
  if (int32_t bytes = nPairAt(s, at, U']')) return nPlainToken(s, bytes, TK_TILDE_RBRACKET);
  return nPlainToken(s, at, TK_TILDE);
}

int32_t nPlus(CScanner& s, int32_t at) noexcept {
  if (int32_t bytes = nPairAt(s, at, U'=')) return nPlainToken(s, bytes, TK_PLUS_ASSIGN);
  if (int32_t bytes = nPairAt(s, at, U'+')) return nPlainToken(s, bytes, TK_INCREMENT);
  Take(s, at);
  // A plus within a continued one is only counted and leaves the window alone. Otherwise the
  // window is opened after Take, so it is full for what follows.
  if (s.plusContinued) ++s.nestedPlus;
  else s.plusWindow = kPlusWindow;
  s.SetTokenRecord(TK_PLUS);
  s.ClearAfterFor();
  return TK_PLUS;
}

int32_t nPoint(CScanner& s, int32_t at) noexcept {
  int32_t second = nSignAt(s, at, U'.');
  // Three points continue the line whatever the state of the real-number window, which matters
  // only for two.
  if (second && nSignAt(s, at + second, U'.')) {
    Take(s, at + second + nSignAt(s, at + second, U'.'));
    return nSkipContinuation(s);
  }
  if (second) {
    Take(s, at + second);
    // In "12..." the number has already taken the first point, so only two arrive here. The open
    // window shows this, and it is closed at once so that it serves a single time.
    if (s.realWindow >= 1) {
      s.realWindow = 0;
      return nSkipContinuation(s);
    }
    s.SetTokenRecord(TK_DOUBLE_POINT);
    s.ClearAfterFor();
    return TK_DOUBLE_POINT;
  }
  return nPlainToken(s, at, TK_POINT);
}

int32_t nLineEnd(CScanner& s, int32_t lineEnd) noexcept {
  // A line end, blanks, "[" and a line end of the same kind open a
  // multi-line string on the next line.
  int32_t at = lineEnd + nBlanksAt(s, lineEnd);
  // "Same kind" is tested as an equal count of bytes. When the bracket or the second line end is
  // missing, only the first line end is taken and the blanks are scanned again.
  if (int32_t bracket = nSignAt(s, at, U'['))
    if (nLineEndAt(s, at + bracket) == lineEnd) return nOpenMultiLine(s, at + bracket + lineEnd, 2);
  Take(s, lineEnd);
  s.SetTokenRecord(TK_NEWLINE);
  s.ClearAfterFor();
  s.bEachTargets = 0;
  s.NewLine();
  return TK_NEWLINE;
}

int32_t nUnknownCharacter(CScanner& s, const CodePoint& c) noexcept {
  // Takes one character, or one byte where no valid sequence starts, so that the scan moves on
  // past it.
  Take(s, c.length);
  s.ReportScanError(kMsgUnknownCharacter);
  return kContinueScanning;
}

// A run of blanks is taken at once: its columns are those of one blank after
// the other, and the real-number window is counted down once per blank while
// the string and plus windows are not.
int32_t nBlank(CScanner& s, const CodePoint& c) noexcept {
  int32_t stringWindow = s.stringWindow, plusWindow = s.plusWindow, realWindow = s.realWindow;
  // Spaces and tabs, one byte each, are counted straight from the buffer.
  int32_t bytes = c.length;
  const char* text = s.buffer.bytes + s.buffer.cursor;
  int32_t held = s.buffer.held - s.buffer.cursor;
  while (bytes < held && (text[bytes] == ' ' || text[bytes] == '\t')) ++bytes;
  int32_t blanks = bytes;
  // The quick count does not do when the first blank is wide (0x00A0 has two bytes), when the held
  // bytes ran out, or when a byte from 0x80 follows that may be another wide blank. Then UTF-16
  // units give the number of blanks.
  if (c.length > 1 || bytes == held || uint8_t(text[bytes]) >= 0x80) {
    bytes += nBlanksAt(s, bytes);
    blanks = nUtf16Units(s.buffer.bytes + s.buffer.cursor, bytes);
  }
  Take(s, bytes);
  s.stringWindow = stringWindow;
  s.plusWindow = plusWindow;
  // Stops at 0: from a window of 2, one blank leaves 1, and two or more leave 0.
  s.realWindow = realWindow > blanks ? realWindow - blanks : 0;
  return kContinueScanning;
}

int32_t nMarkerStart(CScanner& s, const CodePoint& c) noexcept {
  Take(s, c.length);
  s.PushStartCondition(MARKER);
  s.keepText = true;
  s.continuing = true;
  return kContinueScanning;
}

// The single-sign tokens.
struct SingleSign {
  char32_t sign;
  int32_t token;
};
// Signs that start no longer token. Those that do have a case of their own in nSignRule.
constexpr SingleSign kSingleSigns[] = {
    {U'(', TK_LPAREN}, {U')', TK_RPAREN},    {U']', TK_RBRACKET},   {U'{', TK_LBRACE},      {U'}', TK_RBRACE},
    {U'?', TK_QUESTION}, {U'*', TK_STAR},    {U'&', TK_AMPERSAND}, {U'^', TK_CARET},       {U',', TK_COMMA},
    {U';', TK_SEMICOLON},
};

int32_t nSingleSignToken(char32_t sign) noexcept {
  for (const SingleSign& entry : kSingleSigns)
    if (entry.sign == sign) return entry.token;
  return 0;
}

int32_t nSignRule(CScanner& s, const CodePoint& c, char32_t sign) noexcept {
  // The length of the form in the text and not of the canonical sign: 3 for a full-width plus, 1
  // for "+".
  int32_t at = c.length;
  switch (sign) {
    case U'/': return nSignAt(s, at, U'/') ? (Take(s, at + nSignAt(s, at, U'/')), nScanComment(s))
                                            : nPlainToken(s, at, TK_SLASH);
    case U'[': return nOpenBracket(s, at);
    case U'+': return nPlus(s, at);
    case U'-':
      if (int32_t bytes = nPairAt(s, at, U'=')) return nPlainToken(s, bytes, TK_MINUS_ASSIGN);
      if (int32_t bytes = nPairAt(s, at, U'-')) return nPlainToken(s, bytes, TK_DECREMENT);
      return nPlainToken(s, at, TK_MINUS);
    case U'~': return nTilde(s, at);
    case U'=':
      if (int32_t bytes = nPairAt(s, at, U']')) return nPlainToken(s, bytes, TK_EQUAL_RBRACKET);
      return nPlainToken(s, at, TK_EQUAL);
    case U'<': return nLess(s, at);
    case U'>': return nGreater(s, at);
    case U'|':
      if (int32_t bytes = nPairAt(s, at, U'|')) return nPlainToken(s, bytes, TK_DOUBLE_BAR);
      return nPlainToken(s, at, TK_BAR);
    case U':': return nColon(s, c);
    case U'.': return nPoint(s, at);
    default: break;
  }
  if (int32_t token = nSingleSignToken(sign)) return nPlainToken(s, at, token);
  return kNoSignRule;
}

int32_t nScanCode(CScanner& s) noexcept {
  CodePoint c = PeekAt(s, 0);
  if (!c.length) {
    // LexNextToken answers END_OF_INPUT without scanning as long as this is set.
    s.endOfInput = true;
    return END_OF_INPUT;
  }
  // Most tokens are words: an ASCII letter other than D starts one at once.
  if (c.value < 0x80 && c.value != U'D' && c.value != U'd' && bIsLetter(c.value)) return nWord(s, c);
  if (bIsBlank(c.value)) return nBlank(s, c);
  if (c.value == kBackspace) return nMarkerStart(s, c);
  if (c.value == U'\n' || c.value == U'\r') {
    int32_t lineEnd = nLineEndAt(s, 0);
    return lineEnd ? nLineEnd(s, lineEnd) : nUnknownCharacter(s, c);
  }
  // The elided "d'" is one token. This has to come before the word rule, which would take the D
  // and leave the apostrophe to open a quoted name; for the same reason the quick test for words
  // above leaves D out.
  if (c.value == U'D' || c.value == U'd' || c.value == 0xFF24 || c.value == 0xFF44) {
    char32_t next = PeekAt(s, c.length).value;
    int32_t quote = PeekAt(s, c.length).length;
    if (quote && (bIsApostrophe(next) || next == kRightSingleQuote)) return nPlainToken(s, c.length + quote, KW_OF);
  }
  if (c.value == kEllipsis) {
    // A second ellipsis directly after the first belongs to the same continuation.
    int32_t second = PeekAt(s, c.length).value == kEllipsis ? PeekAt(s, c.length).length : 0;
    Take(s, c.length + second);
    return nSkipContinuation(s);
  }
  char32_t sign = CanonicalSign(c.value);
  int32_t token = nSignRule(s, c, sign);
  // Other answers go up to the caller, kContinueScanning included, so kNoSignRule must differ from
  // it and from each token.
  if (token != kNoSignRule) return token;
  if (bIsDigit(c.value)) return nNumber(s, c);
  StartCondition quoted = QuotedCondition(c.value);
  if (quoted != kConditionNone) return nOpenQuoted(s, c.length, quoted);
  // Reached by letters beyond ASCII and by a D that no quote follows.
  if (bIsLetter(c.value)) return nWord(s, c);
  return nUnknownCharacter(s, c);
}

}  // namespace

// The word must be given in upper-case ASCII letters, as FixedLetter yields nothing else; the text
// may use either case or full-width forms. The result is in bytes, so a full-width FIN gives 9.
// What follows the word is not looked at.
int32_t nFixedWordAt(CScanner& s, int32_t offset, const char* word) noexcept {
  int32_t at = offset;
  for (const char* letter = word; *letter; ++letter) {
    CodePoint c = PeekAt(s, at);
    if (!c.length || FixedLetter(c.value) != char32_t(*letter)) return 0;
    at += c.length;
  }
  return at - offset;
}

// Offsets worked out before this call no longer fit after it, because they count from the cursor.
void Take(CScanner& s, int32_t bytes) noexcept {
  s.buffer.cursor += bytes;
  s.OnRule();
}

void TickWindows(CScanner& s) noexcept {
  for (int32_t* window : {&s.realWindow, &s.plusWindow, &s.stringWindow})
    if (*window > 0) --*window;
}

int32_t nPlainToken(CScanner& s, int32_t bytes, int32_t token) noexcept {
  Take(s, bytes);
  s.SetTokenRecord(token);
  s.ClearAfterFor();
  return token;
}

int32_t CScanner::LexNextToken() noexcept {
  if (firstCall) {
    firstCall = false;
    // A condition set before the first call is kept; only an unset one becomes CODE.
    if (condition == kConditionNone) condition = CODE;
    if (!buffer.bytes) Restart();
  }
  if (endOfInput) return END_OF_INPUT;
  for (;;) {
    // A rule that continues the token, such as an opened quote, has set keepText in the round
    // before, and then the start stays where it was.
    if (!keepText) buffer.tokenStart = buffer.cursor;
    // The wish holds for one round, so a rule that needs the text longer has to set it again.
    keepText = false;
    int32_t token;
    switch (condition) {
      case CODE: token = nScanCode(*this); break;
      case MULTILINE: token = nScanMultiLine(*this); break;
      case MARKER: token = nScanMarker(*this); break;
      default: token = nScanQuoted(*this); break;
    }
    // A rule that answers kContinueScanning must have moved the cursor or changed the state, or
    // this loop would not end.
    if (token != kContinueScanning) return token;
  }
}
