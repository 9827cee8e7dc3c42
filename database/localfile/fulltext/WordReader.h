#pragma once
// Word readers of the full-text indexes: a text is converted to UTF-8 and
// cut into words; a chain of filters decides which words count and may
// rewrite them. Words are slices of the converted text unless a filter
// rewrote them.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// One word: a slice of the reader's converted text, or an owned copy.
struct WordText {
  std::string_view slice;
  std::string owned;
  bool bOwned = false;
  std::string_view Bytes() const noexcept { return bOwned ? std::string_view(owned) : slice; }
  void Rewrite(std::string bytes) {
    owned = std::move(bytes);
    bOwned = true;
  }
};

class CWordFilter {
 public:
  virtual ~CWordFilter() = default;
  // False drops the word; the filter may rewrite it.
  virtual bool bAccept(WordText& word) const = 0;
  virtual bool bAppliesToPrefix() const noexcept = 0;
};

// Keeps a word whose UTF-8 length is greater than the limit.
class CMinLengthFilter : public CWordFilter {
 public:
  explicit CMinLengthFilter(uint32_t limit) noexcept : m_limit(limit) {}
  bool bAccept(WordText& word) const override { return word.Bytes().size() > m_limit; }
  bool bAppliesToPrefix() const noexcept override { return false; }

 private:
  uint32_t m_limit;
};

// Upper-cases words and/or removes their accents.
class CWordNormalizer : public CWordFilter {
 public:
  CWordNormalizer(bool upperCase, bool removeAccents) noexcept : m_upper(upperCase), m_removeAccents(removeAccents) {}
  bool bAccept(WordText& word) const override;
  bool bAppliesToPrefix() const noexcept override { return true; }

 private:
  bool m_upper;
  bool m_removeAccents;
};

// A byte below 0x80 that is no ASCII letter or digit separates words.
inline bool bIsWordByte(uint8_t byte) noexcept {
  return byte >= 0x80 || (byte >= '0' && byte <= '9') || ((byte | 0x20) >= 'a' && (byte | 0x20) <= 'z');
}
// The length of the UTF-8 sequence that starts with the lead byte.
uint32_t nUtf8SequenceLength(uint8_t lead) noexcept;

class CTextWordReader {
 public:
  // Levels 2 and above are refused (internal error 72353).
  explicit CTextWordReader(uint32_t level);
  virtual ~CTextWordReader() = default;
  CTextWordReader(const CTextWordReader&) = delete;
  CTextWordReader& operator=(const CTextWordReader&) = delete;

  void AddFilter(std::shared_ptr<CWordFilter> filter) { m_filters.push_back(std::move(filter)); }
  // Runs the filters (only those that apply to prefixes when asked).
  bool bFilter(WordText& word, bool prefix) const;
  // Makes the text current; converted texts stay alive until Release.
  // characterSet is the Windows character-set number of 8-bit text.
  virtual void SetText(const void* text, uint32_t byteLength, bool utf16, uint32_t characterSet);
  // Frees the converted texts and restarts the word positions.
  virtual void Release();
  // The next word every filter accepts, and its position.
  virtual bool NextWord(WordText& word, uint32_t* position);
  // The next word before the filters.
  virtual bool NextRawWord(WordText& word) = 0;

 protected:
  // Converts the text (8-bit text from the code page) and makes it current.
  void SetTextInCodePage(const void* text, uint32_t byteLength, bool utf16, uint32_t codePage);
  const char* m_cursor = nullptr;
  const char* m_end = nullptr;
  uint32_t m_level;

 private:
  std::vector<std::shared_ptr<CWordFilter>> m_filters;
  std::vector<std::unique_ptr<std::string>> m_texts;
  uint32_t m_nextPosition = 0;
};

class CPlainTextWordReader : public CTextWordReader {
 public:
  using CTextWordReader::CTextWordReader;
  bool NextRawWord(WordText& word) override;
};
