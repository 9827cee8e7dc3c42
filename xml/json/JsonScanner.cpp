#include "xml/json/JsonScanner.h"

#include <cstring>
#include <iterator>

#include "common/text/Utf8.h"
#include "common/values/CTypedValue.h"
#include "xml/json/JsonNumbers.h"
#include "xml/text/HexDigits.h"

namespace {

bool IsHexUnit(char16_t c) noexcept { return c < 128 && JsonScanner::IsHex(static_cast<char>(c)); }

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
          resolved = static_cast<char16_t>(nParseHex4(text.data() + i + 2));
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

// Widens ASCII without escapes into out (room for its size and a zero);
// false for any other text.
bool bWidenPlain(std::string_view raw, char16_t* out) noexcept {
  for (const char c : raw) {
    if (static_cast<unsigned char>(c) >= 0x80 || c == '\\') return false;
    *out++ = static_cast<char16_t>(c);
  }
  *out = 0;
  return true;
}

}  // namespace

void DecodeJsonText(std::string_view raw, std::u16string* out) {
  // Plain ASCII without escapes, by far the most common text, is widened
  // as it is checked.
  out->resize(raw.size() + 1);
  if (bWidenPlain(raw, out->data())) {
    out->pop_back();
    return;
  }
  *out = Unescape(Utf8ToUtf16(raw));
}

const char16_t* DecodeJsonText(std::string_view raw, JsonShortText* shortText, std::u16string* scratch,
                               size_t* length) {
  if (raw.size() < std::size(*shortText) && bWidenPlain(raw, *shortText)) {
    *length = raw.size();
    return *shortText;
  }
  DecodeJsonText(raw, scratch);
  *length = scratch->size();
  return scratch->c_str();
}

void SetJsonTokenValue(JsonToken token, std::string_view text, CTypedValue* value, std::u16string* scratch) {
  switch (token) {
    case JsonToken::String: {
      JsonShortText shortText;
      size_t length = 0;
      value->SetString(DecodeJsonText(text, &shortText, scratch, &length));
      break;
    }
    case JsonToken::Integer: nSetIntegerText(value, text); break;
    case JsonToken::Decimal: nSetRealText(value, text); break;
    case JsonToken::Exponent: nSetDoubleText(value, text); break;
    case JsonToken::True: value->SetBoolean(1); break;
    case JsonToken::False: value->SetBoolean(0); break;
    default:
      value->SetInt32(0);
      value->SetMarkerBits(kTypeNullBit);
      break;
  }
}
