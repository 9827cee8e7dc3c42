#pragma once
// The tokens of JSON text and the typed values of its scalar tokens, shared
// by the tree reader and the event reader. The scanner is inline: it runs
// once per token of texts of many megabytes.
#include <array>
#include <cstring>
#include <string>
#include <string_view>

class CTypedValue;

enum class JsonToken { End, Bad, Integer, Decimal, Exponent, String, True, False, Null, OpenObject, CloseObject,
                       OpenArray, CloseArray, Comma, Colon };

// Bytes that stand for themselves inside a string: neither quote,
// backslash nor control byte.
inline constexpr auto kJsonPlainStringBytes = [] {
  std::array<bool, 256> plain{};
  for (int c = 0x20; c < 256; ++c) plain[size_t(c)] = c != '"' && c != '\\';
  return plain;
}();

// Splits a text of known length into tokens; the longest match wins. A zero
// byte inside the text starts no token.
class JsonScanner {
 public:
  JsonScanner(const char* text, size_t length) noexcept : m_p(text), m_end(text + length) {}

  [[gnu::always_inline]] JsonToken Next() noexcept {
    const char* p = SkipSpace(m_p);
    m_start = m_p = p;
    if (p == m_end) return JsonToken::End;
    const char c = *p;
    m_p = p + 1;
    switch (c) {
      case '{': return JsonToken::OpenObject;
      case '}': return JsonToken::CloseObject;
      case '[': return JsonToken::OpenArray;
      case ']': return JsonToken::CloseArray;
      case ',': return JsonToken::Comma;
      case ':': return JsonToken::Colon;
      case '"': return String();
      case 't': return Word("true", JsonToken::True);
      case 'f': return Word("false", JsonToken::False);
      case 'n': return Word("null", JsonToken::Null);
      default: return c == '-' || IsDigit(c) ? Number() : JsonToken::Bad;
    }
  }

  // Where the grammar knows what must come, a shorter way to the same
  // tokens. Whether the next token is the single character c (taken).
  [[gnu::always_inline]] bool bTake(char c) noexcept {
    const char* p = SkipSpace(m_p);
    if (p == m_end || *p != c) return false;
    m_p = p + 1;
    return true;
  }
  // Whether the next token is a string (taken: its text is Text()).
  [[gnu::always_inline]] bool bTakeString() noexcept {
    const char* p = SkipSpace(m_p);
    if (p == m_end || *p != '"') return false;
    m_start = p;
    return String() == JsonToken::String;
  }

  // The text of the last token (a string's without its quotes).
  std::string_view Text() const noexcept {
    if (*m_start == '"') return {m_start + 1, static_cast<size_t>(m_p - m_start - 2)};
    return {m_start, static_cast<size_t>(m_p - m_start)};
  }

  static bool IsDigit(char c) noexcept { return c >= '0' && c <= '9'; }
  static bool IsHex(char c) noexcept { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

 private:
  char At(const char* p) const noexcept { return p < m_end ? *p : 0; }
  [[gnu::always_inline]] const char* SkipSpace(const char* p) const noexcept {
    while (p != m_end && *p <= ' ' && (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n')) ++p;
    return p;
  }
  const char* SkipDigits(const char* p) const noexcept {
    while (p != m_end && IsDigit(*p)) ++p;
    return p;
  }
  // Past the plain bytes of a string, four at a time while they last: one
  // branch per four bytes on long texts.
  [[gnu::always_inline]] const char* SkipPlain(const char* p) const noexcept {
    const auto plain = [](const char* q) { return kJsonPlainStringBytes[static_cast<unsigned char>(*q)]; };
    while (m_end - p >= 4 && (plain(p) & plain(p + 1) & plain(p + 2) & plain(p + 3))) p += 4;
    while (p != m_end && plain(p)) ++p;
    return p;
  }


  // A keyword, or its first letter alone as a bad byte (m_p is past it).
  JsonToken Word(std::string_view word, JsonToken token) noexcept {
    if (static_cast<size_t>(m_end - m_start) < word.size() || std::memcmp(m_start, word.data(), word.size()) != 0)
      return JsonToken::Bad;
    m_p = m_start + word.size();
    return token;
  }

  [[gnu::always_inline]] JsonToken Number() noexcept {
    const char* p = m_start;
    if (*p == '-') ++p;
    if (At(p) == '0') {
      ++p;
    } else if (IsDigit(At(p))) {
      p = SkipDigits(p);
    } else {
      return JsonToken::Bad;  // a lone minus sign
    }
    JsonToken token = JsonToken::Integer;
    if (At(p) == '.' && IsDigit(At(p + 1))) {
      p = SkipDigits(p + 2);
      token = JsonToken::Decimal;
    }
    if (At(p) == 'e' || At(p) == 'E') {
      const char* q = p + 1;
      if (At(q) == '+' || At(q) == '-') ++q;
      if (IsDigit(At(q))) {
        p = SkipDigits(q);
        token = JsonToken::Exponent;
      }
    }
    m_p = p;
    return token;
  }

  [[gnu::always_inline]] JsonToken String() noexcept {
    const char* p = m_start + 1;
    for (;;) {
      p = SkipPlain(p);
      const unsigned char c = static_cast<unsigned char>(At(p));
      if (c == '"') break;
      if (c != '\\') return JsonToken::Bad;  // unterminated or a control byte: the quote alone is a bad byte
      const char escaped = At(p + 1);
      if (escaped != 0 && std::strchr("\"\\/bfnrt", escaped)) {
        p += 2;
      } else if (escaped == 'u' && IsHex(At(p + 2)) && IsHex(At(p + 3)) && IsHex(At(p + 4)) && IsHex(At(p + 5))) {
        p += 6;
      } else {
        return JsonToken::Bad;
      }
    }
    m_p = p + 1;
    return JsonToken::String;
  }

  const char* m_p;
  const char* m_end;
  const char* m_start = nullptr;
};

// Whether the token is a whole value by itself.
inline bool IsJsonScalarToken(JsonToken token) noexcept {
  return token >= JsonToken::Integer && token <= JsonToken::Null;
}

// A string token's text as UTF-16 into *out (its storage reused): UTF-8
// decoded, then the escapes resolved.
void DecodeJsonText(std::string_view raw, std::u16string* out);

// Room on the stack for the most common texts: short plain ASCII.
using JsonShortText = char16_t[65];
// The same text, zero-terminated, in *shortText when it is short plain
// ASCII, else in *scratch; its length in *length.
const char16_t* DecodeJsonText(std::string_view raw, JsonShortText* shortText, std::u16string* scratch,
                               size_t* length);

// The typed value of a scalar token: wide text for a string (decoded
// through *scratch), the number setters for numbers, a boolean for true and
// false, a flagged 32-bit zero for null.
void SetJsonTokenValue(JsonToken token, std::string_view text, CTypedValue* value, std::u16string* scratch);
