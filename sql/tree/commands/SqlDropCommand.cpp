#include "sql/tree/commands/SqlDropCommand.h"

#include "sql/tree/names/SqlNameResolver.h"

namespace sql {

void CSqlDropCommand::AddDropName(const std::u16string& name, int32_t firstColumn, int32_t firstLine,
                                  int32_t lastColumn, int32_t lastLine) {
  Names.push_back(name);
  NamePositions.push_back({static_cast<uint32_t>(firstColumn), static_cast<uint32_t>(firstLine),
                           static_cast<uint32_t>(lastColumn), static_cast<uint32_t>(lastLine)});
}

const char16_t* CSqlDropCommand::pszGetDropName(int32_t index, SqlNamePosition* position) const noexcept {
  if (index < 0 || static_cast<size_t>(index) >= Names.size()) return nullptr;
  if (position) *position = NamePositions[index];
  return Names[index].c_str();
}

bool CSqlDropCommand::bCheck(ISqlNameResolver& resolver) {
  if (bIfExists || nDropType != kDropTable) return true;
  if (NamePositions.size() < Names.size()) NamePositions.resize(Names.size());
  for (size_t i = 0; i < Names.size(); ++i)
    if (resolver.CheckTable(Names[i], nullptr, NamePositions[i]) != kCheckPassed) return false;
  return true;
}

bool CSqlDropCommand::bWriteSQL(std::u16string& text, bool bAppend) { return bWriteSourceText(text, bAppend); }

}  // namespace sql
