/*
 * Turns the scanner's current token text into the typed value or leaf that the parser receives.
 * Number literals, except Chinese numerals, are first read through NormalisedText, then checked
 * for length and parsed; text that is refused goes to pInvalidLiteral, which reports it and
 * answers 0 in its place. The converter bodies run inside AnswerOrNone, so a failed string
 * allocation ends as null or 0 and does not leave a noexcept function as an exception. The
 * multi-line and marker converters also write back to the scanner state.
 */
#include "compiler/frontend/literals/LiteralValues.h"

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <string_view>

#include "common/charsets/NumberText.h"
#include "common/decimal/Decimal.h"
#include "common/text/Utf8.h"
#include "compiler/frontend/lexer/Tokens.h"
#include "compiler/frontend/tree/SyntaxErrors.h"
#include "compiler/frontend/tree/TreeBuilders.h"
#include "compiler/messages/CompileMessageTexts.h"
#include "compiler/source/LiteralText.h"

namespace {

constexpr int32_t kInt32Digits = 10;    // from 10 digits on: 64-bit
constexpr int32_t kInt64Digits = 20;    // from 20 digits on: numeric
constexpr int32_t kPrefixLength = 2;    // 0x, 0c, 0m, 0n, 0r
constexpr int32_t kMaxCharCodeDigits = 3;
constexpr int32_t kMaxHexCharDigits = 2;
constexpr int32_t kMaxHexDigits = 16;
constexpr int32_t kCurrencyTextLength = 10;   // longer reals may be currencies
constexpr int32_t kCurrencyDecimals = 7;      // when fewer decimals follow the point
constexpr int32_t kRealDecimals = 30;
constexpr uint16_t kRealMarkerBits = 0x0100 | 0x0400;

// The token text in wide characters, full-width digits, letters and points
// read as their ASCII forms.
std::u16string NormalisedText(const CScanner& state) {
  std::u16string text = Utf8ToUtf16(std::string_view(state.pTokenText(), size_t(state.nTokenLength())));
  for (char16_t& c : text) {
    // The two ranges run in parallel: the full-width 1, U+FF11, gives 0x10 + 0x21 = 0x31, the
    // ASCII digit. The ideographic full stop U+3002 lies outside the range and is mapped by
    // itself.
    if (c >= 0xFF01 && c <= 0xFF5E) c = char16_t(c - 0xFF01 + u'!');
    else if (c == 0x3002) c = u'.';
  }
  return text;
}

// What a converter answers, or none (null, 0) when memory runs short.
template <class Convert>
auto AnswerOrNone(Convert&& convert) noexcept -> decltype(convert()) {
  try {
    // Only bad_alloc is turned into an empty answer; any other exception would end the program,
    // since the function is noexcept.
    return convert();
  } catch (const std::bad_alloc&) {
    return {};
  }
}

CAny* pIntValue(int32_t n) noexcept {
  CAny* value = pNewValue(kTypeInt32);
  if (value) value->value.SetInt32(n);
  return value;
}

// Compile error 1 with the literal's text; the literal reads as 0.
CAny* pInvalidLiteral(CScanner& state) noexcept {
  // Stays empty when the conversion runs out of memory; the error is still reported and the
  // literal still reads as 0.
  std::u16string text;
  try {
    text = Utf8ToUtf16(std::string_view(state.pTokenText(), size_t(state.nTokenLength())));
  } catch (const std::bad_alloc&) {
  }
  nReportCompileError(state, kErrInvalidLiteral, text.c_str());
  return pIntValue(0);
}

CAny* pInt64Value(int64_t n) noexcept {
  CAny* value = pNewValue(kTypeInt64);
  if (value) value->value.SetInt64(n);
  return value;
}

// A value whose type parses its own text; null when the text is refused.
CAny* pValueFromText(uint16_t type, const char16_t* text) noexcept {
  CAny* value = pNewValue(type);
  if (!value) return nullptr;
  if (value->value.nSetTextWZ(text) >= kResultFirstFailure) {
    // Nobody holds the new value yet, so its count is raised to one for ReleaseValue to drop.
    ++value->nRefCount;
    ReleaseValue(value);
    return nullptr;
  }
  return value;
}

CAny* pByteValue(uint8_t byte) noexcept {
  CAny* value = pNewValue(kTypeBuffer);
  if (value) value->value.nSetContent(&byte, 1);
  return value;
}

// True only when the whole rest of the text is digits of the base and the number fits 64 bits:
// "12a" in base 10 stops at the "a" and is refused, as is an empty rest. The number in out may be
// set even on a refusal, so callers read it only after true.
bool bParseDigits(const std::u16string& text, size_t from, int base, uint64_t* out) {
  std::string ascii(text.begin() + std::ptrdiff_t(from), text.end());
  if (ascii.empty()) return false;
  auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), *out, base);
  return error == std::errc() && end == ascii.data() + ascii.size();
}

