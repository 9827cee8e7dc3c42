/*
 * Does arithmetic, comparison and conversion on 80-bit fixed-point numbers held as five 16-bit
 * words that count millionths. Multiplication and division strip the signs, work on unsigned
 * magnitudes and put the sign back through pStoreResult, so rounding is symmetric around zero.
 * Their intermediate is ten words wide, so a product may exceed the width of the result before
 * DivideMagnitudes reduces it. Text is accumulated digit by digit with MulAddDigit; a double is
 * first printed as text, an integer is scaled as words. No state is kept between calls: results go
 * into the caller's storage.
 */
#include "common/decimal/Decimal.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace {

constexpr int32_t kMaxWords = 15;
constexpr int32_t kProductWords = 10;
constexpr uint16_t kSignBit = 0x8000;
// Both constants are raw word patterns. The first is the integer 1 000 000, which is also the
// decimal 1.0; the second is the integer 65536, which moves a magnitude up by one whole word when
// used as an unscaled factor.
const SDecimal kMillionDecimal = {{0x4240, 0x000F, 0, 0, 0}};
const SDecimal k65536Decimal = {{0, 1, 0, 0, 0}};

bool bIsNegativeWords(const uint16_t* pWords, int32_t n) { return (pWords[n - 1] & kSignBit) != 0; }

bool bIsZeroWords(const uint16_t* pWords, int32_t n) {
  for (int32_t i = 0; i < n; ++i)
    if (pWords[i]) return false;
  return true;
}

// a += b over n words; answers the carry out of the top word.
uint32_t nAddWords(uint16_t* a, const uint16_t* b, int32_t n) {
  uint32_t nCarry = 0;
  for (int32_t i = 0; i < n; ++i) {
    nCarry += static_cast<uint32_t>(a[i]) + b[i];
    a[i] = static_cast<uint16_t>(nCarry);
    nCarry >>= 16;
  }
  return nCarry;
}

// -1, 0, 1 comparing unsigned n-word numbers.
int nCompareWords(const uint16_t* a, const uint16_t* b, int32_t n) {
  for (int32_t i = n - 1; i >= 0; --i)
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
  return 0;
}

// a -= b over n unsigned words (a >= b).
void SubtractWords(uint16_t* a, const uint16_t* b, int32_t n) {
  int32_t nBorrow = 0;
  for (int32_t i = 0; i < n; ++i) {
    int32_t nDiff = static_cast<int32_t>(a[i]) - b[i] - nBorrow;
    nBorrow = nDiff < 0 ? 1 : 0;
    // A negative difference gets 65536 added back and borrows 1 from the next word: 0 - 1 stores
    // 65535 with a borrow of 1.
    a[i] = static_cast<uint16_t>(nDiff + (nBorrow << 16));
  }
}

// The magnitude of a decimal into n words; answers whether it was negative.
bool bMagnitude(const SDecimal& value, uint16_t* pOut, int32_t n) {
  std::memset(pOut, 0, sizeof(uint16_t) * static_cast<size_t>(n));
  std::memcpy(pOut, value.w, sizeof(value.w));
  const bool bNegative = bIsNegativeWords(value.w, kDecimalWords);
  // Only the five copied words are negated. The words above stay 0, so the result reads as an
  // unsigned number of n words, and n must be at least 5. -2^79 negates to the same bits, which
  // read unsigned are its right magnitude.
  if (bNegative) NegateDecimal(pOut, kDecimalWords);
  return bNegative;
}

