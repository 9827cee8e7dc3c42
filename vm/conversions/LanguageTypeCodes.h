#pragma once
// The type code that the language shows for an internal type code (the
// information queries of collections answer it). The mapping belongs to the
// built-in functions, which install it; it depends on the string mode of
// the context (its first text setting). Without one installed, the code is
// shown as it is, bit 0x0100 cleared.
#include <cstdint>

class CExecContext;

using PFN_LanguageTypeCode = int32_t (*)(uint16_t nCode, uint32_t nStringMode) noexcept;

void SetLanguageTypeCodes(PFN_LanguageTypeCode pfnMap) noexcept;
int32_t nLanguageTypeCode(uint16_t nCode, const CExecContext* pContext) noexcept;
