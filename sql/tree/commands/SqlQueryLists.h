#pragma once
// How the database engine walks the lists of a query command without knowing
// its class. The enumerators take bRestart and answer null at the end; the
// lists of one command share one cursor, so one walk runs at a time.
#include <cstdint>

namespace sql {

class CSqlQueryNode;
class ISqlExprView;
class ISqlJoinViewList;
struct SqlAssignment;
struct SqlInsertValue;
struct SqlOrderItem;
struct SqlSelectItem;

// An entry of the HAVING list or of the output walk: a select item, or an
// expression of its own (an aggregate, a column, a GROUP BY expression).
struct SqlListEntry {
  const SqlSelectItem* pItem = nullptr;
  CSqlQueryNode* pNode = nullptr;  // not held
};

class ISqlQueryLists {
 public:
  // The select items and aggregate columns that the HAVING condition uses.
  virtual const SqlListEntry* pNextHavingItem(bool bRestart) = 0;
  // A new view of the next GROUP BY expression; the caller releases it.
  virtual ISqlExprView* pNextGroupByView(bool bRestart) = 0;
  // The select items, the GROUP BY expressions, then the HAVING entries.
  virtual const SqlListEntry* pNextOutputItem(bool bRestart) = 0;
  virtual int32_t nGetGroupByCount() const noexcept = 0;
  // The select item the next ORDER BY item designates (null for an expression item).
  virtual const SqlSelectItem* pNextOrderItem(bool bRestart) = 0;
  virtual const SqlOrderItem* pNextOrderByEntry(bool bRestart) = 0;
  virtual const SqlOrderItem* pNextGroupByItem(bool bRestart) = 0;
  // The name of the UNION result, null when it has none.
  virtual const char16_t* pszGetUnionName() const noexcept = 0;
  virtual bool bIsDistinct() const noexcept = 0;
  // The next value of INSERT ... VALUES, row after row.
  virtual const SqlInsertValue* pNextValue(bool bRestart) = 0;
  // The next assignment of UPDATE's SET list.
  virtual const SqlAssignment* pNextAssignment(bool bRestart) = 0;
  // The name of the next parameter of the command ("" for a positional one).
  virtual const char16_t* pszNextParameterName(bool bRestart) = 0;
  // A new list of the views of the root joins of FROM, null without joins.
  virtual ISqlJoinViewList* pGetJoinViews() = 0;

 protected:
  ~ISqlQueryLists() = default;
};

}  // namespace sql
