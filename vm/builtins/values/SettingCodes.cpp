#include "vm/builtins/values/SettingCodes.h"

namespace {

constexpr int32_t kNone = -1;

}  // namespace

int32_t SettingCodeToLanguage(int32_t) noexcept { return kNone; }

int32_t SettingCodeFromLanguage(int32_t) noexcept { return kNone; }
