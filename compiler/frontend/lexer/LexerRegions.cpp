// The lexer's regions that run over several matches: quoted names and
// strings, multi-line strings, marker items, comments, line continuations
// and block marker lines.
#include <cstring>
#include <string>

#include "compiler/frontend/lexer/LexerMatch.h"
#include "compiler/frontend/lexer/Tokens.h"
#include "compiler/frontend/literals/LiteralValues.h"
#include "compiler/frontend/tree/SyntaxErrors.h"
#include "compiler/frontend/tree/TreeBuilders.h"
#include "compiler/messages/CompileErrors.h"
#include "compiler/messages/CompileMessageTexts.h"

namespace {

// Set after the closing quote has run the rule hook, so that match does not use it up: the next
// match lowers it to 1 and the one after to 0.
constexpr int32_t kStringWindow = 2;

// Quote characters, one bit each.
enum QuoteBit : uint32_t {
  kQuoteNone = 0,
  kApostropheBit = 1 << 0,   // ' or U+FF07
  kLeftSingleBit = 1 << 1,   // ‘
  kRightSingleBit = 1 << 2,  // ’
  kLeftCornerBit = 1 << 3,   // 「
  kRightCornerBit = 1 << 4,  // 」
  kQuotationBit = 1 << 5,    // " or U+FF02
  kLeftDoubleBit = 1 << 6,   // “
  kRightDoubleBit = 1 << 7,  // ”
  kLeftWhiteBit = 1 << 8,    // 『
  kRightWhiteBit = 1 << 9,   // 』
};

// Gives exactly one bit or none, so callers can test a quote against a mask. ASCII and full-width
// forms share a bit and so can pair with each other.
uint32_t QuoteOf(char32_t c) noexcept {
  if (bIsApostrophe(c)) return kApostropheBit;
  if (bIsQuotation(c)) return kQuotationBit;
  switch (c) {
    case kLeftSingleQuote: return kLeftSingleBit;
    case kRightSingleQuote: return kRightSingleBit;
    case kLeftCornerBracket: return kLeftCornerBit;
    case kRightCornerBracket: return kRightCornerBit;
    case kLeftDoubleQuote: return kLeftDoubleBit;
    case kRightDoubleQuote: return kRightDoubleBit;
    case kLeftWhiteCorner: return kLeftWhiteBit;
    case kRightWhiteCorner: return kRightWhiteBit;
    default: return kQuoteNone;
  }
}

// Both quotes of a pair must have the same bit: ’’ stands for one quote, ‘’ does not.
constexpr uint32_t kSingleDoubled = kApostropheBit | kLeftSingleBit | kLeftCornerBit | kRightSingleBit | kRightCornerBit;
constexpr uint32_t kDoubleDoubled = kQuotationBit | kLeftDoubleBit | kLeftWhiteBit | kRightDoubleBit | kRightWhiteBit;

// How one start condition reads its quoted text.
struct QuotedRule {
  int32_t condition;
  // Looked at only after the doubled test fails, so in CURLY_SINGLE ’’ is text and a lone ’
  // closes.
  uint32_t closer;
  uint32_t doubled;   // pairs that stand for one quote
  uint32_t isolated;  // single quotes that are errors
  const char* isolatedMessage;
  bool isString;
  int32_t token;
  int32_t skip;     // characters before the opening quote (the colon)
  uint32_t flags;   // quote flags of the name's leaf
};

// In the typographic rows closer and isolated together cover all five quotes of the family, so any
// lone one ends the region. Quotes of the other family are plain text. The first row is also what
// RuleOf falls back on.
constexpr QuotedRule kQuotedRules[] = {
    {COLON_APOSTROPHE, kApostropheBit, kApostropheBit, 0, nullptr, false, TK_COLON_NAME, 1, kLeafApostrophe},
    {COLON_CURLY, kRightSingleBit, kSingleDoubled, kApostropheBit | kLeftSingleBit | kLeftCornerBit | kRightCornerBit,
     kMsgIsolatedSingleQuote, false, TK_COLON_NAME, 1, kLeafTypographicSingle},
    {COLON_CORNER, kRightCornerBit, kSingleDoubled, kApostropheBit | kLeftSingleBit | kLeftCornerBit | kRightSingleBit,
     kMsgIsolatedSingleQuote, false, TK_COLON_NAME, 1, kLeafTypographicSingle},
    {APOSTROPHE, kApostropheBit, kApostropheBit, 0, nullptr, false, TK_QUOTED, 0, kLeafApostrophe},
    {CURLY_SINGLE, kRightSingleBit, kSingleDoubled, kApostropheBit | kLeftSingleBit | kLeftCornerBit | kRightCornerBit,
     kMsgIsolatedSingleQuote, false, TK_QUOTED, 0, kLeafTypographicSingle},
    {CORNER, kRightCornerBit, kSingleDoubled, kApostropheBit | kLeftSingleBit | kLeftCornerBit | kRightSingleBit,
     kMsgIsolatedSingleQuote, false, TK_QUOTED, 0, kLeafTypographicSingle},
    {DOUBLE_QUOTE, kQuotationBit, kQuotationBit, 0, nullptr, true, TK_STRING, 0, 0},
    {CURLY_DOUBLE, kRightDoubleBit, kDoubleDoubled, kQuotationBit | kLeftDoubleBit | kLeftWhiteBit | kRightWhiteBit,
     kMsgIsolatedDoubleQuote, true, TK_STRING_CURLY, 0, 0},
    {WHITE_CORNER, kRightWhiteBit, kDoubleDoubled, kQuotationBit | kLeftDoubleBit | kLeftWhiteBit | kRightDoubleBit,
     kMsgIsolatedDoubleQuote, true, TK_STRING_CURLY, 0, 0},
};

const QuotedRule& RuleOf(int32_t condition) noexcept {
  for (const QuotedRule& rule : kQuotedRules)
    if (rule.condition == condition) return rule;
  return kQuotedRules[0];
}

// Steps the line marks over one line end: with nLineStart at 5 they become 5 and 6, the same as
// nOpenMultiLine gives for one line.
void MarkLines(CScanner& s) noexcept {
  s.nPrevLineStart = s.nLineStart;
  s.nLineStart += 1;
}

// Leaves the region: the match text is dropped.
int32_t nLeaveRegion(CScanner& s) noexcept {
  s.PopStartCondition();
  // While this is set the hook keeps the old first column; cleared, the next match starts one
  // column after the last.
  s.continuing = false;
  return kContinueScanning;
}

// Expects the closing quote to be taken already. A name is finished by FinishQuotedLiteral with
// the rule's skip and flags; a string only gets its token, and its span is kept in lastStringSpan.
int32_t nCloseQuoted(CScanner& s, const QuotedRule& rule) noexcept {
  s.PopStartCondition();
  s.continuing = false;
  if (!rule.isString) {
    s.FinishQuotedLiteral(rule.skip, rule.flags);
    return rule.token;
  }
  s.stringWindow = kStringWindow;
  s.lastStringSpan = s.tokenRecord.span;
  s.SetTokenRecord(rule.token);
  s.ClearAfterFor();
  return rule.token;
}

// An unterminated name yields no token, while an unterminated string still returns its token after
// the error, so the parser gets a string there. The line end is taken before NewLine, so the hook
// places the match on the line it ends.
int32_t nQuotedLineEnd(CScanner& s, const QuotedRule& rule, int32_t lineEnd) noexcept {
  Take(s, lineEnd);
  if (!rule.isString) {
    s.ReportScanError(kMsgUnterminatedQuotedId);
    nLeaveRegion(s);
    s.NewLine();
    MarkLines(s);
    return kContinueScanning;
  }
  s.ReportScanError(kMsgUnterminatedString);
  s.PopStartCondition();
  s.continuing = false;
  s.ClearAfterFor();
  s.SetTokenRecord(rule.token);
  s.NewLine();
  MarkLines(s);
  return rule.token;
}

}  // namespace