CAny* pCurrencyValue(const char16_t* text) noexcept {
  // Zeroed because the decimal need not fill the whole raw area handed to AttachRaw.
  uint8_t raw[kTypedValueDataSize] = {};
  SDecimal decimal;
  if (!ParseDecimalText(&decimal, text)) return nullptr;
  std::memcpy(raw, &decimal, sizeof decimal);
  CAny* value = pNewValue(kTypeCurrency);
  if (value) value->value.AttachRaw(kTypeCurrency, raw);
  return value;
}

CAny* pRealValue(const char16_t* text) noexcept {
  CAny* value = pNewValue(kTypeReal64);
  if (value && nSetRealFromText(value->value, text) == 0) {
    ++value->nRefCount;
    ReleaseValue(value);
    return nullptr;
  }
  return value;
}

// Whether the double renders the literal exactly: its fixed form with 30
// decimals, rounded to as many significant digits as the literal has
// characters (at most 30), begins with the literal and goes on with zeros
// only. A fixed form too long for the rounding renders nothing exactly.
bool bRendersExactly(double number, const std::u16string& literal) noexcept {
  // With 30 decimals and the point, a whole part of up to 48 digits stays under this limit. The
  // larger array before rounding has room for the longest double, 309 digits before the point.
  constexpr size_t kLongestRounded = 80;
  char fixed[400];
  auto [end, error] = std::to_chars(fixed, fixed + sizeof fixed, number, std::chars_format::fixed, kRealDecimals);
  const size_t length = size_t(end - fixed);
  if (error != std::errc() || length >= kLongestRounded) return false;
  char16_t rounded[kLongestRounded + 2] = {};
  for (size_t i = 0; i < length; ++i) rounded[i] = char16_t(uint8_t(fixed[i]));
  // For "9007199254740993.0000000" the nearest double is 9007199254740992; rounded to 24 digits it
  // still ends in 2, so it differs from the literal and the answer is false.
  const size_t digits = literal.size() < size_t(kRealDecimals) ? literal.size() : size_t(kRealDecimals);
  RoundNumberText(rounded, int32_t(digits));
  // The rounding drops trailing zeros and a final point: the literal is
  // compared without them too ("1." and "2.50" read as they are written).
  std::u16string_view written(literal);
  // Zeros are stripped only after a point, since those of a whole number such as "100" carry
  // value. The point also stops the loop before the text runs empty.
  if (written.find(u'.') != std::u16string_view::npos) {
    while (written.back() == u'0') written.remove_suffix(1);
    if (written.back() == u'.') written.remove_suffix(1);
  }
  const std::u16string_view text(rounded);
  if (text.substr(0, written.size()) != written) return false;
  for (char16_t c : text.substr(written.size()))
    if (c != u'0') return false;
  return true;
}

// The value parse makes of the token's text past its prefix; the invalid
// literal's when the text is refused.
template <class Parse>
CAny* pParsedLiteral(CScanner& state, size_t prefix, Parse parse) noexcept {
  return AnswerOrNone([&]() -> CAny* {
    const std::u16string text = NormalisedText(state);
    CAny* value = parse(text.c_str() + prefix);
    return value ? value : pInvalidLiteral(state);
  });
}

}  // namespace

