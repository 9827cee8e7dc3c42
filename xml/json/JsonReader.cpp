#include "xml/json/JsonReader.h"

#include <cstring>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "common/text/Utf8.h"
#include "common/values/CTypedValue.h"
#include "xml/component/XmlModule.h"
#include "xml/json/JsonNodes.h"
#include "xml/json/JsonNumbers.h"

namespace {

enum class Token { End, Bad, Integer, Decimal, Exponent, String, True, False, Null, OpenObject, CloseObject,
                   OpenArray, CloseArray, Comma, Colon };

// The parser's state stack may hold this many entries: deeper nesting fails.
constexpr size_t kMaxParserStates = 10000;

bool IsDigit(char c) noexcept { return c >= '0' && c <= '9'; }
bool IsHex(char c) noexcept { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Splits the text into tokens; the longest match wins.
class JsonScanner {
 public:
  explicit JsonScanner(const char* text) noexcept : m_p(text) {}

  Token Next() noexcept {
    while (*m_p == ' ' || *m_p == '\t' || *m_p == '\r' || *m_p == '\n') ++m_p;
    m_start = m_p;
    const char c = *m_p;
    if (c == 0) return Token::End;
    if (c == '-' || IsDigit(c)) return Number();
    if (c == '"') return String();
    if (c == 't' || c == 'f' || c == 'n') {
      for (const auto& [word, token] : kWords) {
        const size_t length = std::strlen(word);
        if (std::strncmp(m_p, word, length) == 0) {
          m_p += length;
          return token;
        }
      }
    }
    ++m_p;
    switch (c) {
      case '{': return Token::OpenObject;
      case '}': return Token::CloseObject;
      case '[': return Token::OpenArray;
      case ']': return Token::CloseArray;
      case ',': return Token::Comma;
      case ':': return Token::Colon;
      default: return Token::Bad;
    }
  }

  // The text of the last token (a string's without its quotes).
  std::string_view Text() const noexcept {
    if (*m_start == '"') return {m_start + 1, static_cast<size_t>(m_p - m_start - 2)};
    return {m_start, static_cast<size_t>(m_p - m_start)};
  }

 private:
  static constexpr std::pair<const char*, Token> kWords[] = {
      {"true", Token::True}, {"false", Token::False}, {"null", Token::Null}};

  Token Number() noexcept {
    const char* p = m_p;
    if (*p == '-') ++p;
    if (*p == '0') {
      ++p;
    } else if (IsDigit(*p)) {
      while (IsDigit(*p)) ++p;
    } else {
      ++m_p;  // a lone minus sign
      return Token::Bad;
    }
    Token token = Token::Integer;
    if (p[0] == '.' && IsDigit(p[1])) {
      p += 2;
      while (IsDigit(*p)) ++p;
      token = Token::Decimal;
    }
    if (*p == 'e' || *p == 'E') {
      const char* q = p + 1;
      if (*q == '+' || *q == '-') ++q;
      if (IsDigit(*q)) {
        while (IsDigit(*q)) ++q;
        p = q;
        token = Token::Exponent;
      }
    }
    m_p = p;
    return token;
  }

  Token String() noexcept {
    const char* p = m_p + 1;
    for (;;) {
      const unsigned char c = static_cast<unsigned char>(*p);
      if (c == '"') break;
      if (c < 0x20) {  // unterminated or a control byte: the quote alone is a bad byte
        ++m_p;
        return Token::Bad;
      }
      if (c != '\\') {
        ++p;
        continue;
      }
      const char escaped = p[1];
      if (std::strchr("\"\\/bfnrt", escaped) && escaped != 0) {
        p += 2;
      } else if (escaped == 'u' && IsHex(p[2]) && IsHex(p[3]) && IsHex(p[4]) && IsHex(p[5])) {
        p += 6;
      } else {
        ++m_p;
        return Token::Bad;
      }
    }
    m_p = p + 1;
    return Token::String;
  }

  const char* m_p;
  const char* m_start = nullptr;
};

bool IsHexUnit(char16_t c) noexcept { return c < 128 && IsHex(static_cast<char>(c)); }

int HexValue(char16_t c) noexcept {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  return c - u'A' + 10;
}

// Resolves the escapes of a string's text in one pass. The escape character
// is the backslash or the full-width backslash; any other character after
// it ends the unescaping and leaves the rest as it is.
std::u16string Unescape(std::u16string text) {
  std::u16string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if ((c != u'\\' && c != u'\uFF3C') || i + 1 >= text.size()) {
      out.push_back(c);
      continue;
    }
    const char16_t next = text[i + 1];
    char16_t resolved = 0;
    switch (next) {
      case u'n': resolved = u'\n'; break;
      case u'r': resolved = u'\r'; break;
      case u't': resolved = u'\t'; break;
      case u'b': resolved = 8; break;
      case u'f': resolved = 12; break;
      case u'"': case u'/': case u'\\': resolved = next; break;
      case u'u':
        if (i + 5 < text.size() && IsHexUnit(text[i + 2]) && IsHexUnit(text[i + 3]) && IsHexUnit(text[i + 4]) &&
            IsHexUnit(text[i + 5])) {
          resolved = static_cast<char16_t>(HexValue(text[i + 2]) << 12 | HexValue(text[i + 3]) << 8 |
                                           HexValue(text[i + 4]) << 4 | HexValue(text[i + 5]));
          out.push_back(resolved);
          i += 5;
          continue;
        }
        [[fallthrough]];
      default:
        out.append(text, i, std::u16string::npos);
        return out;
    }
    out.push_back(resolved);
    ++i;
  }
  return out;
}

// A string token's text as UTF-16 into *out (its storage reused). Plain
// ASCII without escapes, by far the most common text, is widened directly.
void DecodeText(std::string_view raw, std::u16string* out) {
  bool plain = true;
  for (const char c : raw) plain &= static_cast<unsigned char>(c) < 0x80 && c != '\\';
  if (plain) {
    out->assign(raw.begin(), raw.end());
    return;
  }
  *out = Unescape(Utf8ToUtf16(raw));
}

// Member names of one document as shared strings: the rows of a document
// mostly repeat the same few names, each then converted and stored once.
class NameCache {
 public:
  const CRefString& Name(std::string_view raw, std::u16string* scratch) {
    Entry& entry = m_entries[std::hash<std::string_view>()(raw) % kEntries];
    if (!entry.filled || entry.raw != raw) {
      DecodeText(raw, scratch);
      CRefString name;
      if (name.nAssignWideZ(scratch->c_str()) >= kResultFirstFailure) throw std::bad_alloc();
      entry.raw.assign(raw);
      entry.name = name;
      entry.filled = true;
    }
    return entry.name;
  }

