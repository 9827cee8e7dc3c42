/*
 * Compares and folds wide and 8-bit text, mostly by choosing a locale and passing the work to the
 * text service. The flag comparisons measure both texts, normalise working copies and then order
 * these naturally, by locale or by their bytes in memory. Natural order walks both texts together
 * and hands the non-digit parts to the service when sort weights are asked for. Templates share
 * these steps between the two character widths, and the callers supply the normalisation and
 * locale ordering that differ.
 */
#include "common/text/TextCompare.h"

#include <cstdlib>
#include <cstring>

#include "common/text/CodePages.h"
#include "common/text/Collation.h"
#include "common/text/TextService.h"
#include "common/text/WideText.h"

namespace {

// The locale of a call: the service's current one when the flags ask for it
// (the bit is then cleared), else the given default.
uint32_t nPickLocale(uint32_t* flags, uint32_t defaultLocale) {
  // Callers pass the address of their own copy of the flags, so clearing the bit keeps it from
  // reaching the service along with the chosen locale.
  if (!(*flags & kTextCurrentLocale)) return defaultLocale;
  *flags &= ~kTextCurrentLocale;
  return pTextService()->nLocale();
}

bool bDigit(char16_t c) { return c >= '0' && c <= '9'; }
// U+00A0 is not counted here; nNormaliseForCompare tests for it separately when it drops white
// space.
bool bSpace(char16_t c) { return c == ' ' || (c >= 9 && c <= 13); }

// Binary order of two texts as stored in memory, then the longer greater.
template <class Char>
int32_t nCompareBinary(const Char* a, int32_t na, const Char* b, int32_t nb) {
  int32_t common = na < nb ? na : nb;
  // Bytes are compared, not whole units: on a little-endian machine U+0100 (bytes 00 01) comes
  // before 'a' (bytes 61 00).
  int32_t result = common ? memcmp(a, b, size_t(common) * sizeof(Char)) : 0;
  return result ? nCompareSign(result) : nCompareSign(na - nb);
}

int32_t nCompareCharsInOrder(char16_t a, char16_t b, uint32_t flags) {
  // Without sort weights the stored bytes decide and no locale is needed.
  if (!(flags & kTextSortWeights)) return nCompareBinary(&a, 1, &b, 1);
  uint32_t serviceFlags = flags & ~kTextCurrentLocale;
  uint32_t locale = nPickLocale(&flags, kTextLocaleUser);
  return pTextService()->nCompareWide(locale, serviceFlags | kTextSortWeights, &a, 1, &b, 1);
}

// Compares two digit runs as numbers; a difference answers at once, else
// *tie receives the side with more leading zeros (when not already set).
template <class Char>
int32_t nCompareDigitRuns(const Char* a, int32_t la, const Char* b, int32_t lb, int32_t* tie) {
  // Works on the characters, so a run of any length is compared without overflowing an integer.
  // For "007" against "7" the two extra zeros are skipped, the rest is equal and the candidate is
  // -1, so the side with more zeros sorts first. For "12" against "7" the extra '1' is not a zero
  // and the answer is 1 at once.
  int32_t candidate = 0;
  if (la > lb) {
    for (int32_t k = 0; k < la - lb; ++k)
      if (a[k] != '0') return 1;
    a += la - lb, la = lb, candidate = -1;
  } else if (lb > la) {
    for (int32_t k = 0; k < lb - la; ++k)
      if (b[k] != '0') return -1;
    b += lb - la, lb = la, candidate = 1;
  }
  for (int32_t k = 0; k < la; ++k)
    if (a[k] != b[k]) return a[k] < b[k] ? -1 : 1;
  // Only the first pair of runs that differs in leading zeros counts: "a01b1" against "a1b01"
  // keeps the -1 of its first run.
  if (!*tie) *tie = candidate;
  return 0;
}

// 8-bit characters are widened through code page 1252, so the digit and space tests and the
// single-character comparison work on one form for both widths.
char16_t nUnit(char c) { return nAnsi1252ToWideChar(uint8_t(c)); }
char16_t nUnit(char16_t c) { return c; }

template <class Char>
int32_t nRunEnd(const Char* text, int32_t start, int32_t n, bool digits) {
  while (start < n && bDigit(nUnit(text[start])) == digits) ++start;
  return start;
}

// Natural order; wide texts compare whole non-digit runs, 8-bit texts one
// character at a time.
template <class Char>
int32_t nNatural(const Char* a, int32_t na, const Char* b, int32_t nb, uint32_t flags) {
  // The loops below compare indices with real lengths, so a length meaning "up to the terminator"
  // has to be resolved first.
  na = nMeasureText(a, na), nb = nMeasureText(b, nb);
  int32_t i = 0, j = 0, tie = 0;
  for (;;) {
    // Leading zeros matter only here, once both texts have ended without any other difference; a
    // text that ends first is the smaller.
    if (i >= na) return j < nb ? -1 : tie;
    if (j >= nb) return 1;
    bool da = bDigit(nUnit(a[i])), db = bDigit(nUnit(b[j]));
    if (da && db) {
      int32_t ei = nRunEnd(a, i, na, true), ej = nRunEnd(b, j, nb, true);
      // "a2" against "a10" arrives here with "2" and "10": the extra '1' is not a zero, so the
      // answer is -1, where a plain character order would put "a10" first.
      if (int32_t result = nCompareDigitRuns(a + i, ei - i, b + j, ej - j, &tie)) return result;
      i = ei, j = ej;
    } else if (da || db) {
      return nCompareCharsInOrder(nUnit(a[i]), nUnit(b[j]), flags);
    } else if constexpr (sizeof(Char) == 2) {
      // Each index moves to the end of its own run, because the service may find runs of different
      // lengths equal.
      int32_t ei = nRunEnd(a, i, na, false), ej = nRunEnd(b, j, nb, false);
      // The weight flag only selects the branch; nCompareTextLocale adds it again itself.
      int32_t result = (flags & kTextSortWeights)
                           ? nCompareTextLocale(a + i, ei - i, b + j, ej - j, flags & ~kTextSortWeights)
                           : nCompareBinary(a + i, ei - i, b + j, ej - j);
      if (result) return result;
      i = ei, j = ej;
    } else {
      int32_t result = (flags & kTextSortWeights) ? nCompareCharsInOrder(nUnit(a[i]), nUnit(b[j]), flags)
                                                  : nCompareBinary(a + i, 1, b + j, 1);
      if (result) return result;
      ++i, ++j;
    }
  }
}

// The text service's normalise flags for the library's comparison flags.
uint32_t nServiceFlags(uint32_t flags) {
  // Trimming, natural order and locale order have no service flag; the callers act on those bits
  // themselves. Lower case wins when it is combined with an ignore-case flag, so only one case
  // mapping is requested.
  uint32_t result = 0;
  if (flags & kCmpIgnorePunctuation) result |= kTextIgnoreIgnorable;
  if (flags & kCmpIgnoreAccents) result |= kTextIgnoreAccents;
  if (flags & kCmpLowerCase) result |= kTextLowerCase;
  else if (flags & (kCmpIgnoreCase | kCmpIgnoreCase2)) result |= kTextUpperCase;
  if (flags & kCmpDropSpacesAnsi) result |= kTextDropWhiteSpace;
  return result;
}

template <class Char>
void Trim(const Char** text, int32_t* n) {
  while (*n > 0 && bSpace(nUnit((*text)[0]))) ++*text, --*n;
  while (*n > 0 && bSpace(nUnit((*text)[*n - 1]))) --*n;
}

template <class Char>
int32_t nCopyTrimmed(const Char* source, int32_t n, Char* destination, int32_t destinationLength) {
  if (destinationLength <= 0) return 0;
  // The room includes the terminator: 5 characters into a room of 4 leave 3 and the final zero.
  if (n > destinationLength - 1) n = destinationLength - 1;
  if (n) memcpy(destination, source, size_t(n) * sizeof(Char));
  destination[n] = 0;
  return n;
}

// Shared steps of the flag comparison: working copies, normalisation, then
// the comparison chosen by the flags.
template <class Char, class Normalise, class Ordered>
int32_t nCompareUnderFlags(const Char* text1, int32_t length1, const Char* text2, int32_t length2,
                           uint32_t flags, Normalise normalise, Ordered ordered) {
  // Measured once here, so that the copies, the normalisation and the fallback all use the same
  // lengths.
  int32_t n1 = nMeasureText(text1, length1), n2 = nMeasureText(text2, length2);
  auto* copy1 = static_cast<Char*>(malloc((size_t(n1) + 1) * sizeof(Char)));
  auto* copy2 = static_cast<Char*>(malloc((size_t(n2) + 1) * sizeof(Char)));
  int32_t result;
  if (!copy1 || !copy2) {
    // Out of memory: compare the texts as given rather than fail.
    result = nCompareBinary(text1, n1, text2, n2);
  } else {
    // The normalised lengths m1 and m2 replace n1 and n2 from here on, since trimming and dropping
    // characters can shorten a text. Natural order is tested first; locale order then only decides
    // whether its non-digit parts use sort weights, and the ordered callback is not called.
    int32_t m1 = normalise(flags, text1, n1, copy1, n1 + 1);
    int32_t m2 = normalise(flags, text2, n2, copy2, n2 + 1);
    if (flags & kCmpNatural)
      result = nNatural(copy1, m1, copy2, m2, (flags & kCmpLocaleOrder) ? 0x30000000u : 0u);
    else if (flags & kCmpLocaleOrder)
      result = ordered(copy1, m1, copy2, m2);
    else
      result = nCompareBinary(copy1, m1, copy2, m2);
  }
  // Reached on each path; free accepts null, so one failed allocation needs no case of its own.
  free(copy1);
  free(copy2);
  return result;
}

}  // namespace