// Moves only the cursor over the inner text, so tokenStart still marks where the match began. For
// a''b' after an opening apostrophe it passes a, the pair and b, then closes at the last
// apostrophe.
int32_t nScanQuoted(CScanner& s) noexcept {
  const QuotedRule& rule = RuleOf(s.condition);
  bool inner = false;
  for (;;) {
    CodePoint c = PeekAt(s, 0);
    if (!c.length) return nLeaveRegion(s);
    int32_t lineEnd = nLineEndAt(s, 0);
    // bMultiLineQuotes matters only for strings; a name ends at the line end whatever its value.
    if (lineEnd && !(rule.isString && s.bMultiLineQuotes)) return nQuotedLineEnd(s, rule, lineEnd);
    uint32_t quote = QuoteOf(c.value);
    // Must come before the closer test, or the first quote of a pair would close the text.
    if (quote & rule.doubled) {
      CodePoint next = PeekAt(s, c.length);
      if (next.length && QuoteOf(next.value) == quote) {
        s.buffer.cursor += c.length + next.length;
        inner = true;
        continue;
      }
    }
    if (quote & (rule.closer | rule.isolated)) {
      // The inner text was passed without the hook, so it is run here once; an empty text skips
      // this and only the closing quote counts.
      if (inner) TickWindows(s);
      Take(s, c.length);
      if (quote & rule.closer) return nCloseQuoted(s, rule);
      s.ReportScanError(rule.isolatedMessage);
      return nLeaveRegion(s);
    }
    // Steps over CR LF as a whole, so its LF is not met again as a second line end.
    s.buffer.cursor += lineEnd ? lineEnd : c.length;
    inner = true;
  }
}

