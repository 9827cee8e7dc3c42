#include "compiler/frontend/parser/ArticleNames.h"

#include <cctype>
#include <string_view>

#include "compiler/frontend/lexer/Tokens.h"
#include "compiler/frontend/tree/TreeBuilders.h"

namespace {

bool bEndsOperand(int32_t token) noexcept {
  switch (token) {
    case TK_IDENTIFIER: case TK_QUOTED: case TK_564: case TK_RPAREN: case TK_RBRACKET: case TK_RBRACE:
    case TK_INTEGER: case TK_521: case TK_HEX_INTEGER: case TK_NUMBER_C: case TK_NUMBER_CX: case TK_NUMBER_M:
    case TK_NUMBER_N: case TK_NUMBER_R: case TK_REAL_EXPONENT: case TK_REAL: case TK_STRING: case TK_STRING_CURLY:
    case TK_COLON_NAME: case TK_DOUBLE_COLON_NAME:
      return true;
    default:
      return false;
  }
}

// The words that follow a name in a declaration, a condition or a range
// ("a A b": the keyword does not follow itself).
bool bWordAfterName(std::string_view word) noexcept {
  constexpr std::string_view kWords[] = {"est", "is", "sont", "are", "et", "ou", "and", "or", "alors", "then", "a", "to"};
  for (std::string_view known : kWords) {
    if (known.size() != word.size()) continue;
    bool same = true;
    for (size_t i = 0; i < word.size() && same; ++i) same = std::tolower(uint8_t(word[i])) == known[i];
    if (same) return true;
  }
  return false;
}

// The byte at offset from the read position, refilling the buffer as
// needed; -1 past the end of the input.
int32_t nByteAhead(CScanner& s, int32_t offset) noexcept {
  return s.bHasByte(offset) ? uint8_t(s.buffer.bytes[s.buffer.cursor + offset]) : -1;
}

// What follows the word: the operators that follow a name, the end of the
// line, of the input or a comment, or one of the words above.
bool bNameFollows(CScanner& s) noexcept {
  // Blanks beyond any layout's keep the keyword rather than fill the buffer.
  constexpr int32_t kMostBlanks = 256;
  int32_t at = 0;
  while (nByteAhead(s, at) == ' ' || nByteAhead(s, at) == '\t')
    if (++at == kMostBlanks) return false;
  const int32_t next = nByteAhead(s, at + 1);
  switch (nByteAhead(s, at)) {
    case -1: case '\r': case '\n': case ';': case '=': case ')': case ',': case ']': case '[': case '.': case '*':
    case '<': case '>': case '/':  // a division or a comment
      return true;
    case '+': case '-':
      // "a++", "a += 1", "a - 1"; not the operand of "A -1".
      return next == '+' || next == '-' || next == '=' || next == ' ' || next == '\t';
    default: break;
  }
  constexpr size_t kLongestWord = 5;
  char word[kLongestWord];
  size_t length = 0;
  for (int32_t c = nByteAhead(s, at); c >= 0 && c < 0x80 && std::isalpha(c); c = nByteAhead(s, ++at)) {
    if (length == kLongestWord) return false;
    word[length++] = char(c);
  }
  return bWordAfterName(std::string_view(word, length));
}

}  // namespace

bool bArticleStandsForName(CScanner& s, int32_t previous) noexcept {
  if (s.nTokenLength() != 1 || (*s.pTokenText() != 'a' && *s.pTokenText() != 'A')) return false;
  return !bEndsOperand(previous) && bNameFollows(s);
}

int32_t nRetakeAsName(CScanner& s, CNod** value) noexcept {
  const char16_t text[] = {char16_t(*s.pTokenText()), 0};
  CLeaf record = s.tokenRecord;
  record.kind = TK_IDENTIFIER;
  CNod* node = pMakeLeafNode(s.pools, record, text, 0);
  if (!node) return KW_TO;
  s.tokenRecord.kind = TK_IDENTIFIER;
  *value = node;
  return TK_IDENTIFIER;
}