// Unscaled product of an n-word magnitude and a 5-word magnitude; false when
// it leaves the first ten words.
bool bMultiplyMagnitudes(const uint16_t* pNumber, int32_t n, const uint16_t* pFactor, uint16_t* pProduct) {
  uint16_t acc[kMaxWords] = {};
  for (int32_t i = 0; i < n; ++i) {
    uint32_t nCarry = 0;
    for (int32_t j = 0; j < kDecimalWords && i + j < kMaxWords; ++j) {
      // This cannot overflow 32 bits: the largest sum is 65535 × 65535 + 65535 + 65535 = 2^32 - 1.
      nCarry += static_cast<uint32_t>(pNumber[i]) * pFactor[j] + acc[i + j];
      acc[i + j] = static_cast<uint16_t>(nCarry);
      nCarry >>= 16;
    }
    for (int32_t k = i + kDecimalWords; nCarry && k < kMaxWords; ++k) {
      nCarry += acc[k];
      acc[k] = static_cast<uint16_t>(nCarry);
      nCarry >>= 16;
    }
  }
  for (int32_t k = kProductWords; k < kMaxWords; ++k)
    if (acc[k]) return false;
  std::memcpy(pProduct, acc, sizeof(uint16_t) * kProductWords);
  return true;
}

// Rounded quotient of a 10-word magnitude by a 5-word magnitude (not 0),
// halves away from zero.
void DivideMagnitudes(uint16_t* pNumber, const uint16_t* pDivisor) {
  // CountSignificant takes little-endian bytes, so the words are split by hand, whatever the byte
  // order of the host.
  uint8_t bytes[kProductWords * 2];
  for (int32_t i = 0; i < kProductWords; ++i) {
    bytes[2 * i] = static_cast<uint8_t>(pNumber[i]);
    bytes[2 * i + 1] = static_cast<uint8_t>(pNumber[i] >> 8);
  }
  int32_t nBytes = 0, nBits = 0;
  CountSignificant(&nBytes, &nBits, bytes, kProductWords * 2);
  uint16_t quotient[kProductWords] = {};
  uint16_t remainder[kProductWords] = {};
  uint16_t divisor[kProductWords] = {};
  std::memcpy(divisor, pDivisor, sizeof(uint16_t) * kDecimalWords);
  // Binary long division from the highest set bit down: each step brings one bit into the
  // remainder and subtracts the divisor when it fits. The remainder stays below the divisor, so
  // doubling it never leaves ten words. A zero number has no bits and skips the loop.
  for (int32_t nBit = nBits - 1; nBit >= 0; --nBit) {
    ShiftLeftWords(remainder, (pNumber[nBit / 16] >> (nBit % 16)) & 1, kProductWords);
    if (nCompareWords(remainder, divisor, kProductWords) >= 0) {
      SubtractWords(remainder, divisor, kProductWords);
      quotient[nBit / 16] |= static_cast<uint16_t>(1u << (nBit % 16));
    }
  }
  // Doubling the remainder compares it with half the divisor without a fraction: 7 ÷ 2 leaves
  // quotient 3 and remainder 1, and 2 >= 2 rounds the quotient up to 4. The callers work on
  // magnitudes, so up means away from zero.
  ShiftLeftWords(remainder, 0, kProductWords);
  if (nCompareWords(remainder, divisor, kProductWords) >= 0) {
    const uint16_t one[kProductWords] = {1};
    nAddWords(quotient, one, kProductWords);
  }
  std::memcpy(pNumber, quotient, sizeof(quotient));
}

// An n-word magnitude fits when the words from n up are 0 and the top bit of
// word n - 1 is clear.
bool bFitsWords(const uint16_t* pWords, int32_t n, int32_t nTotal) {
  for (int32_t i = n; i < nTotal; ++i)
    if (pWords[i]) return false;
  return !bIsNegativeWords(pWords, n);
}

// Copies an n-word magnitude back, negated when bNegative.
uint16_t* pStoreResult(uint16_t* pNumber, const uint16_t* pMagnitude, int32_t n, bool bNegative) {
  std::memcpy(pNumber, pMagnitude, sizeof(uint16_t) * static_cast<size_t>(n));
  if (bNegative) NegateDecimal(pNumber, n);
  return pNumber;
}

