#pragma once
// The machine's character tables of the language groups: the default
// (Windows-1252) set for the neutral, user and French locales, and one set
// per language group of the other system code pages, each made on first use
// from that group's code page.
#include <cstdint>

#include "common/text/TextService.h"

struct SLocaleCharTables {
  CTextTableSet tables;
  uint32_t nLanguage;  // the language the set was made for
  uint32_t nCodePage;  // the code page whose bytes index it
};

// The built-in set of a locale's language group; null when the group has
// none (the text service then builds a set for the locale itself).
const SLocaleCharTables* pGetLocaleCharTables(uint32_t locale) noexcept;
// The group's set when it indexes text of the code page (0: the system code
// page), as the text service asks; installed at library start.
const CTextTableSet* pGroupTablesFor(uint32_t locale, int32_t codePage) noexcept;
