#pragma once
// The command of CREATE and ALTER [MATERIALIZED] VIEW and of REFRESH
// MATERIALIZED VIEW: the view's name and column names, its defining SELECT
// (one reference) and its options. It writes the statement back from them.
#include <cstdint>
#include <string>
#include <vector>

#include "sql/tree/pieces/SqlValue.h"
#include "sql/tree/commands/SqlCommand.h"

class ISqlLibraryEngine;

namespace sql {

// What the view statement does.
enum SqlViewMode : int32_t { kViewPlain = 0, kViewMaterialized = 1, kViewRefresh = 2 };

class CSqlViewCommand : public CSqlCommand {
 public:
  using CSqlCommand::CSqlCommand;
  ~CSqlViewCommand() override;

  // The SELECT takes a reference; the previous one is released.
  void SetSelect(CSqlCommand* select) noexcept;
  CSqlCommand* pSelect() const noexcept { return m_select; }
  // The text of WITH UUID = '...' without the quotes around it.
  void SetUuid(const std::u16string& quoted);

  // The engine the view is created through (kept when not null).
  void SetEngine(::ISqlLibraryEngine* engine) noexcept {
    if (engine) m_engine = engine;
  }
  // The working copy of the SELECT that the view's text is written from;
  // it takes a reference, the previous one is released.
  void SetDefinition(CSqlCommand* definition) noexcept;
  CSqlCommand* pDefinition() const noexcept { return m_definition; }
  // Refreshes the materialized view, or creates or alters the view from
  // the working copy with its tables' aliases resolved; the engine's
  // failure is thrown.
  void Execute();

  CSqlCommand* Clear(bool bAllLevels) override;
  // Refused unless only checked from descriptions or passed on to a server
  // or a named connection.
  bool bCheck(ISqlNameResolver& resolver) override;
  // False when the SELECT cannot be written.
  bool bWriteSQL(std::u16string& text, bool bAppend) override;

  std::u16string Name;
  SqlLocation nNamePos{};
  std::vector<std::u16string> ColumnNames;
  SqlLocation nSelectPos{};
  int32_t nMode = kViewPlain;
  int32_t bCheckOption = 0;
  int32_t bWithData = 1;
  int32_t bAlter = 0;
  std::u16string Uuid;

 private:
  // Passed on to a server: the SELECT's own table names and those of its
  // WHERE condition's sub-queries become the view's table names.
  void CollectSelectNames();

  CSqlCommand* m_select = nullptr;
  CSqlCommand* m_definition = nullptr;
  ::ISqlLibraryEngine* m_engine = nullptr;
};

}  // namespace sql
