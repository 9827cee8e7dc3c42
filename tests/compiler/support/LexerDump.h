/*
 * Turns a source text into a readable token dump. LexerRun owns the message list, the scanner and
 * the sink and wires them together; Start has to run before Next or Dump, because it loads the
 * text and consumes the start word. Dump then pulls tokens through Next, names them with
 * TokenName, converts literals with LiteralPart and weaves in the error lines that RecordingSink
 * has collected. The scanner delivers each token's value and position through pointers into
 * LexerRun itself.
 */
#pragma once
// Runs the lexer over a source text behind a start word, as a parse does,
// and writes every token as one line of a dump:
//   L:C-L:C NAME "leaf text"      (the leaf part only for tokens with a leaf)
//   ! number L:C "insert"          (an error the sink received)
// Lines and columns are 0-based, the last column inclusive.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/text/Utf8.h"
#include "compiler/frontend/keywords/KeywordTables.h"
#include "compiler/frontend/lexer/Scanner.h"
#include "compiler/frontend/lexer/Tokens.h"
#include "compiler/frontend/literals/LiteralValues.h"
#include "compiler/messages/CompileMessageList.h"
#include "compiler/source/SourceInput.h"

// Records every error a parse reports, in order.
class RecordingSink : public ICompileMessageSink {
 public:
  explicit RecordingSink(CCompileMessageList& list) : m_list(list) {}
  // Passes the message on to the caller's list and keeps its number and position as plain text. An
  // int32_t prints in at most 11 characters, so the line needs up to 37 and is never cut at 64.
  int32_t nTakeMessage(ICompileMessage* message) noexcept override {
    m_list.AddMessage(message, 1);
    CompilePosition position;
    message->pGetPosition(&position);
    char line[64];
    std::snprintf(line, sizeof line, "! %d %d:%d", message->nNumber(), position.firstLine, position.firstColumn);
    events.push_back(line);
    numbers.push_back(message->nNumber());
    return 1;
  }
  std::vector<std::string> events;
  std::vector<int32_t> numbers;

 private:
  CCompileMessageList& m_list;
};

