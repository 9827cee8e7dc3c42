#pragma once
// Tables of words found inside runs of ideographic characters, which have no
// blanks between words: the ideographic keywords, and the project names that
// hold a keyword (so that such a name reads as one identifier). Words are
// listed by first character (under both of its cases), longest first; a word
// may be valid only in some contexts of a small context state, and only at
// the start of a run or only as the whole run.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

enum IdeographicPositionRule : int32_t {
  kAnywhere = 0,
  kRunStart = 1,  // only at the start of the run
  kWholeRun = 2,  // only when the word is the whole run
};

// Contexts of the ideographic matcher (one bit each); 1 at every new line.
inline constexpr int32_t kIdeographicContextStart = 1;

// Options of nMatchIdeographicKeyword.
enum : uint32_t {
  kMatchEditor = 1,        // a lookup of the editor support
  kMatchAcrossPoints = 2,  // points do not stop the walk
};

class CIdeographicTable {
 public:
  struct Entry {
    std::u16string word;
    int32_t length;       // characters
    int32_t utf8Length;   // bytes, without terminator
    int32_t token;        // 0 for a name
    IdeographicPositionRule rule;
    int32_t contextMask;  // 0: any context
    int32_t nextContext;  // 0: keep the context
  };

  bool bIsEmpty() const noexcept { return m_entries.empty(); }
  size_t nCount() const noexcept { return m_entries.size(); }
  void Clear() noexcept;

  friend bool AddIdeographicWord(CIdeographicTable& table, const char16_t* word, int32_t token,
                                 IdeographicPositionRule rule, int32_t contextMask, int32_t nextContext) noexcept;
  friend const Entry* pFindIdeographicWord(const CIdeographicTable& table, const char16_t* text, int32_t length,
                                           int32_t context) noexcept;

 private:
  void List(char16_t first, const Entry* entry);

  std::vector<std::unique_ptr<Entry>> m_entries;
  std::unordered_map<char16_t, std::vector<const Entry*>> m_byFirst;
};

// Enters the word under both cases of its first character; false when
// memory is short or the word is empty.
bool AddIdeographicWord(CIdeographicTable& table, const char16_t* word, int32_t token, IdeographicPositionRule rule,
                        int32_t contextMask, int32_t nextContext) noexcept;
// The first entry whose word starts the text (length characters, compared
// without regard to case) and whose mask is 0 or holds every bit of the
// context; null when none.
const CIdeographicTable::Entry* pFindIdeographicWord(const CIdeographicTable& table, const char16_t* text,
                                                     int32_t length, int32_t context) noexcept;

// The result of a match over a run of text.
struct IdeographicMatch {
  int32_t token;       // 0 when the run does not start with a keyword
  int32_t length;      // characters of the keyword, or before it (or the whole run)
  int32_t utf8Length;  // the same in UTF-8 bytes, when UTF-8 text was given
};

// Walks the run (length characters; utf8 is the same text in UTF-8, or null)
// and answers the keyword it starts with, or the characters before the first
// keyword inside it; a keyword with a next context changes the context.
IdeographicMatch nMatchIdeographicKeyword(const CIdeographicTable& keywords, uint32_t options, const char16_t* text,
                                          int32_t length, int32_t* context, const char* utf8) noexcept;

// Enters a project name into the names table when a keyword starts inside
// it or at its start.
void OfferName(const CIdeographicTable& keywords, CIdeographicTable& names, const char16_t* name) noexcept;
