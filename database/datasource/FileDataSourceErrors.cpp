/*
 * Throws an internal error tagged with the file data source module, code, location and inserts.
 */
#include "database/datasource/FileDataSourceErrors.h"

#include "database/engine/errors/ErrorReporting.h"

void RaiseSourceError(uint32_t code, uint32_t location, const std::u16string& first, const std::u16string& second) {
  ThrowInternalError(kModuleFileDataSource, location, code, first.c_str(), second.c_str());
}
