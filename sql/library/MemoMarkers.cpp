/*
 * Finds the KVMemoBinaire markers in an SQL text and records the position, path and kind of each,
 * up to kMaxMemoMarkers. nScanMarkers empties the list, cuts the text into tokens with bReadToken
 * and feeds them in order to a MarkerScanner, which follows three token patterns side by side.
 * When a pattern completes, the scanner stores its entry, if it calls for one, and starts all
 * patterns afresh.
 */
#include "sql/library/MemoMarkers.h"

#include <algorithm>
#include <new>
#include <string_view>

namespace sql {
namespace {

// The pattern arrays below hold these values as plain numbers, so renumbering a kind means
// changing them as well.
enum TokenKind : uint8_t {
  kTokOther = 0, kTokMarkerWord = 1, kTokOpen = 2, kTokClose = 3, kTokBraceOpen = 4,
  kTokBraceClose = 5, kTokNumber = 6, kTokString = 7, kTokComma = 8,
};

constexpr size_t kMaxTokenText = 127;

struct Token {
  TokenKind kind;
  size_t start;
  size_t end;  // one past the last character
};

struct Pattern {
  std::u16string_view tokens;  // the token kinds in order
};

// 0: a lone number; 1: {KVMemoBinaire('path')}; 2: {KVMemoBinaire('path', 'kind')}.
constexpr char16_t kLoneNumber[] = {6};
constexpr char16_t kOneString[] = {4, 1, 2, 7, 3, 5};
constexpr char16_t kTwoStrings[] = {4, 1, 2, 7, 8, 7, 3, 5};
constexpr Pattern kPatterns[] = {{{kLoneNumber, 1}}, {{kOneString, 6}}, {{kTwoStrings, 8}}};
constexpr size_t kPatternCount = std::size(kPatterns);

bool bIsSeparator(char16_t c) {
  // The length is given explicitly because the list begins with a NUL, which would otherwise end
  // it at once.
  return std::u16string_view(u"\0 !\"%&'()*+,-./:;=?[]{|}", 24).find(c) != std::u16string_view::npos;
}

bool bEqualsNoCase(std::u16string_view text, std::u16string_view ascii) {
  auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; };
  return text.size() == ascii.size() &&
         std::equal(text.begin(), text.end(), ascii.begin(), [&](char16_t a, char16_t b) { return lower(a) == lower(b); });
}

// Reads the token at p (spaces skipped): false at the end of the text or in
// an unterminated string.
bool bReadToken(std::u16string_view sql, size_t p, Token& token) {
  while (p < sql.size() && sql[p] == u' ') ++p;
  if (p >= sql.size()) return false;
  const char16_t c = sql[p];
  token.start = p;
  if (c == u'\'' || c == u'"') {
    size_t i = p + 1;
    for (;; ++i) {
      // An unterminated string ends the whole scan; markers found before it are kept.
      if (i >= sql.size()) return false;
      if (sql[i] != c) continue;
      if (i + 1 < sql.size() && sql[i + 1] == c) {
        ++i;  // a doubled quote stays inside
        continue;
      }
      break;
    }
    // The token includes both quotes, which TakeString strips again.
    token = {kTokString, p, i + 1};
    return true;
  }
  if (bIsSeparator(c)) {
    const std::u16string_view kinds = u"(){},";
    // In the same order as the characters in kinds, since the position found there is the index
    // here.
    static constexpr TokenKind kKinds[] = {kTokOpen, kTokClose, kTokBraceOpen, kTokBraceClose, kTokComma};
    const size_t at = kinds.find(c);
    token = {at == std::u16string_view::npos ? kTokOther : kKinds[at], p, p + 1};
    return true;
  }
  size_t end = p;
  while (end < sql.size() && !bIsSeparator(sql[end])) ++end;
  // Only the compared text is cut to 127 characters; the token still ends at the end of the word,
  // so the scan resumes after it.
  const std::u16string_view word = sql.substr(p, std::min(end - p, kMaxTokenText));
  TokenKind kind = kTokOther;
  if (bEqualsNoCase(word, u"KVMemoBinaire"))
    kind = kTokMarkerWord;
  else if (std::all_of(word.begin(), word.end(), [](char16_t d) { return d >= u'0' && d <= u'9'; }))
    kind = kTokNumber;
  token = {kind, p, end};
  return true;
}

uint32_t nKindOfName(std::u16string_view name) {
  if (bEqualsNoCase(name, u"Champ") || bEqualsNoCase(name, u"Field")) return kMarkerField;
  if (bEqualsNoCase(name, u"ChampTexte") || bEqualsNoCase(name, u"TextField")) return kMarkerTextField;
  if (bEqualsNoCase(name, u"FichierTexte") || bEqualsNoCase(name, u"TextFile")) return kMarkerTextFile;
  // Any other name counts as a binary file.
  return kMarkerBinaryFile;
}

class MarkerScanner {
 public:
  MarkerScanner(std::u16string_view sql, SqlMarkerList& list) : m_sql(sql), m_list(list) {}

