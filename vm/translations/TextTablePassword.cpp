/*
 * Answers the text table password, chosen on first use and kept for the life of the process.
 */
#include "vm/translations/TextTablePassword.h"

#include <cstdlib>

#include "common/text/Utf8.h"

const std::u16string& TextTablePassword() {
  static const std::u16string password = [] {
    const char* setting = std::getenv(kTextTablePasswordSetting);
    return setting && *setting ? Utf8ToUtf16(setting) : std::u16string(kDefaultTextTablePassword);
  }();
  return password;
}
