#include "database/datasource/QueryErrors.h"

#include "database/engine/errors/ErrorReporting.h"

void RaiseQueryError(uint32_t code, uint32_t location, const std::u16string& first, const std::u16string& second) {
  ThrowInternalError(kModuleQuery, location, code, first.c_str(), second.c_str());
}
