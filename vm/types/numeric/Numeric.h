#pragma once
#include <cstdint>

// The language's numeric (type 13): up to 38 significant digits and a
// declared number of decimals. The value is the number times 10^scale as a
// 128-bit two's-complement integer, least significant 32-bit word first.
// Results of arithmetic get precision 38.
constexpr int32_t kNumericMaxDigits = 38;
constexpr uint32_t kNumericSerializedSize = 18;

// Result flags, ORed.
constexpr int kNumericInexact = 1;
constexpr int kNumericOverflow = 2;
constexpr int kNumericInvalid = 4;

class CNumeric {
 public:
  int32_t m_nPrecision = kNumericMaxDigits;
  int32_t m_nScale = 0;
  uint32_t m_value[4] = {0, 0, 0, 0};

  // Serialized form: precision, scale (one byte each), 16 value bytes.
  void Serialize(uint8_t* pOut) const noexcept;
  // Reading sets the precision to the larger of the two bytes.
  void Deserialize(const uint8_t* pIn) noexcept;
  // Loads a serialized form of nCount bytes; 4 when fewer than 18.
  int nLoad(const uint8_t* pBytes, uint32_t nCount) noexcept;
  bool bIsNegative() const noexcept { return (m_value[3] & 0x80000000u) != 0; }
  bool bIsZero() const noexcept;
  int nNegate() noexcept;

  // value = n × 10^scale at the current scale and precision; flag 2 when
  // the scaling overflows.
  int nSetInt32(int32_t n) noexcept;
  int nSetInt64(int64_t n) noexcept;
  // Precision 38, scale 0, then the precision the value needs.
  int nFromInt32(int32_t n) noexcept;
  int nFromInt64(int64_t n) noexcept;
  // Integer part toward minus infinity of the magnitude, negated back;
  // flag 2 when the magnitude's bit 63 or any higher bit is set.
  int nToInt64(int64_t* pOut) const noexcept;
  // Brings the value to a new scale (flag 1 when digits go, 2 on overflow).
  int nRescale(int32_t nPrecision, int32_t nScale) noexcept;
};

// Negative, 0 or positive.
int nCompareNumeric(const CNumeric& a, const CNumeric& b) noexcept;
// Store left op right into the result (made by the caller); 0 or result
// flags (2 overflow, 4 zero divisor for division and modulo, 1 inexact).
int nNumericAdd(const CNumeric& a, const CNumeric& b, CNumeric* pResult) noexcept;
int nNumericSubtract(const CNumeric& a, const CNumeric& b, CNumeric* pResult) noexcept;
int nNumericMultiply(const CNumeric& a, const CNumeric& b, CNumeric* pResult) noexcept;
int nNumericDivide(const CNumeric& a, const CNumeric& b, CNumeric* pResult) noexcept;
int nNumericModulo(const CNumeric& a, const CNumeric& b, CNumeric* pResult) noexcept;
