#pragma once
// The type code that the language shows for an internal type code (the
// information queries of collections answer it). The mapping is the
// built-in functions' declared codes (below), installed at library start; it
// depends on the string mode of the context (its first text setting).
// Without one installed, the code is shown as it is, bit 0x0100 cleared.
#include <cstdint>

class CExecContext;

using PFN_LanguageTypeCode = int32_t (*)(uint16_t nCode, uint32_t nStringMode) noexcept;

void SetLanguageTypeCodes(PFN_LanguageTypeCode pfnMap) noexcept;
int32_t nLanguageTypeCode(uint16_t nCode, const CExecContext* pContext) noexcept;

// The base type family of a code: the code a value of that code is
// declared with. Internal forms give their declared code (14 -> 8,
// 128 -> 24, owned texts 18 -> 19 and 110 -> 16, texts of a code page ->
// 16); in the 8-bit string modes 1 and 2 wide strings (16, 110) are
// declared 8-bit (19) and so are wide characters (81 -> 17). Other codes
// are answered as they are, bit 0x0100 cleared.
int32_t TypeFamily(uint16_t nCode, uint32_t nStringMode) noexcept;