int32_t nOpenMultiLine(CScanner& s, int32_t bytes, int32_t lines) noexcept {
  Take(s, bytes);
  s.CopyLocation();
  // Kept after Take has set the span; the closing sign later takes its first line from here.
  s.multiLineStart = s.tokenRecord.span;
  s.indentCount = 0;
  s.indentCounting = true;
  s.blankLineStart = false;
  s.continuing = true;
  s.PushStartCondition(MULTILINE);
  s.ClearAfterFor();
  s.bEachTargets = 0;
  for (int32_t i = 0; i < lines; ++i) s.NewLine();
  // Uses nLineStart before it is raised: from 10, two lines give 11 and 12, one line gives 10 and
  // 11.
  s.nPrevLineStart = s.nLineStart + lines - 1;
  s.nLineStart += lines;
  s.tokenRecord.kind = TK_MULTILINE_START;
  return TK_MULTILINE_START;
}

// Returns once per line and leaves MULTILINE open, so the following call reads the next line. Only
// the closing sign or the end of the input pops the condition.
int32_t nScanMultiLine(CScanner& s) noexcept {
  for (;;) {
    CodePoint c = PeekAt(s, 0);
    if (!c.length) {
      // With no text the hook would work out a last column of 0 - 1, which wraps to 65535 in 16
      // bits.
      if (s.nTokenLength()) s.OnRule();
      s.ReportScanError(kMsgUnterminatedMultiLine);
      s.PopStartCondition();
      s.continuing = false;
      s.ClearAfterFor();
      s.SetTokenRecord(TK_MULTILINE_UNTERMINATED);
      return TK_MULTILINE_UNTERMINATED;
    }
    if (int32_t lineEnd = nLineEndAt(s, 0)) {
      Take(s, lineEnd);
      s.blankLineStart = true;
      s.ClearAfterFor();
      s.bEachTargets = 0;
      s.SetTokenRecord(TK_MULTILINE_LINE);
      s.NewLine();
      MarkLines(s);
      return TK_MULTILINE_LINE;
    }
    // Closes only when nothing but blanks came since the last line end; in x] the sign is text.
    if (CanonicalSign(c.value) == U']' && s.blankLineStart) {
      Take(s, c.length);
      // Makes the end token span the string from its opening line; SetTokenRecord below then
      // copies that to the location.
      s.tokenRecord.span.firstLine = s.multiLineStart.firstLine;
      s.afterMultiLineEnd = true;
      s.PopStartCondition();
      s.continuing = false;
      s.ClearAfterFor();
      s.SetTokenRecord(TK_MULTILINE_END);
      return TK_MULTILINE_END;
    }
    if (c.value == U'\t') {
      // Adds 1 until a character other than a tab or line end stops the counting: two tabs, a
      // space and a third tab give 2.
      s.indentCount += s.indentCounting;
    } else if (c.value == U' ' || c.value == 0x00A0) {
      s.indentCounting = false;
    } else {
      s.blankLineStart = false;
      s.indentCounting = false;
    }
    s.buffer.cursor += c.length;
  }
}

// Reads up to and including a backspace character, which ends the item, and hands the text to
// nReadMarkerWord.
int32_t nScanMarker(CScanner& s) noexcept {
  for (;;) {
    CodePoint c = PeekAt(s, 0);
    if (!c.length) return nLeaveRegion(s);
    if (c.value == U'\n') {
      // A line end inside an item is dropped with the text before it.
      s.buffer.cursor += 1;
      // Moving the start along is what drops the text; the cursor alone would keep it in the
      // token.
      s.buffer.tokenStart = s.buffer.cursor;
      continue;
    }
    s.buffer.cursor += c.length;
    if (c.value != kBackspace) continue;
    s.OnRule();
    s.PopStartCondition();
    s.continuing = false;
    int32_t token = nReadMarkerWord(s);
    // LexNextToken gives 0 for the end of the input, so a 0 here is turned into kContinueScanning.
    return token ? token : kContinueScanning;
  }
}

// The bytes of whole UTF-8 characters at the start of a cut text.
int32_t nWholeCharacters(const char* text, int32_t bytes) noexcept {
  // Steps back over continuation bytes to the last lead byte. If a three-byte character starts at
  // 3998 of 4000 bytes, 3998 + 3 exceeds 4000 and 3998 is returned; starting at 3997 it fits and
  // all 4000 stay.
  int32_t lead = bytes;
  while (lead > 0 && (uint8_t(text[lead - 1]) & 0xC0) == 0x80) --lead;
  // No lead byte was found, or the text is empty: nothing to cut at.
  if (lead == 0) return bytes;
  --lead;
  return lead + nUtf8SequenceLength(uint8_t(text[lead])) <= bytes ? bytes : lead;
}

