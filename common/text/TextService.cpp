/*
 * Compares, folds, keys and hashes text for a locale, reading 8-bit text through byte-indexed
 * tables and wide text through unit folding and collation. pTablesFor picks the table set for the
 * 8-bit operations and for the weight pass of nCompareWide. The Default operations pass
 * m_defaultLocale to their counterparts that take a locale. SetCharset sets the code page and
 * default locale that later calls work with. Callers reach the object through pTextService, which
 * prefers a bound service over a local one.
 */
#include "common/text/TextService.h"
#include "common/text/TextCompare.h"

#include <atomic>
#include <cstring>

#include <new>

#include "common/charsets/CharacterSets.h"
#include "common/charsets/Nations.h"
#include "common/text/CodePages.h"
#include "common/text/Collation.h"
#include "common/text/LanguageCodes.h"
#include "common/text/LocaleTables.h"
#include "common/text/WideFold.h"
#include "common/text/WideText.h"

namespace {

// pTablesFor and nCompareWide must agree on this test: the first answers the built-in set for
// these locales, the second then converts wide text to Windows-1252 bytes to index it.
bool bBuiltInLocale(uint32_t locale) {
  return locale == kTextLocaleNeutral || locale == kTextLocaleUser || locale == kTextLocaleFrench;
}

// Maps one byte through the tables of an 8-bit comparison mode (0-3).
uint8_t nMapByte(const CTextTableSet& set, uint32_t mode, uint8_t byte) {
  // Accents go before case, so the upper table sees the bare letter: if unaccent takes 0xE9 to
  // 0x65 and upper takes 0x65 to 0x45, mode 3 yields 0x45.
  if (mode & 2) byte = set.unaccent[byte];
  if (mode & 1) byte = set.upper[byte];
  return byte;
}

// Fold entry of a wide unit for the name comparison: accents removed, upper case.
char16_t nNameFold(char16_t unit) { return nFoldUnit(unit, true, kToUpper); }

// Names compared ignoring case and accents: units up to 255 by their fold,
// runs above 255 by collation, the longer text greater at the end.
int32_t nCompareFolded(uint32_t locale, const char16_t* a, int32_t na, const char16_t* b, int32_t nb) {
  int32_t i = 0, j = 0;
  while (i < na && j < nb) {
    if (a[i] > 0xFF && b[j] > 0xFF) {
      // The two runs are measured apart and may differ in length. Collation gets them whole
      // because it may weigh several units together; a result of 0 moves both indexes past their
      // runs.
      int32_t ei = i, ej = j;
      while (ei < na && a[ei] > 0xFF) ++ei;
      while (ej < nb && b[ej] > 0xFF) ++ej;
      bool ok;
      int32_t result = nCollate(locale, 3, a + i, ei - i, b + j, ej - j, &ok);
      if (result) return result;
      i = ei, j = ej;
      continue;
    }
    // Reached when at least one of the two units is up to 255. The other may still match by its
    // fold: U+0160 folds to S and equals a plain s.
    char16_t fa = nNameFold(a[i]), fb = nNameFold(b[j]);
    if (fa != fb) return fa < fb ? -1 : 1;
    ++i, ++j;
  }
  // At least one text is used up here, so the sign tells which has units left: AB against ABC
  // gives 0 - 1, hence -1.
  return nCompareSign((na - i) - (nb - j));
}

// The djb2 step over the sort key of a run above U+00FF, without the key's
// terminating 0.
uint32_t nHashCollationRun(uint32_t hash, uint32_t locale, const char16_t* run, int32_t n) {
  uint8_t small[256];
  std::vector<uint8_t> large;
  uint8_t* key = small;
  // The first call tries the stack buffer. A length above 256 is taken as the size the key needs,
  // and the key is made again in a buffer of that size.
  int32_t length = nCollationKey(locale, 3, run, n, small, int32_t(sizeof small));
  if (length > int32_t(sizeof small)) {
    large.resize(size_t(length));
    key = large.data();
    length = nCollationKey(locale, 3, run, n, key, length);
  }
  // Testing k + 1 leaves out the last byte of the key, and a length of 0 or 1 leaves the hash as
  // it was.
  for (int32_t k = 0; k + 1 < length; ++k) hash = hash * 33 + key[k];
  return hash;
}

// Whether nCompareFolded can meet the unit beside one up to 255 and compare
// their folds: units up to 255 and those above that fold into them (S with
// caron, Y with diaeresis).
bool bFoldsIntoLatin1(char16_t unit) { return unit <= 0xFF || nNameFold(unit) <= 0xFF; }

}  // namespace