int32_t nCompareText(const char16_t* text1, const char16_t* text2, uint32_t flags) {
  // The bit selects the service's default-locale entry and is removed before the call, as the
  // locale is then not an argument.
  if (flags & kTextCurrentLocale)
    return pTextService()->nCompareWideDefault(flags & ~kTextCurrentLocale, text1, -1, text2, -1);
  return pTextService()->nCompareWide(kTextLocaleUser, flags, text1, -1, text2, -1);
}

int32_t nCompareTextN(const char16_t* text1, const char16_t* text2, int32_t n, uint32_t flags) {
  uint32_t locale = nPickLocale(&flags, kTextLocaleUser);
  int32_t n1 = nMeasureText(text1, -1), n2 = nMeasureText(text2, -1);
  // A negative n compares two empty texts. With n = 3, "abcd" and "abcx" are both cut to "abc"; a
  // text shorter than n keeps its own length.
  if (n < 0) n = 0;
  if (n1 > n) n1 = n;
  if (n2 > n) n2 = n;
  bool ok;
  uint32_t collation = nResolveLocale(locale, pTextService()->nLocale());
  // This path calls the collation directly instead of the service's comparison, so the locale is
  // resolved first and the top four flag bits are masked off.
  int32_t result = nCollate(collation, flags & 0x0FFFFFFF, text1, n1, text2, n2, &ok);
  // -2 lies outside the -1, 0, 1 of a comparison, so callers must test for it before using the
  // sign.
  return ok ? result : -2;
}

