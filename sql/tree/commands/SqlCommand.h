#pragma once
// The command object that every statement of an SQL text becomes: its kind,
// class level, connection block, the names of the tables it uses, its own
// source text, creation flags and context. Commands are shared by reference
// count; other parts of the engine query them through ISqlCommand without
// knowing their class.
#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "sql/tree/pieces/SqlValue.h"

class ISqlLibraryEngine;

namespace sql {

class CSqlCopyMap;
class CSqlParameterSet;
class CSqlStatus;
class ISqlNameResolver;
class ISqlTableNameService;

// Kinds of command.
enum SqlCommandKind : int32_t {
  kCommandNone = 0,
  kCommandSelect = 1,
  kCommandUnion = 2,  // a left-hand member of a UNION whose kind was not set
  kCommandUpdate = 3,
  kCommandInsert = 4,
  kCommandDelete = 5,
  kCommandCreateTable = 6,
  kCommandDrop = 7,
  kCommandExplain = 8,
  kCommandIndex = 9,   // CREATE INDEX and ALTER TABLE
  kCommandRights = 10, // GRANT and REVOKE
  kCommandView = 11,
};

// Class levels.
enum SqlCommandLevel : int32_t { kLevelPlain = 0, kLevelQuery = 1, kLevelFiltered = 2 };

// Bits of the command's flags.
enum SqlCommandFlags : uint8_t {
  kCommandOption = 0x01,
  kCommandNoServer = 0x02,
  kCommandExplained = 0x04,
  kCommandClearing = 0x08,
  kCommandPrepared = 0x10,
  kCommandCreationFlag = 0x20,
  kCommandModeShift = 6,  // bits 6-7: the execution mode 0, 1 or 2
  kCommandModeMask = 0xC0,
};

// The two words of a command's creation context.
struct SqlCommandContext {
  uint32_t a = 0;
  uint32_t b = 0;
};
inline constexpr SqlCommandContext kDefaultCommandContext{2, 16};

// What the search for the command's connection found out.
struct CSqlConnectionInfo {
  std::u16string pszName;  // the connection shared by the tables that need one
  int32_t bNotOneServer = 0;
  int32_t bServerTableA = 0;
  int32_t bServerTableB = 0;
  int32_t bNamedTableA = 0;
  int32_t bNamedTableB = 0;
  int32_t bDone = 0;
  int32_t nNoServer = 0;

  // The command runs as a whole on one server.
  bool bRunsOnServer() const noexcept {
    return !nNoServer && !bNotOneServer && !bNamedTableA && !bNamedTableB && bServerTableB;
  }
  // The command runs as a whole through one named connection.
  bool bNamedConnectionOnly() const noexcept {
    return bNamedTableB && !nNoServer && !bNotOneServer && !bNamedTableA && !bServerTableA && !bServerTableB;
  }
  // Nothing further can change the answer.
  bool bConnectionDecided() const noexcept {
    return nNoServer || bNotOneServer || bNamedTableA || (bNamedTableB && (bServerTableA || bServerTableB));
  }
  // Copies what a command copied from another one keeps of its search.
  void AssignFindings(const CSqlConnectionInfo& other);
};

// A name's place in the request text: first character, first line, last
// character, last line.
using SqlNamePosition = std::array<uint32_t, 4>;
inline SqlNamePosition PositionOf(const SqlLocation& location) noexcept {
  return {static_cast<uint32_t>(location.first_column), static_cast<uint32_t>(location.first_line),
          static_cast<uint32_t>(location.last_column), static_cast<uint32_t>(location.last_line)};
}

struct SqlAssignment;
struct SqlInsertValue;
class ISqlExprView;   // a read-only view of a condition
class ISqlQueryLists;  // the lists of a query command
class CSqlRowSource;   // what execution built for a command

// How other parts of the engine query a command.
class ISqlCommand {
 public:
  virtual int32_t nGetKind() const noexcept = 0;
  virtual ISqlQueryLists* pGetQueryLists() noexcept = 0;
  // A new view of the WHERE condition (the caller releases it), null without one.
  virtual ISqlExprView* pGetWhereView() = 0;
  virtual int32_t nGetUnionCount() const noexcept = 0;
  virtual ISqlCommand* pGetUnionMember(int32_t index) noexcept = 0;
  virtual CSqlRowSource* pGetResult() noexcept = 0;
  virtual const std::vector<std::u16string>& pGetTableNames() const noexcept = 0;
  virtual int32_t Release() noexcept = 0;
  virtual bool bIsPrepared() const noexcept = 0;
  // The command's SQL text, appended to text or replacing it.
  virtual bool bWriteSQL(std::u16string& text, bool bAppend) = 0;
  // A DROP statement's name at index with its place, null past the names.
  virtual const char16_t* pszGetDropName(int32_t index, SqlNamePosition* position) const noexcept = 0;
  // A GRANT or REVOKE statement's object at index with its place, null past
  // the objects or without an ON clause.
  virtual const char16_t* pszGetObjectName(int32_t index, SqlNamePosition* position) const noexcept = 0;
  // The command an EXPLAIN statement explains, null for any other.
  virtual ISqlCommand* pGetExplainedCommand() noexcept = 0;
  // A new view of a SELECT's HAVING condition (the caller releases it), null without one.
  virtual ISqlExprView* pGetHavingView() = 0;
  virtual bool bIsUnionAll() const noexcept = 0;
  // INSERT's values row after row, null for another command.
  virtual const std::vector<SqlInsertValue>* pGetValueList() const noexcept = 0;
  // UPDATE's SET list, null for another command.
  virtual const std::vector<SqlAssignment>* pGetAssignmentList() const noexcept = 0;
  // The SELECT of INSERT ... SELECT, null for none.
  virtual ISqlCommand* pGetSourceCommand() noexcept = 0;

