#pragma once
// Locale-sensitive ordering of wide text through ICU, with the flags of the
// device's string comparison: 0x1 ignore case, 0x2 ignore accents, 0x4
// ignore symbols and punctuation. Never depends on the machine's locale.
#include <cstdint>

// The locale that stands for the user's default (0, 1024 and 2048 do).
uint32_t nResolveLocale(uint32_t locale, uint32_t defaultLocale);
// The ICU locale name of a locale id; "" when ICU knows none.
void LocaleIdToName(uint32_t locale, char* name, int32_t size);
// -1, 0 or 1 in the collation of a (resolved) locale id; a locale ICU does
// not know orders by the root collation. False in *ok when no collator can
// be had.
int32_t nCollate(uint32_t locale, uint32_t flags, const char16_t* text1, int32_t length1,
                 const char16_t* text2, int32_t length2, bool* ok);
// The sort key of a text in the collation nCollate uses for the same locale
// and flags (texts it finds equal have equal keys): its length with the
// terminating 0; only what fits the size is written. 0 without a collator.
int32_t nCollationKey(uint32_t locale, uint32_t flags, const char16_t* text, int32_t length, uint8_t* key,
                      int32_t size);
