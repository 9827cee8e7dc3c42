/*
 * Supplies the steps the converters share: turning values into text, changing text between wide
 * and narrow, and reading numbers out of text. The functions that take a type code read the raw
 * value behind the pointer according to that code, so a wrong code misreads memory. For a code
 * they do not handle they return false or a length of 0 and leave the output alone, which lets a
 * caller try another route. The number readers do not report errors: they give zero for unreadable
 * text and saturate on overflow.
 */
#include "vm/types/values/ConversionSupport.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "common/datetime/DateText.h"
#include "common/decimal/Decimal.h"
#include "common/text/CodePages.h"
#include "common/values/TypeCodes.h"
#include "vm/types/numeric/DecimalText.h"
#include "vm/types/values/Conversion.h"

namespace {

// The real with n significant digits as plain digits (no exponent, no
// trailing zeros after the point, no trailing point).
std::string RealText(double d, int nDigits) {
  // Handled first because the text of a non-finite value has no exponent for the code below to
  // find.
  if (!std::isfinite(d)) return std::isnan(d) ? "nan" : (d < 0 ? "-inf" : "inf");
  char buffer[64];
  // Scientific form has one digit before the point, so nDigits - 1 after it gives nDigits
  // significant digits. 1234.5 with 7 digits becomes "1.234500e+03".
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, d, std::chars_format::scientific, nDigits - 1);
  std::string text(buffer, end);
  const size_t e = text.find('e');
  const int nExponent = std::atoi(text.c_str() + e + 1);
  std::string mantissa = text.substr(0, e);
  const bool bNegative = mantissa[0] == '-';
  // Collects the digits without sign and point, then drops trailing zeros but keeps at least one
  // digit: "1.234500" leaves "12345".
  std::string digits;
  for (char c : mantissa)
    if (c >= '0' && c <= '9') digits += c;
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  // Returning before the sign is added makes negative zero print as "0".
  if (digits == "0") return "0";
  std::string out;
  const int nPoint = nExponent + 1;  // digits before the point
  // Places the point by the exponent. 0.00125 has digits "125" and nPoint -2, giving "0." + "00" +
  // "125"; 1500000 has "15" and nPoint 7, so five zeros are appended; 1234.5 has nPoint 4 and
  // splits into "1234" and "5".
  if (nPoint <= 0) {
    out = "0." + std::string(size_t(-nPoint), '0') + digits;
  } else if (size_t(nPoint) >= digits.size()) {
    out = digits + std::string(size_t(nPoint) - digits.size(), '0');
  } else {
    out = digits.substr(0, size_t(nPoint)) + "." + digits.substr(size_t(nPoint));
  }
  return bNegative ? "-" + out : out;
}

}  // namespace

// Converts in two passes: the first call, without a buffer, asks for the size, the second fills
// the string. A size of zero or less gives an empty text, so failure looks like empty input. With
// n 0 the pointer is not touched. The length is passed as an int32_t and must fit one.
std::u16string WidenText(const char* pText, size_t n, uint32_t nCodePage) {
  if (n == 0) return {};
  const int32_t nNeeded = nMultiByteToWide(nCodePage, pText, int32_t(n), nullptr, 0);
  std::u16string out(size_t(nNeeded > 0 ? nNeeded : 0), u'\0');
  if (nNeeded > 0) out.resize(size_t(nMultiByteToWide(nCodePage, pText, int32_t(n), out.data(), nNeeded)));
  return out;
}

// Mirrors WidenText, with the same two passes and the same empty result on failure.
std::string NarrowText(const char16_t* pText, size_t n, uint32_t nCodePage) {
  if (n == 0) return {};
  const int32_t nNeeded = nWideToMultiByte(nCodePage, pText, int32_t(n), nullptr, 0);
  std::string out(size_t(nNeeded > 0 ? nNeeded : 0), '\0');
  if (nNeeded > 0) out.resize(size_t(nWideToMultiByte(nCodePage, pText, int32_t(n), out.data(), nNeeded)));
  return out;
}

