#include "database/engine/EngineErrors.h"

#include <string>

#include "common/errors/CXError.h"
#include "database/engine/errors/ErrorReporting.h"

std::u16string InternalErrorText(uint32_t module, uint32_t location) {
  std::string text = "IEKVND=" + std::to_string(module) + "." + std::to_string(location) +
                     "\r\nModule=<KVND>\r\nVersion=<20.0.85.0>";
  return std::u16string(text.begin(), text.end());
}

void RaiseCoreError(uint32_t code, uint32_t location, const char16_t* name) {
  if (name) ThrowInternalErrorInfo(EIT_LOGICALTABLENAME, name, kModuleEngineCore, location, code, name);
  ThrowInternalError(kModuleEngineCore, location, code, u"");
}
