#pragma once
// The command with a search condition: SELECT, UPDATE and DELETE, and the
// command that a bare condition becomes. It owns one reference to its WHERE
// condition.
#include "sql/tree/commands/SqlCommand.h"

namespace sql {

class CSqlQueryNode;

class CSqlFilteredCommand : public CSqlCommand {
 public:
  CSqlFilteredCommand(bool bFlag, const SqlCommandContext& context, int32_t nMode, bool bFlag2,
                      bool bRewritePredicates) noexcept;
  CSqlFilteredCommand() noexcept { SetLevel(kLevelFiltered); }
  ~CSqlFilteredCommand() override;

  // The condition takes a reference of its own and is bound to this command;
  // the old one is released.
  void SetWhere(CSqlQueryNode* condition) noexcept;
  CSqlQueryNode* pWhere() const noexcept { return m_where; }
  // The WHERE condition as written, before the join conditions joined it
  // (one reference of its own).
  void SetWrittenCondition(CSqlQueryNode* condition) noexcept;
  CSqlQueryNode* pWrittenCondition() const noexcept { return m_written; }
  bool bRewritePredicates() const noexcept { return m_bRewritePredicates; }

  CSqlCommand* Clear(bool bAllLevels) override;
  // Parameters become literals; the parts whose parameters have no value go.
  bool bBindParameters(const CSqlParameterSet& parameters, CSqlStatus* status) override;
  void CopyFrom(const CSqlCommand& source, CSqlCopyMap& map) override { CopyFiltered(source, map); }
  // The command's copy, then the WHERE condition through the map.
  void CopyFiltered(const CSqlCommand& source, CSqlCopyMap& map);
  // A new view of the WHERE condition, null without one.
  ISqlExprView* pGetWhereView() override;

 protected:
  CSqlCommand* pNewEmpty() const override { return new CSqlFilteredCommand(); }

 private:
  CSqlQueryNode* m_where = nullptr;
  CSqlQueryNode* m_written = nullptr;
  bool m_bRewritePredicates = false;
};

}  // namespace sql
