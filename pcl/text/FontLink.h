#pragma once
// The code page of a character, asked of the platform's font-link service
// (the global font-link object of MLANG.DLL) when the library obtained it
// at its start; on a device without that service, the first preferred
// code page that holds the character.
#include <cstdint>

#include "platform/font/FontLink.h"

// Obtains the font-link object (MLANG.DLL loaded and kept, its entry
// "GetGlobalFontLinkObject" called); none when the library, the entry or
// its answer is missing.
void ObtainFontLink() noexcept;
// Releases the object and forgets it.
void ReleaseFontLink() noexcept;
// The object, or null.
platform::font::IFontLinkObject* pFontLink() noexcept;

// The code page of a character (1252 when no preferred one holds it).
uint32_t nCharacterCodePage(char16_t character) noexcept;
