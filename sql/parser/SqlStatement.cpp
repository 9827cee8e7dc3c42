/*
 * Drives the generated parser over one SQL text and keeps what the parse creates until it is
 * handed on or destroyed. The parser pulls tokens through nLex, which relies on NextToken for text
 * and columns; its actions open commands with BeginCommand and close them with EndCommand or
 * CloseSubCommand. The open commands and their depths are two stacks that grow and shrink
 * together. An error that must stop the parse sets a flag or throws at once, and nParseChecked
 * turns the exception into 0. References still held at the end are given up by the destructor.
 */
#include "sql/parser/SqlStatement.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "common/text/Utf8.h"
#include "sql/library/SqlLibrary.h"
#include "sql/library/SqlTextHelpers.h"
#include "sql/parser/SqlGrammar.hpp"
#include "sql/parser/SqlParseCommand.h"
#include "sql/tree/commands/SqlDataCommands.h"
#include "sql/tree/commands/SqlDefinitionCommands.h"
#include "sql/tree/commands/SqlDropCommand.h"
#include "sql/tree/commands/SqlFilteredCommand.h"
#include "sql/tree/commands/SqlGrantCommand.h"
#include "sql/tree/commands/SqlQueryCommand.h"
#include "sql/tree/commands/SqlSelectCommand.h"
#include "sql/tree/commands/SqlViewCommand.h"
#include "sql/tree/names/SqlNameResolver.h"
#include "sql/tree/nodes/SqlQueryNode.h"

namespace sql {
// The generated parser (SqlGrammar.y): 0 accepted, 1 syntax error, 2 stacks exhausted.
int SqlParse(CSqlStatement* statement);
}

namespace {

// The parameter text that marks a binary memo value.
constexpr char kBinaryMemoMarker[] = "KVMEMOBINAIRE";

// Characters of a UTF-8 text: its bytes less the continuation bytes.
int32_t nCharacters(const std::string& text) noexcept {
  // Continuation bytes lie in 0x80 to 0xBF and lead bytes above: "é" is C3 A9, so C3 counts, A9
  // does not, and the result is 1.
  return static_cast<int32_t>(std::count_if(text.begin(), text.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x80 || byte > 0xBF;
  }));
}

// Only the text is folded to upper case, so the marker must stay in capitals; the end less one
// keeps its terminating zero out of the search.
bool bHoldsMarker(const std::string& text) noexcept {
  const auto found = std::search(text.begin(), text.end(), std::begin(kBinaryMemoMarker),
                                 std::end(kBinaryMemoMarker) - 1, [](char a, char b) {
                                   return (a >= 'a' && a <= 'z' ? a - 32 : a) == b;
                                 });
  return found != text.end();
}

// The command of a kind, with no reference yet; null for a kind that makes none.
sql::CSqlCommand* pNewCommand(int32_t kind, bool bUnicode, const sql::SqlStatementOptions& options) {
  using namespace sql;
  CSqlCommand* command = nullptr;
  switch (kind) {
    case kCommandSelect:
      command = new CSqlSelectCommand(bUnicode, options.context, options.nMode, options.bFlag2,
                                     options.bRewritePredicates);
      break;
    case kCommandUpdate:
      command = new CSqlUpdateCommand(bUnicode, options.context, options.nMode, options.bFlag2,
                                      options.bRewritePredicates);
      break;
    case kCommandInsert:
      command = new CSqlInsertCommand(bUnicode, options.context, options.nMode, options.bFlag2,
                                      options.bRewritePredicates);
      break;
    case kCommandDelete:
      command = new CSqlDeleteCommand(bUnicode, options.context, options.nMode, options.bFlag2,
                                     options.bRewritePredicates);
      break;
    // From this kind on, the commands get a fixed false where the data commands get bFlag2, and no
    // predicate option.
    case kCommandDrop:
      command = new CSqlDropCommand(bUnicode, options.context, options.nMode, false);
      break;
    case kCommandRights:
      command = new CSqlGrantCommand(bUnicode, options.context, options.nMode, false);
      break;
    case kCommandCreateTable:
      command = new CSqlCreateTableCommand(bUnicode, options.context, options.nMode, false);
      break;
    case kCommandIndex:
      command = new CSqlIndexCommand(bUnicode, options.context, options.nMode, false);
      break;
    case kCommandView:
      command = new CSqlViewCommand(bUnicode, options.context, options.nMode, false);
      break;
    default:
      return nullptr;
  }
  // pCurrentOf casts a command to its class by this kind alone, so each case above must make the
  // class that belongs to its kind.
  command->nKind = kind;
  return command;
}

