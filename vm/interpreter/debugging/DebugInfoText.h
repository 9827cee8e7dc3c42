#pragma once
// The texts of the diagnostic function, made in buffers of 256 characters:
// a text never goes past 255 characters and its terminator.
#include <cstddef>
#include <string>
#include <string_view>

constexpr size_t kDebugInfoBuffer = 256;

// The text cut to the buffer (at most kDebugInfoBuffer - 1 characters).
std::u16string CutToDebugInfoBuffer(std::u16string_view text) noexcept;
// Formats with the wide printf rules ("%s" a wide text) into the buffer.
std::u16string DebugInfoText(const char16_t* pszFormat, ...) noexcept;
