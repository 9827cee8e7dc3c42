#pragma once
// The command with a search condition: SELECT, UPDATE and DELETE, and the
// command that a bare condition becomes. It owns one reference to its WHERE
// condition.
#include <string>
#include <vector>

#include "sql/tree/commands/SqlCommand.h"

class ISqlLibraryEngine;

namespace sql {

class CSqlJoin;
class CSqlQueryNode;
class ISqlResult;
class ISqlRowSource;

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

  // The rows of the FROM and WHERE parts (one reference for the caller): the
  // result of an earlier run when there is one, else the engine's rows of
  // the join trees (mode 2) or of the condition (modes 0 and 1), read in the
  // order of the index named when it is not empty.
  ISqlRowSource* pBuildRowSource(ISqlLibraryEngine& engine, uint32_t flags, const std::u16string& indexName,
                                 int32_t direction, int32_t* sortNeeded);
  // The view of the ON condition of the next join of the FROM clause (null
  // for a join without one, and at the end); bRestart starts again from
  // the first join of the first tree. The walk holds the joins it visits.
  ISqlExprView* pNextJoinCondition(bool bRestart);
  // The results a run built: each takes a reference, the previous one is released.
  void SetResult(ISqlResult* result) noexcept;
  ISqlResult* pResult() const noexcept { return m_result; }
  void SetFinalResult(ISqlResult* result) noexcept;
  ISqlResult* pFinalResult() const noexcept { return m_finalResult; }

 protected:
  CSqlCommand* pNewEmpty() const override { return new CSqlFilteredCommand(); }
  // Every join node of every tree, each tree from its root down, left before right.
  virtual void CollectJoinNodes(std::vector<CSqlJoin*>&) const {}

 private:
  CSqlQueryNode* m_where = nullptr;
  CSqlQueryNode* m_written = nullptr;
  bool m_bRewritePredicates = false;
  void ReleaseJoinList() noexcept;

  ISqlResult* m_result = nullptr;
  ISqlResult* m_finalResult = nullptr;
  std::vector<CSqlJoin*> JoinList;  // one reference each
  size_t m_nextJoin = 0;
};

}  // namespace sql
