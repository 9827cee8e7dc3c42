/*
 * Turns texts of digits into typed values, and adds one to the run of digits at an end of a text.
 * A text argument is sent to the reader of its width and base: decimal texts try a 64-bit integer
 * first, then a decimal number, then a real, while other bases gather digits with wrapping. One
 * template serves both character widths, and the exported functions fix the width. No state is
 * kept between calls.
 */
#include "vm/builtins/text/TextNumbers.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "common/strings/CRefString.h"
#include "common/strings/RefStringOperations.h"
#include "common/text/CodePages.h"
#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "vm/builtins/text/TextPieces.h"
#include "vm/types/numeric/Decimal.h"
#include "vm/types/numeric/DecimalReading.h"

namespace {

// The fast path reads at most this many digits as a 64-bit integer.
constexpr uint32_t kFastDigits = 18;
// Wide texts go to the platform's number readers as at most this many
// characters of code page 1252.
constexpr uint32_t kNarrowedLength = 99;

template <typename Ch>
bool bIsDigit(Ch c) noexcept {
  return c >= Ch('0') && c <= Ch('9');
}

// The text as code page 1252 for the platform's readers (8-bit text as it
// stands; a zero unit ends it as the readers would).
std::string Narrowed(const char* text, uint32_t length) { return std::string(text, length); }
std::string Narrowed(const char16_t* text, uint32_t length) {
  std::string narrow;
  for (uint32_t i = 0; i < length && i < kNarrowedLength && text[i]; ++i) {
    uint8_t byte = '?';
    bWideCharTo1252(text[i], &byte);
    narrow.push_back(char(byte));
  }
  return narrow;
}

void SetReal(CTypedValue* out, double value) noexcept {
  out->SetType(kTypeReal64);
  out->nSetRaw(&value);
}

void SetUnsigned64(CTypedValue* out, uint64_t value) noexcept {
  out->SetType(kTypeUInt64);
  out->nSetRaw(&value);
}

template <typename Ch>
void ReadAsReal(const Ch* text, uint32_t length, CTypedValue* out) {
  SetReal(out, std::strtod(Narrowed(text, length).c_str(), nullptr));
}

// A decimal number of scale 0 as the narrowest integer type that holds it:
// its 128-bit value fits a signed 64-bit integer when the high half extends
// the sign of the low half, an unsigned one when the high half is 0.
void SetClassified(CTypedValue* out, const CDecimal& number) noexcept {
  const uint32_t* words = number.m_value;
  const uint64_t low = uint64_t(words[1]) << 32 | words[0];
  const uint32_t sign = (words[1] & 0x80000000u) ? 0xFFFFFFFFu : 0;
  // With all four words 0xFFFFFFFF the number is -1 and becomes a signed integer. With only the
  // low two words so, the high half does not extend the sign, and the second test makes it the
  // unsigned 18446744073709551615. One more sets words[2] to 1 and stays a decimal number.
  if (number.nGetScale() == 0 && words[2] == sign && words[3] == sign) {
    out->SetInt64(int64_t(low));
  } else if (number.nGetScale() == 0 && words[2] == 0 && words[3] == 0) {
    SetUnsigned64(out, low);
  } else {
    out->SetType(kTypeNumeric);
    out->nSetRaw(&number);
  }
}

template <typename Ch>
void ReadDecimalText(const Ch* text, uint32_t length, CTypedValue* out) {
  out->SetType(kTypeEmpty);
  const bool bNegative = length > 0 && text[0] == Ch('-');
  uint32_t at = bNegative ? 1 : 0;
  const uint32_t digitsStart = at;
  while (at < length && bIsDigit(text[at])) ++at;
  // Eighteen digits reach at most 999999999999999999, which is below the signed 64-bit limit, so
  // strtoll cannot overflow here. An empty text and a lone "-" also pass this test, with no
  // digits.
  if (at == length && at - digitsStart <= kFastDigits) {
    const int64_t value = std::strtoll(Narrowed(text, length).c_str(), nullptr, 10);
    // A value of 0 is not taken here: "0", "-0", "-" and the empty text all go on to the decimal
    // reader below.
    if ((bNegative && value < 0) || (!bNegative && value > 0)) {
      out->SetInt64(value);
      return;
    }
  }
  if (at < length) {
    // One unit other than a digit after the optional sign is enough to make the result a real:
    // "12.5" gives 12.5, "1e3" gives 1000, "12abc" gives 12 and "abc" gives 0.
    ReadAsReal(text, length, out);
  } else {
    CDecimal number;
    int flags = 0;
    if constexpr (sizeof(Ch) == 1) flags = nDecimalFromTextAnsi(number, text, length);
    else flags = nDecimalFromTextWide(number, text, length);
    // A digit text too large for the decimal type is read again as a real, which keeps the
    // magnitude but not all the digits.
    if (flags & kDecimalOverflow)
      ReadAsReal(text, length, out);
    else
      SetClassified(out, number);
  }
  out->ClearMarkerBits();
}

template <typename Ch>
void ReadBaseText(const Ch* text, uint32_t length, uint32_t base, CTypedValue* out) {
  uint64_t value = 0;
  for (uint32_t at = 0; at < length; ++at) {
    const Ch c = text[at];
    // Starting at base, which is no valid digit, makes any unit outside 0-9, a-z and A-Z end the
    // reading, a minus sign included.
    uint32_t digit = base;
    if (bIsDigit(c)) digit = uint32_t(c - Ch('0'));
    else if (c >= Ch('a') && c <= Ch('z')) digit = uint32_t(c - Ch('a')) + 10;
    else if (c >= Ch('A') && c <= Ch('Z')) digit = uint32_t(c - Ch('A')) + 10;
    if (digit >= base) break;
    // "7F" in base 16 gives 7 * 16 + 15 = 127; "19" in base 8 stops at the 9 and gives 1.
    value = value * base + digit;
  }
  // The range test uses the signed reading of the 64 bits. "FFFFFFFF" in base 16 is 4294967295 and
  // becomes a 64-bit integer, while sixteen F digits read as -1 and become a 32-bit one.
  const int64_t signedValue = int64_t(value);
  if (signedValue >= INT32_MIN && signedValue <= INT32_MAX)
    out->SetInt32(int32_t(signedValue));
  else
    out->SetInt64(signedValue);
}

// The number written through the format "%0<width>d" of the text's width:
// the sign, zeros up to the width, the digits.
int nZeroPadded(int32_t value, uint32_t width, CRefString* out, char) noexcept {
  CRefString format;
  // Width 3 builds "%03d", which writes 10 as "010". Width 0, for a text without a number, builds
  // "%00d", where the second zero only repeats the flag, so nothing is padded.
  if (const int r = InitFormatAnsi(&format, "%%0%dd", int(width))) return r;
  return nFormatAnsi(*out, format.pszGetA(), value);
}
// The unnamed last parameter only lets the caller's Ch() choose between this overload and the
// 8-bit one.
int nZeroPadded(int32_t value, uint32_t width, CRefString* out, char16_t) noexcept {
  CRefString format;
  if (const int r = format.nFormat(u"%%0%dd", int(width))) return r;
  return out->nFormat(format.pszGet(), value);
}

// Finds the run of digits, adds one and puts the text together again around it: "file009" has the
// run at 4 to 7, width 3, and becomes "file010"; "99" grows to "100". A place other than the two
// named constants looks at the end only. The out string must be another object than text, because
// it is released before the pieces that point into text are copied.
template <typename Ch>
int nIncrementNumber(const CRefString& text, int32_t place, CRefString* out) noexcept {
  const Ch* units = reinterpret_cast<const Ch*>(text.pText());
  const uint32_t length = text.nByteLength() / sizeof(Ch);
  uint32_t runStart = length, runEnd = length;
  if (place != kIncrementAtStart) {
    while (runStart > 0 && bIsDigit(units[runStart - 1])) --runStart;
  }
  bool bInFront = false;
  if (runStart == runEnd && (place == kIncrementAtStart || place == kIncrementAtEndOrStart)) {
    runStart = runEnd = 0;
    while (runEnd < length && bIsDigit(units[runEnd])) ++runEnd;
    // With no digits at either end, kIncrementAtStart turns "ab" into "1ab", while
    // kIncrementAtEndOrStart moves the empty run back to the end and gives "ab1".
    bInFront = runEnd > 0 || place == kIncrementAtStart;
    if (!bInFront) runStart = runEnd = length;
  }
  // The run is read as a 32-bit number that stops at its largest value
  // (a longer run reads as 2147483647, as strtol clamps); adding one then
  // wraps as 32-bit arithmetic does.
  uint64_t value = 0;
  for (uint32_t at = runStart; at < runEnd; ++at) {
    value = value * 10 + uint64_t(units[at] - Ch('0'));
    // Testing after each digit keeps value far below the 64-bit limit however long the run is.
    if (value > uint64_t(INT32_MAX)) {
      value = uint64_t(INT32_MAX);
      break;
    }
  }
  const int32_t incremented = int32_t(uint32_t(value) + 1u);
  CRefString number;
  if (const int r = nZeroPadded(incremented, runEnd - runStart, &number, Ch())) return r;
  const std::basic_string_view<Ch> whole(units, length);
  CTextPieces<Ch> pieces;
  // One side of the run is enough: a run in front begins at 0, and any other run ends at the end
  // of the text.
  if (!bInFront) pieces.Add(whole.substr(0, runStart));
  pieces.Add({reinterpret_cast<const Ch*>(number.pText()), number.nByteLength() / sizeof(Ch)});
  if (bInFront) pieces.Add(whole.substr(runEnd));
  return pieces.nWriteTo(out);
}

}  // namespace

