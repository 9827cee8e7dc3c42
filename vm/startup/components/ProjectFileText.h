#pragma once
// The text of a file with the common header: one 8-bit text in code page
// 1252 after the header, up to its terminator or the end of the file.
#include <optional>
#include <string>

// The text; empty when the file holds none; nothing when the file cannot
// be opened or its header is wrong.
std::optional<std::u16string> ReadHeaderedFileText(const char16_t* path) noexcept;