int32_t nCompareTextLocale(const char16_t* text1, int32_t length1, const char16_t* text2, int32_t length2,
                           uint32_t flags) {
  // The locale is picked before the weight flag is added, while the current-locale bit is still in
  // flags.
  uint32_t locale = nPickLocale(&flags, kTextLocaleUser);
  return pTextService()->nCompareWide(locale, flags | kTextSortWeights, text1, length1, text2, length2);
}

int32_t nCompareCharNoCase(char16_t c1, char16_t c2) {
  // The explicit length of 1 matters: a single character has no terminator after it.
  return pTextService()->nCompareWide(kTextLocaleUser, 3, &c1, 1, &c2, 1);
}

int32_t nCompareAnsiCharNoCase(char c1, char c2) {
  return pTextService()->nCompareAnsi(kTextLocaleFrench, 3, &c1, 1, &c2, 1);
}

int32_t nCompareNatural(const char16_t* text1, int32_t length1, const char16_t* text2, int32_t length2,
                        uint32_t flags) {
  return nNatural(text1, length1, text2, length2, flags);
}

int32_t nCompareNaturalAnsi(const char* text1, int32_t length1, const char* text2, int32_t length2,
                            uint32_t flags) {
  return nNatural(text1, length1, text2, length2, flags);
}

int32_t nCompareWideFlags(const char16_t* text1, int32_t length1, const char16_t* text2, int32_t length2,
                          uint32_t flags) {
  // These flags are used only for locale order without natural order; nNatural gets its own set
  // from nCompareUnderFlags.
  uint32_t localeFlags = (flags & kCmpServiceOrder) ? 0x90000000u : 0x10000000u;
  return nCompareUnderFlags(text1, length1, text2, length2, flags, nNormaliseForCompare,
                            [&](const char16_t* a, int32_t na, const char16_t* b, int32_t nb) {
                              return nCompareTextLocale(a, na, b, nb, localeFlags);
                            });
}