// Searches the table in order and falls back to the number: an unlisted token 999 prints as #999.
// That fallback sits in one static buffer which the next unlisted token overwrites, so use or copy
// the result before calling again.
inline const char* TokenName(int32_t token) {
  struct Name {
    int32_t token;
    const char* name;
  };
  static const Name kNames[] = {
      {TK_NEWLINE, "NEWLINE"}, {TK_COMMENT, "COMMENT"}, {TK_IDENTIFIER, "IDENTIFIER"},
      {TK_COLON_NAME, "COLON_NAME"}, {TK_DOUBLE_COLON_NAME, "DOUBLE_COLON_NAME"}, {TK_INTEGER, "INTEGER"},
      {TK_HEX_INTEGER, "HEX_INTEGER"}, {TK_REAL_EXPONENT, "REAL_EXPONENT"}, {TK_STRING, "STRING"},
      {TK_STRING_CURLY, "STRING_CURLY"}, {TK_QUOTED, "QUOTED"}, {TK_REAL, "REAL"}, {TK_NUMBER_C, "NUMBER_C"},
      {TK_NUMBER_CX, "NUMBER_CX"}, {TK_NUMBER_M, "NUMBER_M"}, {TK_NUMBER_N, "NUMBER_N"}, {TK_NUMBER_R, "NUMBER_R"},
      {TK_MULTILINE_START, "MULTILINE_START"}, {TK_MULTILINE_LINE, "MULTILINE_LINE"},
      {TK_MULTILINE_END, "MULTILINE_END"}, {TK_MULTILINE_UNTERMINATED, "MULTILINE_UNTERMINATED"},
      {TK_MARKER, "MARKER"}, {TK_BLOCK_START, "BLOCK_START"}, {TK_BLOCK_END, "BLOCK_END"},
      {TK_LPAREN, "("}, {TK_RPAREN, ")"}, {TK_LBRACKET, "["}, {TK_DOUBLE_LBRACKET, "[["}, {TK_RBRACKET, "]"},
      {TK_LBRACE, "{"}, {TK_RBRACE, "}"}, {TK_PLUS_ASSIGN, "+="}, {TK_MINUS_ASSIGN, "-="}, {TK_INCREMENT, "++"},
      {TK_DECREMENT, "--"}, {TK_TILDE_ASSIGN, "~="}, {TK_DOUBLE_TILDE, "~~"}, {TK_LBRACKET_EQUAL, "[="},
      {TK_SHIFT_RIGHT, ">>"}, {TK_NOT_EQUAL, "<>"}, {TK_LESS_EQUAL, "<="}, {TK_GREATER_EQUAL, ">="},
      {TK_LESS, "<"}, {TK_GREATER, ">"}, {TK_EQUAL, "="}, {TK_PLUS, "+"}, {TK_MINUS, "-"}, {TK_SLASH, "/"},
      {TK_STAR, "*"}, {TK_AMPERSAND, "&"}, {TK_DOUBLE_COLON, "::"}, {TK_COLON, ":"}, {TK_COMMA, ","},
      {TK_SEMICOLON, ";"}, {TK_POINT, "."}, {TK_DOUBLE_POINT, ".."}, {TK_SPACESHIP, "<=>"}, {TK_QUESTION, "?"},
      {TK_BAR, "|"}, {TK_DOUBLE_BAR, "||"}, {TK_TILDE, "~"}, {TK_CARET, "^"}, {TK_ARROW, "<-"},
      {TK_SHIFT_LEFT, "<<"}, {TK_LBRACKET_TILDE, "[~"}, {TK_LBRACKET_DOUBLE_TILDE, "[~~"},
      {TK_LBRACKET_EQUAL_RBRACKET, "[=]"}, {TK_LBRACKET_TILDE_RBRACKET, "[~]"},
      {TK_LBRACKET_DOUBLE_TILDE_RBRACKET, "[~~]"}, {TK_EQUAL_RBRACKET, "=]"}, {TK_TILDE_RBRACKET, "~]"},
      {TK_DOUBLE_TILDE_RBRACKET, "~~]"}, {TK_NAMED_ARG_END, ">:"}, {KW_OF, "KW_OF"}, {KW_IF, "KW_IF"},
      {KW_THEN, "KW_THEN"}, {KW_ELSE, "KW_ELSE"}, {KW_END, "KW_END"}, {KW_FOR, "KW_FOR"}, {KW_PROCEDURE, "KW_PROCEDURE"},
      {KW_RETURN, "KW_RETURN"}, {KW_CHAQUE, "KW_CHAQUE"}, {KW_EACH, "KW_EACH"}, {KW_IN, "KW_IN"},
      {KW_ERROR, "KW_ERROR"}, {KW_AND, "KW_AND"}, {KW_CONSTANT, "KW_CONSTANT"}, {KW_PP_IF, "KW_PP_IF"},
      {KW_START_EDITOR, "START_EDITOR"}, {END_OF_INPUT, "END"},
  };
  for (const Name& entry : kNames)
    if (entry.token == token) return entry.name;
  static char number[16];
  std::snprintf(number, sizeof number, "#%d", token);
  return number;
}

// One lexer over a text, with the tables and a recording sink.
struct LexerRun {
  // Members are built in declaration order, so messages has to stay declared before scanner and
  // sink, which both take it here. The scanner then gets raw pointers to value, location and sink,
  // so a LexerRun must stay where it was built.
  explicit LexerRun(const CKeywordTables& tables) : scanner(&tables, &messages), sink(messages) {
    scanner.pTokenValue = &value;
    scanner.pTokenLocation = &location;
    scanner.SetErrorSink(&sink);
  }

