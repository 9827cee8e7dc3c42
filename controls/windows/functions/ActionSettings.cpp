#include "controls/windows/functions/ActionSettings.h"

#include <string>

#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "common/values/Int32Value.h"

namespace {

constexpr uint32_t kTextActions[] = {1, 32076};
constexpr uint32_t kIntegerActions[] = {30000, 31904, 31905, 31906, 31940};
// The action whose text is kept when no value is given.
constexpr uint32_t kKeptWithoutValue = 32076;

struct Settings {
  std::u16string texts[std::size(kTextActions)];
  int32_t integers[std::size(kIntegerActions)] = {};
};

Settings& TheSettings() noexcept {
  static Settings settings;
  return settings;
}

template <size_t N>
int32_t nSlotOf(const uint32_t (&actions)[N], uint32_t action) noexcept {
  for (size_t slot = 0; slot < N; ++slot)
    if (actions[slot] == action) return int32_t(slot);
  return -1;
}

// The value's text as a Unicode string; empty for none or one that has no text.
std::u16string TextOf(const CTypedValue* value) {
  if (!value || value->bIsEmpty()) return {};
  CTypedValue copy(*value);
  const char16_t* text = nullptr;
  if (copy.nLowType() != kTypeOwnWideText && copy.nConvert(kTypeOwnWideText, 0, nullptr) != 0) return {};
  return copy.nGetTextW(&text) == 0 && text ? std::u16string(text) : std::u16string();
}

// The value as an integer; 0 for none or one that does not convert.
int32_t nIntegerOf(const CTypedValue* value) noexcept {
  int32_t number = 0;
  if (value && !value->bIsEmpty()) bInt32Of(*value, &number);
  return number;
}

}  // namespace

bool bExchangeActionSetting(uint32_t action, const CTypedValue* value, CTypedValue& previous) noexcept {
  Settings& settings = TheSettings();
  try {
    if (const int32_t slot = nSlotOf(kTextActions, action); slot >= 0) {
      std::u16string& text = settings.texts[slot];
      previous.SetString(text.c_str());
      if (value || action != kKeptWithoutValue) text = TextOf(value);
      return true;
    }
  } catch (...) {
    return true;
  }
  const int32_t slot = nSlotOf(kIntegerActions, action);
  if (slot < 0) return false;
  previous.SetInt32(settings.integers[slot]);
  settings.integers[slot] = nIntegerOf(value);
  return true;
}
