/*
 * Builds one static table of currency names beside a constant array of rates, matched by index.
 * The first call copies the names into writable storage, renames the free slots from a loaded word
 * and replaces the first name with the euro sign. A non-zero count marks the table as built, so
 * later calls return it unchanged whatever source they pass.
 */
#include "common/currency/CurrencyTable.h"

#include <cstring>
#include <initializer_list>

namespace {

// Must keep the order of kNames. The second entry, 6559570, belongs to F and means 6.55957 units
// for one euro.
constexpr int32_t kRates[kCurrencyCount] = {
    1000000, 6559570, 1936270000, 40339900, 40339900, 1955830, 13760300, 0, 166386000,
    787564,  2203710, 200482000,  0,        0,        340750000, 5945730, 0, 0,
    0,       0,       0,          0,        0,        0,         0,       0, 585274,
    0,       15646600, 0,         0,        0,        429300,    0,       239640000, 30126000};

constexpr const char16_t* kNames[kCurrencyCount] = {
    u"EURO",    u"F",       u"ITL",     u"BEF",     u"LUF",     u"DEM",     u"ATS",     u"DKK",    u"ESP",
    u"IEP",     u"NLG",     u"PTE",     u"GBP",     u"SEK",     u"GRD",     u"FIM",     u"libre 1", u"libre 2",
    u"libre 3", u"libre 4", u"libre 5", u"libre 6", u"libre 7", u"libre 8", u"libre 9", u"libre10", u"CYP",
    u"CZK",     u"EEK",     u"HUF",     u"LTL",     u"LVL",     u"MTL",     u"PLN",     u"SIT",     u"SKK"};

char16_t gNames[kCurrencyCount][kCurrencyNameLength];
SCurrencyTable gTable = {kRates, gNames, 0};

// Keeps at most seven characters and fills the rest of the name with zeros, so nothing of a longer
// old name remains.
void Copy(char16_t* pTo, const char16_t* pFrom, size_t n) {
  size_t i = 0;
  for (; i + 1 < kCurrencyNameLength && i < n && pFrom[i]; ++i) pTo[i] = pFrom[i];
  for (; i < kCurrencyNameLength; ++i) pTo[i] = 0;
}

size_t nLen(const char16_t* p) {
  size_t n = 0;
  while (p[n]) ++n;
  return n;
}

// Free slots are named after message 3389 (its last character dropped)
// followed by the slot's number.
void NameFreeSlots(PFN_nLoadMessageText pLoad) {
  char16_t word[kCurrencyNameLength] = {};
  if (pLoad) pLoad(3389, word, kCurrencyNameLength);
  size_t n = nLen(word);
  // An empty word leaves the built names in place.
  if (n == 0) return;
  word[--n] = 0;
  for (char16_t* name : gNames) {
    // Twelve bytes are the six characters of the prefix; the slot's digit follows as name[6].
    if (std::memcmp(name, u"libre ", 12) == 0) {
      char16_t buf[kCurrencyNameLength] = {};
      Copy(buf, word, n);
      size_t k = nLen(buf);
      if (k + 1 < kCurrencyNameLength) buf[k] = name[6];
      Copy(name, buf, kCurrencyNameLength);
    } else if (std::memcmp(name, u"libre10", 14) == 0) {
      char16_t buf[kCurrencyNameLength] = {};
      // One more character is given up to make room for two digits. A loaded word ABCDEFG gives
      // ABCDEF1 for the first slot and ABCDE10 for the tenth.
      Copy(buf, word, n ? n - 1 : 0);
      size_t k = nLen(buf);
      for (char16_t digit : {u'1', u'0'})
        if (k + 1 < kCurrencyNameLength) buf[k++] = digit;
      Copy(name, buf, kCurrencyNameLength);
    }
  }
}

}  // namespace

const SCurrencyTable* pGetCurrencyTable(PFN_nLoadMessageText pLoad) noexcept {
  if (gTable.nCount != 0) return &gTable;
  for (uint16_t i = 0; i < kCurrencyCount; ++i) Copy(gNames[i], kNames[i], kCurrencyNameLength);
  NameFreeSlots(pLoad);
  Copy(gNames[0], u"\u20AC", 1);
  // Set last, since this is what makes later calls skip the building.
  gTable.nCount = kCurrencyCount;
  return &gTable;
}