void ReadDecimalTextAnsi(const char* text, uint32_t length, CTypedValue* out) noexcept {
  // Building the narrowed std::string can throw when memory runs out; in a noexcept function that
  // would end the program, so the result becomes empty instead.
  try {
    ReadDecimalText(text, length, out);
  } catch (...) {
    out->SetType(kTypeEmpty);
  }
}

void ReadDecimalTextWide(const char16_t* text, uint32_t length, CTypedValue* out) noexcept {
  try {
    ReadDecimalText(text, length, out);
  } catch (...) {
    out->SetType(kTypeEmpty);
  }
}

void ReadBaseTextAnsi(const char* text, uint32_t length, uint32_t base, CTypedValue* out) noexcept {
  // No handler is needed here, as this reader works on the units in place and builds no string.
  ReadBaseText(text, length, base, out);
}

void ReadBaseTextWide(const char16_t* text, uint32_t length, uint32_t base, CTypedValue* out) noexcept {
  ReadBaseText(text, length, base, out);
}

void TextToNumber(CTypedValue* out, const STextArgument& argument, uint32_t base) noexcept {
  out->SetType(kTypeEmpty);
  if (!argument.text) return;
  const CRefString& text = *argument.text;
  if (argument.type == kTypeString) {
    const char16_t* units = reinterpret_cast<const char16_t*>(text.pText());
    // The length is counted in 16-bit units here and in bytes in the 8-bit branch, matching the
    // pointer each reader gets.
    if (base == kDecimalBase) ReadDecimalTextWide(units, text.nWideLength(), out);
    else ReadBaseTextWide(units, text.nWideLength(), base, out);
  } else if (argument.type == kTypeAnsiString) {
    if (base == kDecimalBase) ReadDecimalTextAnsi(text.pText(), text.nByteLength(), out);
    else ReadBaseTextAnsi(text.pText(), text.nByteLength(), base, out);
  }
}

void TextToNumberByLetter(CTypedValue* out, const STextArgument& argument, const STextArgument& letter) noexcept {
  // A null or empty letter leaves 0 here, which selects the decimal reader.
  char16_t first = 0;
  if (letter.text && letter.text->nByteLength() > 0)
    first = letter.type == kTypeString ? letter.text->pszGet()[0] : char16_t(uint8_t(letter.text->pszGetA()[0]));
  uint32_t base = kDecimalBase;
  if (first == u'O' || first == u'o') base = kOctalBase;
  if (first == u'X' || first == u'x') base = kHexadecimalBase;
  TextToNumber(out, argument, base);
}

// The type of the text is not checked: the caller must choose the function that fits the width of
// its units.
int TextIncrementNumberAnsi(const CRefString& text, int32_t place, CRefString* out) noexcept {
  return nIncrementNumber<char>(text, place, out);
}

int TextIncrementNumberWide(const CRefString& text, int32_t place, CRefString* out) noexcept {
  return nIncrementNumber<char16_t>(text, place, out);
}
