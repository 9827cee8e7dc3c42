#include "vm/types/numeric/WideInteger.h"

#include "vm/types/numeric/DecimalTables.h"

SWide SWide::From128(const uint32_t* p) noexcept {
  SWide v;
  for (int32_t i = 0; i < 4; ++i) v.w[i] = p[i];
  const uint32_t nFill = (p[3] & 0x80000000u) ? 0xFFFFFFFFu : 0;
  for (int32_t i = 4; i < kWords; ++i) v.w[i] = nFill;
  return v;
}

void SWide::To128(uint32_t* p) const noexcept {
  for (int32_t i = 0; i < 4; ++i) p[i] = w[i];
}

bool SWide::bIsZero() const noexcept {
  for (uint32_t n : w)
    if (n) return false;
  return true;
}

bool SWide::bFits128() const noexcept {
  const uint32_t nFill = (w[3] & 0x80000000u) ? 0xFFFFFFFFu : 0;
  for (int32_t i = 4; i < kWords; ++i)
    if (w[i] != nFill) return false;
  return true;
}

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

bool SWide::bMultiplySmall(uint32_t nFactor) noexcept {
  uint64_t nCarry = 0;
  for (uint32_t& n : w) {
    nCarry += static_cast<uint64_t>(n) * nFactor;
    n = static_cast<uint32_t>(nCarry);
    nCarry >>= 32;
  }
  return nCarry == 0;
}

uint32_t SWide::nDivideSmall(uint32_t nDivisor) noexcept {
  uint64_t nRemainder = 0;
  for (int32_t i = kWords - 1; i >= 0; --i) {
    const uint64_t nPart = (nRemainder << 32) | w[i];
    w[i] = static_cast<uint32_t>(nPart / nDivisor);
    nRemainder = nPart % nDivisor;
  }
  return static_cast<uint32_t>(nRemainder);
}

bool SWide::bMultiplyPow10(int32_t k) noexcept {
  if (k <= 0) return true;
  bool bOk = true;
  for (; k > 8; k -= 9) bOk = bMultiplySmall(kPow10Small[9]) && bOk;
  return bMultiplySmall(kPow10Small[k]) && bOk;
}

bool SWide::bDividePow10(int32_t k) noexcept {
  if (k <= 0) return false;
  bool bDropped = false;
  for (; k > 8; k -= 9) bDropped = nDivideSmall(kPow10Small[9]) != 0 || bDropped;
  return nDivideSmall(kPow10Small[k]) != 0 || bDropped;
}

void SWide::ShiftRightSigned(int32_t nBits) noexcept {
  if (nBits <= 0) return;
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
  for (int32_t nByte = nWords * 4; nByte > 0; --nByte) {
    const int32_t i = nByte - 1;
    if ((w[nFromWord + i / 4] >> (8 * (i % 4))) & 0xff) return nByte;
  }
  return 0;
}

bool bMagnitudeOf128(const uint32_t* pValue, SWide* pMagnitude) noexcept {
  *pMagnitude = SWide::From128(pValue);
  const bool bNegative = pMagnitude->bIsNegative();
  if (bNegative) pMagnitude->Negate();
  return bNegative;
}

int nCompareWide(const SWide& a, const SWide& b) noexcept {
  if (a.bIsNegative() != b.bIsNegative()) return a.bIsNegative() ? -1 : 1;
  for (int32_t i = SWide::kWords - 1; i >= 0; --i)
    if (a.w[i] != b.w[i]) return a.w[i] < b.w[i] ? -1 : 1;
  return 0;
}

SWide MultiplyWide(const SWide& a, const SWide& b) noexcept {
  SWide r;
  for (int32_t i = 0; i < 4; ++i) {
    uint64_t nCarry = 0;
    for (int32_t j = 0; j < 4; ++j) {
      nCarry += static_cast<uint64_t>(a.w[i]) * b.w[j] + r.w[i + j];
      r.w[i + j] = static_cast<uint32_t>(nCarry);
      nCarry >>= 32;
    }
    r.w[i + 4] = static_cast<uint32_t>(nCarry);
  }
  return r;
}

SWide DivideWide(const SWide& a, const SWide& b, SWide* pRemainder) noexcept {
  SWide q, r;
  for (int32_t nBit = SWide::kWords * 32 - 1; nBit >= 0; --nBit) {
    // r = r * 2 + the next bit of a
    for (int32_t i = SWide::kWords - 1; i > 0; --i) r.w[i] = (r.w[i] << 1) | (r.w[i - 1] >> 31);
    r.w[0] = (r.w[0] << 1) | ((a.w[nBit / 32] >> (nBit % 32)) & 1);
    bool bGreaterOrEqual = true;
    for (int32_t i = SWide::kWords - 1; i >= 0; --i)
      if (r.w[i] != b.w[i]) {
        bGreaterOrEqual = r.w[i] > b.w[i];
        break;
      }
    if (bGreaterOrEqual) {
      SWide negated = b;
      negated.Negate();
      r.nAdd(negated);
      q.w[nBit / 32] |= 1u << (nBit % 32);
    }
  }
  *pRemainder = r;
  return q;
}