int32_t nCompareAnsiText(const char* text1, int32_t length1, const char* text2, int32_t length2, uint32_t flags) {
  return nCompareUnderFlags(text1, length1, text2, length2, flags, nNormaliseForCompareAnsi,
                            [](const char* a, int32_t na, const char* b, int32_t nb) {
                              // Goes character by character, so the first unequal pair decides and
                              // letters are not weighed together as in the wide form. When the
                              // common part is equal, the shorter text comes first.
                              CTextService* service = pTextService();
                              uint32_t locale = service->nLocale();
                              for (int32_t i = 0; i < na && i < nb; ++i)
                                if (int32_t r = service->nCompareAnsi(locale, kTextSortWeights, a + i, 1, b + i, 1))
                                  return r;
                              return nCompareSign(na - nb);
                            });
}

const char16_t* pszFindNoCase(const char16_t* text, const char16_t* pattern) {
  // An empty pattern is refused here; the loop below would otherwise match it at the first
  // character.
  if (!text || !pattern || !*pattern) return nullptr;
  for (; *text; ++text) {
    int32_t i = 0;
    while (pattern[i] && text[i] && nCharUpper(text[i]) == nCharUpper(pattern[i])) ++i;
    // The pattern ran out, so all of it matched. The answer points into the caller's text:
    // searching "xAb" for "ab" returns the address of "Ab".
    if (!pattern[i]) return text;
  }
  return nullptr;
}

int32_t nMapText(uint32_t flags, char16_t* destination, int32_t destinationLength, const char16_t* source,
                 int32_t sourceLength) {
  // The default here is the French locale, whereas the wide comparisons above default to
  // kTextLocaleUser.
  uint32_t locale = nPickLocale(&flags, kTextLocaleFrench);
  return pTextService()->nMapWide(locale, flags, destination, destinationLength, source, sourceLength);
}

int32_t nMapTextAnsi(uint32_t flags, char* destination, int32_t destinationLength, const char* source,
                     int32_t sourceLength) {
  uint32_t locale = nPickLocale(&flags, kTextLocaleFrench);
  return pTextService()->nMapAnsi(locale, flags, destination, destinationLength, source, sourceLength);
}

int32_t nNormaliseForCompare(uint32_t flags, const char16_t* source, int32_t sourceLength, char16_t* destination,
                             int32_t destinationLength) {
  int32_t n = nMeasureText(source, sourceLength);
  // Trimming moves the local pointer and length only; the caller's text is not changed.
  if (flags & kCmpTrimSpaces) Trim(&source, &n);
  uint32_t serviceFlags = nServiceFlags(flags);
  if (!(serviceFlags & kTextDropWhiteSpace)) {
    if (serviceFlags) return pTextService()->nMapWideDefault(serviceFlags, destination, destinationLength, source, n);
    return nCopyTrimmed(source, n, destination, destinationLength);
  }
  // The wide mapping has no white-space removal: drop it here, then fold
  // with the remaining flags.
  if (destinationLength <= 0) return 0;
  // Despite the name kCmpDropSpacesAnsi, wide texts honour it too: "a b" is written as "ab" with
  // length 2. The bound keeps one place for the terminator.
  int32_t written = 0;
  for (int32_t i = 0; i < n && written < destinationLength - 1; ++i)
    if (!bSpace(source[i]) && source[i] != 0xA0) destination[written++] = source[i];
  destination[written] = 0;
  serviceFlags &= ~kTextDropWhiteSpace;
  if (!serviceFlags) return written;
  // The mapping runs in place, with destination as both source and target, so no second buffer is
  // needed.
  return pTextService()->nMapWideDefault(serviceFlags, destination, destinationLength, destination, written);
}

int32_t nNormaliseForCompareAnsi(uint32_t flags, const char* source, int32_t sourceLength, char* destination,
                                 int32_t destinationLength) {
  int32_t n = nMeasureText(source, sourceLength);
  if (flags & kCmpTrimSpaces) Trim(&source, &n);
  uint32_t serviceFlags = nServiceFlags(flags);
  // The 8-bit mapping receives the white-space flag directly, so it needs no loop of its own as
  // the wide form does.
  if (serviceFlags) return pTextService()->nMapAnsiDefault(serviceFlags, destination, destinationLength, source, n);
  return nCopyTrimmed(source, n, destination, destinationLength);
}
