/*
 * Throws core errors under kModuleEngineCore; an empty but non-null name still takes the throw
 * that carries an info item.
 */
#include "database/engine/EngineErrors.h"

#include <string>

#include "common/errors/CXError.h"
#include "database/engine/errors/ErrorReporting.h"

void RaiseCoreError(uint32_t code, uint32_t location, const char16_t* name) {
  if (name) ThrowInternalErrorInfo(EIT_LOGICALTABLENAME, name, kModuleEngineCore, location, code, name);
  ThrowInternalError(kModuleEngineCore, location, code, u"");
}
