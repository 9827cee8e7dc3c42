#pragma once
// The command of a SELECT: the main query, each member of a UNION and each
// sub-query. Besides the query command's lists it writes itself back as SQL,
// lets the engine walk its HAVING, GROUP BY, ORDER BY and output lists, and
// copies itself.
#include <cstdint>
#include <string>
#include <vector>

#include "sql/tree/commands/SqlQueryCommand.h"

namespace sql {

class CSqlSelectCommand : public CSqlQueryCommand {
 public:
  CSqlSelectCommand(bool bFlag, const SqlCommandContext& context, int32_t nMode, bool bFlag2,
                    bool bRewritePredicates) noexcept;
  // An empty SELECT that CopyFrom fills.
  CSqlSelectCommand() noexcept { nKind = kCommandSelect; }

  // The UNION members first, then the query command's check, then the
  // GROUP BY expressions, the HAVING condition and the ORDER BY items
  // (unless the whole command runs on one server).
  bool bValidate(ISqlNameResolver& resolver) override;
  // The query command's, then the parameters of the UNION members, borrowed.
  void CollectSubqueryParameters() override;

  // The WHERE condition and the UNION members, then the HAVING condition
  // (parts without value go), the row limit, the ORDER BY items and the
  // select items (a value is required); false at the first failure.
  bool bBindParameters(const CSqlParameterSet& parameters, CSqlStatus* status) override;

  // ---- SQL text ----
  bool bWriteSQL(std::u16string& text, bool bAppend) override;
  // The display form: conditions in their text form, never stopping early;
  // the answer is the row limit's.
  bool WriteText(std::u16string& text, int32_t mode);
  // "SELECT ", DISTINCT, TOP or BOTTOM and the select items.
  bool bWriteSelectClause(std::u16string& text);
  bool bWriteGroupBy(std::u16string& text);

  // ---- copies ----
  void CopyFrom(const CSqlCommand& source, CSqlCopyMap& map) override { CopySelect(source, map); }
  // The query level's copy, then the SELECT's own fields.
  void CopySelect(const CSqlCommand& source, CSqlCopyMap& map);
  // A new SELECT over clones of this one's conditions, sharing its join
  // trees and FROM sub-queries; null when memory runs out.
  CSqlSelectCommand* pClone(uintptr_t a) const;
  CSqlSelectCommand* pCreateFrom() const { return pClone(0); }

  // ---- how the engine reads it ----
  // The SELECT itself, then its UNION members.
  int32_t nGetUnionCount() const noexcept override { return static_cast<int32_t>(UnionMembers.size()) + 1; }
  ISqlCommand* pGetUnionMember(int32_t index) noexcept override;
  ISqlExprView* pGetHavingView() override;
  bool bIsUnionAll() const noexcept override { return bUnionAll; }
  const SqlListEntry* pNextHavingItem(bool bRestart) override;
  ISqlExprView* pNextGroupByView(bool bRestart) override;
  const SqlListEntry* pNextOutputItem(bool bRestart) override;
  int32_t nGetGroupByCount() const noexcept override { return static_cast<int32_t>(GroupBy.size()); }
  const SqlSelectItem* pNextOrderItem(bool bRestart) override { return pNextOrderSelectItem(nullptr, bRestart); }
  // The select item the next ORDER BY item designates by its column
  // number (null for an expression item), and its direction in *descending.
  const SqlSelectItem* pNextOrderSelectItem(bool* descending, bool bRestart);
  const SqlOrderItem* pNextOrderByEntry(bool bRestart) override;
  const SqlOrderItem* pNextGroupByItem(bool bRestart) override;
  const char16_t* pszGetUnionName() const noexcept override;
  bool bIsDistinct() const noexcept override { return bDistinct; }

  // As the SELECT of a view an INSERT (modifier) or an UPDATE (assignments)
  // writes through: false, with message 74, when the view cannot take the
  // change (several or no tables, DUAL, grouping, UNION, HAVING, DISTINCT,
  // or a changed column that is computed). A SELECT not parsed from a
  // view's text passes.
  bool bCheckUpdatableView(ISqlNameResolver& resolver, const CSqlQueryCommand* modifier,
                           const std::vector<SqlAssignment>* assignments);

  // The select items and aggregates the HAVING condition uses, each once.
  std::vector<SqlListEntry> HavingItems;
  std::u16string pszUnionName;  // the name of the UNION result

 protected:
  CSqlCommand* pNewEmpty() const override { return new CSqlSelectCommand(); }

 private:
  bool bBindRowLimit(const CSqlParameterSet& parameters, CSqlStatus* status);
  bool bCheckGroupBy(ISqlNameResolver& resolver);
  bool bCheckHaving(ISqlNameResolver& resolver);
  // A query with GROUP BY or aggregate items: every select item is an
  // aggregate, a grouped column or an expression of grouped columns, else
  // message 36 names the first that is not.
  bool bIsGroupedQuery() const noexcept;
  bool bCheckGrouping(ISqlNameResolver& resolver);
  bool bIsGroupedItem(SqlSelectItem& item, ISqlNameResolver& resolver);
  // Checks every expression item; a later item of a column number already ordered goes.
  bool bCheckOrderBy(ISqlNameResolver& resolver);
  void RefillHavingItems();
  void CollectHavingItems(CSqlQueryNode* node);
  const SqlListEntry* pNextEntry(std::vector<SqlListEntry>& list, bool bRestart);

  // Where the output walk is: 0 select items, 1 GROUP BY, 2 HAVING, 3 done.
  int32_t m_outputPhase = 0;
  SqlListEntry m_outputEntry;
};

}  // namespace sql
