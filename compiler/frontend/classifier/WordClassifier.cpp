/*
 * Decides which token a scanned word is: a keyword, a word reserved only in some contexts, or an
 * identifier, for which a leaf node is made. Three entries take the token text from the scanner,
 * put back the bytes that do not belong to the word, set its last column and pass the word on to
 * nClassifyFoldedWord. The context flags live in CScanner, where one word sets what a later one
 * reads, so words must be classified in source order. An entry answers 0 when there is no memory
 * for the wide text.
 */
#include "compiler/frontend/classifier/WordClassifier.h"

#include <string>
#include <vector>

#include "common/text/TextCompare.h"
#include "common/text/Utf8.h"
#include "common/text/WideText.h"
#include "compiler/frontend/keywords/KeywordTables.h"
#include "compiler/frontend/lexer/CharClasses.h"
#include "compiler/frontend/lexer/Tokens.h"
#include "compiler/frontend/tree/TreeBuilders.h"

namespace {

constexpr uint32_t kFoldCaseAndAccents = 3;

// Which context a contextual word needs.
enum WordContext {
  kNeedsDeclaration,
  kNeedsDeclarationTypeWord,
  kNeedsDeclarationIdeographicType,
  kNeedsTarget,
  kNeedsAfterInherits,
  kNeedsErrorOrAfterIf,
  kNeedsInEach,
  kNeedsAfterFor,
};

struct ContextualWord {
  WordContext context;
  const char16_t* word;
  // Rows with this set match through the accent-folding comparison, so u"système" also accepts
  // systeme.
  bool folded;  // case and accents ignored; else case only
  int32_t token;
};

// In the order they are tried.
constexpr ContextualWord kContextualWords[] = {
    {kNeedsDeclaration, u"système", true, KW_SYSTEME},
    {kNeedsDeclaration, u"system", false, KW_SYSTEM},
    {kNeedsDeclaration, u"associatif", false, KW_ASSOCIATIF},
    {kNeedsDeclaration, u"associatifs", false, KW_ASSOCIATIF},
    {kNeedsDeclaration, u"associative", false, KW_ASSOCIATIVE},
    {kNeedsDeclarationTypeWord, u"Enumération", true, KW_ENUMERATION},
    {kNeedsDeclarationTypeWord, u"Enumeration", false, KW_ENUMERATION},
    {kNeedsDeclarationTypeWord, u"Combinaison", false, KW_COMBINATION},
    {kNeedsDeclarationTypeWord, u"Combination", false, KW_COMBINATION},
    {kNeedsDeclarationIdeographicType, u"类", false, KW_CLASS},
    {kNeedsDeclarationIdeographicType, u"结构型", false, KW_STRUCTURE},
    {kNeedsDeclarationIdeographicType, u"枚举型", false, KW_ENUMERATION},
    {kNeedsDeclarationIdeographicType, u"组合型", false, KW_COMBINATION},
    {kNeedsTarget, u"cible", false, KW_TARGET},
    {kNeedsTarget, u"target", false, KW_TARGET},
    {kNeedsTarget, u"configuration", false, KW_CONFIGURATION},
    {kNeedsAfterInherits, u"from", false, KW_OF},
    {kNeedsErrorOrAfterIf, u"erreur", false, KW_ERROR},
    {kNeedsErrorOrAfterIf, u"error", false, KW_ERROR},
    {kNeedsInEach, u"ELEMENT", true, KW_ELEMENT},
    {kNeedsInEach, u"LIGNE", false, KW_LIGNE},
    {kNeedsInEach, u"ROW", false, KW_ROW},
    {kNeedsInEach, u"SELECTIONNEE", true, KW_SELECTIONNEE},
    {kNeedsInEach, u"SELECTIONNE", true, KW_SELECTIONNEE},
    {kNeedsInEach, u"SELECTED", false, KW_SELECTED},
    {kNeedsInEach, u"SEPAREE", true, KW_SEPAREE},
    {kNeedsInEach, u"SEPARATED", false, KW_SEPARATED},
    {kNeedsInEach, u"POSITION", false, KW_POSITION},
    {kNeedsInEach, u"from", false, KW_OF},
    {kNeedsAfterFor, u"CHAQUE", false, KW_CHAQUE},
    {kNeedsAfterFor, u"EACH", false, KW_EACH},
};

// A word as the classifier compares it: its text, and its folded form when
// it is a short ASCII word (else null).
struct WordText {
  const char16_t* text;
  const CFoldedWord* folded;
};

// Whether the word equals the text, case ignored (and accents too when
// foldAccents). An ASCII word is compared through its folded form: it
// differs from any text with other characters, since none of the words
// compared here has one whose upper case is ASCII.
bool bSameWord(const WordText& word, const char16_t* text, bool foldAccents) noexcept {
  if (foldAccents) return nCompareText(word.text, text, kFoldCaseAndAccents) == 0;
  // Without a folded form the text itself is compared, ignoring case only.
  if (!word.folded) return nWideCompareNoCase(word.text, text) == 0;
  // The table text is raised to upper case as it is read, while the word is already folded.
  // Against u"ROW", the word "ro" stops at its own length and "rows" fails the final length test.
  int32_t i = 0;
  for (; text[i]; ++i)
    if (i == word.folded->length || text[i] >= 0x80 || CFoldedWord::Upper(text[i]) != word.folded->text[i])
      return false;
  return i == word.folded->length;
}

// The remembered contexts of step 1.
struct Remembered {
  int32_t typeWord;
  int32_t ideographicType;
};

// The two remembered values come from the caller, because the scanner's own copies are already
// cleared by the time this runs.
bool bContextHolds(const CScanner& state, WordContext context, const Remembered& remembered) noexcept {
  switch (context) {
    case kNeedsDeclaration: return state.bTypeWords;
    case kNeedsDeclarationTypeWord: return state.bTypeWords && remembered.typeWord;
    case kNeedsDeclarationIdeographicType: return state.bTypeWords && remembered.ideographicType;
    case kNeedsTarget: return state.bTargetWords;
    case kNeedsAfterInherits: return state.afterInherits;
    case kNeedsErrorOrAfterIf: return state.bErrorWord || state.afterIf;
    case kNeedsInEach: return state.bEachTargets;
    case kNeedsAfterFor: return state.afterFor1 || state.afterFor2;
  }
  return false;
}

int32_t nAnswer(CScanner& state, int32_t token) noexcept {
  state.SetTokenRecord(token);
  return token;
}

int32_t nKeywordAnswer(CScanner& state, int32_t token, const Remembered& remembered) noexcept {
  if (token == KW_PROCEDURE) state.bHeaderSeen = 1;
  // These words may stand between the start of a declaration and its type word, so they hand on
  // the remembered context, which would otherwise end with them.
  if (token == KW_TO || token == KW_ARTICLE) state.bTypeWordsExtra = remembered.typeWord;
  if (token == KW_INHERITS) state.afterInherits = 1;
  if (token == KW_FOR) {
    // FOR sets both flags and leaves afterIf as it was; any other keyword ends the FOR context and
    // sets afterIf only if it is IF.
    state.afterFor1 = state.afterFor2 = 1;
  } else {
    state.ClearAfterFor();
    state.afterIf = token == KW_IF;
  }
  return nAnswer(state, token);
}

// Step 4: the contextual words, with the flags their rows clear on the way:
// after-inherits by any word but "from", after-IF by any word but erreur
// and error.
int32_t nContextualToken(CScanner& state, const WordText& word, const Remembered& remembered) noexcept {
  // Each context needs at least one of these flags, so with all of them zero no row can match and
  // the table is not walked.
  if (!(state.bTypeWords | state.bTargetWords | state.afterInherits | state.bErrorWord | state.afterIf |
        state.bEachTargets | state.afterFor1 | state.afterFor2))
    return 0;
  bool errorWord = bSameWord(word, u"erreur", false) || bSameWord(word, u"error", false);
  for (const ContextualWord& entry : kContextualWords) {
    bool holds = bContextHolds(state, entry.context, remembered);
    bool same = holds && bSameWord(word, entry.word, entry.folded);
    // The context after INHERITS lasts for one word: in "INHERITS Base from", Base clears the
    // flag, so the later "from" no longer matches this row.
    if (entry.context == kNeedsAfterInherits && holds && !same) state.afterInherits = 0;
    if (entry.context == kNeedsErrorOrAfterIf && !errorWord) state.afterIf = 0;
    if (!same) continue;
    // EACH opens the context of the words that may follow it, such as ELEMENT or ROW; nothing in
    // this classifier closes it again.
    if (entry.token == KW_CHAQUE || entry.token == KW_EACH) state.bEachTargets = 1;
    return entry.token;
  }
  return 0;
}

// A word of the token text in wide characters, zero-terminated, on the stack
// unless it is long.
class CWideWord {
 public:
  // Widens exactly the given count of bytes, which need no terminator. It answers false only when
  // the heap buffer cannot be allocated, and the text must not be used then.
  bool bSet(const char* utf8, int32_t bytes) noexcept {
    // Short ASCII words, most words, are widened in one pass.
    int32_t i = 0;
    if (bytes < kInline)
      for (; i < bytes && uint8_t(utf8[i]) < 0x80; ++i) m_inline[i] = char16_t(uint8_t(utf8[i]));
    // Reached with i equal to bytes only if the whole word was short and ASCII, or empty;
    // otherwise the work starts again from the first byte.
    if (i == bytes) return bSetText(m_inline, bytes);
    bool ascii = true;
    for (i = 0; i < bytes && ascii; ++i) ascii = uint8_t(utf8[i]) < 0x80;
    // The call without a buffer only counts the UTF-16 units, so the right buffer can be chosen
    // before converting.
    int32_t units = ascii ? bytes : nUtf8ToUtf16(utf8, bytes, nullptr, 0);
    char16_t* text = m_inline;
    // One place is kept for the final zero: 63 units still fit in m_inline, 64 go to the heap.
    if (units >= kInline) {
      try {
        m_heap.resize(size_t(units) + 1);
      } catch (const std::bad_alloc&) {
        return false;
      }
      text = m_heap.data();
    }
    if (ascii) {
      for (i = 0; i < bytes; ++i) text[i] = char16_t(uint8_t(utf8[i]));
    } else {
      nUtf8ToUtf16(utf8, bytes, text, units);
    }
    return bSetText(text, units);
  }
  void Cut(int32_t length) noexcept {
    // Only shortens; a length equal to or above the current one changes nothing.
    if (length < m_length) m_text[m_length = length] = 0;
  }
  const char16_t* pText() const noexcept { return m_text; }
  int32_t nLength() const noexcept { return m_length; }

