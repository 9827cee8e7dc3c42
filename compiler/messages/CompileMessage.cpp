/*
 * Implements the message's reference count, texts and position. Each text is a malloc'd string the
 * message owns: pszJoin makes the new one and Replace frees the old. A shortage leaves a null
 * text, except that AppendText and PrependText keep the former one.
 */
#include "compiler/messages/CompileMessage.h"

#include <cstdlib>
#include <cstring>

namespace {

size_t nLength(const char16_t* text) noexcept {
  size_t n = 0;
  if (text)
    while (text[n]) ++n;
  return n;
}

// A malloc'd concatenation of up to three texts (null parts are empty);
// null when memory is short.
char16_t* pszJoin(const char16_t* a, const char16_t* b, const char16_t* c) noexcept {
  size_t la = nLength(a), lb = nLength(b), lc = nLength(c);
  auto* text = static_cast<char16_t*>(std::malloc((la + lb + lc + 1) * sizeof(char16_t)));
  if (!text) return nullptr;
  if (la) std::memcpy(text, a, la * sizeof(char16_t));
  if (lb) std::memcpy(text + la, b, lb * sizeof(char16_t));
  if (lc) std::memcpy(text + la + lb, c, lc * sizeof(char16_t));
  text[la + lb + lc] = 0;
  return text;
}

// Takes over text, which must be malloc'd or null.
void Replace(char16_t** field, char16_t* text) noexcept {
  std::free(*field);
  *field = text;
}

struct CategoryRange {
  int32_t first;
  int32_t category;
};
constexpr CategoryRange kCategoryRanges[] = {
    {0x100000, kCategoryInfo},      {0x200000, kCategoryWarning}, {0x1000000, kCategoryNotice3},
    {0x2000000, kCategoryNotice4},  {0x10000000, kCategoryNotice5},
};
constexpr int32_t kCategoryRangeSize = 0x10000;

}  // namespace

// 0x200005 is a warning; 0x210000 lies just past that range and, like 0, is an error.
int32_t nCategoryOfWord(int32_t categoryWord) noexcept {
  for (const CategoryRange& range : kCategoryRanges)
    if (categoryWord >= range.first && categoryWord < range.first + kCategoryRangeSize) return range.category;
  return kCategoryError;
}

// Deletes on the step from 1 to 0. A new message has count 0, so it needs an AddRef before a
// Release can free it.
void CCompileMessage::Release() noexcept {
  if (m_refCount-- == 1) delete this;
}

void CCompileMessage::SetBaseWordB(uintptr_t word) noexcept {
  m_baseWordB = word;
  // Word A does not outlive word B: clearing B clears both.
  if (!word) m_baseWordA = 0;
}

void CCompileMessage::FreeTexts() noexcept {
  Replace(&m_text, nullptr);
  Replace(&m_subject, nullptr);
  Replace(&m_detail, nullptr);
}

CompilePosition* CCompileMessage::pGetPosition(CompilePosition* out) noexcept {
  *out = m_position;
  return out;
}

void CCompileMessage::SetLineWhenMarked(int32_t line) noexcept {
  // SetPosition writes the mark -1; a message marked with a line number is left alone.
  if (m_positionMark != -1) return;
  m_position.firstLine = line;
  m_position.lastLine = line;
}

void CCompileMessage::SetTextConcat(const char16_t* first, const char16_t* second) noexcept {
  // The old text is freed first, so neither argument may point into it.
  Replace(&m_text, nullptr);
  m_text = pszJoin(first, second, nullptr);
}

void CCompileMessage::SetTextCopy(const char16_t* text) noexcept {
  Replace(&m_text, nullptr);
  m_text = text ? pszJoin(text, nullptr, nullptr) : nullptr;
}

void CCompileMessage::SetPosition(int32_t firstColumn, int32_t firstLine, int32_t lastColumn,
                                  int32_t lastLine) noexcept {
  SetPositionMarked(firstColumn, firstLine, lastColumn, lastLine, -1);
}

void CCompileMessage::SetPositionMarked(int32_t firstColumn, int32_t firstLine, int32_t lastColumn,
                                        int32_t lastLine, int32_t mark) noexcept {
  m_position = {firstColumn, firstLine, lastColumn, lastLine};
  m_positionMark = mark;
}

// Null gives an empty detail, whereas a null subject stays null.
void CCompileMessage::SetDetail(const char16_t* text) noexcept { Replace(&m_detail, pszJoin(text, nullptr, nullptr)); }

void CCompileMessage::SetSubject(const char16_t* text) noexcept {
  Replace(&m_subject, text ? pszJoin(text, nullptr, nullptr) : nullptr);
}

// On a memory shortage the old text stays.
void CCompileMessage::AppendText(const char16_t* first, const char16_t* second) noexcept {
  // The join reads the old text before Replace frees it.
  if (char16_t* text = pszJoin(m_text, first, second)) Replace(&m_text, text);
}

void CCompileMessage::PrependText(const char16_t* first, const char16_t* second) noexcept {
  if (char16_t* text = pszJoin(first, second, m_text)) Replace(&m_text, text);
}
