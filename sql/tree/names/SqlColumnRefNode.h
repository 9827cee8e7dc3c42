#pragma once
// A reference to a column (operator 47, no operands): it owns the name as
// written; its value is the bound column's for the current row.
#include <memory>

#include "sql/tree/names/SqlColumnName.h"
#include "sql/tree/nodes/SqlQueryNode.h"

namespace sql {

class CSqlColumnRefNode : public CSqlQueryNode {
 public:
  // Takes the name over.
  explicit CSqlColumnRefNode(std::unique_ptr<CSqlColumnName> name) noexcept;

  const CSqlColumnName& Name() const noexcept { return *m_name; }
  CSqlColumnName& Name() noexcept { return *m_name; }
  bool bHasName() const noexcept { return m_name != nullptr; }
  // For a column that names an item of its query's select list: this node
  // renamed after a column item, or a new copy of an expression item (null
  // for an aggregate, or when bAllowExpr is false); null when none matches.
  CSqlQueryNode* pReplaceByAlias(bool bAllowExpr);
  // The index of the FROM source of query the source name designates; -1
  // when none does, or when query is not a query command.
  int32_t nSourceIndex(CSqlCommand* query) const noexcept;
  void SetOutsideMark(int32_t mark) noexcept { m_sourceColumn = mark; }

  const std::u16string* GetFirstSourceName() override;
  CSqlColumnRefNode* FindFirstColumn() override { return this; }
  int32_t GetOutsideMark() const noexcept override { return m_sourceColumn; }
  void MarkOuterJoinColumns(CSqlCommand* query, uint64_t sources) override;
  void MarkOuterJoinColumnsOf(CSqlCommand* query, int32_t source) override;
  bool CollectSourceNames(std::vector<std::u16string>& names) override;
  bool UsesSeveralSources(std::u16string& first) override;
  // Binds the name to a FROM source and caches the bound column's type.
  bool Check(ISqlNameResolver& resolver, int32_t mode) override;
  // The bound column's type, cached once known.
  int32_t GetItemType() override;
  // The value type that holds values of its item type; 50 when there is none.
  int32_t GetValueType() override;
  // A long decimal takes the precision and scale of its bound column's
  // description; other item types their defaults.
  void ComputePrecision() override;
  // The bound column's described size; the item type's size when the
  // description gives none.
  int32_t GetDisplaySize(bool withSign) override;
  // An unqualified name of a select item holding an expression answers as
  // that expression; a column is typed.
  bool IsUntyped() override;
  // A column of old's source takes what the item of old it names holds:
  // its column name, or (as the answer) its expression; any other column
  // is bound to command's column list.
  CSqlQueryNode* Rebind(CSqlQueryCommand& command, CSqlQueryCommand& old) override;
  // Grouped only when a GROUP BY expression is the same column.
  bool CheckGrouping(ISqlNameResolver&) override { return bIsGroupedExpression(); }
  // A qualified name adds its FROM source to the source mask.
  CSqlQueryNode* Optimize(uintptr_t a, uintptr_t b) override;
  void PrepareRun() override {}
  // The same column of the same source, with the same subscript.
  bool IsSame(CSqlQueryNode& other) override;
  bool IsConstant() override { return false; }
  bool FoldConstant(uintptr_t, uintptr_t) override { return false; }
  CSqlQueryNode* Clone(uintptr_t a, uintptr_t b) override;
  CSqlQueryNode* Duplicate(CSqlCopyMap& map) const override;
  // The name as SQL text, followed by " (+) " when it carries the outer-join
  // marker, else by a blank.
  bool WriteSql(std::u16string& out, int32_t mode) override;
  // A blank, then the name with its source, and "(+) " with the marker.
  void WriteText(std::u16string& out) override;

 private:
  // A name of old's own that an alias of its select list bound.
  CSqlQueryNode* pRebindAlias(CSqlQueryCommand& command, CSqlQueryCommand& old);

  std::unique_ptr<CSqlColumnName> m_name;
  int32_t m_sourceColumn = 0;  // set by the execution layer, or as the outside mark
};

// The comparison that holds with its operands exchanged ("<" and ">",
// "<=" and ">=" swap; the symmetric ones stay), -1 for any other code.
int32_t nSwappedOperator(int32_t code) noexcept;

}  // namespace sql
