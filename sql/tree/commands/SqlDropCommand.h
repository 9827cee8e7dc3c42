#pragma once
// The command of DROP TABLE, DROP VIEW and DROP MATERIALIZED VIEW: the kind
// of object, IF EXISTS, RESTRICT or CASCADE and the names as written, each
// with its place in the request text. Its SQL text is its source text.
#include <cstdint>
#include <string>
#include <vector>

#include "sql/tree/commands/SqlCommand.h"

namespace sql {

// What a DROP statement drops.
enum SqlDropType : int32_t { kDropNone = 0, kDropTable = 1, kDropView = 2, kDropMaterializedView = 3 };
// The option after the names.
enum SqlDropOption : int32_t { kDropNoOption = 0, kDropRestrict = 1, kDropCascade = 2 };

class CSqlDropCommand : public CSqlCommand {
 public:
  using CSqlCommand::CSqlCommand;

  // Appends the name with its place in the request text.
  void AddDropName(const std::u16string& name, int32_t firstColumn, int32_t firstLine, int32_t lastColumn,
                   int32_t lastLine);
  // The name at index with its place, or null past the names.
  const char16_t* pszGetDropName(int32_t index, SqlNamePosition* position) const noexcept override;
  // DROP TABLE without IF EXISTS: every named table must be known.
  bool bCheck(ISqlNameResolver& resolver) override;
  // The source text as written.
  bool bWriteSQL(std::u16string& text, bool bAppend) override;

  int32_t nDropType = kDropNone;
  int32_t nDropOption = kDropNoOption;
  int32_t bIfExists = 0;
  std::vector<std::u16string> Names;
  std::vector<SqlNamePosition> NamePositions;
};

}  // namespace sql
