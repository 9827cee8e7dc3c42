/*
 * Rewrites SQL literals and LIKE patterns in both directions and converts their text between
 * encodings. The 8-bit and wide entry points share one template each for unquoting and for
 * removing escapes. EscapeSqlTextW does the opposite work, steered by an options record that the
 * four small preset functions fill. The routines keep no state of their own; the text service is
 * asked for the character set when a code page is needed.
 */
#include "sql/library/SqlTextHelpers.h"

#include <algorithm>

#include "common/charsets/CharacterSets.h"
#include "common/strings/StringCodePages.h"
#include "common/text/CodePages.h"
#include "common/text/TextService.h"
#include "common/text/Utf8.h"

namespace sql {
namespace {

template <typename Text>
size_t UnquoteText(Text& text, bool bBackslash) {
  using Char = typename Text::value_type;
  const size_t length = text.size();
  // The two delimiters of an empty literal look like one doubled quote and would be merged without
  // this test.
  if (length == 2 && text[0] == Char('\'') && text[1] == Char('\'')) return 0;
  // From the last character down to the second one.
  for (size_t i = length; i-- > 1;) {
    if (text[i] != Char('\'')) continue;
    const Char left = text[i - 1];
    if (left == Char('\'') || (bBackslash && left == Char('\\'))) {
      text.erase(i - 1, 1);
      // The kept quote has moved to i - 1, and the loop's own decrement then steps past it. Quotes
      // are thus taken in pairs: 'it''s' (7 characters) becomes 'it's' and the answer is 7.
      // Without this step the kept quote would be paired again with its left neighbour.
      --i;  // continue left of the deleted character
    }
  }
  return length;
}

template <typename Text, typename Char>
void RemoveEscapes(Text& text, Char escape, Char second1, Char second2) {
  // After a deletion, position i holds the escaped character and ++i skips it, so it cannot act as
  // an escape itself: with a backslash as escape, two backslashes and % become one backslash and
  // %. An escape character at the very end stays, and the form i + 1 < size also holds for an
  // empty text.
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    const Char next = text[i + 1];
    if (text[i] == escape && (next == escape || next == second1 || next == second2)) text.erase(i, 1);
  }
}

}  // namespace

size_t nUnquote(std::string& text, bool bBackslash) { return UnquoteText(text, bBackslash); }
size_t nUnquoteW(std::u16string& text, bool bBackslash) { return UnquoteText(text, bBackslash); }

void RemoveLikeEscape(std::string& text, char escape) { RemoveEscapes(text, escape, '_', '%'); }
void RemoveLikeEscapeW(std::u16string& text, char16_t escape) { RemoveEscapes(text, escape, u'_', u'%'); }

// Giving the backslash for all three characters leaves a backslash before _ or % alone.
void UndoubleBackslashesW(std::u16string& text) { RemoveEscapes(text, u'\\', u'\\', u'\\'); }

void UnescapeBackslashLiteralW(std::u16string& text) {
  UndoubleBackslashesW(text);
  nUnquoteW(text, true);
}

std::u16string EscapeSqlTextW(const std::u16string& source, const SqlEscapeOptions& o) {
  const char16_t e = o.escape;
  std::u16string out;
  out.reserve(source.size() * 2);
  // An escape sequence of e and a wildcard, expanded or kept.
  auto escapedWildcard = [&](char16_t wildcard, bool bExpand, bool bEscapeLone) {
    // With ! as escape, LikeRewriteAll turns !% into !!!%, and LikeRewriteEscapes turns it into
    // !!% because it leaves lone percents unescaped.
    if (bExpand) {
      if (o.bPrefixEscapes) out += e;
      out += e;
      if (bEscapeLone) out += e;
    } else {
      out += e;
    }
    out += wildcard;
  };
  for (size_t i = 0; i < source.size(); ++i) {
    const char16_t c = source[i];
    // Past the end next is a zero character, which is why the test for a doubled escape also
    // checks the index: a zero escape character must not pair with the end of the text.
    const char16_t next = i + 1 < source.size() ? source[i + 1] : u'\0';
    // The order of the tests matters. A quote is handled here even when it is also the escape
    // character, as in RegeneratedLiteral; a backslash that is the escape character never reaches
    // the bDoubleBackslashes branch below.
    if (c == u'\'') {
      out += o.quotePrefix;
      out += c;
    } else if (c == e) {
      if (next == u'%') {
        escapedWildcard(u'%', o.bExpandEscapePercent, o.bEscapeLonePercent);
        ++i;
      } else if (next == u'_') {
        escapedWildcard(u'_', o.bExpandEscapeUnderscore, o.bEscapeLoneUnderscore);
        ++i;
      } else if (next == e && i + 1 < source.size()) {
        if (o.bExpandEscapeEscape && o.bPrefixEscapes) out.append(2, e);
        out.append(2, e);
        ++i;
      } else {
        // An escape character that introduces nothing is an ordinary character of the pattern;
        // with bPrefixEscapes it is doubled.
        if (o.bPrefixEscapes) out += e;
        out += e;
      }
    } else if (c == u'\\') {
      out.append(o.bDoubleBackslashes ? 2 : 1, c);
    } else if ((c == u'%' && o.bEscapeLonePercent) || (c == u'_' && o.bEscapeLoneUnderscore)) {
      out += e;
      out += c;
    } else {
      out += c;
    }
  }
  return out;
}