 private:
  static constexpr int32_t kInline = 64;
  char16_t m_inline[kInline];
  std::vector<char16_t> m_heap;
  // Points into this object or its vector, so a copied CWideWord would still point at the
  // original's inline buffer. Use it as a local and do not copy it.
  char16_t* m_text = m_inline;
  int32_t m_length = 0;

  bool bSetText(char16_t* text, int32_t units) noexcept {
    text[units] = 0;
    m_text = text;
    m_length = units;
    return true;
  }
};

// Without ideographic words a run is only cut before its first point: the
// bytes kept.
int32_t nBytesBeforePoint(const char* utf8, int32_t bytes) noexcept {
  for (int32_t at = 0; at < bytes; ++at) {
    uint8_t byte = uint8_t(utf8[at]);
    if (byte < 0x80) {
      // "client.name" keeps 6 bytes.
      if (byte == '.') return at;
      continue;
    }
    // The UTF-8 forms of the ideographic full stop U+3002 and the fullwidth full stop U+FF0E end
    // the word as the ASCII point does.
    if (at + 2 < bytes && ((byte == 0xE3 && uint8_t(utf8[at + 1]) == 0x80 && uint8_t(utf8[at + 2]) == 0x82) ||
                           (byte == 0xEF && uint8_t(utf8[at + 1]) == 0xBC && uint8_t(utf8[at + 2]) == 0x8E)))
      return at;
  }
  return bytes;
}

// Without ideographic tables a word is never split at an ideographic keyword.
bool bWithoutIdeographicWords(const CKeywordTables* tables) noexcept {
  return !tables || (tables->IdeographicKeywords().bIsEmpty() && tables->IdeographicNames().bIsEmpty());
}

// folded: the word folded while it was read, or null.
int32_t nClassifyFoldedWord(CScanner& state, const char16_t* word, const CFoldedWord* folded) noexcept {
  WordText text{word, folded};
  // Both contexts are taken and cleared before anything else, so they last for one word unless a
  // branch below sets them again.
  Remembered remembered{state.bTypeWordsExtra, state.ideographicTypeContext};
  state.bTypeWordsExtra = state.ideographicTypeContext = 0;
  if (state.bKeywordLookup) {
    const CKeywordTables* tables = state.tables;
    // Without tables no keyword is found, and the word can still be contextual or an identifier.
    int32_t token = !tables ? 0 : folded ? tables->nFindKeyword(*folded) : tables->nFindKeyword(word);
    if (token > 0) return nKeywordAnswer(state, token, remembered);
    // "an" is an article only where type words are expected, and an identifier elsewhere. Like the
    // keyword article, it keeps the type word context for the word after it.
    if (state.bTypeWords && bSameWord(text, u"an", false)) {
      state.bTypeWordsExtra = remembered.typeWord;
      state.ClearAfterFor();
      return nAnswer(state, KW_ARTICLE);
    }
  }
  if (int32_t token = nContextualToken(state, text, remembered)) {
    state.ClearAfterFor();
    return nAnswer(state, token);
  }
  // An identifier clears only the first of the two flags. kNeedsAfterFor holds while either is
  // set, so EACH can still be recognised after FOR and a name.
  state.afterFor1 = 0;
  state.SetTokenRecord(TK_IDENTIFIER);
  // The leaf is built from the token record, so the record must be set to TK_IDENTIFIER first.
  CNod* node = pMakeLeafNode(state.pools, state.tokenRecord, word, 0);
  if (state.pTokenValue) *state.pTokenValue = node;
  return TK_IDENTIFIER;
}

}  // namespace

