#include "database/engine/EngineErrors.h"

#include <string>

#include "database/foundation/EngineError.h"

std::u16string InternalErrorText(uint32_t module, uint32_t location) {
  std::string text = "IEKVND=" + std::to_string(module) + "." + std::to_string(location) +
                     "\r\nModule=<KVND>\r\nVersion=<20.0.85.0>";
  return std::u16string(text.begin(), text.end());
}

void RaiseCoreError(uint32_t code, uint32_t location, const char16_t* name) {
  const std::u16string text = InternalErrorText(kModuleEngineCore, location);
  _CXErrorModule7 error(text.c_str(), code, name ? name : u"");
  if (name) error.Error().SetInfoItem(EIT_LOGICALTABLENAME, name);
  throw error;
}
