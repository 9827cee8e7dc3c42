#pragma once
// Properties of a font description (code 65): the face name, the weight,
// size and colour words, the style flags and the character set.
#include <cstdint>

class CFontDesc;
struct CStackEntry;

// Whether the font description has the property.
bool bIsFontProperty(int32_t nProperty) noexcept;
// Sets or reads one property. The value is already of the property's code
// (a string for the name, a boolean for a flag, else a 32-bit integer).
void SetFontProperty(CFontDesc& font, int32_t nProperty, const CStackEntry& value) noexcept;
void GetFontProperty(const CFontDesc& font, int32_t nProperty, CStackEntry* pOut) noexcept;
