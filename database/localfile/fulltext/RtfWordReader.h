#pragma once
// The word reader of RTF texts: the bytes are read in place; characters
// and hexadecimal escapes are converted from the current code page as they
// join a word; destinations without body text are skipped; the font table
// gives each font's code page.
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "database/localfile/fulltext/WordReader.h"

class CRtfWordReader : public CTextWordReader {
 public:
  using CTextWordReader::CTextWordReader;
  // The text is read where it lies: it must outlive the words.
  void SetText(const void* text, uint32_t byteLength, bool utf16, uint32_t characterSet) override;
  bool NextRawWord(WordText& word) override;

 private:
  // After "\": true when the control word breaks the word.
  bool bControlWord(std::string& word);
  void HandleParameters(std::string_view name);
  void SkipGroup();
  void ReadFontTable();
  void SelectFont(int32_t font);
  void AppendByte(std::string& word, uint8_t byte) const;

  int32_t m_depth = 0;
  bool m_inPicture = false;
  uint32_t m_codePage = 1252;
  uint32_t m_fallbackCount = 1;
  int32_t m_defaultFont = -1;
  std::unordered_map<int32_t, uint32_t> m_fonts;
  int32_t m_highestFont = -1;
  std::vector<std::pair<uint32_t, uint32_t>> m_saved;
};
