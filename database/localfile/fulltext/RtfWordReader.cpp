/*
 * Cuts RTF text into words directly from the caller's bytes. NextRawWord is the main loop: text
 * bytes pass through AppendByte into one growing UTF-8 word, while a backslash hands over to
 * bControlWord, which may add a character, skip a group, read the font table or change the code
 * page. The parsing methods share one cursor, so each has to leave it just behind what it used up.
 * An opening brace saves the code page, and a closing brace met by the loop brings the last saved
 * one back. SetText has to come before the first NextRawWord.
 */
#include "database/localfile/fulltext/RtfWordReader.h"

#include <algorithm>
#include <cstring>

#include "common/charsets/CharacterSets.h"
#include "common/text/CodePages.h"
#include "common/text/Utf8.h"

namespace {

// A longer control word is compared by its first 1024 bytes, but the cursor still passes all of
// it, so the rest never turns into body text.
constexpr uint32_t kMostControlWord = 1024;
constexpr uint32_t kMostFontWord = 50;

// Destinations that carry no body text.
constexpr std::string_view kSkipped[] = {
    "*",       "author",  "buptim",   "colortbl", "creatim",  "comment", "doccomm", "ftnsepc",
    "footnote", "footerf", "footerl", "ftncn",    "ftnsep",   "footer",  "footerr", "headerf",
    "headerl", "header",  "headerr",  "info",     "keywords", "private1", "operator", "printim",
    "rxe",     "revtim",  "stylesheet", "subject", "tc",       "title",   "txe",     "xe"};

char nLower(char c) noexcept { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; }
bool bDigit(char c) noexcept { return c >= '0' && c <= '9'; }
bool bHexDigit(char c) noexcept { return bDigit(c) || (nLower(c) >= 'a' && nLower(c) <= 'f'); }
// Valid for hexadecimal digits only; callers test with bHexDigit first.
uint32_t nHexValue(char c) noexcept { return bDigit(c) ? uint32_t(c - '0') : uint32_t(nLower(c) - 'a' + 10); }

bool bSameNoCase(std::string_view a, std::string_view b) noexcept {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return nLower(x) == nLower(y);
         });
}

// The number after the name when a digit follows it; -1 otherwise.
int64_t llParameter(std::string_view word, std::string_view name) noexcept {
  // The digit must follow the name directly. "f2" with the name "f" gives 2, while "fs24" and
  // "fcharset0" give -1, so callers may test short names before longer ones.
  if (word.size() <= name.size() || !bSameNoCase(word.substr(0, name.size()), name) || !bDigit(word[name.size()]))
    return -1;
  int64_t value = 0;
  // The limit is tested before a digit is added, so the value can pass INT32_MAX by one digit at
  // most and int64_t cannot overflow.
  for (size_t i = name.size(); i < word.size() && bDigit(word[i]) && value < INT32_MAX; ++i)
    value = value * 10 + (word[i] - '0');
  return value;
}

bool bEndsControlWord(char c) noexcept {
  return c == '\0' || c == '\t' || c == '\n' || c == '\r' || c == '\\' || c == '{' || c == '}';
}

// strchr also finds the terminating zero of its list, hence the extra test that keeps a zero byte
// from counting as a separator.
bool bSeparator(char c) noexcept { return std::strchr("\n\r\t !\",.:;<>?", c) != nullptr && c != '\0'; }

}  // namespace

// The last two arguments are ignored, because RTF names its code pages itself; 1252 holds until a
// control word changes it.
void CRtfWordReader::SetText(const void* text, uint32_t byteLength, bool, uint32_t) {
  m_codePage = 1252;
  m_fallbackCount = 1;
  m_defaultFont = -1;
  m_cursor = static_cast<const char*>(text);
  m_end = m_cursor + byteLength;
  m_depth = 0;
  m_inPicture = false;
}

void CRtfWordReader::AppendByte(std::string& word, uint8_t byte) const {
  if (m_codePage == kCodePageUtf8) {
    word.push_back(char(byte));
    return;
  }
  char16_t unit = 0;
  const char source = char(byte);
  // A byte that does not convert to exactly one UTF-16 unit adds nothing to the word.
  if (nMultiByteToWide(m_codePage, &source, 1, &unit, 1) == 1) word += Utf16ToUtf8(std::u16string(1, unit));
}

// Formatting does not split a word. In "hel{\b lo}" the brace and the control word leave the text
// alone, and the space after "b" belongs to the control word, so the result is "hello".
bool CRtfWordReader::NextRawWord(WordText& word) {
  word = WordText{};
  std::string text;
  const auto done = [&] {
    if (!text.empty()) word.Rewrite(std::move(text));
    // The word was reset above, so bOwned is true only when some text was collected; an empty
    // result therefore reports the end.
    return word.bOwned;
  };
  while (m_cursor < m_end) {
    const char c = *m_cursor;
    // The cursor stays on the zero byte. Text collected so far is still returned, and the next
    // call stops here again and returns false.
    if (c == '\0') break;
    // Tested before m_inPicture, so that blanks between a picture's control words do not start the
    // skipping of its data.
    if (bSeparator(c)) {
      ++m_cursor;
      if (!text.empty()) return done();
    } else if (c == '\\') {
      ++m_cursor;
      if (bControlWord(text) && !text.empty()) return done();
    } else if (c == '{') {
      ++m_depth;
      m_saved.emplace_back(m_codePage, m_fallbackCount);
      ++m_cursor;
    } else if (c == '}') {
      --m_depth;
      if (!m_saved.empty()) {
        std::tie(m_codePage, m_fallbackCount) = m_saved.back();
        m_saved.pop_back();
      }
      ++m_cursor;
    } else if (m_inPicture) {
      // The first byte of picture data that is not a separator, brace or backslash lands here.
      // SkipGroup also takes the picture's closing brace, so the picture is over afterwards.
      SkipGroup();
      m_inPicture = false;
    } else if (bIsWordByte(uint8_t(c))) {
      AppendByte(text, uint8_t(c));
      ++m_cursor;
    } else {
      ++m_cursor;
      if (!text.empty()) return done();
    }
  }
  return done();
}