// The value is left untouched until the text has been parsed to its last byte, so a 0 answer means
// it still holds what it held before. A number outside the range of a double, such as 1e999, is
// refused too.
int32_t nSetRealFromText(CTypedValue& value, const char16_t* text) noexcept {
  char bytes[kMaxLiteralBytes];
  const int32_t n = nLiteralTo1252(text, bytes);
  if (n < 0) return 0;
  double number = 0;
  auto [end, error] = std::from_chars(bytes, bytes + n, number);
  if (error != std::errc() || end != bytes + n) return 0;
  value.SetType(kTypeReal64);
  value.nSetRaw(&number);
  // Cleared last, after SetType and nSetRaw have both worked on the value.
  value.m_nType &= uint16_t(~kRealMarkerBits);
  return kTypeReal64;
}

CAny* pDecimalLiteral(CScanner& state) noexcept {
  return AnswerOrNone([&]() -> CAny* {
    std::u16string text = NormalisedText(state);
    int32_t digits = int32_t(text.size());
    int32_t small = 0;
    // At most nine digits come here, so the largest is 999999999; 2147483647 has ten and becomes a
    // 64-bit value although it would fit 32 bits.
    if (digits < kInt32Digits && bParseInt32Literal(text.c_str(), &small)) return pIntValue(small);
    // Nineteen digits cannot overflow the unsigned number, so the comparison with INT64_MAX
    // decides: 9223372036854775807 stays 64-bit and 9223372036854775808 becomes a numeric.
    uint64_t number = 0;
    // A 64-bit literal that does not fit becomes a numeric, as longer ones do.
    if (digits < kInt64Digits && bParseDigits(text, 0, 10, &number) && number <= uint64_t(INT64_MAX))
      return pInt64Value(int64_t(number));
    CAny* value = pValueFromText(kTypeNumeric, text.c_str());
    return value ? value : pInvalidLiteral(state);
  });
}

CAny* pHexLiteral(CScanner& state) noexcept {
  return AnswerOrNone([&]() -> CAny* {
    std::u16string text = NormalisedText(state);
    uint64_t number = 0;
    // The subtraction is unsigned: a text shorter than the prefix wraps to a huge size and is
    // refused here, before bParseDigits would start past its end.
    if (text.size() - kPrefixLength > size_t(kMaxHexDigits) || !bParseDigits(text, kPrefixLength, 16, &number))
      return pInvalidLiteral(state);
    // Sixteen hex digits fill all 64 bits, so the upper half of the range turns negative:
    // 0xFFFFFFFF gives 4294967295, but sixteen F digits give -1.
    if (number <= uint64_t(INT32_MAX)) return pIntValue(int32_t(number));
    return pInt64Value(int64_t(number));
  });
}

CAny* pCharCodeLiteral(CScanner& state) noexcept {
  return AnswerOrNone([&]() -> CAny* {
    std::u16string text = NormalisedText(state);
    uint64_t number = 0;
    // Three digits can still exceed a byte, hence the extra test: 0c065 gives the byte 65, while
    // 0c256 is an invalid literal.
    if (text.size() - kPrefixLength > size_t(kMaxCharCodeDigits) || !bParseDigits(text, kPrefixLength, 10, &number) ||
        number > 255)
      return pInvalidLiteral(state);
    return pByteValue(uint8_t(number));
  });
}

CAny* pHexCharCodeLiteral(CScanner& state) noexcept {
  return AnswerOrNone([&]() -> CAny* {
    std::u16string text = NormalisedText(state);
    uint64_t number = 0;
    constexpr size_t kCxPrefix = 3;
    // Two hex digits reach 255 at most, so no range test is needed; 0cx41 gives the byte 65.
    if (text.size() - kCxPrefix > size_t(kMaxHexCharDigits) || !bParseDigits(text, kCxPrefix, 16, &number))
      return pInvalidLiteral(state);
    return pByteValue(uint8_t(number));
  });
}

CAny* pCurrencyLiteral(CScanner& state) noexcept {
  return pParsedLiteral(state, kPrefixLength, pCurrencyValue);
}

CAny* pNumericLiteral(CScanner& state) noexcept {
  return pParsedLiteral(state, kPrefixLength, [](const char16_t* text) { return pValueFromText(kTypeNumeric, text); });
}

CAny* pPrefixedRealLiteral(CScanner& state) noexcept { return pParsedLiteral(state, kPrefixLength, pRealValue); }

