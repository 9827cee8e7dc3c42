#pragma once
// The application-wide settings of some predefined actions, addressed by
// the action's command number: actions 1 and 32076 keep a text, actions
// 30000, 31904, 31905, 31906 and 31940 an integer.
#include <cstdint>

class CTypedValue;

// Puts the value (converted to the setting's kind) in the action's setting
// and gives back the previous one; for action 32076 a missing value leaves
// the setting as it is. False, with the setting untouched, for an action
// without setting.
bool bExchangeActionSetting(uint32_t action, const CTypedValue* value, CTypedValue& previous) noexcept;
