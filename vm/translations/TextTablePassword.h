#pragma once
// The password of stored text tables of version 4 and above, shared by the
// tools that write them. It only scrambles the tables; a deployment that
// writes its own sets KP_TEXT_TABLE_PASSWORD (UTF-8, 10 characters).
#include <string>

inline constexpr char16_t kDefaultTextTablePassword[] = u"Lang Tab 7";
static_assert(sizeof kDefaultTextTablePassword / sizeof(char16_t) == 11);
inline constexpr const char* kTextTablePasswordSetting = "KP_TEXT_TABLE_PASSWORD";

// The setting when present and not empty, else the default. Read once.
const std::u16string& TextTablePassword();
