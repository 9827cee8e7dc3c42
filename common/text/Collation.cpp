/*
 * Compares wide texts and builds their sort keys by locale rules through ICU. Each thread caches
 * one collator per locale id, and both operations first set its attributes from the flags. This
 * shared setup is what keeps sort keys in agreement with comparisons.
 */
#include "common/text/Collation.h"

#include <unicode/ucol.h>
#include <unicode/uloc.h>

#include <utility>
#include <vector>

namespace {

// Collators are not shareable between threads, so each thread keeps its own.
struct CollatorCache {
  std::vector<std::pair<uint32_t, UCollator*>> collators;
  ~CollatorCache() {
    for (auto& entry : collators) ucol_close(entry.second);
  }
  // A failed open is not stored, so the next request tries again. The cache keeps ownership, and a
  // later call for the same locale may change the collator's settings.
  UCollator* pGet(uint32_t locale) {
    for (auto& entry : collators)
      if (entry.first == locale) return entry.second;
    char name[64];
    LocaleIdToName(locale, name, sizeof name);
    UErrorCode status = U_ZERO_ERROR;
    UCollator* collator = ucol_open(name, &status);
    if (U_FAILURE(status)) return nullptr;
    collators.emplace_back(locale, collator);
    return collator;
  }
};

thread_local CollatorCache t_cache;

}  // namespace

uint32_t nResolveLocale(uint32_t locale, uint32_t defaultLocale) {
  return locale == 0 || locale == 1024 || locale == 2048 ? defaultLocale : locale;
}

void LocaleIdToName(uint32_t locale, char* name, int32_t size) {
  name[0] = 0;
  if (locale == 0 || locale == 1024 || locale == 2048) return;
  UErrorCode status = U_ZERO_ERROR;
  int32_t n = uloc_getLocaleForLCID(locale, name, size, &status);
  // A length equal to size leaves no room for the terminator, so the name is emptied rather than
  // used cut or unterminated.
  if (U_FAILURE(status) || n >= size) name[0] = 0;
}

namespace {

// The thread's collator of a locale set to the strength the flags ask for;
// null when none can be had.
UCollator* pConfiguredCollator(uint32_t locale, uint32_t flags) {
  UCollator* collator = t_cache.pGet(locale);
  if (!collator) return nullptr;
  UErrorCode status = U_ZERO_ERROR;
  bool ignoreCase = flags & 0x1, ignoreAccents = flags & 0x2;
  // Flags 0 compare letters, accents and case; 0x1 drops case; 0x2 drops accents but keeps case
  // through the separate case level below; 0x3 compares base letters only.
  UColAttributeValue strength = ignoreAccents ? UCOL_PRIMARY : ignoreCase ? UCOL_SECONDARY : UCOL_TERTIARY;
  // The three attributes are set on each call because the cached collator still carries those of
  // the preceding one.
  ucol_setAttribute(collator, UCOL_STRENGTH, strength, &status);
  ucol_setAttribute(collator, UCOL_CASE_LEVEL, ignoreAccents && !ignoreCase ? UCOL_ON : UCOL_OFF, &status);
  ucol_setAttribute(collator, UCOL_ALTERNATE_HANDLING, (flags & 0x4) ? UCOL_SHIFTED : UCOL_NON_IGNORABLE,
                    &status);
  return U_FAILURE(status) ? nullptr : collator;
}

}  // namespace

int32_t nCollate(uint32_t locale, uint32_t flags, const char16_t* text1, int32_t length1,
                 const char16_t* text2, int32_t length2, bool* ok) {
  UCollator* collator = pConfiguredCollator(locale, flags);
  *ok = collator != nullptr;
  if (!collator) return 0;
  UCollationResult result = ucol_strcoll(collator, reinterpret_cast<const UChar*>(text1 ? text1 : u""),
                                         text1 ? length1 : 0,
                                         reinterpret_cast<const UChar*>(text2 ? text2 : u""),
                                         text2 ? length2 : 0);
  return result == UCOL_LESS ? -1 : result == UCOL_GREATER ? 1 : 0;
}

int32_t nCollationKey(uint32_t locale, uint32_t flags, const char16_t* text, int32_t length, uint8_t* key,
                      int32_t size) {
  UCollator* collator = pConfiguredCollator(locale, flags);
  if (!collator || !text) return 0;
  // ICU answers the full key length even when size is too small, so a caller can measure with size
  // 0 first.
  return ucol_getSortKey(collator, reinterpret_cast<const UChar*>(text), length, key, size);
}
