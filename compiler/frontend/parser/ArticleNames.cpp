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

// The words that follow a name in a declaration or a condition.
bool bWordAfterName(std::string_view word) noexcept {
  constexpr std::string_view kWords[] = {"est", "is", "sont", "are", "et", "ou", "and", "or", "alors", "then"};
  for (std::string_view known : kWords) {
    if (known.size() != word.size()) continue;
    bool same = true;
    for (size_t i = 0; i < word.size() && same; ++i) same = std::tolower(uint8_t(word[i])) == known[i];
    if (same) return true;
  }
  return false;
}

// What follows the word in the buffer: the operators that follow a name,
// the end of the line (or a comment), or one of the words above. A buffer
// that ends before the answer is known keeps the keyword.
bool bNameFollows(const CScanner& s) noexcept {
  const char* at = s.buffer.bytes + s.buffer.cursor;
  const char* end = s.buffer.bytes + s.buffer.held;
  while (at < end && (*at == ' ' || *at == '\t')) ++at;
  if (at == end) return s.endOfInput;
  const char next = at[1 < end - at ? 1 : 0];
  switch (*at) {
    case '\r': case '\n': case ';': case '=': case ')': case ',': case ']': case '[': case '.': case '*':
    case '<': case '>':
      return true;
    case '/': return true;  // a division or a comment
    case '+': case '-':
      // "a++", "a += 1", "a - 1"; not the operand of "A -1".
      return end - at > 1 && (next == '+' || next == '-' || next == '=' || next == ' ' || next == '\t');
    default: break;
  }
  const char* word = at;
  while (at < end && std::isalpha(uint8_t(*at))) ++at;
  if (at == end || at == word) return false;
  return bWordAfterName(std::string_view(word, size_t(at - word)));
}

}  // namespace

bool bArticleStandsForName(const CScanner& s, int32_t previous) noexcept {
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