// The kinds whose command keeps its own source text.
bool bKeepsSource(int32_t kind) noexcept {
  return kind == sql::kCommandCreateTable || kind == sql::kCommandDrop || kind == sql::kCommandIndex;
}

}  // namespace

// The cursor points into m_utf8 and ends one past its terminating zero, so m_utf8 must stay
// declared before m_input and unchanged while the lexer reads.
CSqlStatement::CSqlStatement(std::u16string text, bool bUnicode, sql::CSqlStatus* status,
                             const sql::SqlStatementOptions& options)
    : m_text(std::move(text)),
      m_utf8(Utf16ToUtf8(m_text)),
      m_bUnicode(bUnicode),
      m_status(status),
      m_options(options),
      m_input{m_utf8.c_str(), m_utf8.c_str() + m_utf8.size() + 1},
      m_lexer(&m_input) {}

// A parse stopped midway leaves open commands and pending nodes behind; each entry stands for one
// reference and gets one Release.
CSqlStatement::~CSqlStatement() {
  if (m_filter) m_filter->Release();
  for (sql::CSqlCommand* command : m_commands) command->Release();
  if (m_command) m_command->Release();
  for (sql::CSqlQueryNode* node : m_pendingNodes) node->Release();
  for (void* block : m_parserBlocks) std::free(block);
}

int32_t CSqlStatement::nRunLocked() {
  // The lock is recursive, so a thread that already holds it can parse a further text.
  std::lock_guard<std::recursive_mutex> hold(sql::LibraryLock());
  return nParseChecked();
}

int32_t CSqlStatement::nRunChecked(sql::ISqlNameResolver& resolver) {
  if (!nRunLocked()) return 0;
  // Views are expanded before the names are checked; a text that left no command skips both steps.
  if (m_command && (!m_command->bExpandViews(resolver, &sql::SqlParseCommand) || !m_command->bCheck(resolver))) return 0;
  return !resolver.pStatus || resolver.pStatus->nLastMessage() == 0 ? 1 : 0;
}

int32_t CSqlStatement::nParseChecked() {
  try {
    const int32_t result = Parse();
    // The parse can go on after a recorded message, so an accepted result alone does not mean
    // success.
    return result == sql::kParseAccepted && (!m_status || m_status->nLastMessage() == 0) ? 1 : 0;
  } catch (const sql::SqlParseStopped&) {
    return 0;
  }
}

int32_t CSqlStatement::Parse() { return sql::SqlParse(this); }

void CSqlStatement::NextToken() {
  for (;;) {
    const int32_t code = m_lexer.yylex();
    const std::string& text = m_lexer.Text();
    int32_t length = code == 0 ? 0 : nCharacters(text);
    if (code == SQL_STRINGW) length += 1;      // the L the scanner cut
    if (code == SQL_STRINGUTF8) length += 4;   // the UTF8 the scanner cut
    // Columns count characters from 0, both ends included: in "SELECT a" the tokens cover 0 to 5,
    // 6 to 6 for the blank and 7 to 7. The end of the text has length 0, so its last column is one
    // below its first.
    m_token.firstColumn = m_lastColumn + 1;
    m_token.lastColumn = m_lastColumn + length;
    m_lastColumn = m_token.lastColumn;
    // Blanks are dropped only after they are counted, or every later column would be too low.
    if (code == SQL_BLANK) continue;
    // A UTF-8 literal reaches the grammar as a wide one: its bytes decoded,
    // and outside Unicode mode passed through the machine's code page.
    m_token.code = code == SQL_STRINGUTF8 ? SQL_STRINGW : code;
    if (code == 0)
      m_token.text.clear();
    else if (code == SQL_STRINGUTF8 && !m_bUnicode)
      m_token.text = sql::AssignUtf8Literal(text);
    else
      m_token.text = Utf8ToUtf16(text);
    return;
  }
}

