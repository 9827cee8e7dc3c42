#pragma once
// The database engine's query services as the SQL engine sees them: the
// engine interface handed over at start, and the objects it answers (row
// sources, query results, table and key descriptions, the search object of
// an index). Every object it answers carries one reference for the caller.
#include <cstdint>
#include <string>
#include <vector>

class CTypedValue;
class CXError;
class ISqlLibraryEngine;
class IXmlNode;

namespace sql {

class CSqlCommand;
class CSqlCopyMap;
class CSqlQueryNode;
class ISqlCommand;
class ISqlQueryLists;

// Rows the engine reads for a query.
class ISqlRowSource {
 public:
  enum : int32_t { kFindOutputName = 2 };
  virtual void AddRef() noexcept = 0;
  virtual int32_t Release() noexcept = 0;
  // The index of the column of that name, -1 when the rows have none.
  virtual int32_t nFindColumn(const std::u16string& name, int32_t flags) = 0;

 protected:
  ~ISqlRowSource() = default;
};

// A filter over a result (the HAVING condition of a grouped query).
class ISqlResultFilter {
 public:
  virtual void AddRef() noexcept = 0;
  virtual int32_t Release() noexcept = 0;
  virtual void Prepare() = 0;

 protected:
  ~ISqlResultFilter() = default;
};

// A query result: a row source that is prepared, shaped and run.
class ISqlResult : public ISqlRowSource {
 public:
  virtual void Prepare() = 0;
  virtual void SetDistinct(bool bDistinct) = 0;
  virtual void SetLimitKind(int32_t kind) = 0;
  virtual void SetRowWindow(int32_t rows, int32_t count) = 0;
  virtual void SetOffset(int32_t offset) = 0;
  virtual void SetPercent(bool bPercent) = 0;
  // The result takes a reference to the filter.
  virtual void SetFilter(ISqlResultFilter* filter) = 0;
  virtual void Execute(const std::vector<uint64_t>& entries, uint32_t options) = 0;
  // True when the result built for an earlier run still answers the text.
  virtual bool bCheck(::ISqlLibraryEngine* engine, bool bSort, const std::u16string& text) = 0;
  virtual void Position(int32_t row) = 0;
  // Writes how the rows were read into the element, one "plan" child per step.
  virtual void WritePlan(IXmlNode* element) = 0;

 protected:
  ~ISqlResult() = default;
};

// A table of the engine that rows are written to.
class ISqlDataSource : public ISqlRowSource {
 public:
  virtual void WriteItem(const std::u16string& item, const CTypedValue& value) = 0;
  virtual void AddRecord() = 0;

 protected:
  ~ISqlDataSource() = default;
};

// The execution layer's result object of a condition bound to rows; owned
// by the binding that made it.
class ISqlConditionResult {
 public:
  virtual ~ISqlConditionResult() = default;
  virtual void Bind(ISqlRowSource* rows) = 0;
  // A copy registered in the map.
  virtual ISqlConditionResult* pDuplicate(CSqlCopyMap& map) const = 0;
};

// The search object of one index: the bounds of the keys it reads.
class ISqlIndexSearch {
 public:
  // Codes of the bounds.
  enum : int32_t { kLowBound = 0, kHighBound = 4, kPrefixBound = 7 };
  virtual void SetBound(int32_t code, const CTypedValue& value) = 0;

 protected:
  ~ISqlIndexSearch() = default;
};

// One column of a sub-query's cursor: its values are read from the row
// the cursor stands on. Owned by its cursor.
class ISqlCursorColumn {
 public:
  // The type of the column's values.
  virtual uint32_t nValueType() = 0;
  // The current row's value of the column.
  virtual void ReadValue(CTypedValue& out) = 0;
  // The key the cursor's moves and searches take for this column.
  virtual int32_t nKey() = 0;

 protected:
  ~ISqlCursorColumn() = default;
};

// The rows of a sub-query, built by the engine for a sub-query expression.
class ISqlCursor {
 public:
  virtual void AddRef() noexcept = 0;
  virtual int32_t Release() noexcept = 0;
  // The column of a select item's name, null when the rows have none.
  virtual ISqlCursorColumn* pColumn(const std::u16string& name) = 0;
  // Goes to the first row in the order of the key.
  virtual void First(int32_t key) = 0;
  // Moves one row on; NextSecond is the second move, used by the scans of
  // "greater" comparisons.
  virtual void Next(int32_t key) = 0;
  virtual void NextSecond(int32_t key) = 0;
  // Searches a row whose column of that key equals value.
  virtual void Seek(int32_t key, const CTypedValue& value) = 0;
  // Ends the search (its found state stays).
  virtual void EndSeek(int32_t key) = 0;
  // True when the cursor stands on no row (after its last one).
  virtual bool bAtEnd() = 0;
  // True when a search found a row, or a row is current.
  virtual bool bFound() = 0;
  // Runs the sub-query again.
  virtual void Run() = 0;
  virtual bool bCanRun() = 0;