// Divides a magnitude of n words by 10 in place; answers the remainder.
uint32_t nDivideBy10(uint16_t* pWords, int32_t n) {
  uint32_t nRemainder = 0;
  for (int32_t i = n - 1; i >= 0; --i) {
    // The remainder is at most 9, so nPart is at most 655359 and its tenth, 65535, still fits in a
    // word.
    const uint32_t nPart = (nRemainder << 16) | pWords[i];
    pWords[i] = static_cast<uint16_t>(nPart / 10);
    nRemainder = nPart % 10;
  }
  return nRemainder;
}

// The integer part of the magnitude (truncated, within 1/131072 rounded up)
// into nine words; answers whether the value was negative.
bool bIntegerMagnitude(const SDecimal& value, uint16_t* pInteger) {
  uint16_t words[kProductWords];
  const bool bNegative = bMagnitude(value, words, kProductWords);
  DecimalMultiply(words, kProductWords, &k65536Decimal, false);  // below 2^95: fits
  // The words now hold value × 65536. For 2.5 that is 2500000 × 65536 ÷ 1000000 = 163840, or
  // 0x28000, whose word 1 is 2.
  DivideMagnitudes(words, kMillionDecimal.w);
  // Words 1.. are the integer part above the 16 fraction bits.
  std::memcpy(pInteger, words + 1, sizeof(uint16_t) * (kProductWords - 1));
  return bNegative;
}

}  // namespace

bool NegateDecimal(uint16_t* pWords, int32_t n) noexcept {
  // Inverts the words and adds 1. The carry leaves the top word only when each inverted word was
  // 0xFFFF, that is when the number was 0.
  uint32_t nCarry = 1;
  for (int32_t i = 0; i < n; ++i) {
    nCarry += static_cast<uint16_t>(~pWords[i]);
    pWords[i] = static_cast<uint16_t>(nCarry);
    nCarry >>= 16;
  }
  return nCarry != 0;
}

SDecimal* DecimalAdd(SDecimal* pTarget, const SDecimal* pSource) noexcept {
  // Both signs are read before the addition, which overwrites the target. Operands of opposite
  // signs cannot overflow; with equal signs a changed result sign shows the overflow. The target
  // then already holds the wrapped sum, so a caller that gets null must not use it.
  const bool bTargetNegative = bIsNegativeWords(pTarget->w, kDecimalWords);
  const bool bSourceNegative = bIsNegativeWords(pSource->w, kDecimalWords);
  nAddWords(pTarget->w, pSource->w, kDecimalWords);
  if (bTargetNegative != bSourceNegative) return pTarget;
  const bool bResultNegative = bIsNegativeWords(pTarget->w, kDecimalWords);
  if (!bTargetNegative) return bResultNegative ? nullptr : pTarget;
  if (!bResultNegative) return nullptr;
  // -2^79 has no positive counterpart and is refused.
  const bool bMinimum = pTarget->w[4] == kSignBit && bIsZeroWords(pTarget->w, 4);
  return bMinimum ? nullptr : pTarget;
}

SDecimal* DecimalSubtract(SDecimal* pTarget, const SDecimal* pSource) noexcept {
  // The negation is made in a copy, so the source stays unchanged and may be the target itself. A
  // refused source of -2^79 leaves the target untouched.
  SDecimal negated = *pSource;
  NegateDecimal(negated.w, kDecimalWords);
  // Negating -2^79 gives itself: its negation does not fit.
  if (!bIsZeroWords(negated.w, kDecimalWords) &&
      bIsNegativeWords(negated.w, kDecimalWords) == bIsNegativeWords(pSource->w, kDecimalWords))
    return nullptr;
  return DecimalAdd(pTarget, &negated);
}

