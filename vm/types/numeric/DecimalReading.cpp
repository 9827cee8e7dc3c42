#include "vm/types/numeric/DecimalReading.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "vm/types/numeric/Decimal.h"
#include "vm/types/numeric/WideInteger.h"

namespace {

// Exponents are read up to this value: larger ones give the same result.
constexpr int32_t kLargestExponent = 9999;

// Walks a decimal text.
template <typename Ch>
struct SDecimalScan {
  const Ch* text;
  uint32_t length;
  uint32_t at = 0;

  bool bAt(char c) const noexcept { return at < length && text[at] == Ch(c); }
  bool bDigit() const noexcept { return at < length && text[at] >= Ch('0') && text[at] <= Ch('9'); }
  uint32_t nTakeDigit() noexcept { return uint32_t(text[at++] - Ch('0')); }
  void SkipBlanks() noexcept {
    while (bAt(' ')) ++at;
  }
  // Takes a '+' or '-'; answers whether it was '-'.
  bool bSign() noexcept {
    if (bAt('-')) return ++at, true;
    if (bAt('+')) ++at;
    return false;
  }
  bool bExponentLetter() const noexcept { return bAt('E') || bAt('e') || bAt('D') || bAt('d'); }
};

// The digits of a number as the decimal type holds them.
struct SDigits {
  SWide magnitude;
  int32_t significant = 0;  // digits held from the first that is not 0
  int32_t decimals = 0;     // decimals held
  int flags = 0;

  void Push(uint32_t digit) noexcept {
    magnitude.bMultiplySmall(10);
    magnitude.nAddSmall(digit);
    if (significant > 0 || digit > 0) ++significant;
  }
  // A digit before the point: beyond 38 significant digits the number no
  // longer fits.
  void AddInteger(uint32_t digit) noexcept {
    if (significant == kDecimalMaxDigits) flags |= kDecimalOverflow;
    else Push(digit);
  }
  // A decimal beyond 38 significant digits or 38 decimals is dropped.
  void AddDecimal(uint32_t digit) noexcept {
    if (significant == kDecimalMaxDigits || decimals == kDecimalMaxDigits) {
      if (digit > 0) flags |= kDecimalInexact;
      return;
    }
    Push(digit);
    ++decimals;
  }
  // The point moved left by n places: decimals beyond 38 are dropped.
  void ShiftRight(int32_t n) noexcept {
    const int32_t dropped = decimals + n - kDecimalMaxDigits;
    if (dropped > 0 && magnitude.bDividePow10(dropped)) flags |= kDecimalInexact;
    decimals = std::min(decimals + n, kDecimalMaxDigits);
  }
  // The point moved right by n places beyond the decimals: the number
  // overflows when it then needs more than 38 digits.
  void ShiftLeft(int32_t n) noexcept {
    if (!magnitude.bIsZero() && significant + n > kDecimalMaxDigits) flags |= kDecimalOverflow;
    else magnitude.bMultiplyPow10(n);
    decimals = 0;
  }
};

template <typename Ch>
int nReadDecimal(CDecimal& number, const Ch* text, uint32_t length) noexcept {
  SDecimalScan<Ch> scan{text, length};
  SDigits digits;
  scan.SkipBlanks();
  const bool bNegative = scan.bSign();
  scan.SkipBlanks();
  int32_t read = 0;
  for (; scan.bDigit(); ++read) digits.AddInteger(scan.nTakeDigit());
  if (scan.bAt('.') || scan.bAt(',')) {
    for (++scan.at; scan.bDigit(); ++read) digits.AddDecimal(scan.nTakeDigit());
  }
  scan.SkipBlanks();
  int32_t precision = std::min(read, kDecimalMaxDigits);
  if (scan.bExponentLetter()) {
    ++scan.at;
    scan.SkipBlanks();
    const bool bNegativeExponent = scan.bSign();
    scan.SkipBlanks();
    int32_t exponent = 0;
    while (scan.bDigit()) exponent = std::min(exponent * 10 + int32_t(scan.nTakeDigit()), kLargestExponent);
    if (bNegativeExponent) {
      digits.ShiftRight(exponent);
    } else if (exponent > digits.decimals) {
      precision = std::min(precision + exponent - digits.decimals, kDecimalMaxDigits);
      digits.ShiftLeft(exponent - digits.decimals);
    } else {
      digits.decimals -= exponent;
    }
  }
  if (bNegative) digits.magnitude.Negate();
  digits.magnitude.To128(number.m_value);
  number.m_nScale = digits.decimals;
  number.m_nPrecision = std::max(precision, digits.decimals);
  return digits.flags;
}

}  // namespace

int nDecimalFromTextAnsi(CDecimal& number, const char* text, uint32_t length) noexcept {
  return nReadDecimal(number, text, length);
}

int nDecimalFromTextWide(CDecimal& number, const char16_t* text, uint32_t length) noexcept {
  return nReadDecimal(number, text, length);
}

int CDecimal::nSetFromText(const char* pText) noexcept {
  return nDecimalFromTextAnsi(*this, pText, pText ? uint32_t(std::strlen(pText)) : 0);
}

int CDecimal::nSetFromText(const char16_t* pText) noexcept {
  return nDecimalFromTextWide(*this, pText, pText ? uint32_t(std::char_traits<char16_t>::length(pText)) : 0);
}
