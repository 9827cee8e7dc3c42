#pragma once
#include <cstdint>
#include <string>

#include "common/text/CodePages.h"

// Conversions between 8-bit text of a code page and wide text for the
// strings of this folder, over the code pages of common/text. Code page 0 is
// the system default (1252 here).

// The code page of the text service for 8-bit text of the strings.
uint32_t nTextServiceCodePage() noexcept;

// false when the code page is not available or the text does not convert.
bool bWideFromCodePage(uint32_t nCodePage, const char* pText, uint32_t n, std::u16string* pOut) noexcept;
// Characters that code page 1252 lacks become chDefault; other code pages
// substitute '?'.
bool bCodePageFromWide(uint32_t nCodePage, const char16_t* pText, uint32_t n, char chDefault,
                       std::string* pOut) noexcept;