// There is no prefix to skip here, so the whole text goes to pRealValue.
CAny* pRealExponentLiteral(CScanner& state) noexcept { return pParsedLiteral(state, 0, pRealValue); }

CLeaf* pRealLiteral(CScanner& state) noexcept {
  return AnswerOrNone([&]() -> CLeaf* {
    std::u16string text = NormalisedText(state);
    size_t point = text.find(u'.');
    size_t decimals = point == std::u16string::npos ? 0 : text.size() - point - 1;
    CAny* value = nullptr;
    int32_t kind = TK_REAL;
    // "12345678.25" has 11 characters and 2 decimals and is tried as a currency; "1234567.25" has
    // only 10 and goes straight to a real. If the currency parser refuses the text, the real is
    // tried next.
    if (text.size() > size_t(kCurrencyTextLength) && decimals < size_t(kCurrencyDecimals))
      value = pCurrencyValue(text.c_str());
    if (!value) {
      value = pRealValue(text.c_str());
      double number = 0;
      if (value) value->value.nGetRaw(&number);
      if (!value) value = pInvalidLiteral(state);
      else if (!bRendersExactly(number, text)) kind = TK_REAL_INEXACT;
    }
    // A copy, so that the scanner's own record keeps its text and kind. The copied text pointer is
    // cleared because the leaf gets the normalised text of its own below.
    CLeaf record = state.tokenRecord;
    record.text = nullptr;
    record.kind = kind;
    CLeaf* leaf = pMakeValueRecord(state.pools, record, value);
    if (leaf) SetFirstLeafText(leaf, text.c_str());
    // A count still at 0 means that no leaf took the value, so it is released here and does not
    // leak.
    if (value && value->nRefCount == 0) {
      ++value->nRefCount;
      ReleaseValue(value);
    }
    return leaf;
  });
}

CAny* pQuotedStringLiteral(CScanner& state, bool extended) noexcept {
  return AnswerOrNone([&]() -> CAny* {
    std::u16string text = Utf8ToUtf16(std::string_view(state.pTokenText(), size_t(state.nTokenLength())));
    // Drops the quote at each end; a text too short to have both becomes empty.
    text = text.size() >= 2 ? text.substr(1, text.size() - 2) : std::u16string();
    // Works in place without changing the string's size, so the value below takes the text through
    // c_str(), up to its null.
    UndoubleDoubleQuotes(text.data(), extended);
    CAny* value = pNewValue(kTypeOwnWideText);
    if (value) value->value.nSetTextWZ(text.c_str());
    return value;
  });
}

CAny* pMultiLineStringLiteral(CScanner& state, const char16_t* text) noexcept {
  return AnswerOrNone([&]() -> CAny* {
    std::u16string out;
    int32_t indent = state.indentCount;
    for (const char16_t* line = text; *line;) {
      // Takes off at most indentCount tabs: with a count of 2, a line starting with three tabs
      // keeps one, and a line with a single tab loses just that one.
      int32_t tabs = 0;
      while (tabs < indent && line[tabs] == u'\t') ++tabs;
      const char16_t* end = line + tabs;
      while (*end && *end != u'\n') ++end;
      if (*end) ++end;
      out.append(line + tabs, end);
      line = end;
    }
    // The line end of the last line belongs to the closing line.
    if (!out.empty() && out.back() == u'\n') out.pop_back();
    if (!out.empty() && out.back() == u'\r') out.pop_back();
    // The count belongs to the whole block (the lexer sets it anew at the
    // block's start): every line of the block loses the same tabs.
    state.multiLineRead = 1;
    CAny* value = pNewValue(kTypeOwnWideText);
    if (value) value->value.nSetTextWZ(out.c_str());
    return value;
  });
}

