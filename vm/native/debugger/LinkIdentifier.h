#pragma once
// The project's debug link identifier, which the project description
// carries: the MD5 digest of "DBG_<name>_PRJ" in UTF-16 as 32 upper-case
// hexadecimal digits.

// Replaces *holder (a heap string) with the identifier; answers it (null
// when out of memory).
char16_t* pszDebugLinkIdentifier(char16_t** holder, const char16_t* name) noexcept;