 protected:
  ~ISqlCommand() = default;
};

class CSqlCommand;

// Parses a text of its own (a view's SELECT) as enclosing's statement was;
// null when the text does not parse, with the message. The parser hands it
// to the commands that expand views.
using SqlCommandParser = CSqlCommand* (*)(const std::u16string& text, const CSqlCommand& enclosing, int32_t& message);

class CSqlCommand : public ISqlCommand {
 public:
  CSqlCommand(bool bFlag, const SqlCommandContext& context, int32_t nMode, bool bFlag2) noexcept;
  // An empty command that CopyFrom fills.
  CSqlCommand() noexcept = default;
  CSqlCommand(const CSqlCommand&) = delete;
  CSqlCommand& operator=(const CSqlCommand&) = delete;
  virtual ~CSqlCommand() = default;

  void AddRef() noexcept { m_refs.fetch_add(1, std::memory_order_relaxed); }
  // Gives up one reference; at 0 the command is destroyed. Answers the count left.
  int32_t Release() noexcept override;
  int32_t nReferences() const noexcept { return m_refs.load(std::memory_order_relaxed); }

  // ---- the operations each class of command gives its own form ----
  virtual CSqlCommand* Clear(bool bAllLevels);
  virtual bool bFindConnection() { return true; }
  // Verifies the command's names through the resolver; false when checking stops.
  virtual bool bCheck(ISqlNameResolver&) { return true; }
  bool bWriteSQL(std::u16string& text, bool bAppend) override;
  virtual bool bBindParameters(const CSqlParameterSet& parameters, CSqlStatus* status);
  virtual void Assign(const CSqlCommand& other);
  // Runs the sub-queries of the command's expressions ahead of it.
  virtual CSqlCommand* RunSubqueries(void* /*request*/, uint32_t /*flags*/, ::ISqlLibraryEngine& /*engine*/) {
    return this;
  }
  // Replaces in text (the statement's text) the names of the tables the
  // service renames.
  virtual CSqlCommand* RenameTablesInText(std::u16string& /*text*/, ISqlTableNameService& /*names*/) { return this; }
  virtual CSqlCommand* bOptimize() { return this; }
  virtual CSqlCommand* Rewrite() { return this; }
  // Replaces the FROM tables that are views by sub-queries of their text,
  // recursively, each view's text parsed by parse: false when a view
  // cannot be expanded.
  virtual bool bExpandViews(ISqlNameResolver& /*resolver*/, SqlCommandParser /*parse*/) { return true; }
  virtual CSqlCommand* ReplaceTableNames(ISqlTableNameService& /*names*/) { return this; }
  // Fills this empty command from source through the map.
  virtual void CopyFrom(const CSqlCommand& source, CSqlCopyMap& map);
  // A new command of the same class filled by CopyFrom; null when the copy fails.
  virtual CSqlCommand* pDuplicate(CSqlCopyMap& map) const;
  // A new command of the same class made from this one with clones of its
  // conditions (count 0); null for the classes that make none.
  virtual CSqlCommand* pCreateFrom() const { return nullptr; }

