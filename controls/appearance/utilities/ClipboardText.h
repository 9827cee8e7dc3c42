#pragma once
// A text put on the clipboard as Unicode text.
#include <cstdint>
#include <string>

// 1 when the clipboard took the text, else 0 (the clipboard is closed again).
int32_t bCopyTextToClipboard(const std::u16string& text) noexcept;
