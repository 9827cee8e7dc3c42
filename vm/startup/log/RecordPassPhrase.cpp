#include "vm/startup/log/RecordPassPhrase.h"

#include <cstdio>
#include <cstdlib>

#include "platform/HostText.h"

const std::u16string& RecordPassPhraseBase() {
  static const std::u16string base = [] {
    const char* value = std::getenv(kRecordPassPhraseSetting);
    return value && *value ? platform::FromHostText(value) : std::u16string(kDefaultRecordPassPhrase);
  }();
  return base;
}

std::u16string RecordPassPhrase(const std::u16string& identifierText, uint32_t projectCode,
                                const std::u16string& projectName) {
  char digits[4];
  std::snprintf(digits, sizeof digits, "%02X", projectCode & 0xFF);
  return RecordPassPhraseBase() + identifierText + char16_t(digits[0]) + char16_t(digits[1]) + projectName;
}