CAny* pChineseNumberLiteral(CScanner& state) noexcept {
  return AnswerOrNone([&]() -> CAny* {
    static constexpr char16_t kDigits[] = u"一二三四五六七八九";
    static constexpr struct {
      char16_t unit;
      int32_t value;
    } kUnits[] = {{u'十', 10}, {u'百', 100}, {u'千', 1000}, {u'万', 10000}, {u'亿', 100000000}};
    std::u16string text = Utf8ToUtf16(std::string_view(state.pTokenText(), size_t(state.nTokenLength())));
    if (!text.empty() && text[0] == u'零') return pIntValue(0);
    int64_t total = 0, unit = 1, pending = 0;
    // Reads from the right, so a unit is known before the digit it multiplies. For 二十三 the 3 adds
    // 3, 十 sets the unit to 10 and 二 adds 20, giving 23. A unit with no digit before it counts
    // once through pending: 十五 is 5 + 10.
    for (size_t i = text.size(); i-- > 0;) {
      if (const char16_t* digit = std::char_traits<char16_t>::find(kDigits, 9, text[i])) {
        total += (digit - kDigits + 1) * unit;
        pending = 0;
        continue;
      }
      for (const auto& entry : kUnits)
        if (entry.unit == text[i]) unit = pending = entry.value;
    }
    return pIntValue(int32_t(total + pending));
  });
}

namespace {

constexpr char kMarkerBoundaryByte = '\b';
constexpr size_t kMarkerQuoteByte = 18;

// The leaf record is a copy of the scanner's token record, so SetTokenRecord must run before this.
// If no leaf can be made, the value has no holder and is released here.
CNod* pMarkerLeaf(CScanner& state, int32_t kind, const std::string& rest) {
  std::u16string wide = Utf8ToUtf16(rest);
  CAny* value = pNewValue(kTypeOwnWideText);
  if (!value) return nullptr;
  value->value.nSetTextWZ(wide.c_str());
  CLeaf record = state.tokenRecord;
  record.text = nullptr;
  record.kind = kind;
  CLeaf* leaf = pMakeValueRecord(state.pools, record, value);
  if (!leaf) {
    ++value->nRefCount;
    ReleaseValue(value);
    return nullptr;
  }
  return state.pools.pNewNode(leaf);
}

}  // namespace

// Takes the item apart by its kind character: a backspace, "$abc" and a closing backspace give the
// kind TK_MARKER_DOLLAR and the text "abc". An unknown kind answers 0 before the token record or
// the value slot is touched.
int32_t nReadMarkerWord(CScanner& state) noexcept {
  return AnswerOrNone([&]() -> int32_t {
    std::string text(state.pTokenText(), size_t(state.nTokenLength()));
    // An item whose text before a line end was dropped has lost its opening
    // backspace: its kind is then its first character.
    size_t at = !text.empty() && text[0] == kMarkerBoundaryByte ? 1 : 0;
    // At least the kind character must be there, or text[at] below would have nothing to read.
    if (text.size() < at + 1) return 0;
    std::string rest = text.substr(at + 1);
    if (!rest.empty() && rest.back() == kMarkerBoundaryByte) rest.pop_back();
    int32_t kind = 0;
    switch (text[at]) {
      case '$': kind = TK_MARKER_DOLLAR; break;
      case '?': kind = TK_MARKER_QUESTION; break;
      case '@': kind = TK_MARKER_AT; break;
      case 'X': kind = TK_MARKER_X; break;
      case 'v': {
        // The size test comes first, so both index reads stay inside the text. The quote at the
        // end is looked for just before the last byte.
        bool quoted = text.size() > kMarkerQuoteByte + 2 && text[kMarkerQuoteByte] == '\'' &&
                      text[text.size() - 2] == '\'';
        // The record is set first because the leaf is built from it. This kind passes on the whole
        // token text, backspaces included, and not rest.
        state.SetTokenRecord(TK_IDENTIFIER);
        CNod* node = pMakeLeafNodeUtf8(state.pools, state.tokenRecord, text.c_str(),
                                       quoted ? kLeafApostrophe | kLeafMarkerQuoted : 0);
        if (state.pTokenValue) *state.pTokenValue = node;
        return TK_IDENTIFIER;
      }
      default:
        return 0;
    }
    // The token is TK_MARKER for all four kinds handled here; which one it was is kept only in the
    // leaf.
    state.SetTokenRecord(TK_MARKER);
    CNod* node = pMarkerLeaf(state, kind, rest);
    if (state.pTokenValue) *state.pTokenValue = node;
    return TK_MARKER;
  });
}
