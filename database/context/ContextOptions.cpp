#include "database/context/ContextOptions.h"

#include <string>

#include "database/engine/EngineErrors.h"
#include "database/foundation/EngineError.h"

void RefuseOption(uint32_t location) {
  const std::u16string text = InternalErrorText(kModuleArguments, location);
  throw _CXErrorModule7(text.c_str(), kErrOptionOutsideMask);
}

uint32_t CheckedOptions(uint32_t options, uint32_t allowed, uint32_t location) {
  options &= ~kOmittedOptions;
  if (options & ~allowed) RefuseOption(location);
  return options;
}