// The same segments nCompareFolded compares: units that fold into the first
// 256 by their fold, each run of the others by its collation key.
uint32_t nHashForNameComparison(const char16_t* text, int32_t length) {
  const int32_t n = nMeasureText(text, length);
  // Resolved just as nCompareWide resolves kTextLocaleUser, so the hash and the name comparison
  // collate in the same locale. A new default locale can therefore change the hashes of texts with
  // units above 255.
  const uint32_t locale = nResolveLocale(kTextLocaleUser, pTextService()->nLocale());
  // An empty or null text answers this seed. For the text a, folded to A (65), the result is 5381
  // * 33 + 65 = 177638; larger values wrap at 32 bits.
  uint32_t hash = 5381;
  for (int32_t i = 0; i < n;) {
    if (bFoldsIntoLatin1(text[i])) {
      hash = hash * 33 + nNameFold(text[i++]);
      continue;
    }
    // text[i] has just failed the test, so the run holds at least one unit and the outer loop
    // moves on.
    int32_t end = i;
    while (end < n && !bFoldsIntoLatin1(text[end])) ++end;
    hash = nHashCollationRun(hash, locale, text + i, end - i);
    i = end;
  }
  return hash;
}

CTextService::CTextService() = default;

CTextService::~CTextService() {
  // Deletes the sets made by pBuildLocaleTables. Built-in and group sets are not put in this list
  // and are not owned here. Pointers to the built sets, handed out by pTablesFor, end with the
  // service.
  for (auto& entry : m_localeSets) delete entry.second;
}

void CTextService::SetCharset(int32_t charset, uint32_t locale) {
  m_charset = charset;
  m_codePage = int32_t(nCharsetToCodePage(uint32_t(charset)));
  m_defaultLocale = locale;
}

int32_t CTextService::nVersion() { return 2; }
int32_t CTextService::nCharset() { return m_charset; }
int32_t CTextService::nCodePage() { return m_codePage; }
uint32_t CTextService::nLocale() { return m_defaultLocale; }
// Differs from nLocale when the default locale is 0: nLocale then answers 0 and this answers 1036.
uint32_t CTextService::nProjectLocale() { return m_defaultLocale ? m_defaultLocale : kTextLocaleFrench; }

int32_t CTextService::nCompareWideDefault(uint32_t flags, const char16_t* text1, int32_t length1,
                                          const char16_t* text2, int32_t length2) {
  return nCompareWide(m_defaultLocale, flags, text1, length1, text2, length2);
}

int32_t CTextService::nCompareAnsiDefault(uint32_t flags, const char* text1, int32_t length1,
                                          const char* text2, int32_t length2) {
  return nCompareAnsi(m_defaultLocale, flags, text1, length1, text2, length2);
}

const CTextTableSet* CTextService::pTablesFor(uint32_t locale) {
  // The cheapest source comes first: built-in set, then the group source, then the sets kept here.
  // The first two answer without taking m_lock.
  if (bBuiltInLocale(locale)) return &BuiltInTables();
  if (m_groupTables)
    if (const CTextTableSet* group = m_groupTables(locale, m_codePage)) return group;
  // Held over both the search and the build, so two threads asking for the same new locale do not
  // build it twice. The vector holds pointers, so its growth does not move a set another thread is
  // reading.
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  for (auto& entry : m_localeSets)
    if (entry.first == locale) return entry.second;
  CTextTableSet* set = pBuildLocaleTables(locale, m_codePage);
  // A failed build is not remembered: the caller gets null and the next request tries again.
  if (set) m_localeSets.emplace_back(locale, set);
  return set;
}

int32_t CTextService::nCompareWide(uint32_t locale, uint32_t flags, const char16_t* text1, int32_t length1,
                                   const char16_t* text2, int32_t length2) {
  int32_t n1 = nMeasureText(text1, length1), n2 = nMeasureText(text2, length2);
  uint32_t collation = nResolveLocale(locale, m_defaultLocale);
  // Tests the locale as passed, before resolution, and the flags for exactly 3. The same request
  // with another flag bit goes on to the weights or collation below.
  if (locale == kTextLocaleUser && flags == 3) return nCompareFolded(collation, text1, n1, text2, n2);
  int32_t i = 0;
  const CTextTableSet* set;
  // Needs both flag bits and a table set. Without a set, i stays 0 and collation compares the
  // whole texts.
  if ((flags & kTextServiceOrder) && (flags & kTextSortWeights) && (set = pTablesFor(locale))) {
    // Built-in sets are indexed by Windows-1252 bytes, the others by bytes
    // of the service's code page.
    uint32_t page = bBuiltInLocale(locale) ? kCodePage1252 : uint32_t(m_codePage);
    uint8_t b1, b2;
    // Stops at the first unit that either text cannot express in the code page. The weights up to
    // there were equal, so collation takes over from i instead of starting again.
    for (; i < n1 && i < n2 && bWideCharToCodePageByte(page, text1[i], &b1) &&
           bWideCharToCodePageByte(page, text2[i], &b2);
         ++i)
      if (set->weight[b1] != set->weight[b2]) return set->weight[b1] < set->weight[b2] ? -1 : 1;
    if (i == n1 || i == n2) return nCompareSign(n1 - n2);  // one text ended: the shorter is smaller
  }
  bool ok;
  // The mask removes the top four flag bits, which steer this service, and leaves the comparison
  // flags: 0xA0000003 becomes 3.
  int32_t result = nCollate(collation, flags & 0x0FFFFFFF, text1 ? text1 + i : nullptr, n1 - i,
                            text2 ? text2 + i : nullptr, n2 - i, &ok);
  // A failed collation answers 0, which a caller cannot tell from equality.
  return ok ? result : 0;
}