 protected:
  ~ISqlCursor() = default;
};

// Flags of items and key components.
inline constexpr uint32_t kItemKeyFlags = 0xF000;
inline constexpr uint32_t kItemDescending = 0x400;

// One key (index) of a table: its name and its components in order.
struct SqlKeyDescription {
  struct Component {
    std::u16string Name;
    uint32_t nFlags = 0;
  };
  std::u16string Name;
  int32_t nId = 0;
  bool bUsable = true;
  std::vector<Component> Components;
};

// The description of a table.
class ISqlTableDescription {
 public:
  virtual void AddRef() noexcept = 0;
  virtual int32_t Release() noexcept = 0;
  virtual int32_t nGetKind() const = 0;
  // The flags of the item of that name: false when the table has none.
  virtual bool bFindItem(const std::u16string& name, uint32_t* flags) const = 0;
  virtual int32_t nGetKeyCount() const = 0;
  virtual const SqlKeyDescription* pGetKey(int32_t index) const = 0;
  virtual const SqlKeyDescription* pGetKeyById(int32_t id) const = 0;
  // The search object of a key, null when it has none.
  virtual ISqlIndexSearch* pGetSearch(int32_t keyId) = 0;
  // The composite key value of the key made from its first count parts.
  virtual void BuildCompositeKey(int32_t keyId, const CTypedValue* parts, int32_t count, CTypedValue& out) = 0;

 protected:
  ~ISqlTableDescription() = default;
};

}  // namespace sql

// The database engine's services to the SQL engine.
class ISqlLibraryEngine {
 public:
  // The description of a FROM source's table (null when there is none).
  virtual sql::ISqlTableDescription* pGetTableDescription(const std::u16string& sourceName, int32_t flags) = 0;
  // The result of a command over a row source; grouped for aggregates or GROUP BY.
  virtual sql::ISqlResult* pRunCommand(sql::ISqlCommand* command, const std::u16string& name,
                                       const std::u16string& text, uint32_t options, sql::ISqlRowSource* source,
                                       bool bGrouped) = 0;
  virtual sql::ISqlResult* pGroupedResult(const std::u16string& name, sql::ISqlResult* source,
                                          sql::ISqlQueryLists* lists, int32_t mode) = 0;
  virtual sql::ISqlResult* pProjectResult(const std::u16string& name, sql::ISqlRowSource* source,
                                          const std::u16string& selectList, int32_t mode) = 0;
  virtual sql::ISqlResult* pUnionResult(sql::ISqlCommand* command, const std::u16string& name) = 0;
  // Runs a command as a statement of its own (its result, null for none).
  virtual sql::ISqlResult* pRunStatement(void* request, const std::u16string& name, const std::u16string& text,
                                         uint32_t options, sql::CSqlCommand* command, uint32_t flags) = 0;
  // A new temporary table of one item, open for writing.
  virtual sql::ISqlDataSource* pCreateTable(const std::u16string& name, const std::u16string& item, int32_t itemType,
                                            int32_t itemSize, int32_t storage) = 0;
  // The result object of a condition (the caller owns it).
  virtual sql::ISqlConditionResult* pCreateConditionResult(sql::CSqlQueryNode* condition, int32_t b,
                                                           int32_t mode) = 0;
  // The filter that applies a condition to the rows of a result.
  virtual sql::ISqlResultFilter* pMakeResultFilter(sql::ISqlResult* result, sql::CSqlQueryNode* condition) = 0;
  // The rows of a command's FROM and WHERE parts in join-tree form, read in
  // the order of the index named (none when empty).
  virtual sql::ISqlRowSource* pBuildJoinSource(sql::CSqlCommand* command, uint32_t flags,
                                               const std::u16string& indexName, int32_t direction,
                                               int32_t* sortNeeded) = 0;
  // The rows of a command's filter in condition form.
  virtual sql::ISqlRowSource* pBuildFilterSource(sql::CSqlCommand* command, bool bNoServer,
                                                 const std::u16string& indexName, int32_t* sortNeeded) = 0;
  // The cursor of a sub-query expression's statement (name, text, flags,
  // request, statement, options), one reference; null when the engine
  // builds none.
  virtual sql::ISqlCursor* pBuildSubqueryCursor(const std::u16string&, const std::u16string&, uint32_t, void*,
                                                sql::CSqlCommand*, uint8_t) {
    return nullptr;
  }
  // Whether the name is a view, its SQL text given when text is not null.
  // Otherwise error stays clear when the name is simply no view, and holds
  // the failure when the question failed.
  virtual bool bGetViewText(const std::u16string& /*name*/, std::u16string* /*text*/, CXError& /*error*/) {
    return false;
  }
  // Creates or alters a view from its SQL text and the names of the tables
  // it reads; false with error filled on failure.
  virtual bool bCreateView(const std::u16string& /*name*/, const std::u16string& /*uuid*/, bool /*bAlter*/,
                           bool /*bMaterialized*/, bool /*bWithData*/, bool /*bCheckOption*/,
                           const std::u16string& /*text*/, const std::vector<std::u16string>& /*tables*/,
                           CXError& /*error*/) {
    return false;
  }
  // Refreshes a materialized view; false with error filled on failure.
  virtual bool bRefreshView(const std::u16string& /*name*/, bool /*bWithData*/, CXError& /*error*/) { return false; }
  // The table the name stands for; false when it stands for none (error
  // clear) or when the question failed (error set).
  virtual bool bResolveAlias(const std::u16string& /*name*/, std::u16string& /*table*/, CXError& /*error*/) {
    return false;
  }

 protected:
  ~ISqlLibraryEngine() = default;
};
