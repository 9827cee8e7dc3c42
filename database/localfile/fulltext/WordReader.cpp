/*
 * Turns texts into UTF-8 and hands out their words. SetText converts and stores a text,
 * NextRawWord of the concrete reader cuts the next word from it, and NextWord runs that word
 * through the filters and numbers it. Converted texts pile up until Release, so slices of earlier
 * texts stay valid until then, and positions run on from one text to the next.
 */
#include "database/localfile/fulltext/WordReader.h"

#include "common/charsets/CharacterSets.h"
#include "common/text/CodePages.h"
#include "common/text/Utf8.h"
#include "database/foundation/TextFolding.h"
#include "database/localfile/fulltext/FullTextErrors.h"

bool CWordNormalizer::bAccept(WordText& word) const {
  std::string bytes;
  FoldUtf8(&bytes, word.Bytes(), (m_upper ? kMapIgnoreCase : 0) | (m_removeAccents ? kMapIgnoreNonSpacing : 0));
  // Rewriting only on a real change keeps an unchanged word as a slice, without an owned copy.
  if (bytes != word.Bytes()) word.Rewrite(std::move(bytes));
  return true;
}

uint32_t nUtf8SequenceLength(uint8_t lead) noexcept {
  // Covers ASCII and stray continuation bytes alike; both advance by one byte.
  if (lead < 0xC0) return 1;
  if (lead < 0xE0) return 2;
  if (lead < 0xF0) return 3;
  return 4;
}

CTextWordReader::CTextWordReader(uint32_t level) : m_level(level) {
  if (level >= 2) RaiseFullTextError(kErrWordLevel);
}

// Filters run in the order they were added and each sees the rewriting of those before it; the
// first refusal ends the chain.
bool CTextWordReader::bFilter(WordText& word, bool prefix) const {
  for (const auto& filter : m_filters) {
    if (prefix && !filter->bAppliesToPrefix()) continue;
    if (!filter->bAccept(word)) return false;
  }
  return true;
}

void CTextWordReader::SetText(const void* text, uint32_t byteLength, bool utf16, uint32_t characterSet) {
  SetTextInCodePage(text, byteLength, utf16, nCharsetToCodePage(characterSet));
}

void CTextWordReader::SetTextInCodePage(const void* text, uint32_t byteLength, bool utf16, uint32_t codePage) {
  std::string converted;
  if (utf16) {
    // An odd last byte is dropped by the division.
    converted = Utf16ToUtf8(std::u16string_view(static_cast<const char16_t*>(text), byteLength / 2));
  } else if (codePage == kCodePageUtf8) {
    converted.assign(static_cast<const char*>(text), byteLength);
  } else {
    const char* bytes = static_cast<const char*>(text);
    const int32_t count = int32_t(byteLength);
    // The first call only measures, the second fills the buffer. If either fails, the converted
    // text stays empty and yields no words.
    const int32_t units = count == 0 ? 0 : nMultiByteToWide(codePage, bytes, count, nullptr, 0);
    std::u16string wide(size_t(units > 0 ? units : 0), u'\0');
    if (units > 0 && nMultiByteToWide(codePage, bytes, count, wide.data(), units) == units)
      converted = Utf16ToUtf8(wide);
  }
  // Each string has its own allocation, because the cursor and the slices point into it and must
  // survive the growth of the vector.
  m_texts.push_back(std::make_unique<std::string>(std::move(converted)));
  const std::string& current = *m_texts.back();
  m_cursor = current.data();
  m_end = current.data() + current.size();
}

void CTextWordReader::Release() {
  m_texts.clear();
  m_cursor = m_end = nullptr;
  m_nextPosition = 0;
}

bool CTextWordReader::NextWord(WordText& word, uint32_t* position) {
  while (NextRawWord(word)) {
    // A dropped word takes no position. With a length limit of 1, "a big dog" gives "big" position
    // 0 and "dog" position 1.
    if (!bFilter(word, false)) continue;
    if (position) *position = m_nextPosition;
    ++m_nextPosition;
    return true;
  }
  return false;
}

bool CPlainTextWordReader::NextRawWord(WordText& word) {
  word = WordText{};
  // A zero byte ends the text.
  while (m_cursor < m_end && *m_cursor != '\0' && !bIsWordByte(uint8_t(*m_cursor))) ++m_cursor;
  if (m_cursor >= m_end || *m_cursor == '\0') return false;
  const char* start = m_cursor;
  while (m_cursor < m_end && bIsWordByte(uint8_t(*m_cursor))) {
    uint32_t step = nUtf8SequenceLength(uint8_t(*m_cursor));
    // A sequence cut off by the end of the text is clamped, so the cursor never passes m_end.
    m_cursor += step <= uint32_t(m_end - m_cursor) ? step : uint32_t(m_end - m_cursor);
  }
  word.slice = std::string_view(start, size_t(m_cursor - start));
  return true;
}