int32_t CTextService::nCompareAnsi(uint32_t locale, uint32_t flags, const char* text1, int32_t length1,
                                   const char* text2, int32_t length2) {
  int32_t n1 = nMeasureText(text1, length1), n2 = nMeasureText(text2, length2);
  const auto* a = reinterpret_cast<const uint8_t*>(text1);
  const auto* b = reinterpret_cast<const uint8_t*>(text2);
  // Clears the top bits except kTextSortWeights, so 0xA0000000 becomes 0x20000000 and takes the
  // weight comparison. Any lower flag beside it leaves that branch.
  uint32_t mode = flags & ~0xD0000000u;
  if (mode == kTextSortWeights) {
    const CTextTableSet* set = pTablesFor(locale);
    if (!set) return -1;
    for (int32_t i = 0; i < n1 && i < n2; ++i) {
      // Weights are cut to their low byte, the same value SortKeyAnsiLocale stores.
      uint8_t w1 = uint8_t(set->weight[a[i]]), w2 = uint8_t(set->weight[b[i]]);
      if (w1 != w2) return w1 < w2 ? -1 : 1;
    }
    return 0;
  }
  if (mode > 7) return n1 ? 1 : n2 ? -1 : 0;
  // Modes 0 to 7 use the built-in set whatever locale was passed. pTablesFor does not answer null
  // for this locale, so the dereference needs no check.
  const CTextTableSet& set = *pTablesFor(kTextLocaleFrench);
  bool skip = mode & 4;
  int32_t i = 0, j = 0;
  for (;;) {
    // Skipping comes before the end test, so ignorable characters at the end of one text do not
    // make it the longer one.
    if (skip) {
      while (i < n1 && (set.classes[a[i]] & kClassIgnorable)) ++i;
      while (j < n2 && (set.classes[b[j]] & kClassIgnorable)) ++j;
    }
    if (i == n1 || j == n2) return i == n1 ? (j == n2 ? 0 : -1) : 1;
    // Mapped bytes compare as signed values: 0x80-0xFF order before 0x01-0x7F.
    int8_t m1 = int8_t(nMapByte(set, mode & 3, a[i])), m2 = int8_t(nMapByte(set, mode & 3, b[j]));
    if (m1 != m2) return m1 < m2 ? -1 : 1;
    ++i, ++j;
  }
}

void CTextService::SortKeyAnsi(uint8_t* destination, int32_t size, const char* text, int32_t length) {
  SortKeyAnsiLocale(m_defaultLocale, destination, size, text, length);
}

void CTextService::SortKeyAnsiLocale(uint32_t locale, uint8_t* destination, int32_t size, const char* text,
                                     int32_t length) {
  // The key has a fixed size and no terminator. A longer text is cut at size; a null text or a
  // missing set gives a key of zeros.
  if (!destination || size <= 0) return;
  const CTextTableSet* set = pTablesFor(locale);
  int32_t n = 0;
  if (set && text)
    for (; n < size && (length < 0 ? text[n] != 0 : n < length); ++n)
      destination[n] = uint8_t(set->weight[uint8_t(text[n])]);
  memset(destination + n, 0, size_t(size - n));
}

int32_t CTextService::nMapWideDefault(uint32_t flags, char16_t* destination, int32_t size,
                                      const char16_t* source, int32_t length) {
  return nMapWide(m_defaultLocale, flags, destination, size, source, length);
}

int32_t CTextService::nMapAnsiDefault(uint32_t flags, char* destination, int32_t size, const char* source,
                                      int32_t length) {
  return nMapAnsi(m_defaultLocale, flags, destination, size, source, length);
}

