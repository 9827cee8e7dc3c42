#pragma once
#include <cstdint>

// One value of a module's version block ("Version", "VersionVI",
// "FileVersion", ...): the value of the block's first translation, else of
// 040904E4, copied into the caller's buffer of `length` characters (cut to fit)
// and terminated. 0 when the file has no block or no such value, or the name
// is longer than 50 characters.
bool bGetModuleVersionString(const char16_t* modulePath, const char16_t* valueName, char16_t* buffer,
                             uint32_t length) noexcept;