  // ---- ISqlCommand ----
  int32_t nGetKind() const noexcept override { return nKind; }
  ISqlQueryLists* pGetQueryLists() noexcept override { return nullptr; }
  ISqlExprView* pGetWhereView() override { return nullptr; }
  int32_t nGetUnionCount() const noexcept override { return 0; }
  ISqlCommand* pGetUnionMember(int32_t) noexcept override { return nullptr; }
  CSqlRowSource* pGetResult() noexcept override { return nullptr; }
  const std::vector<std::u16string>& pGetTableNames() const noexcept override { return TableNames; }
  bool bIsPrepared() const noexcept override { return (nFlags & kCommandPrepared) != 0; }
  const char16_t* pszGetDropName(int32_t, SqlNamePosition*) const noexcept override { return nullptr; }
  const char16_t* pszGetObjectName(int32_t, SqlNamePosition*) const noexcept override { return nullptr; }
  ISqlCommand* pGetExplainedCommand() noexcept override { return nullptr; }
  ISqlExprView* pGetHavingView() override { return nullptr; }
  bool bIsUnionAll() const noexcept override { return false; }
  const std::vector<SqlInsertValue>* pGetValueList() const noexcept override { return nullptr; }
  const std::vector<SqlAssignment>* pGetAssignmentList() const noexcept override { return nullptr; }
  ISqlCommand* pGetSourceCommand() noexcept override { return nullptr; }

  // The command's own SQL source text and its columns in the statement's text.
  void SetSourceText(const std::u16string& text) { pszSource = text; }
  void SetSourceLocation(int32_t first, int32_t last) noexcept { m_sourceFirst = first, m_sourceLast = last; }
  const std::u16string& SourceText() const noexcept { return pszSource; }
  int32_t nSourceFirst() const noexcept { return m_sourceFirst; }
  int32_t nSourceLast() const noexcept { return m_sourceLast; }

  int32_t nLevel() const noexcept { return m_level; }
  uint8_t Flags() const noexcept { return nFlags; }
  bool bFlag2() const noexcept { return (nFlags2 & 1) != 0; }
  bool bCreationFlag() const noexcept { return (nFlags & kCommandCreationFlag) != 0; }
  int32_t nMode() const noexcept { return nFlags >> kCommandModeShift; }
  const SqlCommandContext& Context() const noexcept { return m_context; }
  // The statement's no-server option, in the flags and in the connection block.
  void SetNoServer(bool bSet) noexcept;
  // The command runs for an EXPLAIN statement.
  void MarkExplained() noexcept { SetFlag(kCommandExplained, true); }
  CSqlConnectionInfo& Connection() noexcept { return m_connection; }
  const CSqlConnectionInfo& Connection() const noexcept { return m_connection; }

  int32_t nKind = kCommandNone;
  uint32_t nExecParam = 0;  // stored by the execution layer with the no-server option
  std::vector<std::u16string> TableNames;

 protected:
  // A new empty command of the object's own class.
  virtual CSqlCommand* pNewEmpty() const { return new CSqlCommand(); }
  void SetLevel(int32_t level) noexcept { m_level = level; }
  // Writes the source text as the command's SQL text (statements kept as typed).
  bool bWriteSourceText(std::u16string& text, bool bAppend) const {
    if (!bAppend) text.clear();
    text += pszSource;
    return true;
  }
  void SetFlag(uint8_t bits, bool bSet) noexcept { nFlags = bSet ? (nFlags | bits) : (nFlags & ~bits); }

 private:
  // The fields that Assign and CopyFrom both copy.
  void CopyCommonFields(const CSqlCommand& other);

  std::atomic<int32_t> m_refs{0};
  int32_t m_level = kLevelPlain;
  CSqlConnectionInfo m_connection;
  std::u16string pszSource;
  int32_t m_sourceFirst = 0;
  int32_t m_sourceLast = -1;
  SqlCommandContext m_context;
  uint8_t nFlags = kCommandOption;
  uint8_t nFlags2 = 0;
};

}  // namespace sql
