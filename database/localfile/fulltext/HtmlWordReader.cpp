#include "database/localfile/fulltext/HtmlWordReader.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "common/charsets/CharacterSets.h"
#include "common/text/Utf8.h"
#include "database/localfile/fulltext/HtmlEntities.h"
#include "database/localfile/fulltext/RtfWordReader.h"

namespace {

char nLower(char c) noexcept { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; }

// The bytes at p start with the word, compared without case.
bool bStartsWithNoCase(const char* p, const char* end, std::string_view word) noexcept {
  if (size_t(end - p) < word.size()) return false;
  for (size_t i = 0; i < word.size(); ++i)
    if (nLower(p[i]) != nLower(word[i])) return false;
  return true;
}

// The first place at or after p where the word starts (no case), or end.
const char* pFindNoCase(const char* p, const char* end, std::string_view word) noexcept {
  for (; p < end; ++p)
    if (bStartsWithNoCase(p, end, word)) return p;
  return end;
}

// Just past the next ">" outside double quotes, or end.
const char* pPastTagEnd(const char* p, const char* end) noexcept {
  bool quoted = false;
  for (; p < end; ++p) {
    if (*p == '"') quoted = !quoted;
    else if (*p == '>' && !quoted) return p + 1;
  }
  return end;
}

struct SCharsetName {
  const char* name;
  uint32_t codePage;
};
constexpr SCharsetName kCharsets[] = {
    {"UTF8", 65001},         {"UTF-8", 65001},       {"UTF 8", 65001},       {"ISO-8859-1", 1252},
    {"ISO-LATIN-1", 1252},   {"ISO LATIN 1", 1252},  {"ISO-8859-2", 1250},   {"ISO-LATIN-2", 1250},
    {"ISO-LATIN 2", 1250},   {"ISO-8859-3", 1254},   {"ISO-8859-4", 1256},   {"ISO-8859-5", 1251},
    {"KOI8R", 1251},         {"KOI8-R", 1251},       {"KOI8 R", 1251},       {"ISO-8859-6", 1256},
    {"ISO-8859-7", 1253},    {"ISO-8859-8", 1255},   {"ISO-2022-JP", 932},   {"SHIFT_JIS", 932},
    {"EUC-JP", 932},         {"BIG5", 932},          {"GB2312", 936},        {"GB-2312", 936},
    {"GB 2312", 936},        {"VISCII", 1258},
};

// The code page a page declares in its first 1024 bytes; 0 for none.
uint32_t nDeclaredCodePage(const char* text, uint32_t length) noexcept {
  const char* end = text + std::min<uint32_t>(length, 1024);
  end = std::find(text, end, '\0');
  const char* at = pFindNoCase(text, end, "charset=");
  if (at == end) return 0;
  at += 8;
  for (const SCharsetName& charset : kCharsets)
    if (bStartsWithNoCase(at, text + length, charset.name)) return charset.codePage;
  return 0;
}

// A word made of pieces: a single piece stays a slice of the text.
class CWordPieces {
 public:
  explicit CWordPieces(WordText& word) noexcept : m_word(word) {}
  void Append(std::string_view piece) {
    if (piece.empty()) return;
    if (!m_word.bOwned && m_word.slice.empty()) {
      m_word.slice = piece;
      return;
    }
    if (!m_word.bOwned) m_word.Rewrite(std::string(m_word.slice));
    m_word.owned.append(piece);
  }
  bool bHasContent() const noexcept { return !m_word.Bytes().empty(); }

 private:
  WordText& m_word;
};

}  // namespace

void CHtmlWordReader::SetText(const void* text, uint32_t byteLength, bool utf16, uint32_t characterSet) {
  uint32_t codePage = utf16 ? 0 : nDeclaredCodePage(static_cast<const char*>(text), byteLength);
  if (codePage == 0) codePage = nCharsetToCodePage(characterSet);
  SetTextInCodePage(text, byteLength, utf16, codePage);
  m_inKeywords = false;
}

bool CHtmlWordReader::NextRawWord(WordText& word) {
  word = WordText{};
  CWordPieces pieces(word);
  const char* run = nullptr;
  const auto flush = [&] {
    if (run) pieces.Append(std::string_view(run, size_t(m_cursor - run)));
    run = nullptr;
  };
  while (m_cursor < m_end) {
    const char c = *m_cursor;
    if (c == '<') {
      flush();
      ++m_cursor;
      if (bSkipTag() && pieces.bHasContent()) return true;
    } else if (c == '"' && m_inKeywords) {
      flush();
      m_cursor = pPastTagEnd(m_cursor + 1, m_end);
      m_inKeywords = false;
      if (pieces.bHasContent()) return true;
    } else if (c == '&') {
      flush();
      std::string text;
      if (bAppendEntity(text)) {
        if (!word.bOwned) word.Rewrite(std::string(word.slice));
        word.owned += text;
        continue;
      }
      ++m_cursor;
      if (pieces.bHasContent()) return true;
    } else if (bIsWordByte(uint8_t(c))) {
      if (!run) run = m_cursor;
      m_cursor += std::min<size_t>(nUtf8SequenceLength(uint8_t(c)), size_t(m_end - m_cursor));
    } else {
      flush();
      ++m_cursor;
      if (pieces.bHasContent()) return true;
    }
  }
  flush();
  return pieces.bHasContent();
}

