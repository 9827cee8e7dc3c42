/*
 * Implements 256-bit integer arithmetic on eight 32-bit words, using 64-bit intermediates to carry
 * from word to word. Sign matters only to the widening, negation, comparison, range check and
 * right shift; multiplication and division treat the words as unsigned, so signed callers take the
 * magnitude first and negate the result afterwards. The power-of-ten steps are built on the small
 * multiply and divide, and the full division falls back on the small one for one-word divisors.
 */
#include "vm/types/numeric/WideInteger.h"

#include <algorithm>

#include "vm/types/numeric/DecimalTables.h"

SWide SWide::From128(const uint32_t* p) noexcept {
  SWide v;
  for (int32_t i = 0; i < 4; ++i) v.w[i] = p[i];
  const uint32_t nFill = (p[3] & 0x80000000u) ? 0xFFFFFFFFu : 0;
  for (int32_t i = 4; i < kWords; ++i) v.w[i] = nFill;
  return v;
}

// Drops the upper four words unchecked; bFits128 tells whether they hold more than the sign.
void SWide::To128(uint32_t* p) const noexcept {
  for (int32_t i = 0; i < 4; ++i) p[i] = w[i];
}

bool SWide::bIsZero() const noexcept {
  for (uint32_t n : w)
    if (n) return false;
  return true;
}

bool SWide::bFits128() const noexcept {
  // The upper words must all repeat bit 127: 2^127 fails because w[3] asks for all ones while w[4]
  // is 0, whereas -2^127 passes.
  const uint32_t nFill = (w[3] & 0x80000000u) ? 0xFFFFFFFFu : 0;
  for (int32_t i = 4; i < kWords; ++i)
    if (w[i] != nFill) return false;
  return true;
}

// Inverts every word and adds 1. The lowest 256-bit value is its own negation, but a value widened
// from 128 bits never gets there.
void SWide::Negate() noexcept {
  uint64_t nCarry = 1;
  for (uint32_t& n : w) {
    nCarry += static_cast<uint32_t>(~n);
    n = static_cast<uint32_t>(nCarry);
    nCarry >>= 32;
  }
}

uint32_t SWide::nAdd(const SWide& other) noexcept {
  uint64_t nCarry = 0;
  for (int32_t i = 0; i < kWords; ++i) {
    nCarry += static_cast<uint64_t>(w[i]) + other.w[i];
    w[i] = static_cast<uint32_t>(nCarry);
    nCarry >>= 32;
  }
  return static_cast<uint32_t>(nCarry);
}

namespace {

// Zero has no significant words, so the answer is then 0 and callers must not index the top word.
int32_t nSignificantWords(const SWide& v) noexcept {
  int32_t n = SWide::kWords;
  while (n > 0 && !v.w[n - 1]) --n;
  return n;
}

}  // namespace

bool SWide::bMultiplySmall(uint32_t nFactor) noexcept {
  const int32_t nUsed = nSignificantWords(*this);
  uint64_t nCarry = 0;
  for (int32_t i = 0; i < nUsed; ++i) {
    nCarry += static_cast<uint64_t>(w[i]) * nFactor;
    w[i] = static_cast<uint32_t>(nCarry);
    nCarry >>= 32;
  }
  // With all eight words in use a carry has nowhere to go and the value keeps its low 256 bits;
  // otherwise the carry opens the next word, which was zero.
  if (nUsed == kWords || !nCarry) return nCarry == 0;
  w[nUsed] = static_cast<uint32_t>(nCarry);
  return true;
}

namespace {

// The quotient of high:low by a divisor above high (so that it fits in 32
// bits), and the remainder into *pRemainder: one hardware division on x86.
inline uint32_t nDivideStep(uint32_t high, uint32_t low, uint32_t divisor, uint32_t* pRemainder) noexcept {
#if defined(__i386__) || defined(__x86_64__)
  uint32_t quotient, remainder;
  // divl traps when the quotient exceeds 32 bits, so high must be below the divisor on every call.
  __asm__("divl %4" : "=a"(quotient), "=d"(remainder) : "a"(low), "d"(high), "rm"(divisor));
  *pRemainder = remainder;
  return quotient;
#else
  const uint64_t n = (uint64_t(high) << 32) | low;
  *pRemainder = uint32_t(n % divisor);
  return uint32_t(n / divisor);
#endif
}

}  // namespace