 private:
  static constexpr size_t kEntries = 64;
  struct Entry {
    std::string raw;
    CRefString name;
    bool filled = false;
  };
  Entry m_entries[kEntries];
};

// A container being filled, with the parser states it stands for.
struct OpenContainer {
  CJsonValue* value;
  CJsonObject* object;  // or null for an array
  CJsonArray* array;
  CRefString memberName;
  size_t items = 0;
};

class JsonParser {
 public:
  JsonParser(const char* text, CJsonArena* arena) noexcept : m_scanner(text), m_pArena(arena) {}
  ~JsonParser() {
    for (OpenContainer& open : m_stack) open.value->Release();
  }

  CJsonValue* pParse() {
    Token token = m_scanner.Next();
    for (;;) {
      CJsonValue* value = pValueOrOpen(token);
      if (!value) {
        if (m_bFailed) return nullptr;
        token = m_scanner.Next();  // the first token inside the opened container
        if (bClosesEmpty(token)) {
          value = pClose();
        } else if (!bStartItem(&token)) {
          return nullptr;
        } else {
          continue;
        }
      }
      // A complete value: give it to its container, or it is the root.
      for (;;) {
        if (m_stack.empty()) {
          if (m_scanner.Next() != Token::End) {
            value->Release();
            return nullptr;
          }
          return value;
        }
        if (!bAddToTop(value)) return nullptr;
        token = m_scanner.Next();
        if (token == Token::Comma) {
          token = m_scanner.Next();
          if (!bStartItem(&token)) return nullptr;
          break;
        }
        if (!bCloses(token)) return nullptr;
        value = pClose();
      }
    }
  }