uint16_t* DecimalMultiply(uint16_t* pNumber, int32_t n, const SDecimal* pFactor, bool bScaled) noexcept {
  if (n < 1 || n > kMaxWords) return nullptr;
  uint16_t magnitude[kMaxWords] = {};
  // The number is changed only by the final pStoreResult, so it keeps its old value when null is
  // answered.
  std::memcpy(magnitude, pNumber, sizeof(uint16_t) * static_cast<size_t>(n));
  bool bNegative = bIsNegativeWords(pNumber, n);
  if (bNegative) NegateDecimal(magnitude, n);
  uint16_t factor[kDecimalWords];
  std::memcpy(factor, pFactor->w, sizeof(factor));
  if (bIsNegativeWords(factor, kDecimalWords)) {
    NegateDecimal(factor, kDecimalWords);
    bNegative = !bNegative;
  }
  uint16_t product[kMaxWords] = {};
  if (!bMultiplyMagnitudes(magnitude, n, factor, product)) return nullptr;
  // Both operands count millionths, so their raw product counts millionths of millionths: 1.5 × 2
  // is 1500000 × 2000000 = 3 × 10^12, and dividing by 1 000 000 gives 3000000, the decimal 3.
  // Without bScaled the factor acts as a plain integer.
  if (bScaled) DivideMagnitudes(product, kMillionDecimal.w);
  // A magnitude must leave the sign bit of the top word clear, so a product of exactly -2^(16n -
  // 1) is refused as well.
  if (!bFitsWords(product, n, kMaxWords)) return nullptr;
  return pStoreResult(pNumber, product, n, bNegative);
}

uint16_t* DecimalDivide(uint16_t* pNumber, int32_t n, const SDecimal* pDivisor, const SDecimal* pMultiplier) noexcept {
  if (n < 1 || n > kMaxWords || bIsZeroWords(pDivisor->w, kDecimalWords)) return nullptr;
  uint16_t dividend[kMaxWords] = {};
  std::memcpy(dividend, pNumber, sizeof(uint16_t) * static_cast<size_t>(n));
  bool bNegative = bIsNegativeWords(pNumber, n);
  if (bNegative) NegateDecimal(dividend, n);
  // The long division works on ten words: a larger dividend overflows.
  if (!bIsZeroWords(dividend + kProductWords, kMaxWords - kProductWords)) return nullptr;
  uint16_t divisor[kDecimalWords];
  std::memcpy(divisor, pDivisor->w, sizeof(divisor));
  if (bIsNegativeWords(divisor, kDecimalWords)) {
    NegateDecimal(divisor, kDecimalWords);
    bNegative = !bNegative;
  }
  // Multiplying before dividing keeps the precision: the product may use ten words even when the
  // result must fit in n. A product too wide for that also answers null.
  if (pMultiplier && !DecimalMultiply(dividend, kProductWords, pMultiplier, false)) return nullptr;
  if (pMultiplier && bIsNegativeWords(pMultiplier->w, kDecimalWords)) {
    // The multiplication kept the multiplier's sign: take the magnitude.
    NegateDecimal(dividend, kProductWords);
    bNegative = !bNegative;
  }
  DivideMagnitudes(dividend, divisor);
  if (!bFitsWords(dividend, n, kMaxWords)) return nullptr;
  return pStoreResult(pNumber, dividend, n, bNegative);
}

SDecimal* DecimalQuotient(SDecimal* pTarget, const SDecimal* pDivisor) noexcept {
  // The multiplier restores the scale that the division cancels: 1 ÷ 3 is 1000000 × 1000000 ÷
  // 3000000 = 333333 millionths.
  return DecimalDivide(pTarget->w, kDecimalWords, pDivisor, &kMillionDecimal) ? pTarget : nullptr;
}

SDecimal* DecimalFromInt32(SDecimal* pTarget, int32_t n) noexcept { return DecimalFromInt64(pTarget, n); }

SDecimal* DecimalFromInt64(SDecimal* pTarget, int64_t n) noexcept {
  const uint64_t nBits = static_cast<uint64_t>(n);
  for (int32_t i = 0; i < 4; ++i) pTarget->w[i] = static_cast<uint16_t>(nBits >> (16 * i));
  // Extends the sign into the fifth word, then the unscaled multiplication turns units into
  // millionths. Magnitudes above 604462909807314587 do not fit in 79 bits; null is answered and
  // the target keeps the unscaled integer.
  pTarget->w[4] = n < 0 ? 0xFFFF : 0;
  return DecimalMultiply(pTarget->w, kDecimalWords, &kMillionDecimal, false) ? pTarget : nullptr;
}

