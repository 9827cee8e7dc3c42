#pragma once
// The command of EXPLAIN SELECT: it holds the SELECT it explains, with one
// reference, and writes itself as "EXPLAIN " and the SELECT's text.
#include <string>

#include "sql/tree/commands/SqlCommand.h"

class ISqlLibraryEngine;

namespace sql {

class ISqlResult;

class CSqlExplainCommand : public CSqlCommand {
 public:
  CSqlExplainCommand(bool bFlag, const SqlCommandContext& context, int32_t nMode) noexcept;
  CSqlExplainCommand() noexcept { nKind = kCommandExplain; }
  ~CSqlExplainCommand() override;

  // The explained command takes a reference; the previous one is released.
  void SetExplained(CSqlCommand* command) noexcept;
  CSqlCommand* pExplained() const noexcept { return m_explained; }
  ISqlCommand* pGetExplainedCommand() noexcept override { return m_explained; }

  // The engine the statement runs with (not held).
  void SetEngine(ISqlLibraryEngine* engine) noexcept { m_engine = engine; }
  ISqlLibraryEngine* pEngine() const noexcept { return m_engine; }
  // Runs the explained query and answers a result of one row whose one
  // column "EXPLAIN" holds the XML document of how the query was carried
  // out (one reference for the caller). Engine and XML failures are thrown.
  ISqlResult* pExecute(void* request, const std::u16string& name, uint32_t flags);

  // The explained command looks for its connection once, unless the
  // statement must not run on a server.
  bool bFindConnection() override;

  // Clears the explained command (once, however the two are linked).
  CSqlCommand* Clear(bool bAllLevels) override;
  bool bWriteSQL(std::u16string& text, bool bAppend) override;
  CSqlCommand* pDuplicate(CSqlCopyMap& map) const override;
  // Fills this empty command from source: the base fields and a copy of the
  // explained command, shared with the map's copy when it has one.
  void CopyExplain(const CSqlExplainCommand& source, CSqlCopyMap& map);

 protected:
  CSqlCommand* pNewEmpty() const override { return new CSqlExplainCommand(); }

 private:
  CSqlCommand* m_explained = nullptr;
  ISqlLibraryEngine* m_engine = nullptr;
};

}  // namespace sql