// Returns the length and writes no terminator. Each handled type yields at least one character, so
// 0 can only mean that the type is not an integer.
size_t nIntegerText(const void* p, uint32_t nType, char (&buffer)[kIntegerTextSize]) {
  // The one-byte types are written as numbers too: a uint8_t of 65 gives "65", not "A".
  auto write = [&](auto n) { return size_t(std::to_chars(buffer, buffer + kIntegerTextSize, n).ptr - buffer); };
  switch (nType) {
    case kTypeBoolean: buffer[0] = LoadValue<int32_t>(p) ? '1' : '0'; return 1;
    case kTypeUInt8: return write(LoadValue<uint8_t>(p));
    case kTypeUInt16: return write(LoadValue<uint16_t>(p));
    case kTypeUInt32: return write(LoadValue<uint32_t>(p));
    case kTypeUInt64: return write(LoadValue<uint64_t>(p));
    case kTypeInt8: return write(LoadValue<int8_t>(p));
    case kTypeInt16: return write(LoadValue<int16_t>(p));
    case kTypeInt32: case kTypeInt32Wide: case kTypeInt32Alias: return write(LoadValue<int32_t>(p));
    case kTypeInt64: return write(LoadValue<int64_t>(p));
    default: return 0;
  }
}

bool bNumberText(const void* p, uint32_t nType, std::string* pOut) {
  char digits[kIntegerTextSize];
  // Integers, and booleans as "1" or "0", are finished here; the switch below deals with the rest.
  if (const size_t n = nIntegerText(p, nType, digits)) {
    pOut->assign(digits, n);
    return true;
  }
  switch (nType) {
    case kTypeCurrency: {
      char16_t buffer[kDecimalTextSize];
      FormatDecimalText(buffer, LoadValue<SDecimal>(p));
      // Each char16_t is narrowed to a char without a code page, which is lossless just for plain
      // ASCII such as digits, sign and point.
      pOut->assign(buffer, buffer + std::char_traits<char16_t>::length(buffer));
      return true;
    }
    // Seven digits hide the noise of widening a float: 0.1f is about 0.10000000149 as a double but
    // prints as "0.1". Fourteen do the same for a double, so 0.1 + 0.2 prints as "0.3".
    case kTypeReal32: *pOut = RealText(double(LoadValue<float>(p)), 7); return true;
    case kTypeReal64: *pOut = RealText(LoadValue<double>(p), 14); return true;
    case kTypeNumeric: {
      // A null numeric pointer counts as zero.
      const CDecimal* pNumeric = LoadValue<const CDecimal*>(p);
      *pOut = pNumeric ? DecimalToText(*pNumeric) : "0";
      return true;
    }
    case kTypeDateTime: {
      char16_t buffer[kDateTimeTextLength + 1];
      FormatDateTimeDigits(LoadValue<SDateTime>(p), buffer);
      // The text has a fixed length, so the terminator is left out by count and not searched for.
      pOut->assign(buffer, buffer + kDateTimeTextLength);
      return true;
    }
    case kTypeDuration: {
      char16_t buffer[kDurationTextSize];
      FormatDurationText(LoadValue<int64_t>(p), buffer, kDurationFormMs, kDurationTextSize);
      pOut->assign(buffer, buffer + std::char_traits<char16_t>::length(buffer));
      return true;
    }
    default:
      return false;
  }
}

bool bTextToReadNumberFrom(const void* p, uint32_t nType, std::string* pOut) {
  // Wide text is narrowed through code page 1252 whatever the conversion's own code page is, and
  // cut to 100 bytes. The narrow types below are taken at full length.
  auto fromWide = [&](const char16_t* pText, size_t n) {
    *pOut = NarrowText(pText, n, kCodePage1252);
    if (pOut->size() > 100) pOut->resize(100);
  };
  switch (nType) {
    case kTypeString: fromWide(HandleAt(p).pszGet(), HandleAt(p).nWideLength()); return true;
    case kTypeOwnWideText: {
      const char16_t* pText = WideHeapText(p);
      fromWide(pText, std::char_traits<char16_t>::length(pText));
      return true;
    }
    // The stored byte length is used here, so an embedded zero stays in the text; the heap text in
    // the next case ends at its first zero.
    case kTypeAnsiString: pOut->assign(HandleAt(p).pszGetA(), HandleAt(p).nByteLength()); return true;
    case kTypeOwnAnsiText: *pOut = AnsiHeapText(p); return true;
    default: return false;
  }
}