SDecimal* DecimalFromDouble(SDecimal* pTarget, double d) noexcept {
  std::memset(pTarget->w, 0, sizeof(pTarget->w));
  if (!std::isfinite(d)) return nullptr;
  // Six decimals; more than 197 integer digits cannot be a decimal anyway.
  char text[400];
  // The longest finite double has 309 integer digits, which with sign, point and six decimals fits
  // the buffer. The rounding to six decimals happens here, so the parser has nothing left to cut.
  // The 200-character limit also keeps the text and its terminator inside wide.
  const auto result = std::to_chars(text, text + sizeof(text) - 1, d, std::chars_format::fixed, 6);
  if (result.ec != std::errc() || result.ptr - text > 200) return nullptr;
  char16_t wide[201];
  int32_t n = 0;
  for (const char* p = text; p < result.ptr; ++p) wide[n++] = static_cast<char16_t>(*p);
  wide[n] = 0;
  return ParseDecimalText(pTarget, wide);
}

SDecimal* ParseDecimalText(SDecimal* pTarget, const char16_t* pText) noexcept {
  // The target is cleared first, so null text gives 0. Parsing stops at the first character that
  // does not belong: "12abc" gives 12. When null is answered the target holds the digits taken so
  // far.
  std::memset(pTarget->w, 0, sizeof(pTarget->w));
  if (!pText) return pTarget;
  const char16_t* p = pText;
  while (*p == u' ') ++p;
  bool bNegative = false;
  if (*p == u'+' || *p == u'\uFF0B') {
    ++p;
  } else if (*p == u'-' || *p == u'\uFF0D') {
    bNegative = true;
    ++p;
  }
  for (; *p >= u'0' && *p <= u'9'; ++p)
    if (!MulAddDigit(pTarget, *p)) return nullptr;
  // Decimals after the sixth are ignored, not rounded, and missing ones are filled with zeros so
  // the value counts millionths: "1.5" becomes 15, then five zeros make 1500000.
  int32_t nDecimals = 0;
  if (*p == u'.')
    for (++p; nDecimals < 6 && *p >= u'0' && *p <= u'9'; ++p, ++nDecimals)
      if (!MulAddDigit(pTarget, *p)) return nullptr;
  for (; nDecimals < 6; ++nDecimals)
    if (!MulAddDigit(pTarget, u'0')) return nullptr;
  // The sign comes last because MulAddDigit works on a magnitude and takes a set top bit for
  // overflow.
  if (bNegative) NegateDecimal(pTarget->w, kDecimalWords);
  return pTarget;
}

char16_t* FormatDecimalText(char16_t* pBuffer, const SDecimal& value) noexcept {
  uint16_t magnitude[kDecimalWords];
  const bool bNegative = bMagnitude(value, magnitude, kDecimalWords);
  char16_t digits[kDecimalTextSize];
  int32_t n = 0;  // written from the right into digits
  int32_t nDigits = 0;
  // At least seven digits are produced, so values below 1 get their leading zero and the point is
  // always written. 2500000 gives "2.500000", shortened to "2.5".
  while (nDigits < 7 || !bIsZeroWords(magnitude, kDecimalWords)) {
    if (nDigits == 6) digits[n++] = u'.';
    digits[n++] = static_cast<char16_t>(u'0' + nDivideBy10(magnitude, kDecimalWords));
    ++nDigits;
  }
  if (bNegative) digits[n++] = u'-';
  int32_t nOut = 0;
  while (n > 0) pBuffer[nOut++] = digits[--n];
  while (pBuffer[nOut - 1] == u'0') --nOut;
  // The point stops the removal of zeros, so those of the integer part survive: 100 is cut to
  // "100." and then "100".
  if (pBuffer[nOut - 1] == u'.') --nOut;
  pBuffer[nOut] = 0;
  return pBuffer;
}

