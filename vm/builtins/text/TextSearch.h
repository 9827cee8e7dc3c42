#pragma once
// The search engine of the text functions: a substring or the first of
// several candidates, forwards or backwards, exactly or ignoring case and
// accents, optionally as a whole word; positions are 1-based units of the
// width and 0 means not found.
#include <cstdint>

#include "vm/builtins/text/TextCall.h"

// Search options.
enum : uint32_t {
  kSearchBackward = 1,
  kSearchWholeWord = 2,
  kSearchIgnoreCase = 4,
};

// Candidates of a list search, all of the searched text's width.
struct SCandidates {
  const CRefString* items = nullptr;
  int32_t nCount = 0;
};

// Separators of words: the zero unit, and a unit that the symbol-removing
// mapping drops.
bool bIsWordSeparatorWide(char16_t unit) noexcept;
bool bIsWordSeparatorAnsi(char unit) noexcept;
// Units equal ignoring case and accents.
bool bSameUnitNoCase(char16_t a, char16_t b) noexcept;
bool bSameUnitNoCase(char a, char b) noexcept;

// Single-pattern search from a 1-based start (0: the beginning, or the end
// backwards).
int32_t TextFindWide(const CRefString& text, const CRefString& pattern, int32_t start, uint32_t options) noexcept;
int32_t TextFindAnsi(const CRefString& text, const CRefString& pattern, int32_t start, uint32_t options) noexcept;
int32_t nTextFind(const CRefString& text, const CRefString& pattern, int32_t start, uint32_t options,
                  bool bWide) noexcept;

// The scanning core of the list search (1 <= start <= length, else 0): the
// 1-based start of the match and the candidate's index (-1 when none).
int32_t nFindAnyAtWide(const CRefString& text, SCandidates list, int32_t start, uint32_t options,
                       int32_t* index) noexcept;
int32_t nFindAnyAtAnsi(const CRefString& text, SCandidates list, int32_t start, uint32_t options,
                       int32_t* index) noexcept;
// The list search from a start (0 = the beginning, or the end backwards); a
// negative start reports error 1101 and gives 0.
int32_t TextFindAnyWide(STextCall& call, const CRefString& text, int32_t start, uint32_t options, SCandidates list,
                        int32_t* index) noexcept;
int32_t TextFindAnyAnsi(STextCall& call, const CRefString& text, int32_t start, uint32_t options, SCandidates list,
                        int32_t* index) noexcept;
// The same without the call (a negative start gives 0).
int32_t nFindAny(const CRefString& text, SCandidates list, int32_t start, uint32_t options, bool bWide,
                 int32_t* index) noexcept;

// A text with a list brought to one width: the text in block[0], the
// candidates in items.
class CUnifiedList {
 public:
  CUnifiedList(const STextArg& text, STextList list) noexcept;
  CUnifiedList(const CUnifiedList&) = delete;
  CUnifiedList& operator=(const CUnifiedList&) = delete;
  ~CUnifiedList();
  uint16_t nType() const noexcept { return m_block.nType; }
  bool bWide() const noexcept { return m_block.bWide(); }
  const CRefString& Text() const noexcept { return m_block[0]; }
  SCandidates Candidates() const noexcept { return {m_items, m_nCount}; }

 private:
  static constexpr int32_t kInlineItems = 8;
  SUnifiedArgs m_block;
  CRefString m_inline[kInlineItems];
  CRefString* m_items = m_inline;
  int32_t m_nCount = 0;
};

// Position of a pattern or of a candidate (start 0 or 1 = the beginning).
int32_t TextPosition(STextCall& call, const STextArg& text, const STextArg& pattern, int32_t start,
                     uint32_t options) noexcept;
int32_t TextPositionAny(STextCall& call, const STextArg& text, STextList list, int32_t start,
                        uint32_t options) noexcept;
bool TextContainsAny(STextCall& call, const STextArg& text, STextList list, uint32_t options) noexcept;
