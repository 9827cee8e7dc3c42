#pragma once
// Word readers for HTML (tags skipped, entities decoded, the charset
// declaration and the keywords meta tag honoured) and the automatic reader
// that picks plain text, RTF or HTML for each text.
#include <memory>

#include "database/localfile/fulltext/WordReader.h"

class CHtmlWordReader : public CTextWordReader {
 public:
  using CTextWordReader::CTextWordReader;
  void SetText(const void* text, uint32_t byteLength, bool utf16, uint32_t characterSet) override;
  bool NextRawWord(WordText& word) override;

 private:
  // After "<": skips the tag; true when it breaks words.
  bool bSkipTag();
  void ScanMeta();
  // At "&": appends the entity's text; false when none starts there.
  bool bAppendEntity(std::string& text);
  bool m_inKeywords = false;
};

class CAutoWordReader : public CTextWordReader {
 public:
  CAutoWordReader(uint32_t level, bool recogniseRtf, bool recogniseHtml);
  ~CAutoWordReader() override;
  void SetText(const void* text, uint32_t byteLength, bool utf16, uint32_t characterSet) override;
  void Release() override;
  bool NextRawWord(WordText& word) override;

 private:
  std::unique_ptr<CTextWordReader> m_plain, m_rtf, m_html;
  bool m_recogniseRtf, m_recogniseHtml;
  CTextWordReader* m_current;
};
