#pragma once
// The word tables of one compiler object: the keyword dictionary (words to
// token numbers, with the hidden start words of the compilation modes), the
// two dictionaries of built-in object names (words to codes), the
// ideographic keyword and names tables, and the static translation table
// that spells every entry in French, English and Chinese.
#include <cstdint>
#include <memory>

#include "compiler/frontend/ideographic/IdeographicTable.h"
#include "compiler/frontend/keywords/KeywordDictionary.h"

// Language columns of the translation table.
enum LanguageColumn : uint8_t {
  kColumnFrench = 0,
  kColumnEnglish = 1,
  kColumnChinese = 2,
};
// The column of a run's language code: 12 French, 4 Chinese, else English.
LanguageColumn ColumnOfLanguageCode(uintptr_t languageCode) noexcept;

struct TranslationRow {
  const char16_t* text[3];  // by LanguageColumn
};
inline constexpr int32_t kTranslationRowCount = 372;
const TranslationRow* TranslationTable() noexcept;

enum SpecialNameDictionary : int32_t {
  kFirstSpecialNames = 0,
  kSecondSpecialNames = 1,
};

// The start word that a compilation puts, with CR LF, in front of its
// source to choose what the grammar reads; null for a token without one.
const char16_t* pszStartWord(int32_t token) noexcept;

class CKeywordTables;
// The text of a keyword or a built-in name in the language column (by
// its row of the translation table); null when the name has none.
const char16_t* pszKeywordName(const CKeywordTables& tables, const char16_t* name, int32_t column) noexcept;

class CKeywordTables {
 public:
  // Builds the tables once; false (and not built) when a dictionary could
  // not be made, so a later call tries again.
  bool bBuild() noexcept;
  bool bIsBuilt() const noexcept { return m_built; }
  // Takes effect for tables built afterwards.
  void EnableIdeographicKeywords() noexcept { m_ideographic = true; }
  bool bIdeographicKeywords() const noexcept { return m_ideographic; }

  // The token of a keyword (0 when the word is none, or before the build).
  int32_t nFindKeyword(const char16_t* word) const noexcept;
  int32_t nFindKeyword(const CFoldedWord& word) const noexcept;
  // The token of a keyword and, in *spelling, the keyword as spelt; -1 and
  // null for a null or empty word and for a word that is none.
  int32_t nFindKeywordSpelling(const char16_t* word, const char16_t** spelling) const noexcept;
  // The code of a built-in name from the first, then the second dictionary;
  // 0 when in neither. spelling (may be null) gets the entry's word.
  int32_t nLookupSpecialName(const char16_t* word, const char16_t** spelling) const noexcept;
  // 1 for null, for a special name, and for a non-empty keyword.
  int32_t bIsReservedWord(const char16_t* name) const noexcept;

  CKeywordDictionary* pKeywords() const noexcept { return m_keywords.get(); }
  CKeywordDictionary* pSpecialNames(SpecialNameDictionary which) const noexcept {
    return which == kFirstSpecialNames ? m_first.get() : m_second.get();
  }
  const CIdeographicTable& IdeographicKeywords() const noexcept { return m_ideographicKeywords; }
  const CIdeographicTable& IdeographicNames() const noexcept { return m_ideographicNames; }
  CIdeographicTable& IdeographicNames() noexcept { return m_ideographicNames; }

 private:
  bool bFillKeywords() noexcept;
  bool bFillSpecialNames() noexcept;

  std::unique_ptr<CKeywordDictionary> m_keywords;
  std::unique_ptr<CKeywordDictionary> m_first;
  std::unique_ptr<CKeywordDictionary> m_second;
  CIdeographicTable m_ideographicKeywords;
  CIdeographicTable m_ideographicNames;
  bool m_built = false;
  bool m_ideographic = false;
};
