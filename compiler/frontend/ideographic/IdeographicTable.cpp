/*
 * Stores words in lists keyed by their first character and finds the longest one that starts a
 * text, ignoring case. The table owns the entries and the lists only point at them.
 * nMatchIdeographicKeyword walks a run until a keyword starts, and callers repeat it on the rest.
 * OfferName uses the same walk to pick the names that keyword matching would cut.
 */
#include "compiler/frontend/ideographic/IdeographicTable.h"

#include <algorithm>
#include <new>

#include "common/text/Utf8.h"
#include "common/text/WideFold.h"
#include "common/text/WideText.h"
#include "compiler/frontend/lexer/CharClasses.h"

namespace {

bool bIsWalkStop(char16_t c) noexcept { return c == u'.' || c == 0x3002 || c == 0xFF0E; }

bool bStartsWithNoCase(const char16_t* text, int32_t length, const std::u16string& word) noexcept {
  if (int32_t(word.size()) > length) return false;
  for (size_t i = 0; i < word.size(); ++i)
    if (text[i] != word[i] && nCharUpper(text[i]) != nCharUpper(word[i])) return false;
  return true;
}

bool bAccepted(const CIdeographicTable::Entry& entry, int32_t at, int32_t length) noexcept {
  if (entry.rule == kRunStart && at != 0) return false;
  // Compared with the whole run, not with what is left of it: an entry of 2 characters is refused
  // anywhere in a run of 3.
  if (entry.rule == kWholeRun && entry.length < length) return false;
  return true;
}

}  // namespace

void CIdeographicTable::Clear() noexcept {
  m_byFirst.clear();
  m_entries.clear();
}

void CIdeographicTable::List(char16_t first, const Entry* entry) {
  std::vector<const Entry*>& list = m_byFirst[first];
  // Keeps the list longest first: 3 put into 4, 2 gives 4, 3, 2. Words of equal length stay in
  // order of arrival, so the earlier one is found first.
  auto at = std::find_if(list.begin(), list.end(), [&](const Entry* e) { return e->length < entry->length; });
  list.insert(at, entry);
}

bool AddIdeographicWord(CIdeographicTable& table, const char16_t* word, int32_t token, IdeographicPositionRule rule,
                        int32_t contextMask, int32_t nextContext) noexcept {
  if (!word || !*word) return false;
  try {
    auto entry = std::make_unique<CIdeographicTable::Entry>();
    entry->word = word;
    entry->length = int32_t(entry->word.size());
    entry->utf8Length = nUtf16ToUtf8(word, entry->length, nullptr, 0);
    entry->token = token;
    entry->rule = rule;
    entry->contextMask = contextMask;
    entry->nextContext = nextContext;
    // Owned by the table before any list points at it: a list that cannot
    // grow leaves the word listed in part, never a list pointing at a freed
    // word.
    const CIdeographicTable::Entry* kept = entry.get();
    table.m_entries.push_back(std::move(entry));
    char16_t first = word[0];
    char16_t upper = nFoldUnit(first, false, kToUpper), lower = nFoldUnit(first, false, kToLower);
    // The search uses the text's first character unfolded, so the word is listed under each case
    // form: "a" under both "a" and "A". The comparisons prevent double listing.
    table.List(first, kept);
    if (upper != first) table.List(upper, kept);
    if (lower != first && lower != upper) table.List(lower, kept);
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

const CIdeographicTable::Entry* pFindIdeographicWord(const CIdeographicTable& table, const char16_t* text,
                                                     int32_t length, int32_t context) noexcept {
  if (length <= 0) return nullptr;
  auto found = table.m_byFirst.find(text[0]);
  if (found == table.m_byFirst.end()) return nullptr;
  // A mask of 0 fits any context; otherwise it must contain all the context's bits. Mask 6 accepts
  // context 2 but not 1.
  for (const CIdeographicTable::Entry* entry : found->second)
    if ((entry->contextMask == 0 || (entry->contextMask & context) == context) &&
        bStartsWithNoCase(text, length, entry->word))
      return entry;
  return nullptr;
}

IdeographicMatch nMatchIdeographicKeyword(const CIdeographicTable& keywords, uint32_t options, const char16_t* text,
                                          int32_t length, int32_t* context, const char* utf8) noexcept {
  int32_t bytes = 0;
  for (int32_t at = 0; at < length;) {
    if (!(options & kMatchAcrossPoints) && bIsWalkStop(text[at])) return {0, at, bytes};
    const CIdeographicTable::Entry* entry = pFindIdeographicWord(keywords, text + at, length - at, *context);
    if (entry && bAccepted(*entry, at, length)) {
      // The keyword is left for the next call and the context stays unchanged, so that call finds
      // it again at place 0.
      if (at > 0) return {0, at, bytes};
      if (entry->nextContext) *context = entry->nextContext;
      return {entry->token, entry->length, entry->utf8Length};
    }
    // A surrogate pair is one UTF-8 sequence, so two units here go with four bytes there and both
    // counts stay in step.
    bool pair = text[at] >= 0xD800 && text[at] <= 0xDBFF && at + 1 < length;
    at += pair ? 2 : 1;
    if (utf8) bytes += nUtf8SequenceLength(uint8_t(utf8[bytes]));
  }
  return {0, length, bytes};
}

void OfferName(const CIdeographicTable& keywords, CIdeographicTable& names, const char16_t* name) noexcept {
  int32_t length = nWideLength(name);
  int32_t context = kIdeographicContextStart;
  IdeographicMatch match = nMatchIdeographicKeyword(keywords, kMatchAcrossPoints, name, length, &context, nullptr);
  // A shorter match means that a keyword lies inside the name or begins it. A name of 4 with a
  // keyword at place 2 is added; one that is itself a keyword, or holds none, is not.
  if (match.length < length) AddIdeographicWord(names, name, 0, kAnywhere, 0, 0);
}
