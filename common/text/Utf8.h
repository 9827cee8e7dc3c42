#pragma once
// UTF-8 <-> UTF-16 codec. Malformed bytes, overlong forms, surrogates
// encoded in UTF-8 and unpaired surrogates become U+FFFD.
#include <cstdint>
#include <string>
#include <string_view>

// Units written into destination (at most destinationLength); with a null
// destination the units needed.
int32_t nUtf8ToUtf16(const char* text, int32_t count, char16_t* destination,
                     int32_t destinationLength);
int32_t nUtf16ToUtf8(const char16_t* text, int32_t count, char* destination,
                     int32_t destinationLength);

std::u16string Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view text);