// Starts just behind the backslash. It may append a character to the word and still return false,
// because an escaped letter continues the word.
bool CRtfWordReader::bControlWord(std::string& word) {
  const size_t left = size_t(m_end - m_cursor);
  if (left >= 3 && m_cursor[0] == '\'' && bHexDigit(m_cursor[1]) && bHexDigit(m_cursor[2])) {
    // For \'e9 the sum is 14 * 16 + 9 = 233, which is then converted like a plain text byte.
    AppendByte(word, uint8_t(nHexValue(m_cursor[1]) * 16 + nHexValue(m_cursor[2])));
    m_cursor += 3;
    return false;
  }
  if (left >= 5 && m_cursor[0] == 'u' && std::all_of(m_cursor + 1, m_cursor + 5, bHexDigit)) {
    uint32_t unit = 0;
    for (const char* p = m_cursor + 1; p < m_cursor + 5; ++p) unit = unit * 16 + nHexValue(*p);
    word += Utf16ToUtf8(std::u16string(1, char16_t(unit)));
    m_cursor += 5;
    return false;
  }
  const char* start = m_cursor;
  while (m_cursor < m_end && !bEndsControlWord(*m_cursor) && *m_cursor != ' ') ++m_cursor;
  const std::string_view name(start, std::min<size_t>(size_t(m_cursor - start), kMostControlWord));
  // One space only ends the control word and is used up here; a second one would separate words.
  if (m_cursor < m_end && *m_cursor == ' ') ++m_cursor;
  if (name.empty()) {
    // An escaped backslash: the second one is passed over and breaks the word.
    if (m_cursor < m_end && *m_cursor == '\\' && m_cursor == start) {
      ++m_cursor;
      return true;
    }
    return false;
  }
  // The whole name must match. The control word stands inside the group it describes, so skipping
  // runs to the end of that group.
  if (std::any_of(std::begin(kSkipped), std::end(kSkipped), [&](auto skipped) { return bSameNoCase(name, skipped); })) {
    SkipGroup();
    return false;
  }
  if (bSameNoCase(name, "fonttbl")) {
    ReadFontTable();
    return false;
  }
  if (bSameNoCase(name, "par")) return true;
  if (bSameNoCase(name, "pict")) {
    m_inPicture = true;
    return true;
  }
  HandleParameters(name);
  return false;
}

void CRtfWordReader::HandleParameters(std::string_view name) {
  int64_t value = -1;
  if ((value = llParameter(name, "f")) >= 0) {
    SelectFont(int32_t(value));
  } else if ((value = llParameter(name, "uc")) >= 0) {
    m_fallbackCount = uint32_t(value);
  } else if ((value = llParameter(name, "ansicpg")) >= 0) {
    m_codePage = uint32_t(value);
  } else if ((value = llParameter(name, "deff")) >= 0) {
    m_defaultFont = int32_t(value);
  } else if ((value = llParameter(name, "bin")) >= 0) {
    if (m_cursor < m_end && *m_cursor == '\t') ++m_cursor;
    // Binary data may contain braces and backslashes, so it is jumped over by length, cut to the
    // bytes left. Nothing of the picture remains to be skipped then.
    m_cursor += std::min<int64_t>(value, m_end - m_cursor);
    m_inPicture = false;
  }
}

// Starts inside the group to be skipped. Inner groups raise the level, and the closing brace found
// at level 0 is the group's own; without one the cursor runs to the end of the text.
void CRtfWordReader::SkipGroup() {
  int32_t level = 0;
  while (m_cursor < m_end) {
    const char c = *m_cursor++;
    if (c == '{') {
      ++level;
    } else if (c == '}') {
      if (level == 0) {
        --m_depth;
        return;
      }
      --level;
    }
  }
}

void CRtfWordReader::ReadFontTable() {
  int32_t level = 0, font = 0;
  while (m_cursor < m_end) {
    const char c = *m_cursor;
    if (c == '\\') {
      const char* start = ++m_cursor;
      while (m_cursor < m_end && !bEndsControlWord(*m_cursor) && *m_cursor != ' ') ++m_cursor;
      const std::string_view name(start, std::min<size_t>(size_t(m_cursor - start), kMostFontWord));
      int64_t value = llParameter(name, "f");
      if (value >= 0) {
        // Remembers the font that a following "fcharset" describes. At level 1 a number above 1024
        // counts as font 0.
        font = value > 1024 && m_level == 1 ? 0 : int32_t(value);
      } else if ((value = llParameter(name, "fcharset")) >= 0) {
        m_fonts[font] = nCharsetToCodePage(uint32_t(value));
        m_highestFont = std::max(m_highestFont, font);
      }
      // The byte that ended the control word is not used up yet; the next turn must see it, since
      // it may be a brace that changes the level.
      continue;
    }
    ++m_cursor;
    if (c == '{') {
      ++level;
    } else if (c == '}') {
      if (level == 0) {
        --m_depth;
        return;
      }
      --level;
    }
  }
  if (m_defaultFont >= 0) SelectFont(m_defaultFont);
}

void CRtfWordReader::SelectFont(int32_t font) {
  // With fonts 0 and 2 in the table, font 3 leaves the code page as it is, while font 1 passes
  // this test, is not found and sets code page 0.
  if (font < 0 || font > m_highestFont) return;
  const auto found = m_fonts.find(font);
  m_codePage = found == m_fonts.end() ? 0 : found->second;
}