bool bWideTextOf(const void* p, uint32_t nType, const SConversionContext& context, std::u16string* pOut) {
  // Bound for every type but read just in the cases whose value is a string handle.
  const CRefString& handle = HandleAt(p);
  switch (nType) {
    case kTypeString: case 20: case kTypeEnumName: case kTypeCombinationNames:
      pOut->assign(handle.pszGet(), handle.nWideLength());
      return true;
    case kTypeAnsiString: *pOut = WidenText(handle.pszGetA(), handle.nByteLength(), context.nCodePage); return true;
    // Type 134 is decoded with code page 1252, not with the code page of the context as the other
    // narrow types are.
    case 134: *pOut = WidenText(handle.pszGetA(), handle.nByteLength(), kCodePage1252); return true;
    case kTypeOwnWideText: *pOut = WideHeapText(p); return true;
    case kTypeOwnAnsiText: {
      const char* pText = AnsiHeapText(p);
      *pOut = WidenText(pText, std::char_traits<char>::length(pText), context.nCodePage);
      return true;
    }
    // A zero character gives an empty text, not a text holding one zero. The wide character below
    // follows the same rule.
    case kTypeChar: *pOut = WidenText(static_cast<const char*>(p), *static_cast<const char*>(p) ? 1 : 0, context.nCodePage); return true;
    case kTypeWideChar: {
      const char16_t c = LoadValue<char16_t>(p);
      *pOut = c ? std::u16string(1, c) : std::u16string();
      return true;
    }
    case kTypeDateText: case kTypeTimeText: {
      char16_t buffer[10] = {};
      // The date form copies 9 units and the time form 10, so that no more than the value's own
      // size is read. Zeroing the last unit then guarantees a terminator.
      std::memcpy(buffer, p, (nType == kTypeDateText ? 9 : 10) * sizeof(char16_t));
      buffer[9] = 0;
      *pOut = buffer;
      return true;
    }
    case kTypeAnsiDateText: case kTypeAnsiTimeText: {
      char buffer[11] = {};
      std::memcpy(buffer, p, 10);
      *pOut = WidenText(buffer, std::char_traits<char>::length(buffer), context.nCodePage);
      return true;
    }
    default:
      return false;
  }
}

// Skips white space, takes one optional sign and stops at the first character that is no digit: "
// -12abc" gives -12, and "abc" gives 0.
int64_t ReadInt64Text(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= 9 && text[i] <= 13))) ++i;
  const bool bNegative = i < text.size() && text[i] == '-';
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
  uint64_t magnitude = 0;
  bool bOverflow = false;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    const uint64_t digit = uint64_t(text[i] - '0');
    // Tests before multiplying, so the sum itself cannot wrap. Once set, bOverflow decides the
    // result, and the remaining digits no longer matter.
    if (magnitude > (UINT64_MAX - digit) / 10) bOverflow = true;
    else magnitude = magnitude * 10 + digit;
  }
  // Out of range texts saturate, as the C library does.
  if (bNegative) return bOverflow || magnitude > (uint64_t(1) << 63) ? INT64_MIN : int64_t(0 - magnitude);
  return bOverflow || magnitude > uint64_t(INT64_MAX) ? INT64_MAX : int64_t(magnitude);
}

// Converting an out-of-range double or a NaN to an integer is undefined in C++, so those are dealt
// with before the cast. The upper test compares with 2^63 because INT64_MAX has no exact double.
// Otherwise the fraction is dropped toward zero: 2.9 gives 2 and -2.9 gives -2.
int64_t TruncateToInt64(double d) {
  if (std::isnan(d)) return 0;
  if (d >= 9223372036854775808.0) return INT64_MAX;
  if (d <= -9223372036854775808.0) return INT64_MIN;
  return int64_t(d);
}

double ReadDoubleText(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= 9 && text[i] <= 13))) ++i;
  // std::from_chars accepts neither leading white space nor a plus sign, so both are skipped by
  // hand.
  if (i < text.size() && text[i] == '+') ++i;
  double d = 0;
  auto [ptr, ec] = std::from_chars(text.data() + i, text.data() + text.size(), d, std::chars_format::general);
  // from_chars leaves d unchanged in this case, so the matched text has to tell which limit was
  // passed: "1e-400" gives 0 and "-1e400" gives negative infinity.
  if (ec == std::errc::result_out_of_range) {
    // Too large gives infinity, too small zero, as the C library does.
    const std::string matched(text.data() + i, ptr);
    const size_t e = matched.find_first_of("eE");
    const bool bTiny = e != std::string::npos && e + 1 < matched.size() && matched[e + 1] == '-';
    const bool bNegative = !matched.empty() && matched[0] == '-';
    return bTiny ? 0.0 : (bNegative ? -HUGE_VAL : HUGE_VAL);
  }
  // Text after the number is ignored, so "12.5kg" reads as 12.5; a text without a number reads as
  // 0.
  return ec == std::errc() ? d : 0.0;
}