uint32_t SWide::nDivideSmall(uint32_t nDivisor) noexcept {
  int32_t i = nSignificantWords(*this) - 1;
  uint32_t nRemainder = 0;
  // Each remainder is below the divisor and becomes the next high word, which meets the condition
  // of nDivideStep. For 2^32 by 10 the steps are 1 / 10 = 0 remainder 1, then 429496729 remainder
  // 6.
  for (; i >= 0; --i) w[i] = nDivideStep(nRemainder, w[i], nDivisor, &nRemainder);
  return nRemainder;
}

bool SWide::bMultiplyPow10(int32_t k) noexcept {
  if (k <= 0) return true;
  bool bOk = true;
  // Nine is the largest power of ten that fits in 32 bits, so k = 20 runs as 9, 9 and 2. The
  // multiplication stands before && so that an earlier overflow cannot skip it.
  for (; k > 8; k -= 9) bOk = bMultiplySmall(kPow10Small[9]) && bOk;
  return bMultiplySmall(kPow10Small[k]) && bOk;
}

bool SWide::bDividePow10(int32_t k) noexcept {
  if (k <= 0) return false;
  bool bDropped = false;
  // The division comes first in the || for the same reason: once a remainder was dropped, the
  // later steps must still divide.
  for (; k > 8; k -= 9) bDropped = nDivideSmall(kPow10Small[9]) != 0 || bDropped;
  return nDivideSmall(kPow10Small[k]) != 0 || bDropped;
}

void SWide::ShiftRightSigned(int32_t nBits) noexcept {
  if (nBits <= 0) return;
  // Runs upward because each word takes bits from the next one before that is shifted. Zero bits
  // returned earlier, as a shift by 32 is undefined.
  for (int32_t i = 0; i < kWords - 1; ++i) w[i] = (w[i] >> nBits) | (w[i + 1] << (32 - nBits));
  w[kWords - 1] = static_cast<uint32_t>(static_cast<int32_t>(w[kWords - 1]) >> nBits);
}

bool SWide::bIsAllOnes() const noexcept {
  for (uint32_t n : w)
    if (n != 0xFFFFFFFFu) return false;
  return true;
}

uint32_t SWide::nAddSmall(uint32_t n) noexcept {
  uint64_t nCarry = n;
  for (uint32_t& word : w) {
    if (!nCarry) return 0;
    nCarry += word;
    word = static_cast<uint32_t>(nCarry);
    nCarry >>= 32;
  }
  return static_cast<uint32_t>(nCarry);
}

int32_t SWide::nSignificantBytes(int32_t nFromWord, int32_t nWords) const noexcept {
  int32_t nWord = nWords;
  while (nWord > 0 && !w[nFromWord + nWord - 1]) --nWord;
  // Also keeps __builtin_clz away from 0, where it is undefined. A top word of 0x1FF has 9 bits
  // and counts as 2 bytes.
  if (nWord == 0) return 0;
  const uint32_t nTop = w[nFromWord + nWord - 1];
  return (nWord - 1) * 4 + (32 - __builtin_clz(nTop) + 7) / 8;
}

bool bMagnitudeOf128(const uint32_t* pValue, SWide* pMagnitude) noexcept {
  *pMagnitude = SWide::From128(pValue);
  const bool bNegative = pMagnitude->bIsNegative();
  if (bNegative) pMagnitude->Negate();
  return bNegative;
}

int nCompareWide(const SWide& a, const SWide& b) noexcept {
  if (a.bIsNegative() != b.bIsNegative()) return a.bIsNegative() ? -1 : 1;
  // Within one sign, two's-complement words order correctly as unsigned: -1 ends in 0xFFFFFFFF and
  // -2 in 0xFFFFFFFE, so -1 is greater.
  for (int32_t i = SWide::kWords - 1; i >= 0; --i)
    if (a.w[i] != b.w[i]) return a.w[i] < b.w[i] ? -1 : 1;
  return 0;
}

SWide MultiplyWide(const SWide& a, const SWide& b) noexcept {
  SWide r;
  // Words above the significant ones add nothing to the product.
  const int32_t nA = std::min(nSignificantWords(a), 4), nB = std::min(nSignificantWords(b), 4);
  for (int32_t i = 0; i < nA; ++i) {
    uint64_t nCarry = 0;
    for (int32_t j = 0; j < nB; ++j) {
      // Cannot overflow: (2^32-1)^2 plus two terms of at most 2^32-1 is exactly 2^64-1.
      nCarry += static_cast<uint64_t>(a.w[i]) * b.w[j] + r.w[i + j];
      r.w[i + j] = static_cast<uint32_t>(nCarry);
      nCarry >>= 32;
    }
    r.w[i + nB] = static_cast<uint32_t>(nCarry);
  }
  return r;
}