// The comment's text, at most 4000 bytes cut at a character's start; the
// rest of the line belongs to the comment and is dropped.
int32_t nScanComment(CScanner& s) noexcept {
  int32_t kept = 0;
  while (s.bHasByte(0)) {
    // Fetched again in each round, because bHasByte may have refilled the buffer.
    const char* from = s.buffer.bytes + s.buffer.cursor;
    int32_t available = s.buffer.held - s.buffer.cursor;
    int32_t length = 0;
    while (length < available && from[length] != '\n' && from[length] != '\r') ++length;
    // Becomes 0 once 4000 bytes are kept; the loop then only moves the cursor over the rest.
    int32_t copied = length < CScanner::kCommentBytes - kept ? length : CScanner::kCommentBytes - kept;
    std::memcpy(s.commentBuffer + kept, from, size_t(copied));
    kept += copied;
    s.buffer.cursor += length;
    if (length < available) break;  // the line end stays to be read
  }
  // Only a full buffer can have been cut inside a character.
  if (kept == CScanner::kCommentBytes) kept = nWholeCharacters(s.commentBuffer, kept);
  // Fits even at 4000, since the buffer has four spare bytes.
  s.commentBuffer[kept] = 0;
  s.tokenRecord.kind = TK_COMMENT;
  CNod* node = pMakeLeafNodeUtf8(s.pools, s.tokenRecord, s.commentBuffer, 0);
  if (s.pTokenValue) *s.pTokenValue = node;
  s.CopyLocation();
  return TK_COMMENT;
}

namespace {

// Skips one blank line (blanks, CR, or a comment, then LF): 1 when it did;
// 0 with every byte given back when the line is not blank (or longer than
// the read-ahead), or at the end of the input.
int32_t bSkipBlankLine(CScanner& s) noexcept {
  // Kept relative to tokenStart rather than as a buffer index, so it still holds if a refill moves
  // the held bytes.
  int32_t start = s.buffer.cursor - s.buffer.tokenStart;
  for (int32_t read = 0;; ++read) {
    int32_t byte = s.nInputChar();
    if (byte < 0) {
      s.endOfInput = true;
      return 0;
    }
    if (byte == ' ' || byte == '\t' || byte == '\r') {
      // A thousand blanks pass; one more falls through to the restore below, and the line counts
      // as not blank.
      if (read < CScanner::kBlankLineReadAhead) continue;
    } else if (byte == '\n') {
      s.NewLine();
      s.tokenRecord.kind = TK_NEWLINE;
      return 1;
    } else if (byte == '/' && s.bHasByte(0) && s.buffer.bytes[s.buffer.cursor] == '/') {
      for (byte = s.nInputChar(); byte >= 0 && byte != '\n'; byte = s.nInputChar()) {
      }
      if (byte < 0) {
        s.endOfInput = true;
        return 0;
      }
      s.NewLine();
      s.tokenRecord.kind = TK_NEWLINE;
      return 1;
    }
    s.buffer.cursor = s.buffer.tokenStart + start;
    return 0;
  }
}

}  // namespace

// Drops the rest of the current line, then any blank or comment-only lines, stopping in front of
// the first line with code.
int32_t nSkipContinuation(CScanner& s) noexcept {
  for (int32_t byte = s.nInputChar(); byte >= 0 && byte != '\n'; byte = s.nInputChar()) {
  }
  s.NewLine();
  // Records that the line was continued while the window of a plus was still open.
  if (s.plusWindow > 0) s.plusContinued = 1;
  s.tokenRecord.kind = TK_NEWLINE;
  while (bSkipBlankLine(s) == 1) {
  }
  return s.endOfInput ? END_OF_INPUT : kContinueScanning;
}

// Reads the rest of the line, leaving its line end unread, and reports an error unless the last
// character is > in one of its forms. A CR without LF counts as text.
void CheckBlockLine(CScanner& s) noexcept {
  char32_t last = 0;
  for (;;) {
    CodePoint c = PeekAt(s, 0);
    if (!c.length) return;  // the end of the input: no report
    if (c.value == U'\n' || (c.value == U'\r' && nLineEndAt(s, 0))) break;
    last = c.value;
    s.buffer.cursor += c.length;
  }
  if (CanonicalSign(last) == U'>') return;
  // Set before the sink is checked, so the failure is recorded even when no message can be
  // delivered.
  s.errorFlag = 1;
  if (!s.errorSink || !s.messages) return;
  nDeliverError(s, pNewCompileError(*s.messages, kErrBlockMarkerUnclosed, 2, s.tokenRecord.span, u">"));
}
