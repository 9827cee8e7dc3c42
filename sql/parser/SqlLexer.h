#pragma once
// The scanner of the SQL dialect: cuts the UTF-8 form of an SQL text into the
// tokens of the grammar, one per call, with the text of each. Its rules are
// in SqlScanner.l; its input is a cursor over the text that never passes the
// terminating zero.
#include <cstdint>
#include <string>

#ifndef yyFlexLexerOnce
#define yyFlexLexer sqlyyFlexLexer
#include <FlexLexer.h>
#undef yyFlexLexer
#endif

namespace sql {

// The scanner's input: the next byte and one past the terminating zero.
struct SqlInputCursor {
  const char* next = nullptr;
  const char* end = nullptr;
};

}  // namespace sql

class CSqlLexer : public sqlyyFlexLexer {
 public:
  explicit CSqlLexer(sql::SqlInputCursor* input) noexcept : m_input(input) {}

  // The next token's code (0 at the end of the text); its text is Text().
  int yylex() override;
  const std::string& Text() const noexcept { return m_text; }

  // Set by the grammar after a name: "[" is then a subscript, not the start
  // of a bracketed name.
  int32_t bBracketIsToken = 0;

 protected:
  // The text's next bytes, as many as fit, never the terminating zero.
  int LexerInput(char* buffer, int size) override;
  // Internal faults of the automaton are allocation failures.
  void LexerError(const char* message) override;

 private:
  sql::SqlInputCursor* m_input;
  std::string m_text;
};
