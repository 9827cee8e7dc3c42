#include "compiler/frontend/tree/ParseErrorChoice.h"

#include <algorithm>

#include "compiler/frontend/keywords/KeywordTables.h"
#include "compiler/frontend/lexer/Tokens.h"
#include "compiler/frontend/parser/GrammarActions.h"
#include "compiler/messages/CompileErrors.h"
#include "compiler/messages/CompileMessageTexts.h"

namespace {

// The keyword that opens each block, in French and English.
struct BlockWord {
  int32_t code;
  const char16_t* word[2];
};
constexpr BlockWord kBlockWords[] = {
    {kBlockFor, {u"POUR", u"FOR"}},
    {kBlockIf, {u"SI", u"IF"}},
    {kBlockWhenException, {u"QUAND EXCEPTION", u"WHEN EXCEPTION"}},
    {kBlockLoop, {u"BOUCLE", u"LOOP"}},
    {kBlockWhile, {u"TANTQUE", u"WHILE"}},
    {kBlockCase, {u"CAS", u"CASE"}},
    {kBlockThen, {u"ALORS", u"THEN"}},
    {kBlockElse, {u"SINON", u"ELSE"}},
    {kBlockSwitch, {u"SELON", u"SWITCH"}},
    {kBlockForEach, {u"POUR TOUT", u"FOR EACH"}},
    {kBlockConstant, {u"CONSTANT", u"CONSTANT"}},
    {kBlockStructure, {u"Structure", u"Structure"}},
    {kBlockClass, {u"Classe", u"Class"}},
    {kBlockComposed, {u"composé", u"composed"}},
    {kBlockOn, {u"sur", u"on"}},
    {kBlockEnumeration, {u"Enumération", u"Enumeration"}},
    {kBlockCombination, {u"Combinaison", u"Combination"}},
};

// Tokens that close a block.
constexpr int32_t kClosingTokens[] = {KW_END, TK_BLOCK_END, KW_PP_END};
// Tokens that start an operand.
constexpr int32_t kOperandTokens[] = {TK_IDENTIFIER, TK_INTEGER, TK_LPAREN};
// Tokens after which a statement or a list may stop.
constexpr int32_t kStopTokens[] = {TK_NEWLINE, TK_COMMENT, TK_SEMICOLON, END_OF_INPUT};

template <size_t N>
bool bIn(int32_t token, const int32_t (&tokens)[N]) noexcept {
  return std::find(std::begin(tokens), std::end(tokens), token) != std::end(tokens);
}

bool bExpects(const CScanner& state, int32_t token) noexcept {
  const std::vector<int32_t>& expected = state.expectedTokens;
  return std::find(expected.begin(), expected.end(), token) != expected.end();
}

template <size_t N>
bool bExpectsAll(const CScanner& state, const int32_t (&tokens)[N]) noexcept {
  return std::all_of(std::begin(tokens), std::end(tokens), [&](int32_t t) { return bExpects(state, t); });
}

template <size_t N>
bool bExpectsAny(const CScanner& state, const int32_t (&tokens)[N]) noexcept {
  return std::any_of(std::begin(tokens), std::end(tokens), [&](int32_t t) { return bExpects(state, t); });
}

// The innermost block still open, or null; a THEN belongs to its IF.
const CSavedTokenRecord* pOpenBlock(const CScanner& state) noexcept {
  for (auto record = state.savedRecords.rbegin(); record != state.savedRecords.rend(); ++record)
    if (record->blockCode && record->blockCode != kBlockThen) return &*record;
  return nullptr;
}

const char16_t* pszBlockWord(int32_t code) noexcept {
  int column = nMessageLanguageColumn() == kColumnFrench ? 0 : 1;
  for (const BlockWord& entry : kBlockWords)
    if (entry.code == code) return entry.word[column];
  return u"";
}

CSourceSpan SpanOf(const CTokenLocation& location) noexcept {
  return {uint16_t(location.first_line), uint16_t(location.last_line), uint16_t(location.first_column),
          uint16_t(location.last_column)};
}

}  // namespace

ParseErrorChoice ChooseParseError(const CScanner& state, const std::u16string& text) {
  ParseErrorChoice choice{kErrBadStatement, state.tokenRecord.span, text};
  int32_t token = state.endOfInput ? END_OF_INPUT : state.tokenRecord.kind;
  if (token == TK_COLON_NAME || token == TK_DOUBLE_COLON_NAME) {
    choice.number = kErrUnterminatedNameLiteral;
    return choice;
  }
  if (token == TK_NEWLINE || token == TK_COMMENT || token == TK_MARKER) choice.position.firstColumn = 0;
  const CSavedTokenRecord* block = pOpenBlock(state);
  if (token == END_OF_INPUT && (block || bExpectsAny(state, kClosingTokens))) {
    choice.number = kErrMissingEnd;
    if (block) {
      choice.position = SpanOf(block->location);
      choice.insert = pszBlockWord(block->blockCode);
    }
  } else if (bIn(token, kClosingTokens)) {
    choice.number = kErrUnexpectedEnd;
  } else if (bIn(token, kStopTokens) && bExpects(state, TK_RPAREN) && !bExpects(state, token)) {
    choice.number = kErrMissingParenthesis;
  } else if (bIn(token, kStopTokens) && bExpects(state, TK_RBRACKET)) {
    choice.number = kErrMissingBracket;
  } else if (bExpectsAll(state, kOperandTokens) && !bExpectsAny(state, kStopTokens)) {
    choice.number = kErrMissingOperand;
  } else if (state.bTypeWords) {
    choice.number = kErrBadDeclaration;
  } else if (bIn(token, kStopTokens)) {
    choice.number = kErrUnexpectedEndOfLine;
  } else if (state.tables && state.tables->nFindKeyword(text.c_str()) > 0) {
    choice.number = kErrMisplacedKeyword;
  }
  return choice;
}