int32_t CTextService::nMapWide(uint32_t locale, uint32_t flags, char16_t* destination, int32_t size,
                               const char16_t* source, int32_t length) {
  // Without one of these flags nothing is written and the answer is 0. The locale plays no part in
  // the mapping, since nFoldUnit takes none.
  if (!(flags & (kTextUpperCase | kTextIgnoreAccents | kTextIgnoreIgnorable | kTextLowerCase))) return 0;
  int32_t n = nMeasureText(source, length);
  // Upper case wins when both case flags are given; in nMapAnsi lower case wins.
  WideCase caseMode = (flags & kTextUpperCase) ? kToUpper : (flags & kTextLowerCase) ? kToLower : kKeepCase;
  bool removeAccents = flags & kTextIgnoreAccents, dropSymbols = flags & kTextIgnoreIgnorable;
  int32_t needed = 0;
  // Folding turns one unit into one unit, so counting those kept gives the exact length of the
  // result.
  for (int32_t i = 0; i < n; ++i) needed += !(dropSymbols && bIgnorableUnit(source[i]));
  if (!destination) return needed;
  if (needed > size) return 0;  // the result does not fit: nothing is mapped
  // Fold into a temporary so that mapping in place is safe.
  char16_t small[256];
  char16_t* work = needed <= 256 ? small : new (std::nothrow) char16_t[size_t(needed)];
  if (!work) return 0;
  int32_t written = 0;
  for (int32_t i = 0; i < n; ++i)
    if (!(dropSymbols && bIgnorableUnit(source[i]))) work[written++] = nFoldUnit(source[i], removeAccents, caseMode);
  memcpy(destination, work, size_t(written) * sizeof(char16_t));
  if (work != small) delete[] work;
  // A result that fills the destination exactly gets no terminator: abc in size 3 is written
  // without one, in size 4 with one.
  if (written < size) destination[written] = 0;
  return written;
}

int32_t CTextService::nMapAnsi(uint32_t locale, uint32_t flags, char* destination, int32_t size,
                               const char* source, int32_t length) {
  const CTextTableSet* set = pTablesFor(locale);
  if (!set) set = &BuiltInTables();
  int32_t n = nMeasureText(source, length);
  const auto* in = reinterpret_cast<const uint8_t*>(source);
  // True for 0x800 alone or with flags 1 and 2. With 0x804 the test fails, and ignorable
  // characters are dropped instead of white space.
  bool dropWhite = (flags & ~3u) == kTextDropWhiteSpace;
  bool lower = !dropWhite && (flags & kTextLowerCase);
  // The lower-case flag switches on the case step, and the loop then picks the lower table: 0x100
  // gives mode 1.
  uint32_t mode = (flags & 7) | (lower ? 1 : 0);
  if (dropWhite) mode &= 3;
  auto bDropped = [&](uint8_t byte) {
    return dropWhite ? (set->classes[byte] & kClassWhiteSpace) != 0
                     : (mode & 4) && (set->classes[byte] & kClassIgnorable) != 0;
  };
  int32_t written = 0;
  for (int32_t i = 0; i < n; ++i) {
    uint8_t byte = in[i];
    if (bDropped(byte)) continue;
    if (mode & 2) byte = set->unaccent[byte];
    if (mode & 1) byte = lower ? set->lower[byte] : set->upper[byte];
    if (destination) {
      // Keeps one byte for the terminator and cuts a longer result, where nMapWide would write
      // nothing. As written does not pass i, mapping in place does not overwrite bytes still to be
      // read.
      if (written >= size - 1) break;
      destination[written] = char(byte);
    }
    ++written;
  }
  if (destination && size > 0) destination[written] = 0;
  return written;
}

int32_t CTextService::nParseLanguageCode(const char16_t* code, uint32_t* numbers, int32_t* count) {
  return nNationsOfLanguageCode(code, numbers, count);
}

const char16_t* CTextService::pszLocaleName(uint32_t nation) {
  const SNation* record = pFindNation(nation);
  return record ? record->szLocale : nullptr;
}

namespace {
CTextService* LocalService() {
  // Built on the first call; the language makes that initialization happen once even when threads
  // race for it.
  static CTextService service;
  return &service;
}
std::atomic<CTextService*> g_bound{nullptr};
}  // namespace

CTextService* pTextService() {
  // Pairs with the release store in BindTextService: a thread that sees the new pointer also sees
  // the setup done before binding. Binding takes no ownership and does not delete the previous
  // service.
  CTextService* bound = g_bound.load(std::memory_order_acquire);
  return bound ? bound : LocalService();
}

void BindTextService(CTextService* service) { g_bound.store(service, std::memory_order_release); }
