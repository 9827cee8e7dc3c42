#pragma once
// The command of EXPLAIN SELECT: it holds the SELECT it explains, with one
// reference, and writes itself as "EXPLAIN " and the SELECT's text.
#include "sql/tree/commands/SqlCommand.h"

namespace sql {

class CSqlExplainCommand : public CSqlCommand {
 public:
  CSqlExplainCommand(bool bFlag, const SqlCommandContext& context, int32_t nMode) noexcept;
  CSqlExplainCommand() noexcept { nKind = kCommandExplain; }
  ~CSqlExplainCommand() override;

  // The explained command takes a reference; the previous one is released.
  void SetExplained(CSqlCommand* command) noexcept;
  CSqlCommand* pExplained() const noexcept { return m_explained; }
  ISqlCommand* pGetExplainedCommand() noexcept override { return m_explained; }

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
};

}  // namespace sql
