/*
 * Cuts a numbered field out of a tab-separated text, and reads the current data source's logical
 * name under the core's lock.
 */
#include "database/context/ContextTextRoutines.h"

#include "database/datasource/DataSource.h"
#include "database/engine/core/EngineCore.h"

bool nGetField(const std::u16string& text, size_t n, std::u16string* field) {
  size_t start = 0;
  for (; n > 0; --n) {
    const size_t tab = text.find(u'\t', start);
    if (tab == std::u16string::npos) return false;
    start = tab + 1;
  }
  // In "a\tb" with n = 1, start is 2 and no tab follows, so the rest, "b", is the field.
  const size_t end = text.find(u'\t', start);
  *field = text.substr(start, end == std::u16string::npos ? std::u16string::npos : end - start);
  return true;
}

std::u16string pszGetCoreCurrentName(CEngineCore& core) {
  CEngineCore::CLocked locked(core);
  const CDataSource* source = core.pGetCurrentDataSource();
  return source ? source->LogicalName() : std::u16string();
}