namespace {

// The words of v shifted left by s bits (s below 32) into out[0..n]; the
// word carried out of the top goes to out[n].
void ShiftLeftInto(const uint32_t* v, int32_t n, int32_t s, uint32_t* out) noexcept {
  // out needs n + 1 words and n must be at least 1. The tests on s avoid an undefined shift by 32.
  out[n] = s ? v[n - 1] >> (32 - s) : 0;
  for (int32_t i = n - 1; i > 0; --i) out[i] = (v[i] << s) | (s ? v[i - 1] >> (32 - s) : 0);
  out[0] = v[0] << s;
}

// un[j..j+n] -= q * vn[0..n-1]; answers true when the result went negative.
bool bSubtractMultiple(uint32_t* un, const uint32_t* vn, int32_t n, uint64_t q) noexcept {
  int64_t nBorrow = 0;
  for (int32_t i = 0; i < n; ++i) {
    const uint64_t nProduct = q * vn[i];
    const int64_t t = int64_t(un[i]) - nBorrow - int64_t(nProduct & 0xFFFFFFFFu);
    un[i] = uint32_t(t);
    // t >> 32 is zero or negative, so subtracting it adds what this word lacked to the high half
    // carried into the next.
    nBorrow = int64_t(nProduct >> 32) - (t >> 32);
  }
  const int64_t t = int64_t(un[n]) - nBorrow;
  un[n] = uint32_t(t);
  return t < 0;
}

// un[0..n] += vn[0..n-1] (the carry out of the top is dropped).
void AddBack(uint32_t* un, const uint32_t* vn, int32_t n) noexcept {
  uint64_t nCarry = 0;
  for (int32_t i = 0; i < n; ++i) {
    const uint64_t t = uint64_t(un[i]) + vn[i] + nCarry;
    un[i] = uint32_t(t);
    nCarry = t >> 32;
  }
  // The carry lost here cancels the borrow left by bSubtractMultiple when it went negative.
  un[n] += uint32_t(nCarry);
}

}  // namespace

// Long division by 32-bit digits (Knuth's algorithm D).
SWide DivideWide(const SWide& a, const SWide& b, SWide* pRemainder) noexcept {
  SWide q, r;
  const int32_t n = nSignificantWords(b), m = nSignificantWords(a);
  // The general path reads the two top words of the divisor, so a one-word divisor is handled
  // apart.
  if (n == 1) {
    q = a;
    r.w[0] = q.nDivideSmall(b.w[0]);
    *pRemainder = r;
    return q;
  }
  if (m < n) {
    *pRemainder = a;
    return q;
  }
  // Shifts the top bit of the divisor into place, which keeps the digit estimates close: a top
  // word of 5 gives s = 29 and becomes 0xA0000000. Shifting both operands alike leaves the
  // quotient unchanged.
  const int32_t s = __builtin_clz(b.w[n - 1]);
  uint32_t vn[SWide::kWords + 1], un[SWide::kWords + 1];
  ShiftLeftInto(b.w, n, s, vn);
  ShiftLeftInto(a.w, m, s, un);
  constexpr uint64_t kBase = 1ull << 32;
  for (int32_t j = m - n; j >= 0; --j) {
    // The estimate of the quotient digit from the top words: never too
    // small, at most two too large.
    uint64_t qhat = kBase - 1, rhat = uint64_t(un[j + n - 1]) + vn[n - 1];
    // When the top words are equal the quotient would not fit in 32 bits and divl would trap, so
    // the largest digit stands as the estimate, with its matching rhat.
    if (un[j + n] < vn[n - 1]) {
      uint32_t nRemainder;
      qhat = nDivideStep(un[j + n], un[j + n - 1], vn[n - 1], &nRemainder);
      rhat = nRemainder;
    }
    // The second divisor word corrects the estimate. Once rhat reaches 2^32 the test can no longer
    // hold, and the shift would lose bits.
    while (rhat < kBase && qhat * vn[n - 2] > ((rhat << 32) | un[j + n - 2])) {
      --qhat;
      rhat += vn[n - 1];
    }
    // An estimate still one too large shows up as a negative difference; one divisor is added
    // back.
    if (bSubtractMultiple(un + j, vn, n, qhat)) {
      --qhat;
      AddBack(un + j, vn, n);
    }
    q.w[j] = uint32_t(qhat);
  }
  // What is left in un is the remainder shifted by s, so it is shifted back.
  for (int32_t i = 0; i < n; ++i) r.w[i] = (un[i] >> s) | (s ? un[i + 1] << (32 - s) : 0);
  *pRemainder = r;
  return q;
}
