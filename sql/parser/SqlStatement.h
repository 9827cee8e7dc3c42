#pragma once
// The parse object of one SQL text: it owns the scanner, hands the parser its
// tokens with their character columns, records messages in the caller's
// status block, and keeps what the grammar's actions leave with it (the
// kinds of the statements begun and closed, whether the text was a bare
// condition, and on request the trace of every reduction).
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "sql/parser/SqlLexer.h"
#include "sql/parser/SqlStatus.h"
#include "sql/parser/SqlValue.h"

namespace sql {

// Thrown by the token request once an error-level message is recorded; the
// parse entry catches it.
struct SqlParseStopped {};

// The result of the parser: accepted, a syntax error, the stacks exhausted.
enum SqlParseResult : int32_t { kParseAccepted = 0, kParseSyntaxError = 1, kParseStackExhausted = 2 };

// One token as the token reader hands it on.
struct SqlToken {
  int32_t code = 0;
  int32_t firstColumn = 0;
  int32_t lastColumn = 0;
  std::u16string text;
};

// One reduction: the rule, its left-hand symbol and the columns it covers.
struct SqlReduction {
  int32_t rule;
  int32_t symbol;
  int32_t firstColumn;
  int32_t lastColumn;
};

SqlGrammarShape GrammarShape() noexcept;
const char* GrammarSymbolName(int symbol) noexcept;

}  // namespace sql

class CSqlStatement {
 public:
  CSqlStatement(std::u16string text, bool bUnicode, sql::CSqlStatus* status);
  ~CSqlStatement();
  CSqlStatement(const CSqlStatement&) = delete;
  CSqlStatement& operator=(const CSqlStatement&) = delete;

  // Parses under the library's lock: 1 when parsed without a message.
  int32_t nRunLocked();
  // Parses: 1 when accepted and nothing but message 0 was recorded.
  int32_t nParseChecked();
  // The parser's own result (SqlParseResult); throws SqlParseStopped.
  int32_t Parse();

  // The parser's scanner entry: the next token's code, value and location.
  int32_t nLex(SqlValue* value, SqlLocation* location);
  // The token reader: skips blanks and counts columns.
  void NextToken();
  const sql::SqlToken& Token() const noexcept { return m_token; }

  // Records a message at the current token, or at a place of the text.
  void ReportError(int32_t message);
  void ReportErrorAt(int32_t message, const SqlLocation& where);
  const std::u16string& SqlText() const noexcept { return m_text; }
  bool bFailed() const noexcept { return m_bFailed; }

  // ---- what the grammar's actions call ----
  void SetBracketIsToken(int32_t bSet) noexcept { m_lexer.bBracketIsToken = bSet; }
  void SetInHaving(int32_t bSet) noexcept { m_bInHaving = bSet; }
  void SetBareCondition() noexcept { m_bBareCondition = true; }
  void BeginCommand(int32_t kind);
  void EndCommand(const SqlLocation* fragment);
  void NoteReduction(int32_t rule, int32_t symbol, const SqlLocation& where);

  // ---- what the parse left ----
  bool bIsBareCondition() const noexcept { return m_bBareCondition; }
  const std::vector<int32_t>& CommandKinds() const noexcept { return m_commandKinds; }
  int32_t nEndedCommands() const noexcept { return m_endedCommands; }
  // Keeps every reduction from now on.
  void TraceReductions() noexcept { m_bTrace = true; }
  const std::vector<sql::SqlReduction>& Reductions() const noexcept { return m_reductions; }

 private:
  std::u16string m_text;
  std::string m_utf8;
  bool m_bUnicode;
  sql::CSqlStatus* m_status;
  sql::SqlInputCursor m_input;
  CSqlLexer m_lexer;
  sql::SqlToken m_token;
  int32_t m_lastColumn = -1;
  bool m_bFailed = false;
  int32_t m_bInHaving = 0;
  bool m_bBareCondition = false;
  std::list<std::u16string> m_tokenTexts;  // texts handed to the grammar
  std::vector<int32_t> m_commandKinds;
  std::vector<int32_t> m_openCommands;
  int32_t m_endedCommands = 0;
  bool m_bTrace = false;
  std::vector<sql::SqlReduction> m_reductions;
};
