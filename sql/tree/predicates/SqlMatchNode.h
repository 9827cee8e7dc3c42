#pragma once
// MATCH (columns) AGAINST [ALL] (text) (operator 105): the relevance that
// the engine's full-text search gives the current row, an 8-byte real, so
// that in a condition a non-zero relevance is true. It names the indexed
// columns (or, with one name that is no column, the full-text index) and
// holds the search text as an expression. Until a search is opened every
// row's relevance is 0.
#include <memory>

#include "sql/tree/pieces/SqlBuilderObjects.h"
#include "sql/tree/nodes/SqlQueryNode.h"

namespace sql {

class CSqlMatchNode : public CSqlQueryNode {
 public:
  // Takes the column list over and a reference on the search text.
  CSqlMatchNode(std::unique_ptr<CSqlColumnList> columns, CSqlQueryNode* searchText, int32_t mode);
  ~CSqlMatchNode() override;

  const CSqlColumnList& Columns() const noexcept { return *m_columns; }
  CSqlQueryNode* pSearchText() const noexcept { return m_searchText; }
  // 0 for AGAINST, non-zero for AGAINST ALL.
  int32_t nMode() const noexcept { return m_mode; }

  // A relevance: the engine's 8-byte real item type, shown in 8 characters, never untyped.
  int32_t GetItemType() override { return 7; }
  int32_t GetCachedItemType() const noexcept { return 7; }
  int32_t GetDisplaySize(bool) override { return 8; }
  int32_t GetSortFlags() const noexcept { return 0; }
  bool IsUntyped() override { return false; }

  // The columns in order, then the search text.
  CSqlQueryNode* NextChild(int32_t& iterator) noexcept override;
  // Only the search text can be replaced.
  CSqlQueryNode** NextChildSlot(int32_t& iterator) noexcept override;
  bool IsSame(CSqlQueryNode& other) override;
  // The search text, then every column name, bound to command in old's place;
  // the columns stay columns.
  CSqlQueryNode* Rebind(CSqlQueryCommand& command, CSqlQueryCommand& old) override;
  void Evaluate(CTypedValue& out, int32_t mode) override;
  // Evaluated into the cached value at every call.
  bool FoldConstant(uintptr_t a, uintptr_t b) override;
  // "MATCH (columns) AGAINST [ALL] (text )".
  bool WriteSql(std::u16string& out, int32_t mode) override;
  // As WriteSql, with the search text in its text form.
  void WriteText(std::u16string& out) override;
  bool IsConstant() override { return false; }
  CSqlQueryNode* Clone(uintptr_t a, uintptr_t b) override;
  void CopyFrom(const CSqlQueryNode& source, CSqlCopyMap& map) override;
  CSqlQueryNode* Duplicate(CSqlCopyMap& map) const override;
  // The search text is bound; the node vanishes with it.
  CSqlQueryNode* BindParameters(const CSqlParameterSet& parameters, CSqlStatus* status, bool bRequired) override;

 private:
  // "MATCH (", the columns' SQL and ") AGAINST [ALL] (".
  bool bWriteHead(std::u16string& out, int32_t mode);

  std::unique_ptr<CSqlColumnList> m_columns;
  CSqlQueryNode* m_searchText = nullptr;
  int32_t m_mode;
};

}  // namespace sql
