#pragma once
// The language's nations (1 to 50) and the platform's language
// identifiers: the nation of a primary language and sub-language, and the
// language identifier of a nation; the change of the run's nation.
#include <cstdint>
#include <string>

#include "common/charsets/MessageSource.h"

#include "vm/builtins/tables/BuiltinTables.h"

// 0 for a primary language that names no nation.
int32_t nNationOfLanguage(int32_t primary, int32_t sublanguage) noexcept;
// 0 for a number that is no nation.
int32_t nLanguageOfNation(int32_t nation) noexcept;

// The name of the language of a primary language and sub-language, as the
// loader gives the message; empty when the language or its name is unknown.
std::u16string LanguageName(int32_t primary, int32_t sublanguage, PFN_nLoadMessageText pLoad);

SBuiltinFamily NationFamily() noexcept;