uint32_t nRunCodePage() {
  int32_t charset = pTextService()->nCharset();
  if (charset == 127) charset = 0;
  return nCharsetToCodePage(static_cast<uint32_t>(charset));
}

// The buffer holds the longest form, four bytes, and the closing zero. U+20AC takes the three-byte
// branch and gives E2 82 AC.
void EncodeUtf8(uint32_t codePoint, char out[5]) noexcept {
  auto byte = [](uint32_t bits) { return static_cast<char>(static_cast<uint8_t>(bits)); };
  int n = 0;
  if (codePoint < 0x80) {
    out[n++] = byte(codePoint);
  } else if (codePoint < 0x800) {
    out[n++] = byte(0xC0 | codePoint >> 6);
    out[n++] = byte(0x80 | (codePoint & 0x3F));
  } else if (codePoint <= 0xFFFF) {
    out[n++] = byte(0xE0 | (codePoint >> 12 & 0x0F));
    out[n++] = byte(0x80 | (codePoint >> 6 & 0x3F));
    out[n++] = byte(0x80 | (codePoint & 0x3F));
  } else if (codePoint <= 0x10FFFF) {
    out[n++] = byte(0xF0 | (codePoint >> 18 & 0x07));
    out[n++] = byte(0x80 | (codePoint >> 12 & 0x3F));
    out[n++] = byte(0x80 | (codePoint >> 6 & 0x3F));
    out[n++] = byte(0x80 | (codePoint & 0x3F));
  } else {
    out[n++] = '?';
  }
  out[n] = 0;
}

std::u16string AssignUtf8Literal(std::string_view utf8) {
  const std::u16string decoded = Utf8ToUtf16(utf8);
  const uint32_t codePage = nRunCodePage();
  std::string narrow;
  std::u16string result;
  // The second conversion reads what the first one wrote, so the order of the two operands is
  // fixed.
  if (!bCodePageFromWide(codePage, decoded.data(), static_cast<uint32_t>(decoded.size()), '?', &narrow) ||
      !bWideFromCodePage(codePage, narrow.data(), static_cast<uint32_t>(narrow.size()), &result))
    return decoded;  // a code page the system lacks keeps the decoded text
  return result;
}

// The default options change quotes only: it's becomes it\'s, while backslashes, percents and
// underscores come out as they went in.
SqlEscapeOptions BackslashQuoting() noexcept { return {}; }

SqlEscapeOptions RegeneratedLiteral() noexcept {
  SqlEscapeOptions options;
  options.bDoubleBackslashes = true;
  options.quotePrefix = u'\'';
  options.escape = u'\'';
  return options;
}

SqlEscapeOptions LikeRewriteAll(char16_t escape) noexcept {
  // The values follow the declaration order of SqlEscapeOptions; a field added or moved there
  // shifts them.
  return {true, true, true, true, true, true, true, u'\\', escape};
}

SqlEscapeOptions LikeRewriteEscapes(char16_t escape) noexcept {
  SqlEscapeOptions options;
  options.bDoubleBackslashes = true;
  options.bPrefixEscapes = true;
  options.bExpandEscapePercent = true;
  options.bExpandEscapeEscape = true;
  options.escape = escape;
  return options;
}

SqlLocatedText& InitLocatedText(SqlLocatedText& record, const std::u16string& text, int32_t first, int32_t last) {
  const int32_t size = static_cast<int32_t>(text.size());
  const int32_t from = std::clamp<int32_t>(first, 0, size);
  // The lower bound from - 1 makes the length below zero at worst never: it is 0 when last lies
  // before first. For a text of 5 characters, first 3 and last 9 take characters 3 and 4, while
  // record.last stays 9.
  const int32_t to = std::clamp<int32_t>(last, from - 1, size - 1);
  record.first = first;
  record.last = last;
  record.text = text.substr(from, to - from + 1);
  return record;
}

std::string NarrowTo1252(const std::u16string& text) {
  std::string out(text.size() * 2 + 1, '\0');
  const int32_t written = nWideToMultiByte(kCodePage1252, text.c_str(), static_cast<int32_t>(text.size()), out.data(),
                                           static_cast<int32_t>(out.size()));
  // Cuts the spare zeros off; a conversion that answers zero or less gives an empty string.
  out.resize(written > 0 ? static_cast<size_t>(written) : 0);
  return out;
}

}  // namespace sql
