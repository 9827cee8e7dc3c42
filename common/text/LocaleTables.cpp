/*
 * Builds 256-entry tables for a locale and code page: case maps, an accent-free map, character
 * classes and sort ranks. Each byte is turned into its UTF-16 character, mapped or compared by
 * locale rules, and turned back into a byte. Bytes with no usable result map to themselves, so the
 * maps are complete. The class flags come from asking whether a mapping changes the character,
 * which ties them to the same mapping code.
 */
#include "common/text/LocaleTables.h"

#include <unicode/ustring.h>

#include <algorithm>
#include <new>

#include "common/text/CodePages.h"
#include "common/text/Collation.h"
#include "common/text/TextService.h"
#include "common/text/WideFold.h"

namespace {

// The UTF-16 character of a byte in the code page (the byte's own value
// when the code page has no single-byte character there).
char16_t nCharacterOf(uint32_t codePage, int byte) {
  if (codePage == kCodePageLatin1) return char16_t(byte);
  char text = char(byte);
  char16_t c;
  return nMultiByteToWide(codePage, &text, 1, &c, 1) == 1 ? c : char16_t(byte);
}

// The byte of a character in the code page, or fallback when it has none.
uint8_t nByteOf(uint32_t codePage, char16_t c, uint8_t fallback) {
  if (codePage == kCodePageLatin1) return c <= 0xFF ? uint8_t(c) : fallback;
  uint8_t byte;
  return bWideCharToCodePageByte(codePage, c, &byte) ? byte : fallback;
}

// Accents and symbols removed from length units; the terminator stays.
int32_t nNormalise(uint32_t flags, const char16_t* source, int32_t length, char16_t* out) {
  int32_t n = 0;
  for (int32_t i = 0; i < length && n < kLocaleCharRoom; ++i) {
    char16_t c = source[i];
    // The test for zero keeps the terminator, so a dropped character leaves an empty text instead
    // of an unterminated one.
    if (c && (flags & kLocaleMapNoSymbols) && bIgnorableUnit(c)) continue;
    out[n++] = (flags & kLocaleMapNoAccents) ? nFoldUnit(c, true, kKeepCase) : c;
  }
  return n;
}

// The locale's case mapping of length units; 0 on failure.
int32_t nCaseMap(uint32_t locale, bool lower, const char16_t* source, int32_t length, char16_t* out) {
  char name[64];
  LocaleIdToName(locale, name, sizeof name);
  UErrorCode status = U_ZERO_ERROR;
  const UChar* from = reinterpret_cast<const UChar*>(source);
  UChar* to = reinterpret_cast<UChar*>(out);
  int32_t n = lower ? u_strToLower(to, kLocaleCharRoom, from, length, name, &status)
                    : u_strToUpper(to, kLocaleCharRoom, from, length, name, &status);
  // A result larger than the room is an ICU failure and answers 0 as well.
  return U_FAILURE(status) ? 0 : n;
}

// Whether the mapping with the flags changes the character.
bool bMapChanges(uint32_t locale, uint32_t flags, char16_t c) {
  const char16_t source[2] = {c, 0};
  char16_t out[kLocaleCharRoom];
  int32_t n = nMapLocaleChar(locale, flags, out, source);
  // The count matters as well as the unit: a dropped character gives 0, and one that expands, such
  // as sharp s to "SS", gives 2.
  return n != 1 || out[0] != c;
}

// Whether the one-character text a sorts before b (character 0 is the
// empty text); a failed comparison counts as before.
bool bSortsBefore(uint32_t locale, char16_t a, char16_t b) {
  bool ok;
  int32_t order = nCollate(locale, 0, &a, a ? 1 : 0, &b, b ? 1 : 0, &ok);
  return !ok || order < 0;
}

}  // namespace