 private:
  // A scalar value for the token, or null after opening a container (or
  // after a failure, with m_bFailed set).
  CJsonValue* pValueOrOpen(Token token) {
    if (token == Token::OpenObject || token == Token::OpenArray) {
      CJsonValue* holder = CJsonValue::pCreate(m_pArena);
      if (!holder) return Fail();
      OpenContainer open{holder, nullptr, nullptr, CRefString(), 0};
      if (token == Token::OpenObject) {
        open.object = CJsonObject::pCreate(m_pArena);
        if (open.object) holder->HoldObject(open.object);
      } else {
        open.array = CJsonArray::pCreate(m_pArena);
        if (open.array) holder->HoldArray(open.array);
      }
      m_nStates += nStatesOf(open);
      m_stack.push_back(std::move(open));
      if (!m_stack.back().object && !m_stack.back().array) return Fail();
      return m_nStates <= kMaxParserStates ? nullptr : Fail();
    }
    CJsonValue* value = CJsonValue::pCreate(m_pArena);
    if (!value) return Fail();
    CTypedValue& scalar = value->NewScalar();
    switch (token) {
      case Token::String:
        DecodeText(m_scanner.Text(), &m_text);
        scalar.SetString(m_text.c_str());
        break;
      case Token::Integer: nSetIntegerText(&scalar, m_scanner.Text()); break;
      case Token::Decimal: nSetRealText(&scalar, m_scanner.Text()); break;
      case Token::Exponent: nSetDoubleText(&scalar, m_scanner.Text()); break;
      case Token::True: scalar.SetBoolean(1); break;
      case Token::False: scalar.SetBoolean(0); break;
      case Token::Null:
        scalar.SetInt32(0);
        scalar.SetMarkerBits(kTypeNullBit);
        break;
      default:
        value->Release();
        return Fail();
    }
    return value;
  }

  CJsonValue* Fail() noexcept {
    m_bFailed = true;
    return nullptr;
  }

  // Before an item of the open container: an object's member begins with its
  // name and a colon. *token becomes the first token of the item's value.
  bool bStartItem(Token* token) {
    OpenContainer& top = m_stack.back();
    if (top.object) {
      if (*token != Token::String) return false;
      top.memberName = m_names.Name(m_scanner.Text(), &m_text);
      if (m_scanner.Next() != Token::Colon) return false;
      *token = m_scanner.Next();
    }
    return true;
  }

  bool bAddToTop(CJsonValue* value) {
    OpenContainer& top = m_stack.back();
    if (top.items++ == 0) m_nStates += 2;
    return top.object ? top.object->bAdopt(top.memberName, value) : top.array->bAdopt(value);
  }

  bool bClosesEmpty(Token token) const noexcept { return m_stack.back().items == 0 && bCloses(token); }
  bool bCloses(Token token) const noexcept {
    return token == (m_stack.back().object ? Token::CloseObject : Token::CloseArray);
  }

  CJsonValue* pClose() {
    CJsonValue* value = m_stack.back().value;
    m_nStates -= nStatesOf(m_stack.back());
    m_stack.pop_back();
    return value;
  }

  // States of the parser's stack that an open container stands for: its
  // opening (an object's also the member name and colon), and once it holds
  // items the list so far and its comma.
  static size_t nStatesOf(const OpenContainer& open) noexcept {
    return (open.object ? 3 : 1) + (open.items ? 2 : 0);
  }

  JsonScanner m_scanner;
  CJsonArena* m_pArena;
  NameCache m_names;
  std::u16string m_text;  // the last string token's text
  std::vector<OpenContainer> m_stack;
  size_t m_nStates = 1;
  bool m_bFailed = false;
};

}  // namespace

IJsonValue* JsonParseText(const char* utf8Text, CXError* error) noexcept {
  CJsonValue* root = nullptr;
  // The nodes read go to one arena, which lives on while any of them does.
  CJsonArena* arena = CJsonArena::pCreate();
  if (arena) {
    try {
      JsonParser parser(utf8Text ? utf8Text : "", arena);
      root = parser.pParse();
    } catch (...) {
      root = nullptr;
    }
    arena->Release();
  }
  if (!root) RecordXmlError(error, kErrJsonUnreadable);
  return root;
}
