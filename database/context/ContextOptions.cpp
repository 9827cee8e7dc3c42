#include "database/context/ContextOptions.h"

#include <string>

#include "database/engine/EngineErrors.h"
#include "database/engine/errors/ErrorReporting.h"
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

int64_t CheckRecordNumber(int64_t record) {
  constexpr uint32_t kModuleRecordNumbers = 3, kLocation = 13;
  if (record >= 0) return record;
  const std::string digits = std::to_string(record);
  const std::u16string text(digits.begin(), digits.end());
  ThrowInternalError(kModuleRecordNumbers, kLocation, kErrNegativeRecordNumber, text.c_str());
}
