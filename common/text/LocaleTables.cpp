#include "common/text/LocaleTables.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <new>

#include "common/text/CodePages.h"
#include "common/text/Collation.h"
#include "common/text/TextService.h"
#include "common/text/WideFold.h"

namespace {

// The byte of a character in the code page, or fallback when it has none.
uint8_t nByteOf(uint32_t codePage, char16_t c, uint8_t fallback) {
  uint8_t byte;
  return bWideCharToCodePageByte(codePage, c, &byte) ? byte : fallback;
}

}  // namespace

CTextTableSet* pBuildLocaleTables(uint32_t locale, int32_t codePage) {
  char localeName[64];
  LocaleIdToName(locale, localeName, sizeof localeName);
  if (!localeName[0]) return nullptr;
  uint32_t page = codePage > 0 ? uint32_t(codePage) : kCodePage1252;
  auto* set = new (std::nothrow) CTextTableSet;
  if (!set) return nullptr;
  char16_t characters[256];
  for (int b = 0; b < 256; ++b) {
    char byte = char(b);
    char16_t c;
    if (nMultiByteToWide(page, &byte, 1, &c, 1) != 1) c = char16_t(b);
    characters[b] = c;
    uint8_t self = uint8_t(b);
    char16_t plain = nFoldUnit(c, true, kKeepCase);
    set->upper[b] = nByteOf(page, nFoldUnit(c, false, kToUpper), self);
    set->lower[b] = nByteOf(page, nFoldUnit(c, false, kToLower), self);
    set->unaccent[b] = nByteOf(page, plain, self);
    uint8_t classes = 0;
    if (c >= '0' && c <= '9') classes |= kClassDigit;
    if (u_islower(plain)) classes |= kClassLower;
    if (plain != c) classes |= kClassAccented;
    if (b && bIgnorableUnit(c)) classes |= kClassIgnorable;
    if (c == 0x09 || c == 0x0A || c == 0x0D || c == 0x20 || c == 0xA0) classes |= kClassWhiteSpace;
    set->classes[b] = classes;
  }
  // Weights: the bytes in the locale's collation order, ties by byte value.
  uint8_t order[256];
  for (int b = 0; b < 256; ++b) order[b] = uint8_t(b);
  std::stable_sort(order, order + 256, [&](uint8_t x, uint8_t y) {
    bool ok;
    return nCollate(locale, 0, &characters[x], 1, &characters[y], 1, &ok) < 0;
  });
  for (int rank = 0; rank < 256; ++rank) set->weight[order[rank]] = uint16_t(rank);
  return set;
}