// Maps a one-character text and answers its length without the terminator. Symbols and accents go
// first, then case. Sharp s in uppercase fills out with "SS" and a zero, length 3, and answers 2.
int32_t nMapLocaleChar(uint32_t locale, uint32_t flags, char16_t* out, const char16_t* source) {
  // The character and its terminator are mapped together.
  int32_t length = 2;
  const char16_t* from = source;
  char16_t copy[kLocaleCharRoom - 1];
  if (flags & (kLocaleMapNoAccents | kLocaleMapNoSymbols)) {
    length = nNormalise(flags, source, length, out);
    from = out;
  } else if (!(flags & kLocaleMapCase)) {
    out[0] = source[0];
    out[1] = 0;
  }
  if (flags & kLocaleMapCase) {
    // ICU case mapping does not allow source and destination to overlap, so a text already
    // normalised into out is copied first.
    if (from == out) {
      length = std::min<int32_t>(length, kLocaleCharRoom - 1);
      std::copy(out, out + length, copy);
      from = copy;
    }
    length = nCaseMap(locale, (flags & kLocaleMapLower) != 0, from, length, out);
  }
  if (length <= 0) return 0;
  if (out[length - 1] == 0) return length - 1;
  // Without a mapped terminator one is added only when a unit is left for it.
  if (length < kLocaleCharRoom) out[length] = 0;
  return length;
}

void BuildLocaleMap(uint32_t locale, uint8_t* map, uint32_t flags, uint32_t codePage) {
  for (int i = 0; i < 256; ++i) {
    const char16_t source[2] = {nCharacterOf(codePage, i), 0};
    char16_t out[kLocaleCharRoom];
    int32_t n = nMapLocaleChar(locale, flags, out, source);
    // Only the first unit of the mapped text counts. An empty result, or a character the page
    // lacks, leaves the byte as it is.
    map[i] = n > 0 ? nByteOf(codePage, out[0], uint8_t(i)) : uint8_t(i);
  }
}

// Each output array needs 256 entries.
void BuildLocaleCharTables(uint32_t locale, uint8_t* upper, uint8_t* lower, uint8_t* base, uint8_t* classes,
                           uint16_t* ranks, uint32_t codePage) {
  BuildLocaleMap(locale, upper, kLocaleMapCase, codePage);
  BuildLocaleMap(locale, lower, kLocaleMapCase | kLocaleMapLower, codePage);
  BuildLocaleMap(locale, base, kLocaleMapNoAccents, codePage);
  char16_t characters[256];
  // Converted once up front, because the ranking below makes 65025 comparisons over these
  // characters.
  for (int i = 0; i < 256; ++i) characters[i] = nCharacterOf(codePage, i);
  for (int i = 0; i < 256; ++i) {
    char16_t c = characters[i];
    uint8_t flags = (i >= '0' && i <= '9') ? kClassDigit : 0;
    if (bMapChanges(locale, kLocaleMapCase, c)) flags |= kClassLower;
    if (bMapChanges(locale, kLocaleMapNoAccents, c)) flags |= kClassAccented;
    if (bMapChanges(locale, kLocaleMapNoSymbols, c)) flags |= kClassIgnorable;
    classes[i] = flags;
  }
  for (int i = 0; i < 255; ++i) {
    uint16_t rank = 0;
    // A rank is the number of characters that sort before this one, so equal characters share it:
    // three equal ones after ten others all get 10, and the next gets 13.
    for (int j = 0; j < 255; ++j) rank += bSortsBefore(locale, characters[j], characters[i]);
    ranks[i] = rank;
  }
  // Byte 255 takes no part in the counting and has a fixed rank.
  ranks[255] = 255;
}

// Answers a new table set that the caller owns, or null when the locale has no ICU name or memory
// runs out. A code page of 0 or less selects 1252.
CTextTableSet* pBuildLocaleTables(uint32_t locale, int32_t codePage) {
  char localeName[64];
  LocaleIdToName(locale, localeName, sizeof localeName);
  if (!localeName[0]) return nullptr;
  uint32_t page = codePage > 0 ? uint32_t(codePage) : kCodePage1252;
  auto* set = new (std::nothrow) CTextTableSet;
  if (!set) return nullptr;
  BuildLocaleCharTables(locale, set->upper, set->lower, set->unaccent, set->classes, set->weight, page);
  for (int b = 0; b < 256; ++b) {
    char16_t c = nCharacterOf(page, b);
    // This must follow the table building, which assigns the class bytes outright and would erase
    // the flag. The test is on the character, so a no-break space is found at whichever byte the
    // page has it.
    if (c == 0x09 || c == 0x0A || c == 0x0D || c == 0x20 || c == 0xA0) set->classes[b] |= kClassWhiteSpace;
  }
  return set;
}
