#pragma once
// The status block in which a parse records its messages by number, with the
// columns and text of the place they point to. Only the first recorded
// message counts; a message of error level stops the statement, a warning
// lets it go on unless the block is strict.
#include <cstdint>
#include <string>
#include <vector>

namespace sql {

// Messages of the parser and scanner.
enum SqlMessage : int32_t {
  kMsgRefusedStatement = 0,   // recognised, not supported (a warning)
  kMsgSyntaxError = 1,
  kMsgUnclosedToken = 2,      // a quoted or bracketed name, parameter or literal left open
  kMsgDuplicateAlias = 3,     // two FROM sources known by one name
  kMsgUnknownTable = 9,
  kMsgUnknownColumn = 10,
  kMsgUnknownQualifier = 11,  // a qualifier that names no FROM source
  kMsgUnexpectedCharacter = 14,
  kMsgAmbiguousColumn = 17,   // a column found in two FROM sources
  kMsgSourceNotInFrom = 18,   // a column's source is not among the FROM sources
  kMsgAggregateOutsideHaving = 23,  // an aggregate used as an operand outside HAVING
  kMsgDuplicateAssignment = 27,  // a column assigned twice by one UPDATE
  kMsgColumnCountMismatch = 28,  // INSERT rows whose length is not the column list's
  kMsgInvalidSubscript = 30,
  kMsgNotGrouped = 36,        // an item neither grouped nor aggregated in a grouped query
  kMsgAliasInSelectList = 38,  // a select-list alias used inside the select list
  kMsgUsingColumnMissing = 46,  // a USING column that a side of the join lacks
  kMsgBinaryMemoMarker = 39,  // a parameter text holding a binary memo marker
  kMsgMissingParameter = 42,  // a parameter that must be given has no value
  kMsgContainsNeedsLiteral = 44,    // "]" and its kin compare with a literal only
  kMsgStartsWithNeedsLiteral = 45,  // "]=" and its kin compare with a literal only
  kMsgQualifiedTooDeep = 47,        // a column name with a base, a table and a name
  kMsgProcedureSubscript = 48,      // a procedure name with a subscript
  kMsgIncompatibleTypes = 55,       // an arithmetic operator over types it cannot combine
  kMsgGrantRefused = 67,     // GRANT or REVOKE checked for local execution
  kMsgGrantOption = 68,
  kMsgSubqueryColumns = 69,     // a sub-query used as a value that selects more than one item
  kMsgViewRefused = 73,          // a view statement checked for local execution
  kMsgViewNotUpdatable = 74,     // an INSERT or UPDATE through a view that cannot take it
  kMsgUnevenRows = 75,           // INSERT rows of different lengths
};

enum class SqlMessageLevel { kWarning, kError };
SqlMessageLevel MessageLevel(int32_t message) noexcept;

struct SqlRecordedMessage {
  int32_t number = -1;
  int32_t firstColumn = 0;
  int32_t firstLine = 0;
  int32_t lastColumn = 0;
  int32_t lastLine = 0;
  std::u16string text;
  std::vector<std::u16string> moreTexts;  // the text arguments after text
};

class CSqlStatus {
 public:
  explicit CSqlStatus(bool bStrict = false) noexcept : m_bStrict(bStrict) {}

  // Records the message when none is recorded yet; 0 when the statement must
  // stop (an error-level message, a warning in a strict block, or an error
  // recorded before), else 1.
  int32_t nRecord(int32_t message, int32_t firstColumn, int32_t firstLine, int32_t lastColumn, int32_t lastLine,
                  const std::u16string& text);
  // The same for a message with more than one text argument.
  int32_t nRecord(int32_t message, int32_t firstColumn, int32_t firstLine, int32_t lastColumn, int32_t lastLine,
                  const std::u16string& text, std::vector<std::u16string> moreTexts);

  bool bHasMessage() const noexcept { return m_first.number >= 0; }
  // The recorded message's number; 0 when nothing is recorded.
  int32_t nLastMessage() const noexcept { return m_first.number < 0 ? 0 : m_first.number; }
  const SqlRecordedMessage& First() const noexcept { return m_first; }
  // The table and column names a check did not find.
  void SetMissingNames(const std::u16string& table, const std::u16string& column) {
    m_missingTable = table;
    m_missingColumn = column;
  }
  const std::u16string& MissingTable() const noexcept { return m_missingTable; }
  const std::u16string& MissingColumn() const noexcept { return m_missingColumn; }

 private:
  bool m_bStrict;
  bool m_bStopped = false;
  SqlRecordedMessage m_first;
  std::u16string m_missingTable;
  std::u16string m_missingColumn;
};

}  // namespace sql
