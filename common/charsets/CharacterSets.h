#pragma once
#include <cstdint>

// Windows character-set numbers of fonts and rich text against code pages and
// language identifiers; identifier characters of the language.
uint32_t nCharsetToCodePage(uint32_t nCharset) noexcept;
uint32_t nCharsetToLanguage(uint32_t nCharset) noexcept;
uint32_t nLanguageToCharset(uint32_t nLanguageId) noexcept;

bool bIsIdentifierStart(char16_t ch) noexcept;
bool bIsIdentifierChar(char16_t ch) noexcept;
