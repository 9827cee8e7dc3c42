#pragma once
// The translation between the execution context's codes of the setting that
// the language's element 14 reads and changes, and the numbers the language
// gives them. No code of that setting has a number of the language yet, so
// every code and every number answers -1 (none).
#include <cstdint>

// The language's number of a setting code; -1 when it has none.
int32_t SettingCodeToLanguage(int32_t settingCode) noexcept;
// The setting code of a language number; -1 when it names none.
int32_t SettingCodeFromLanguage(int32_t languageNumber) noexcept;
