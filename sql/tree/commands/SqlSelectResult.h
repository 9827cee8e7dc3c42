#pragma once
// How a SELECT builds its result from the engine's services: the rows of
// its FROM and WHERE parts, the query result over them (grouped, distinct,
// limited, filtered by HAVING), the UNION result, and the sort keys of
// ORDER BY, with the choice of an index that already gives that order.
// Engine failures pass through as exceptions once the objects made so far
// are released.
#include <cstdint>
#include <string>
#include <vector>

class ISqlLibraryEngine;

namespace sql {

class CSqlQueryCommand;
class ISqlResult;
class ISqlResultFilter;
class ISqlRowSource;
struct SqlKeyDescription;

// Options of a run that shape the result.
enum SqlResultOptions : uint32_t {
  kResultNoServerRows = 0x2,
  kResultKeepOrder = 0x2000,
  kResultGroupedWindow = 0x4000,
  kResultGroupedAll = 0x8000,
  kResultOptionA = 0x10000,
  kResultOptionB = 0x80000,
  kResultExplained = 0x1000000,
};
// The option word of an immediate execution.
enum SqlExecuteOptions : uint32_t {
  kExecuteBase = 0x2,
  kExecuteNoServerRows = 0x40,
  kExecuteKeepOrder = 0x2000,
  kExecutePlainCount = 0x400000,
};
// The run's options mapped to the option word of an immediate execution.
uint32_t nExecuteOptions(uint32_t options) noexcept;

// Directions of a sort key.
inline constexpr int32_t kSortAscending = 1010;
inline constexpr int32_t kSortDescending = 1011;
struct SqlSortKey {
  std::u16string Name;  // the select item the ORDER BY item designates
  int32_t nDirection = kSortAscending;
};

// The result of the SELECT (one reference for the caller) or null when no
// rows could be built; *sortNeeded tells whether ORDER BY still has to sort.
ISqlResult* pBuildResult(CSqlQueryCommand& select, ISqlLibraryEngine& engine, const std::u16string& name,
                         const std::u16string& text, uint32_t flags, uint32_t options, int32_t* sortNeeded);
// The same over the rows of the command's condition, reusing the result of
// an earlier run.
ISqlResult* pBuildResultFromFilter(CSqlQueryCommand& select, ISqlLibraryEngine& engine, const std::u16string& name,
                                   const std::u16string& text, bool bSort, uint32_t options);
// The query result over source (one reference in out).
void BuildQueryResult(CSqlQueryCommand& select, ISqlResult*& out, ISqlLibraryEngine& engine,
                      const std::u16string& name, const std::u16string& text, uint32_t options,
                      ISqlRowSource* source);
// The result to hand back: the UNION result when there are members (kept
// by the command), else result.
ISqlResult* pFinishUnion(CSqlQueryCommand& select, ISqlLibraryEngine& engine, bool bSort, const std::u16string& text,
                         uint32_t options, ISqlResult* result);
// An index of the single FROM table that gives the ORDER BY order: its name.
bool bFindOrderIndex(CSqlQueryCommand& select, ISqlLibraryEngine& engine, std::u16string& index);
// The key's components name the ORDER BY items in one reading direction.
bool bKeyMatchesOrder(const CSqlQueryCommand& select, const SqlKeyDescription& key);
// One entry per ORDER BY item.
void BuildSortKeys(const CSqlQueryCommand& select, std::vector<SqlSortKey>& keys);
// The prepared filter of the HAVING condition over result (one reference), null without HAVING.
ISqlResultFilter* pMakeHavingFilter(CSqlQueryCommand& select, ISqlLibraryEngine& engine, ISqlResult* result);
// SELECT COUNT(*) over at most one table with nothing else.
bool bIsPlainCount(const CSqlQueryCommand& select);

}  // namespace sql