  // Advances each pattern by one token or resets it. In {KVMemoBinaire('a')} patterns 1 and 2 run
  // level through the string; the closing parenthesis then advances 1 and resets 2, and the
  // closing brace completes 1.
  void Feed(const Token& token) {
    int candidate = -1;
    for (size_t k = 0; k < kPatternCount; ++k) {
      Progress& state = m_progress[k];
      const std::u16string_view expected = kPatterns[k].tokens;
      if (state.matched == expected.size()) {
        Consider(candidate, k);
      } else if (token.kind == expected[state.matched]) {
        if (token.kind == kTokString) TakeString(k, token);
        if (state.matched++ == 0) state.start = token.start;
        if (state.matched == expected.size()) {
          state.end = token.end;
          Consider(candidate, k);
        }
      } else {
        state.matched = 0;
      }
    }
    if (candidate < 0) return;
    // A finished pattern is held back while another has matched more tokens.
    for (const Progress& other : m_progress)
      if (other.matched > m_progress[candidate].matched) return;
    Matched(static_cast<size_t>(candidate));
  }

 private:
  struct Progress {
    size_t matched = 0;
    size_t start = 0;
    size_t end = 0;
  };

  void Consider(int& candidate, size_t k) const {
    if (candidate < 0 || m_progress[k].matched > m_progress[candidate].matched) candidate = static_cast<int>(k);
  }

  void TakeString(size_t pattern, const Token& token) {
    const char16_t quote = m_sql[token.start];
    const std::u16string_view inside =
        m_sql.substr(token.start + 1, std::min(token.end - token.start - 2, kMaxTokenText));
    // Pattern 2 relies on pattern 1 for the path: their first four tokens are the same, so pattern
    // 1 stores the first string for both. The comma resets pattern 1, so the second string cannot
    // overwrite the path.
    if (pattern == 1) {
      m_fileText.clear();
      for (size_t i = 0; i < inside.size(); ++i) {
        m_fileText += inside[i];
        // Keeps one of two doubled quotes: 'l''eau' gives l'eau.
        if (inside[i] == quote && i + 1 < inside.size() && inside[i + 1] == quote) ++i;
      }
    } else if (pattern == 2) {
      // Runs for both strings of pattern 2; the second replaces the path with the kind name.
      m_kindName.assign(inside);
    }
  }

  void Matched(size_t pattern) {
    const Progress& state = m_progress[pattern];
    // A lone number adds no entry, and neither does a marker found when the list is full, but both
    // still reset the patterns.
    if (pattern != 0 && m_list.count < kMaxMemoMarkers) {
      SqlMemoMarker& entry = m_list.entries[m_list.count++];
      entry.kind = pattern == 2 ? nKindOfName(m_kindName) : kMarkerBinaryFile;
      entry.start = static_cast<uint32_t>(state.start);
      // The span runs from brace to brace: SELECT {KVMemoBinaire('a')} gives start 7 and length
      // 20.
      entry.length = static_cast<uint32_t>(state.end - state.start);
      entry.text = m_fileText;
    }
    m_fileText.clear();
    m_kindName.clear();
    for (Progress& each : m_progress) each.matched = 0;
  }

  std::u16string_view m_sql;
  SqlMarkerList& m_list;
  Progress m_progress[kPatternCount];
  std::u16string m_fileText;
  std::u16string m_kindName;
};

}  // namespace

SqlMarkerList* pNewMarkerList() noexcept { return new (std::nothrow) SqlMarkerList; }

uint32_t nScanMarkers(SqlMarkerList* list, const std::u16string& sql) {
  ClearMarkerList(list);
  MarkerScanner scanner(sql, *list);
  size_t position = 0;
  Token token;
  // The second test makes sure that each round moves forward, so the loop ends.
  while (bReadToken(sql, position, token) && token.end > position) {
    scanner.Feed(token);
    position = token.end;
  }
  return list->count;
}

void FreeMarkerList(SqlMarkerList* list) noexcept { delete list; }

void ClearMarkerList(SqlMarkerList* list) noexcept {
  // Swapping with an empty string gives the memory back, which clear() need not do. The other
  // fields keep old values, so only the first count entries are meaningful.
  for (SqlMemoMarker& entry : list->entries) std::u16string().swap(entry.text);
  list->count = 0;
}

}  // namespace sql
