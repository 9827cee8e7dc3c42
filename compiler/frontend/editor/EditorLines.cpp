/*
 * Cuts an editor line into runs and finds the keyword or name at the start of a text. CLineWalk
 * moves from left to right, takes run ends from EditorScanRun and sends each run to the sink,
 * whose answer 0 ends the walk. The ideographic context is carried from word to word, so the words
 * must be matched in line order. A word can be reported in several pieces when a keyword lies
 * inside it.
 */
#include "compiler/frontend/editor/EditorLines.h"

#include <string>

#include "compiler/frontend/ideographic/IdeographicTable.h"
#include "compiler/frontend/keywords/KeywordTables.h"
#include "compiler/frontend/lexer/EditorScan.h"

namespace {

bool bIsSpaceChar(char16_t c) noexcept { return c == u' ' || (c >= 9 && c <= 13) || c == 0xA0; }
bool bIsSlash(char16_t c) noexcept { return c == u'/' || c == 0xFF0F; }
// Also takes the ideographic comma and the fullwidth comma.
bool bIsComma(char16_t c) noexcept { return c == u',' || c == 0x3001 || c == 0xFF0C; }
bool bIsEquals(char16_t c) noexcept { return c == u'=' || c == 0xFF1D; }

constexpr int32_t kContextAfterArticle = 4;

// The word's match against the names and the ideographic keywords.
IdeographicMatch MatchWord(const CKeywordTables& tables, const char16_t* word, int32_t length, int32_t* context,
                           uint32_t options) noexcept {
  // Names go first, so a project name that contains a keyword stays whole. A name leaves the
  // context as it was.
  if (const CIdeographicTable::Entry* name =
          pFindIdeographicWord(tables.IdeographicNames(), word, length, *context))
    return {name->token, name->length, 0};
  return nMatchIdeographicKeyword(tables.IdeographicKeywords(), options, word, length, context, nullptr);
}

class CLineWalk {
 public:
  CLineWalk(const CKeywordTables& tables, const CLineRecord& line) noexcept : m_tables(tables), m_line(line) {}

  int32_t bRun() noexcept {
    const char16_t* text = m_line.text;
    const char16_t* at = text;
    while (*at) {
      if (bIsSpaceChar(*at)) {
        if (!bReport(at, 1, kRunBlank, 0)) return 0;
        ++at;
        continue;
      }
      int32_t kind = kRunNone;
      const char16_t* end = EditorScanRun(at, &kind, at < m_stringEnd ? kScanInString : kScanNormal);
      if (kind == kRunNone || end == at) {
        if (bIsEquals(*at)) m_context = kIdeographicContextStart;
        // Ordinary and fullwidth slashes may be mixed. Reading at[1] stays within the text, since
        // at[0] is not the terminator.
        if ((m_line.options & kLineComments) && bIsSlash(at[0]) && bIsSlash(at[1])) {
          const char16_t* lineEnd = at;
          while (*lineEnd) ++lineEnd;
          return bReport(at, int32_t(lineEnd - at), kRunComment, 0) ? 1 : 0;
        }
        if (bIsComma(*at) && m_context == kContextAfterArticle) m_context = kIdeographicContextStart;
        if (!bReport(at, 1, kRunCharacter, 0)) return 0;
        ++at;
        continue;
      }
      if (kind == kRunWord) {
        if (!bWord(at, end)) return 0;
        at = m_wordEnd;
        continue;
      }
      if (kind == kRunString && bHoldsCaret(at, end)) {
        // Only the opening character is reported now; up to this end the next passes scan in
        // string mode.
        m_stringEnd = end;  // walked character by character
        if (!bReport(at, 1, kRunCharacter, 0)) return 0;
        ++at;
        continue;
      }
      if (!bReport(at, int32_t(end - at), kind, 0)) return 0;
      at = end;
    }
    return 1;
  }

 private:
  bool bHoldsCaret(const char16_t* start, const char16_t* end) const noexcept {
    // For a string at places 10 to 15, carets 11 to 15 count as inside; 10 lies before the opening
    // character and 16 after the last.
    int32_t first = int32_t(start - m_line.text), last = int32_t(end - m_line.text) - 1;
    return m_line.caret > first && m_line.caret <= last;
  }

  bool bWord(const char16_t* at, const char16_t* end) noexcept {
    int32_t length = int32_t(end - at);
    IdeographicMatch match = MatchWord(m_tables, at, length, &m_context, kMatchEditor);
    int32_t token = match.token;
    // Only the matched part is taken. With a keyword of 2 characters at the start of a run of 5,
    // the other 3 go to the next pass; with the keyword at place 3, the first 3 are looked up
    // alone.
    int32_t kept = match.length < length ? match.length : length;
    // A match of length 0 would keep the walk in place, so the whole run is taken.
    if (kept == 0) kept = length;
    if (token <= 0 && kept > 0) {
      // The lookup needs a zero-terminated word, which a piece of the line is not.
      std::u16string word(at, size_t(kept));
      token = m_tables.nFindKeyword(word.c_str());
    }
    m_wordEnd = at + kept;
    return bReport(at, kept, token > 0 ? kRunKeyword : kRunWord, token > 0 ? token : 0);
  }

  bool bReport(const char16_t* at, int32_t length, int32_t kind, int32_t token) noexcept {
    int32_t start = int32_t(at - m_line.text);
    return m_line.sink->bTakeRun(start, length, nCaretRelation(start, length, m_line.caret), kind, token) != 0;
  }

  const CKeywordTables& m_tables;
  const CLineRecord& m_line;
  int32_t m_context = kIdeographicContextStart;
  const char16_t* m_stringEnd = nullptr;
  const char16_t* m_wordEnd = nullptr;
};

}  // namespace

int32_t nCaretRelation(int32_t start, int32_t length, int32_t caret) noexcept {
  // For a run at 4 of length 3, caret 8 gives before, 4 starts, 7 ends, 5 holds and 3 after. An
  // empty run at the caret counts as starting there, because that test precedes the one for the
  // end.
  if (start + length < caret) return kRunBeforeCaret;
  if (start == caret) return kRunStartsAtCaret;
  if (start + length == caret) return kRunEndsAtCaret;
  if (caret > start && caret < start + length) return kRunHoldsCaret;
  return kRunAfterCaret;
}

int32_t nFindEditorWord(const CKeywordTables& tables, const char16_t* text, int32_t* token) noexcept {
  if (token) *token = 0;
  if (!text || !bIsIdentStartChar(*text)) return 0;
  int32_t length = 1;
  while (text[length] && bIsIdentChar(text[length])) ++length;
  int32_t context = kIdeographicContextStart;
  IdeographicMatch match = MatchWord(tables, text, length, &context, kMatchEditor);
  if (token) *token = match.token;
  // Without a keyword at the start this is the length up to the first keyword inside the word, or
  // the whole word, with token 0.
  return match.length < length ? match.length : length;
}

int32_t bClassifyEditorLine(const CKeywordTables& tables, const CLineRecord& line) noexcept {
  if (!line.text || !line.sink) return 1;
  return CLineWalk(tables, line).bRun();
}
