/*
 * Converts a decimal between its 128-bit value and three byte forms: an 18-byte serialized form, a
 * packed form whose length follows from the precision, and a 32-byte sort key. Two helpers reach
 * the bytes by shifting words, so the layout does not depend on the machine's byte order. Where a
 * precision is passed in to load or store, 0 selects the serialized form.
 */
#include <cstring>

#include "vm/types/numeric/Decimal.h"
#include "vm/types/numeric/DecimalTables.h"
#include "vm/types/numeric/WideInteger.h"

namespace {

uint8_t nByteAt(const uint32_t* pWords, int32_t i) { return static_cast<uint8_t>(pWords[i / 4] >> (8 * (i % 4))); }

void SetByte(uint32_t* pWords, int32_t i, uint8_t nByte) {
  const int32_t nShift = 8 * (i % 4);
  pWords[i / 4] = (pWords[i / 4] & ~(0xffu << nShift)) | (static_cast<uint32_t>(nByte) << nShift);
}

// The sort key's scale: every key has 38 decimals.
constexpr int32_t kSortKeyScale = kDecimalMaxDigits;

}  // namespace

int32_t CDecimal::nGetStorageBytes() const noexcept { return nStorageBytesOf(m_nPrecision); }

void CDecimal::SetPacked(int32_t nPrecision, int32_t nScale, const uint8_t* pBytes) noexcept {
  if (nPrecision == 0) {
    Deserialize(pBytes);
    return;
  }
  m_nPrecision = nPrecision > nScale ? nPrecision : nScale;
  m_nScale = nScale;
  const int32_t nBytes = nStorageBytesOf(nPrecision);
  // The top stored byte carries the sign, which is repeated up to byte 15: at precision 3 the two
  // bytes FE FF become -2.
  const uint8_t nFill = nBytes > 0 && (pBytes[nBytes - 1] & 0x80) ? 0xff : 0;
  for (int32_t i = 0; i < 16; ++i) SetByte(m_value, i, i < nBytes ? pBytes[i] : nFill);
}

void CDecimal::GetPacked(uint8_t* pOut) const noexcept {
  const int32_t nBytes = nGetStorageBytes();
  for (int32_t i = 0; i < nBytes; ++i) pOut[i] = nByteAt(m_value, i);
}

void CDecimal::GetValue16(uint8_t* pOut) const noexcept {
  for (int32_t i = 0; i < 16; ++i) pOut[i] = nByteAt(m_value, i);
}

void CDecimal::Serialize(uint8_t* pOut) const noexcept {
  pOut[0] = static_cast<uint8_t>(m_nPrecision);
  pOut[1] = static_cast<uint8_t>(m_nScale);
  GetValue16(pOut + 2);
}

void CDecimal::Deserialize(const uint8_t* pIn) noexcept {
  m_nScale = pIn[1];
  m_nPrecision = pIn[0] > pIn[1] ? pIn[0] : pIn[1];
  for (int32_t i = 0; i < 16; ++i) SetByte(m_value, i, pIn[2 + i]);
}

int CDecimal::nLoad(const uint8_t* pBytes, uint32_t nCount) noexcept {
  // Checked before anything is written, so a failed load leaves the number as it was.
  if (!pBytes || nCount < kDecimalSerializedSize) return kDecimalInvalid;
  Deserialize(pBytes);
  return 0;
}

int CDecimal::nGetSortKey(uint8_t* pOut) const noexcept {
  SWide v;
  const bool bNegative = bMagnitudeOf128(m_value, &v);
  int nFlags = 0;
  if (m_nScale <= kSortKeyScale) {
    if (!v.bMultiplyPow10(kSortKeyScale - m_nScale) || v.bIsNegative()) nFlags |= kDecimalOverflow;
  } else if (v.bDividePow10(m_nScale - kSortKeyScale)) {
    nFlags |= kDecimalInexact;
  }
  if (bNegative) v.Negate();
  // With the sign bit flipped and the top byte first, comparing keys byte by byte orders them as
  // numbers: the key of 0 starts with 80, that of the next lower value with 7F.
  v.w[SWide::kWords - 1] ^= 0x80000000u;
  for (int32_t i = 0; i < 32; ++i) pOut[31 - i] = nByteAt(v.w, i);
  return nFlags;
}

// The scale must be set before the call, as the key does not hold it.
int CDecimal::nSetFromSortKey(const uint8_t* pIn) noexcept {
  SWide v;
  for (int32_t i = 0; i < 32; ++i) SetByte(v.w, i, pIn[31 - i]);
  v.w[SWide::kWords - 1] ^= 0x80000000u;
  const bool bNegative = v.bIsNegative();
  if (bNegative) v.Negate();
  int nFlags = 0;
  if (m_nScale <= kSortKeyScale) {
    // toward minus infinity
    if (v.bDividePow10(kSortKeyScale - m_nScale)) {
      nFlags |= kDecimalInexact;
      // Raising the magnitude rounds a negative value down: -1.25 read at scale 1 leaves 12 with a
      // remainder, becomes 13 and ends as -1.3.
      if (bNegative) v.nAddSmall(1);
    }
  } else if (!v.bMultiplyPow10(m_nScale - kSortKeyScale)) {
    nFlags |= kDecimalOverflow;
  }
  if (bNegative) v.Negate();
  if (!v.bFits128()) nFlags |= kDecimalOverflow;
  v.To128(m_value);
  return nFlags;
}

int CDecimal::nStoreAs(uint8_t* pOut, int32_t nPrecision, int32_t nScale) noexcept {
  if (nPrecision == 0) {
    Serialize(pOut);
    return 0;
  }
  // This rescales the object itself, and GetPacked then takes its byte count from the new
  // precision.
  const int nFlags = nRescale(nPrecision, nScale);
  GetPacked(pOut);
  return nFlags;
}

int CDecimal::nLoadAs(const uint8_t* pIn, int32_t nPrecision, int32_t nScale) noexcept {
  SetPacked(nPrecision, nScale, pIn);
  return 0;
}

void CDecimal::SetMaximum() noexcept {
  const int32_t nBytes = nGetStorageBytes();
  // Fills the storage bytes, not the decimal digits: precision 3 has two bytes and gives 32767
  // rather than 999.
  for (int32_t i = 0; i < 16; ++i) SetByte(m_value, i, i < nBytes - 1 ? 0xff : i == nBytes - 1 ? 0x7f : 0);
}

void CDecimal::SetMinimum() noexcept {
  // The smallest value of the storage bytes is -2^(8n-1); one more is the
  // negated maximum.
  SetMaximum();
  nNegate();
}
