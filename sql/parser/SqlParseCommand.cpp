/*
 * Parses a separate text with a temporary statement that takes its settings from the enclosing
 * command, and hands out the finished command or a message number.
 */
#include "sql/parser/SqlParseCommand.h"

#include "sql/parser/SqlStatement.h"
#include "sql/library/SqlStatus.h"
#include "sql/tree/commands/SqlFilteredCommand.h"

namespace sql {
namespace {

// The numbers the view's name is reported with.
constexpr int32_t kTextNotParsed = 9;
constexpr int32_t kTextWithoutCommand = 17;

}  // namespace

CSqlCommand* SqlParseCommand(const std::u16string& text, const CSqlCommand& enclosing, int32_t& message) {
  SqlStatementOptions options;
  options.context = enclosing.Context();
  options.nMode = enclosing.nMode();
  options.bFlag2 = enclosing.bFlag2();
  // Any other class of enclosing command leaves this option false.
  if (const auto* filtered = dynamic_cast<const CSqlFilteredCommand*>(&enclosing))
    options.bRewritePredicates = filtered->bRewritePredicates();
  CSqlStatus status;
  CSqlStatement statement(text, false, &status, options);
  if (!statement.nRunLocked()) {
    message = kTextNotParsed;
    return nullptr;
  }
  CSqlCommand* command = statement.pCommand();
  if (!command) {
    message = kTextWithoutCommand;
    return nullptr;
  }
  // The statement's destructor releases its own reference on return, so the caller's must be added
  // first.
  command->AddRef();
  return command;
}

}  // namespace sql