int32_t CSqlStatement::nLex(SqlValue* value, SqlLocation* location) {
  // The flag was set by an earlier ReportError or ReportErrorAt; stopping here lets the grammar
  // action that reported it finish first.
  if (m_bFailed) throw sql::SqlParseStopped{};
  NextToken();
  *location = {0, 0, m_token.firstColumn, 0, m_token.lastColumn, nullptr};
  switch (m_token.code) {
    case SQL_PARAM:
    case SQL_NAME:
    case SQL_STRINGW:
    case SQL_STRING:
    case SQL_ODBC_DATE:
    case SQL_ODBC_TIME:
    case SQL_ODBC_DATETIME:
      // The next token overwrites m_token.text, while the grammar may still hold this pointer. A
      // list never moves its elements, so the pointer stays valid for the statement's life.
      m_tokenTexts.push_back(m_token.text);
      value->text = m_tokenTexts.back().c_str();
      break;
    case SQL_ENTIER:
    case SQL_REEL:
    case SQL_REEL_EXP: {
      // At most 256 units are copied, and the zero after them needs a 257th place in digits.
      const size_t count = std::min<size_t>(m_token.text.size(), 256);
      std::memcpy(value->digits, m_token.text.data(), count * sizeof(char16_t));
      value->digits[count] = 0;
      break;
    }
    case LEX_ERREUR_1:
      // Scanner errors throw directly, so they end the parse even when there is no status to
      // record them.
      ReportError(sql::kMsgUnclosedToken);
      throw sql::SqlParseStopped{};
    case LEX_ERREUR_2:
      ReportError(sql::kMsgUnexpectedCharacter);
      throw sql::SqlParseStopped{};
    case LEX_ERREUR_3:
      ReportError(bHoldsMarker(m_lexer.Text()) ? sql::kMsgBinaryMemoMarker : sql::kMsgUnexpectedCharacter);
      throw sql::SqlParseStopped{};
    default:
      value->number = m_token.code;
      break;
  }
  return m_token.code;
}

void CSqlStatement::ReportError(int32_t message) {
  // A zero answer from nRecord asks for the parse to stop, which happens at the next token
  // request; without a status the flag stays as it was.
  if (m_status && !m_status->nRecord(message, m_token.firstColumn, 0, m_token.lastColumn, 0, m_token.text))
    m_bFailed = true;
}

void CSqlStatement::ReportErrorAt(int32_t message, const SqlLocation& where) {
  if (!m_status) return;
  sql::SqlLocatedText fragment;
  const std::u16string& text = sql::InitLocatedText(fragment, m_text, where.first_column, where.last_column).text;
  if (!m_status->nRecord(message, where.first_column, where.first_line, where.last_column, where.last_line, text))
    m_bFailed = true;
}

void CSqlStatement::BeginCommand(int32_t kind) {
  // The kind is listed above even when no command is made for it.
  m_commandKinds.push_back(kind);
  sql::CSqlCommand* command = pNewCommand(kind, m_bUnicode, m_options);
  if (!command) return;
  command->SetNoServer(m_options.bNoServer);
  command->AddRef();
  try {
    // Room for the depth is reserved first, so once the command is on its stack nothing can throw.
    // Otherwise the catch block would release a command that the destructor releases again.
    m_commandDepths.reserve(m_commandDepths.size() + 1);
    m_commands.push_back(command);
    m_commandDepths.push_back(0);
  } catch (...) {
    command->Release();
    throw;
  }
}

