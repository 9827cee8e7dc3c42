#pragma once
// Table sets of 8-bit text for locales other than the built-in ones, built
// from ICU's data for the locale and the 8-bit code page.
#include <cstdint>

struct CTextTableSet;

// A new table set (the caller deletes it); null when none can be built.
CTextTableSet* pBuildLocaleTables(uint32_t locale, int32_t codePage);
