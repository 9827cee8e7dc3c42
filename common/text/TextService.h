#pragma once
// The one object that compares, folds and orders text for the whole system.
// The virtual machine makes it and hands it to every library as its service
// 12; the routines of TextCompare.h call it. Its operations are virtual and
// declared in the fixed order the libraries rely on.
#include <cstdint>
#include <mutex>
#include <utility>
#include <vector>

// Flags shared by comparison and mapping.
enum : uint32_t {
  kTextUpperCase = 0x1,          // ignore case by mapping to upper case
  kTextIgnoreAccents = 0x2,
  kTextIgnoreIgnorable = 0x4,    // skip the ignorable characters (symbols)
  kTextLowerCase = 0x100,        // map to lower case instead
  kTextDropWhiteSpace = 0x800,   // 8-bit mapping only
  kTextSortWeights = 0x20000000, // order by the table set's sort weights
  kTextCurrentLocale = 0x10000000,  // callers ask for the current locale
  kTextServiceOrder = 0x80000000,
};

// Locale identifiers the service treats specially.
enum : uint32_t {
  kTextLocaleNeutral = 0,
  kTextLocaleUser = 1024,
  kTextLocaleFrench = 1036,
};

// Character classes of a table set (bit flags).
enum : uint8_t {
  kClassDigit = 0x01,
  kClassLower = 0x02,
  kClassAccented = 0x04,
  kClassIgnorable = 0x08,
  kClassWhiteSpace = 0x10,
};

// Five byte-indexed tables serving one locale's 8-bit text.
struct CTextTableSet {
  uint8_t upper[256];
  uint8_t lower[256];
  uint8_t unaccent[256];
  uint8_t classes[256];
  uint16_t weight[256];
};

class CTextService {
public:
  CTextService();
  CTextService(const CTextService&) = delete;
  CTextService& operator=(const CTextService&) = delete;

  // 0: stores the character set, its code page and the default locale.
  virtual void SetCharset(int32_t charset, uint32_t locale);
  // 1: the interface version, 2.
  virtual int32_t nVersion();
  // 2, 3, 4
  virtual int32_t nCharset();
  virtual int32_t nCodePage();
  virtual uint32_t nLocale();
  // 5, 6: operations 7 and 8 in the default locale.
  virtual int32_t nCompareWideDefault(uint32_t flags, const char16_t* text1, int32_t length1,
                                      const char16_t* text2, int32_t length2);
  virtual int32_t nCompareAnsiDefault(uint32_t flags, const char* text1, int32_t length1,
                                      const char* text2, int32_t length2);
  // 7, 8: negative, 0 or positive; lengths of -1 mean up to the terminator.
  virtual int32_t nCompareWide(uint32_t locale, uint32_t flags, const char16_t* text1,
                               int32_t length1, const char16_t* text2, int32_t length2);
  virtual int32_t nCompareAnsi(uint32_t locale, uint32_t flags, const char* text1,
                               int32_t length1, const char* text2, int32_t length2);
  // 9, 10: the low byte of each character's sort weight; the rest of the
  // destination zero-filled.
  virtual void SortKeyAnsi(uint8_t* destination, int32_t size, const char* text, int32_t length);
  virtual void SortKeyAnsiLocale(uint32_t locale, uint8_t* destination, int32_t size,
                                 const char* text, int32_t length);
  // 11, 12: operations 13 and 14 in the default locale.
  virtual int32_t nMapWideDefault(uint32_t flags, char16_t* destination, int32_t size,
                                  const char16_t* source, int32_t length);
  virtual int32_t nMapAnsiDefault(uint32_t flags, char* destination, int32_t size,
                                  const char* source, int32_t length);
  // 13, 14: fold a text; answer the length written (operation 14 with no
  // destination: the length the result needs).
  virtual int32_t nMapWide(uint32_t locale, uint32_t flags, char16_t* destination, int32_t size,
                           const char16_t* source, int32_t length);
  virtual int32_t nMapAnsi(uint32_t locale, uint32_t flags, char* destination, int32_t size,
                           const char* source, int32_t length);
  // 15: the default locale, or the virtual machine's own when none is set.
  virtual uint32_t nProjectLocale();
  // 16: nation numbers of a language code ("fr", "fr-CA"); numbers holds 16.
  // Answers 0 nothing matched, 1 long form only, 2 both, 3 short form only.
  virtual int32_t nParseLanguageCode(const char16_t* code, uint32_t* numbers, int32_t* count);
  // 17: the locale name of a nation ("" for the user nations), null when the
  // number is not a nation.
  virtual const char16_t* pszLocaleName(uint32_t nation);
  // 18
  virtual ~CTextService();

  // The built-in Windows-1252 table set (locales 0, 1024 and 1036).
  static const CTextTableSet& BuiltInTables();

  // The table set of a locale's language group for text in a code page, or
  // null when the group has none for that code page.
  using GroupTablesSource = const CTextTableSet* (*)(uint32_t locale, int32_t codePage);
  // Installed by the virtual machine: its language groups' table sets serve
  // the locales before a set is built for the locale alone.
  void SetGroupTables(GroupTablesSource source) { m_groupTables = source; }

private:
  const CTextTableSet* pTablesFor(uint32_t locale);
  uint32_t nResolve(uint32_t locale) const;

  int32_t m_charset = 127;
  int32_t m_codePage = 0;
  uint32_t m_defaultLocale = kTextLocaleFrench;
  // Table sets built for other locales, kept until the service ends so that
  // a thread working in one locale never loses its set to another thread.
  std::vector<std::pair<uint32_t, CTextTableSet*>> m_localeSets;
  std::recursive_mutex m_lock;  // guards m_localeSets
  GroupTablesSource m_groupTables = nullptr;
};

// The service this copy of the library works with: the one bound from the
// virtual machine, else a service of this copy made on first use.
CTextService* pTextService();
// Binds the virtual machine's service (null goes back to the local one).
void BindTextService(CTextService* service);