bool bDecimalToInt32(const SDecimal& value, int32_t* pOut) noexcept {
  uint16_t integer[kProductWords - 1];
  const bool bNegative = bIntegerMagnitude(value, integer);
  // The low 32 bits are written to pOut even when false is answered; the answer depends on the
  // higher words of the magnitude.
  uint32_t nBits = static_cast<uint32_t>(integer[0]) | (static_cast<uint32_t>(integer[1]) << 16);
  if (bNegative) nBits = 0 - nBits;
  *pOut = static_cast<int32_t>(nBits);
  return bIsZeroWords(integer + 2, kProductWords - 3);
}

bool bDecimalToInt64(const SDecimal& value, int64_t* pOut) noexcept {
  uint16_t integer[kProductWords - 1];
  const bool bNegative = bIntegerMagnitude(value, integer);
  uint64_t nBits = 0;
  // Four words are enough: 79 bits of millionths hold an integer part below 6.1 × 10^17, well
  // inside 63 bits.
  for (int32_t i = 3; i >= 0; --i) nBits = (nBits << 16) | integer[i];
  if (bNegative) nBits = 0 - nBits;
  *pOut = static_cast<int64_t>(nBits);
  return true;
}

int nCompareDecimal(const SDecimal* a, const SDecimal* b) noexcept {
  if (!a) return 1;
  if (!b) return -1;
  for (int32_t i = kDecimalWords - 1; i >= 0; --i) {
    if (a->w[i] == b->w[i]) continue;
    const bool bANegative = bIsNegativeWords(a->w, kDecimalWords);
    // Signs matter only when they differ. With equal signs the unsigned order of two's-complement
    // words is also the numeric order: -1 ends in 0xFFFF and -2 in 0xFFFE, so -2 is the smaller.
    if (bANegative != bIsNegativeWords(b->w, kDecimalWords)) return bANegative ? -1 : 1;
    return a->w[i] < b->w[i] ? -1 : 1;
  }
  return 0;
}

uint16_t ShiftLeftWords(uint16_t* pWords, uint16_t nIncomingBit, int32_t n) noexcept {
  uint16_t nBit = nIncomingBit & 1;
  for (int32_t i = 0; i < n; ++i) {
    const uint16_t nOut = static_cast<uint16_t>(pWords[i] >> 15);
    pWords[i] = static_cast<uint16_t>((pWords[i] << 1) | nBit);
    nBit = nOut;
  }
  return nBit;
}

void CountSignificant(int32_t* pBytes, int32_t* pBits, const uint8_t* pNumber, int32_t nByteCount) noexcept {
  int32_t nBytes = nByteCount;
  while (nBytes > 0 && pNumber[nBytes - 1] == 0) --nBytes;
  // Starts from whole bytes and takes off the leading zero bits of the top one: {0x05, 0x01} gives
  // 2 bytes and 16 - 7 = 9 bits. An all-zero array gives 0 and 0.
  int32_t nBits = nBytes * 8;
  if (nBytes > 0)
    for (uint8_t nTop = pNumber[nBytes - 1]; !(nTop & 0x80); nTop = static_cast<uint8_t>(nTop << 1)) --nBits;
  *pBytes = nBytes;
  *pBits = nBits;
}

bool MulAddDigit(SDecimal* pValue, char16_t digit) noexcept {
  // The digit enters as the first carry. The character must be '0' to '9', which is not checked
  // here, and the value must not be negative. It is changed even when false is answered.
  uint32_t nCarry = static_cast<uint32_t>(digit - u'0');
  for (int32_t i = 0; i < kDecimalWords; ++i) {
    nCarry += static_cast<uint32_t>(pValue->w[i]) * 10;
    pValue->w[i] = static_cast<uint16_t>(nCarry);
    nCarry >>= 16;
  }
  return nCarry == 0 && !bIsNegativeWords(pValue->w, kDecimalWords);
}