int32_t nClassifyWord(CScanner& state, const char16_t* word) noexcept {
  return nClassifyFoldedWord(state, word, nullptr);
}

// Fast path that folds the word while widening it. The token text must be ASCII, which is not
// checked here.
int32_t nClassifyAsciiWord(CScanner& state) noexcept {
  const char* text = state.pTokenText();
  int32_t bytes = state.nTokenLength();
  // Ideographic tables may split a run, and a word above kMaxLength would not fit the buffers
  // below; both cases take the general path.
  if (!bWithoutIdeographicWords(state.tables) || bytes > CFoldedWord::kMaxLength)
    return nClassifyIdeographicWord(state);
  char16_t word[CFoldedWord::kMaxLength + 1];
  CFoldedWord folded;
  folded.SetAscii(text, bytes, word);
  state.tokenRecord.span.lastColumn = uint16_t(state.tokenRecord.span.firstColumn + bytes - 1);
  return nClassifyFoldedWord(state, word, &folded);
}

int32_t nClassifyIdeographicWord(CScanner& state) noexcept {
  const char* utf8 = state.pTokenText();
  int32_t bytes = state.nTokenLength();
  const CKeywordTables* tables = state.tables;
  CWideWord word;
  if (bWithoutIdeographicWords(tables)) {
    int32_t kept = nBytesBeforePoint(utf8, bytes);
    if (!word.bSet(utf8, kept)) return 0;
    // Bytes go back last first, so the scanner reads them again in their source order.
    for (int32_t at = bytes; at-- > kept;) state.Unput(utf8[at]);
    // Columns count UTF-16 units, not bytes: "été" at column 10 has 5 bytes but 3 units, and ends
    // at column 12.
    state.tokenRecord.span.lastColumn = uint16_t(state.tokenRecord.span.firstColumn + word.nLength() - 1);
    return nClassifyWord(state, word.pText());
  }
  if (!word.bSet(utf8, bytes)) return 0;
  int32_t units = word.nLength();
  IdeographicMatch match{0, units, bytes};
  // Names are tried before keywords, so a word found in both tables is taken as the name.
  if (const CIdeographicTable::Entry* name = pFindIdeographicWord(tables->IdeographicNames(), word.pText(),
                                                                          units, state.nKeywordContext)) {
    match = {name->token, name->length, name->utf8Length};
  } else {
    match = nMatchIdeographicKeyword(tables->IdeographicKeywords(), 0, word.pText(), units, &state.nKeywordContext,
                                     utf8);
  }
  // A match carries its length twice: in bytes for putting back the rest, and in units for the
  // column and the cut.
  for (int32_t at = bytes; at-- > match.utf8Length;) state.Unput(utf8[at]);
  state.tokenRecord.span.lastColumn = uint16_t(state.tokenRecord.span.firstColumn + match.length - 1);
  if (match.token <= 0) {
    // What was matched is an ordinary word, so it is shortened to that part and goes through the
    // keyword and context steps.
    word.Cut(match.length);
    return nClassifyWord(state, word.pText());
  }
  // Lets the next word be one of the ideographic type words; nClassifyFoldedWord reads and clears
  // this flag.
  if (match.token == KW_IDEO_DEFINE_AS || match.token == KW_IDEO_IS) state.ideographicTypeContext = 1;
  state.ClearAfterFor();
  return nAnswer(state, match.token);
}

int32_t nClassifyWordBeforeBlank(CScanner& state) noexcept {
  const char* text = state.pTokenText();
  int32_t bytes = state.nTokenLength();
  // Finds the first blank or tab: "from the" keeps 4 bytes and puts back the other 4, blank
  // included. Without one the whole text is kept, and no ideographic split is tried.
  int32_t first = 0;
  while (first < bytes && text[first] != ' ' && text[first] != '\t') ++first;
  for (int32_t at = bytes; at-- > first;) state.Unput(text[at]);
  CWideWord word;
  if (!word.bSet(text, first)) return 0;
  state.tokenRecord.span.lastColumn = uint16_t(state.tokenRecord.span.firstColumn + word.nLength() - 1);
  return nClassifyWord(state, word.pText());
}
