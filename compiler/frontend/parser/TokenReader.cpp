#include "compiler/frontend/parser/TokenReader.h"

#include <string>

#include "common/text/Utf8.h"
#include "compiler/frontend/lexer/Tokens.h"
#include "compiler/frontend/parser/ArticleNames.h"
#include "compiler/frontend/literals/LiteralValues.h"

namespace {

// The scanner's way to say "no token": the error symbol is the parser's own.
constexpr int32_t kNoToken = 600;

std::u16string CurrentText(const CScanner& s) {
  return Utf8ToUtf16(std::string_view(s.pTokenText(), size_t(s.nTokenLength())));
}

// The value of a literal token, or null for a token that carries none.
CAny* pLiteralValue(CScanner& s, int32_t token) noexcept {
  switch (token) {
    case TK_INTEGER: return pDecimalLiteral(s);
    case TK_HEX_INTEGER: return pHexLiteral(s);
    case TK_NUMBER_C: return pCharCodeLiteral(s);
    case TK_NUMBER_CX: return pHexCharCodeLiteral(s);
    case TK_NUMBER_M: return pCurrencyLiteral(s);
    case TK_NUMBER_N: return pNumericLiteral(s);
    case TK_NUMBER_R: return pPrefixedRealLiteral(s);
    case TK_REAL_EXPONENT: return pRealExponentLiteral(s);
    case TK_STRING: return pQuotedStringLiteral(s, false);
    case TK_STRING_CURLY: return pQuotedStringLiteral(s, true);
    case TK_MULTILINE_LINE:
    case TK_MULTILINE_UNTERMINATED:
      try {
        return pMultiLineStringLiteral(s, CurrentText(s).c_str());
      } catch (const std::bad_alloc&) {
        return nullptr;
      }
    default: return nullptr;
  }
}

// The quote flags of a string token's text.
uint32_t nStringFlags(int32_t token) noexcept {
  if (token == TK_STRING) return kLeafDoubleQuote;
  if (token == TK_STRING_CURLY) return kLeafTypographicDouble;
  return 0;
}

CNod* pLiteralNode(CScanner& s, int32_t token) noexcept {
  if (token == TK_REAL) {
    CLeaf* leaf = pRealLiteral(s);
    return leaf ? s.pools.pNewNode(leaf) : nullptr;
  }
  CAny* value = pLiteralValue(s, token);
  if (!value) return nullptr;
  CLeaf* leaf = s.pools.pAlloc20();
  if (leaf) {
    leaf->kind = s.tokenRecord.kind;
    leaf->span = s.tokenRecord.span;
    if (uint32_t flags = nStringFlags(token)) {
      try {
        SetLeafText(leaf, CurrentText(s).c_str(), flags);
      } catch (const std::bad_alloc&) {
      }
    }
    SetLeafValue(leaf, value);
    return s.pools.pNewNode(leaf);
  }
  ++value->nRefCount;
  ReleaseValue(value);
  return nullptr;
}

bool bCarriesLiteral(int32_t token) noexcept {
  switch (token) {
    case TK_INTEGER: case TK_HEX_INTEGER: case TK_NUMBER_C: case TK_NUMBER_CX: case TK_NUMBER_M:
    case TK_NUMBER_N: case TK_NUMBER_R: case TK_REAL_EXPONENT: case TK_REAL: case TK_STRING:
    case TK_STRING_CURLY: case TK_MULTILINE_LINE: case TK_MULTILINE_UNTERMINATED:
      return true;
    default:
      return false;
  }
}

}  // namespace

int32_t nReadToken(CScanner& s, CNod** value, CTokenLocation* location) noexcept {
  *value = nullptr;
  s.pTokenValue = value;
  s.pTokenLocation = location;
  int32_t token = s.LexNextToken();
  if (token <= END_OF_INPUT) return END_OF_INPUT;
  if (token == YYerror) return kNoToken;
  if (bCarriesLiteral(token)) *value = pLiteralNode(s, token);
  if (token == KW_TO && bArticleStandsForName(s, s.previousToken)) token = nRetakeAsName(s, value);
  s.previousToken = token;
  return token;
}
