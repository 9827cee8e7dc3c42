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

uint32_t CheckedMoveOptions(uint32_t options, bool toAnEnd) {
  constexpr uint32_t kEndRefused = 0x7fbf9ec7, kStepRefused = 0x7fbff7c7;
  return CheckedOptions(options, toAnEnd ? ~kEndRefused : ~kStepRefused, toAnEnd ? 34 : 35);
}

int64_t CheckRecordNumber(int64_t record) {
  constexpr uint32_t kModuleRecordNumbers = 3, kLocation = 13;
  if (record >= 0) return record;
  const std::string digits = std::to_string(record);
  const std::u16string text(digits.begin(), digits.end());
  ThrowInternalError(kModuleRecordNumbers, kLocation, kErrNegativeRecordNumber, text.c_str());
}

namespace {

constexpr uint32_t kDetailsAsked = 0x01, kDetails = 0x80, kDefaultChoice = 0x100, kAllChoices = 0x20;

uint32_t WithDetails(uint32_t options) noexcept {
  return (options & kDetailsAsked) ? (options & ~kDetailsAsked) | kDetails : options;
}

// The choices of the list (defaults when none or the default is asked);
// all of them stands for the full set.
uint32_t WithChoices(uint32_t options, uint32_t choices, uint32_t defaults, uint32_t all, uint32_t cleared) noexcept {
  if ((options & kDefaultChoice) || !(options & choices)) options = (options & ~kDefaultChoice) | defaults;
  if (options & kAllChoices) options = (options & ~cleared) | all;
  return options;
}

}  // namespace

uint32_t KeyListOptions(uint32_t options) {
  constexpr uint32_t kAllowed = 0xE0CC, kLocation = 14;
  options = WithChoices(WithDetails(options), 0x0C, 0x0C, 0x0C, kAllChoices);
  if (options & ~kAllowed) RefuseOption(kLocation);
  return options;
}

uint32_t ItemListOptions(uint32_t options) {
  constexpr uint32_t kAllowed = 0x8E0DE, kLocation = 13;
  options = WithChoices(WithDetails(options), 0x1E, 0x16, 0x1E, 0x3E);
  if (options & ~kAllowed) RefuseOption(kLocation);
  return options;
}

uint8_t MemoContentType(uint32_t kind) {
  constexpr uint32_t kLocation = 6;
  const uint32_t code = kind & ~kKeptKindBit;
  if (code == 0) return 3;
  if (code < 20 || code > 23) RefuseOption(kLocation);
  return uint8_t(code - 20);
}

uint32_t FileListOptions(uint32_t options, bool ofAnalysisFile) {
  constexpr uint32_t kRefused = 0xFFC9E11F, kLocation = 15;
  options = WithDetails(options) & ~kDefaultChoice;
  if ((options & kRefused) || (options & (ofAnalysisFile ? 0x40000u : 0x20000u))) RefuseOption(kLocation);
  return options;
}