void CSqlStatement::EndCommand(const SqlLocation* fragment) {
  sql::CSqlCommand* command = pPopCommand();
  if (!command) return;
  ++m_endedCommands;
  if (m_command) m_command->Release();
  // The reference taken off the stack moves here without another AddRef, and the command finished
  // before it is let go.
  m_command = command;
  if (!fragment || !bKeepsSource(command->nKind)) return;
  sql::SqlLocatedText source;
  sql::InitLocatedText(source, m_text, fragment->first_column, fragment->last_column);
  command->SetSourceText(source.text);
  command->SetSourceLocation(source.first, source.last);
}

sql::CSqlCommand* CSqlStatement::pPopCommand() {
  if (m_commands.empty()) return nullptr;
  // Kept after the pop for whatever stands for the closed command. A command of depth 30 counts as
  // 30 + 10 = 40 in the one below it.
  m_closedDepth = m_commandDepths.back();
  if (m_commands.size() > 1) CheckDepth(m_closedDepth + kCommandDepth);  // before anything leaves the stack
  sql::CSqlCommand* command = m_commands.back();
  m_commands.pop_back();
  m_commandDepths.pop_back();
  RaiseCommandDepth(m_closedDepth + kCommandDepth);
  return command;
}

void CSqlStatement::CloseSubCommand() {
  if (sql::CSqlCommand* command = pPopCommand()) command->Release();
}

void CSqlStatement::KeepPending(sql::CSqlQueryNode* node) {
  // Pushed before AddRef: if the push throws, no reference is left without an entry to release it.
  m_pendingNodes.push_back(node);
  node->AddRef();
}

void CSqlStatement::ReleasePending(sql::CSqlQueryNode* node) noexcept {
  const auto found = std::find(m_pendingNodes.rbegin(), m_pendingNodes.rend(), node);
  if (found == m_pendingNodes.rend()) return;
  // The search runs from the back, so the latest entry of the node goes; base() of the next
  // reverse position is the forward iterator to that same entry. A node not in the list is left
  // alone, without a Release.
  m_pendingNodes.erase(std::next(found).base());
  node->Release();
}

void CSqlStatement::SetFilter(sql::CSqlQueryNode* condition) noexcept {
  sql::CSqlQueryNode::ReplaceOperand(m_filter, condition);
}

sql::CSqlCommand* CSqlStatement::pCommandFromExpression() const {
  if (!m_filter) return nullptr;
  auto* command = new sql::CSqlFilteredCommand(m_bUnicode, m_options.context, m_options.nMode, false,
                                               m_options.bRewritePredicates);
  // A new command starts with no reference; this one is the caller's to release.
  command->AddRef();
  command->SetWhere(m_filter);
  return command;
}

void* CSqlStatement::pParserBlock(size_t size) {
  // Reserving before malloc means the push below cannot throw and lose the block. A failed malloc
  // returns null and lists nothing.
  m_parserBlocks.reserve(m_parserBlocks.size() + 1);
  void* block = std::malloc(size);
  if (block) m_parserBlocks.push_back(block);
  return block;
}

void CSqlStatement::FreeParserBlock(void* block) noexcept {
  const auto found = std::find(m_parserBlocks.begin(), m_parserBlocks.end(), block);
  // Only listed blocks are freed, and each leaves the list first, so the destructor cannot free it
  // a second time.
  if (found == m_parserBlocks.end()) return;
  m_parserBlocks.erase(found);
  std::free(block);
}

void CSqlStatement::NoteReduction(int32_t rule, int32_t symbol, const SqlLocation& where) {
  if (m_bTrace) m_reductions.push_back({rule, symbol, where.first_column, where.last_column});
}