bool CHtmlWordReader::bSkipTag() {
  if (bStartsWithNoCase(m_cursor, m_end, "!--")) {
    const char* close = pFindNoCase(m_cursor + 3, m_end, "-->");
    m_cursor = close == m_end ? m_end : close + 3;
    return false;
  }
  for (const auto& [open, close] : {std::pair<std::string_view, std::string_view>{"script>", "</script>"},
                                    std::pair<std::string_view, std::string_view>{"style>", "</style>"}}) {
    if (!bStartsWithNoCase(m_cursor, m_end, open)) continue;
    const char* at = pFindNoCase(m_cursor + open.size(), m_end, close);
    m_cursor = at == m_end ? m_end : at + close.size();
    return false;
  }
  if (bStartsWithNoCase(m_cursor, m_end, "meta")) {
    m_cursor += 4;
    ScanMeta();
    return false;
  }
  const bool breaks = bStartsWithNoCase(m_cursor, m_end, "br>") || bStartsWithNoCase(m_cursor, m_end, "/p>") ||
                      bStartsWithNoCase(m_cursor, m_end, "/title>");
  m_cursor = pPastTagEnd(m_cursor, m_end);
  return breaks;
}

// Only a keywords name before a content attribute makes the content's
// words part of the text.
void CHtmlWordReader::ScanMeta() {
  bool quoted = false, keywords = false, content = false;
  while (m_cursor < m_end) {
    const char c = *m_cursor;
    if (c == '"') {
      if (!quoted && bStartsWithNoCase(m_cursor, m_end, "\"keywords\"")) {
        keywords = true;
        m_cursor += 10;
        continue;
      }
      if (!quoted && keywords && content) {
        m_inKeywords = true;
        ++m_cursor;
        return;
      }
      quoted = !quoted;
      ++m_cursor;
      continue;
    }
    if (c == '>' && !quoted) {
      ++m_cursor;
      return;
    }
    if (!quoted && bStartsWithNoCase(m_cursor, m_end, "content")) {
      content = true;
      m_cursor += 7;
      continue;
    }
    if (!quoted && bStartsWithNoCase(m_cursor, m_end, "name")) {
      m_cursor += 4;
      continue;
    }
    if (c != ' ' && c != '=') content = false;
    ++m_cursor;
  }
}

bool CHtmlWordReader::bAppendEntity(std::string& text) {
  const size_t left = size_t(m_end - m_cursor);
  const char* semicolon = std::find(m_cursor, m_end, ';');
  if (left >= 4 && m_cursor[1] == '#' && semicolon != m_end) {
    const bool hex = nLower(m_cursor[2]) == 'x';
    if (!hex || left >= 5) {
      uint32_t value = 0;
      for (const char* p = m_cursor + (hex ? 3 : 2); p < semicolon; ++p) {
        const char d = nLower(*p);
        const bool digit = d >= '0' && d <= '9', letter = hex && d >= 'a' && d <= 'f';
        if (!digit && !letter) break;
        value = value * (hex ? 16 : 10) + uint32_t(digit ? d - '0' : d - 'a' + 10);
      }
      text = Utf16ToUtf8(std::u16string(1, char16_t(value)));
      m_cursor = semicolon + 1;
      return true;
    }
  }
  for (const SHtmlEntity& entity : kHtmlEntities) {
    const size_t length = std::strlen(entity.name);
    if (left < length || std::memcmp(m_cursor, entity.name, length) != 0) continue;
    text = Utf16ToUtf8(std::u16string(1, entity.character));
    m_cursor += length;
    return true;
  }
  return false;
}

CAutoWordReader::CAutoWordReader(uint32_t level, bool recogniseRtf, bool recogniseHtml)
    : CTextWordReader(level),
      m_plain(std::make_unique<CPlainTextWordReader>(level)),
      m_rtf(std::make_unique<CRtfWordReader>(level)),
      m_html(std::make_unique<CHtmlWordReader>(level)),
      m_recogniseRtf(recogniseRtf),
      m_recogniseHtml(recogniseHtml),
      m_current(m_plain.get()) {}

CAutoWordReader::~CAutoWordReader() = default;

namespace {

constexpr std::string_view kHtmlMarkers[] = {"<html>", "<head>", "<body>", "<!doctype html", "<title>", "<!--", "<br"};

// The first bytes of the text as 8-bit characters (UTF-16 units above 0xFF
// become a byte that matches no marker).
std::string Narrowed(const void* text, uint32_t byteLength, bool utf16) {
  if (!utf16) return std::string(static_cast<const char*>(text), byteLength);
  std::string narrow;
  const auto* units = static_cast<const char16_t*>(text);
  for (uint32_t i = 0; i < byteLength / 2; ++i) narrow.push_back(units[i] < 0x100 ? char(units[i]) : '\x01');
  return narrow;
}

}  // namespace

void CAutoWordReader::SetText(const void* text, uint32_t byteLength, bool utf16, uint32_t characterSet) {
  const std::string narrow = Narrowed(text, byteLength, utf16);
  const char* begin = narrow.data();
  const char* end = begin + narrow.size();
  m_current = m_plain.get();
  if (m_recogniseRtf && narrow.size() > 5 && bStartsWithNoCase(begin, end, "{\\rtf")) {
    m_current = m_rtf.get();
  } else if (m_recogniseHtml && std::any_of(std::begin(kHtmlMarkers), std::end(kHtmlMarkers), [&](auto marker) {
               return pFindNoCase(begin, end, marker) != end;
             })) {
    m_current = m_html.get();
  }
  m_current->SetText(text, byteLength, utf16, characterSet);
}

void CAutoWordReader::Release() {
  m_plain->Release();
  m_rtf->Release();
  m_html->Release();
  CTextWordReader::Release();
}

bool CAutoWordReader::NextRawWord(WordText& word) { return m_current->NextRawWord(word); }