  // Reads the start word and its line end, then resets the positions as the
  // first action of a parse does.
  void Start(const std::u16string& source, int32_t startToken = KW_START_EDITOR) {
    SetSourceInput(scanner, source.data(), int32_t(source.size()), pszStartWord(startToken));
    // The start word's token is kept in first, and the line end behind it is read and dropped. The
    // positions are reset only after both, otherwise the added line would count in the dump.
    first = scanner.LexNextToken();
    scanner.LexNextToken();
    scanner.ResetPosition();
  }

  int32_t Next() {
    // Clears the previous value, so that a token for which the scanner stores none is not dumped
    // with an old leaf.
    value = nullptr;
    return scanner.LexNextToken();
  }

  // The rest of the text as a dump, errors interleaved where they happened.
  std::string Dump() {
    std::ostringstream out;
    size_t shownErrors = 0;
    for (int32_t token = Next();; token = Next()) {
      // Errors come before the token whose reading raised them, and before the end test, so those
      // met at the end of input still appear. An error raised while LiteralPart converts a token
      // is printed ahead of the following token.
      for (; shownErrors < sink.events.size(); ++shownErrors) out << sink.events[shownErrors] << "\n";
      if (token == END_OF_INPUT) break;
      out << location.first_line << ":" << location.first_column << "-" << location.last_line << ":"
          << location.last_column << " " << TokenName(token);
      if (value && value->leaf && value->leaf->text)
        out << " \"" << Utf16ToUtf8(value->leaf->text) << "\"";
      out << LiteralPart(token) << "\n";
    }
    return out.str();
  }

  // The converted value of a literal token: its type, or its text.
  std::string LiteralPart(int32_t token) {
    if (token == TK_MARKER) return " k" + std::to_string(value && value->leaf ? value->leaf->kind : 0);
    // A real comes back as a whole leaf, not a bare value, so it stays out of the converter
    // switch. It prints =none without a leaf, =t0 for a leaf without a value, and a trailing ~ for
    // the inexact kind.
    if (token == TK_REAL) {
      CLeaf* leaf = pRealLiteral(scanner);
      if (!leaf) return " =none";
      return " =t" + std::to_string(leaf->value ? leaf->value->value.nLowType() : 0) +
             (leaf->kind == TK_REAL_INEXACT ? "~" : "");
    }
    CAny* (*convert)(CScanner&) = nullptr;
    switch (token) {
      case TK_INTEGER: convert = pDecimalLiteral; break;
      case TK_HEX_INTEGER: convert = pHexLiteral; break;
      case TK_NUMBER_C: convert = pCharCodeLiteral; break;
      case TK_NUMBER_CX: convert = pHexCharCodeLiteral; break;
      case TK_NUMBER_M: convert = pCurrencyLiteral; break;
      case TK_NUMBER_N: convert = pNumericLiteral; break;
      case TK_NUMBER_R: convert = pPrefixedRealLiteral; break;
      case TK_REAL_EXPONENT: convert = pRealExponentLiteral; break;
      default: break;
    }
    CAny* literal = nullptr;
    std::string part;
    if (convert) {
      literal = convert(scanner);
      part = " =t" + std::to_string(literal ? literal->value.nLowType() : 0);
    } else if (token == TK_STRING || token == TK_STRING_CURLY) {
      literal = pQuotedStringLiteral(scanner, token == TK_STRING_CURLY);
      const char16_t* text = nullptr;
      if (literal) literal->value.nGetTextW(&text);
      part = " =\"" + Utf16ToUtf8(text ? text : u"") + "\"";
    }
    if (literal) {
      // The count goes up first so that ReleaseValue has a reference to take back. By now part
      // holds its own copy of the characters.
      ++literal->nRefCount;
      ReleaseValue(literal);
    }
    return part;
  }

  CCompileMessageList messages;
  CScanner scanner;
  RecordingSink sink;
  CNod* value = nullptr;
  CTokenLocation location{};
  int32_t first = 0;
};

inline std::string ReadFile(const std::string& path) {
  // Binary mode keeps line ends exactly as stored. A file that cannot be opened gives an empty
  // string, just as an empty file does.
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}
