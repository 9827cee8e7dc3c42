/*
 * Fills the word dictionaries of a CKeywordTables object from constant arrays and answers lookups
 * on them. bBuild makes the keyword dictionary first, then the two dictionaries of special names,
 * and sets m_built only after the last insertion has worked. An entry keeps a value (token or
 * code) and a row of the translation table, which lets pszKeywordName go from a word in one
 * spelling to its text in another language column. The lookups test for a dictionary that is not
 * there yet, so they can be called before the build.
 */
#include "compiler/frontend/keywords/KeywordTables.h"

#include <new>

#include "compiler/frontend/keywords/KeywordData.h"

namespace {

constexpr uintptr_t kLanguageFrench = 12;
constexpr uintptr_t kLanguageChinese = 4;

std::unique_ptr<CKeywordDictionary> NewDictionary() noexcept {
  return std::unique_ptr<CKeywordDictionary>(new (std::nothrow) CKeywordDictionary);
}

// False only when pInsertName gives no entry. Value and row are written here whatever the entry
// held before.
bool bInsert(CKeywordDictionary& dictionary, const char16_t* word, int32_t value, int32_t row) noexcept {
  CKeywordDictionary::Entry* entry = dictionary.pInsertName(word);
  if (!entry) return false;
  entry->value = value;
  entry->row = row;
  return true;
}

}  // namespace

LanguageColumn ColumnOfLanguageCode(uintptr_t languageCode) noexcept {
  if (languageCode == kLanguageFrench) return kColumnFrench;
  if (languageCode == kLanguageChinese) return kColumnChinese;
  return kColumnEnglish;
}

const TranslationRow* TranslationTable() noexcept { return kTranslationRows; }

const char16_t* pszStartWord(int32_t token) noexcept {
  for (const StartWord& start : kStartWords)
    if (start.token == token) return start.word;
  return nullptr;
}

bool CKeywordTables::bFillKeywords() noexcept {
  // Start words are entered with row 0, which pszKeywordName takes as a real row and not as "no
  // row".
  for (const StartWord& start : kStartWords)
    if (!bInsert(*m_keywords, start.word, start.token, 0)) return false;
  for (const KeywordEntry& entry : kKeywordEntries)
    if (!bInsert(*m_keywords, entry.word, entry.token, entry.row)) return false;
  // This table is a plain member and is not remade like the dictionaries. When a build fails later
  // on, the next one finds it filled and must not enter the words twice.
  if (m_ideographic && m_ideographicKeywords.bIsEmpty())
    for (const IdeographicKeyword& word : kIdeographicKeywords)
      if (!AddIdeographicWord(m_ideographicKeywords, word.word, word.token, word.rule, word.contextMask,
                              word.nextContext)) {
        m_ideographicKeywords.Clear();  // so that the next build enters them all
        return false;
      }
  return true;
}

bool CKeywordTables::bFillSpecialNames() noexcept {
  // The entry itself says which dictionary it belongs to. Both must exist by now, as the pointer
  // is dereferenced untested.
  for (const SpecialNameEntry& entry : kSpecialNames)
    if (!bInsert(*pSpecialNames(entry.dictionary), entry.word, entry.code, entry.row)) return false;
  if (m_ideographic)
    for (const SpecialNameEntry& entry : kChineseSpecialNames)
      if (!bInsert(*m_first, entry.word, entry.code, 0)) return false;
  return true;
}

bool CKeywordTables::bBuild() noexcept {
  if (m_built) return true;
  // After a failed build the dictionaries may be partly filled. The next call replaces them here
  // and below, which frees the old ones, so pointers got earlier from pKeywords or pSpecialNames
  // must not be kept across it.
  m_keywords = NewDictionary();
  if (!m_keywords || !bFillKeywords()) return false;
  m_first = NewDictionary();
  m_second = NewDictionary();
  if (!m_first || !m_second || !bFillSpecialNames()) return false;
  m_built = true;
  return true;
}

int32_t CKeywordTables::nFindKeyword(const char16_t* word) const noexcept {
  const CKeywordDictionary::Entry* entry = m_keywords ? m_keywords->pFind(word) : nullptr;
  return entry ? entry->value : 0;
}

int32_t CKeywordTables::nFindKeyword(const CFoldedWord& word) const noexcept {
  const CKeywordDictionary::Entry* entry = m_keywords ? m_keywords->pFind(word) : nullptr;
  return entry ? entry->value : 0;
}

int32_t CKeywordTables::nFindKeywordSpelling(const char16_t* word, const char16_t** spelling) const noexcept {
  // With a spelling pointer given, *spelling is written on both outcomes, so the caller does not
  // see an old value.
  const CKeywordDictionary::Entry* entry = m_keywords && word && *word ? m_keywords->pFind(word) : nullptr;
  if (spelling) *spelling = entry ? entry->word : nullptr;
  return entry ? entry->value : -1;
}

const char16_t* pszKeywordName(const CKeywordTables& tables, const char16_t* name, int32_t column) noexcept {
  // The column indexes text[3] below, so only 0 to 2 may pass.
  if (column < kColumnFrench || column > kColumnChinese) return nullptr;
  auto text = [column](const CKeywordDictionary::Entry* entry) -> const char16_t* {
    return entry && entry->row >= 0 && entry->row < kTranslationRowCount ? kTranslationRows[entry->row].text[column]
                                                                         : nullptr;
  };
  const CKeywordDictionary::Entry* keyword = name && *name && tables.pKeywords() ? tables.pKeywords()->pFind(name) : nullptr;
  // A keyword with a negative row has no text but does not end the search: the special names are
  // still asked.
  if (keyword && keyword->row >= 0) return text(keyword);
  for (SpecialNameDictionary which : {kFirstSpecialNames, kSecondSpecialNames})
    if (CKeywordDictionary* names = tables.pSpecialNames(which))
      if (const CKeywordDictionary::Entry* entry = names->pFind(name)) return text(entry);
  return nullptr;
}

int32_t CKeywordTables::nLookupSpecialName(const char16_t* word, const char16_t** spelling) const noexcept {
  // A word in both dictionaries gets the code of the first. When neither has it, *spelling keeps
  // what it held, unlike in nFindKeywordSpelling.
  for (CKeywordDictionary* dictionary : {m_first.get(), m_second.get()}) {
    const CKeywordDictionary::Entry* entry = dictionary ? dictionary->pFind(word) : nullptr;
    if (!entry) continue;
    if (spelling) *spelling = entry->word;
    return entry->value;
  }
  return 0;
}

int32_t CKeywordTables::bIsReservedWord(const char16_t* name) const noexcept {
  if (!name) return 1;
  if (nLookupSpecialName(name, nullptr)) return 1;
  return *name && nFindKeyword(name) ? 1 : 0;
}
