#pragma once
#include <cstdint>

// The language's decimal number (type 13): up to 38 significant digits and a
// declared number of decimals. The value is the number times 10^scale as a
// 128-bit two's-complement integer, least significant 32-bit word first.
// Results of arithmetic get precision 38. Nothing here allocates: every
// operation answers its result flags and always leaves a value.
constexpr int32_t kDecimalMaxDigits = 38;
constexpr uint32_t kDecimalSerializedSize = 18;
constexpr uint32_t kDecimalValueSize = 16;
constexpr uint32_t kDecimalSortKeySize = 32;
// What nGetKindCode answers: the kind of number object this is.
constexpr int kDecimalKindCode = 6;

// Result flags, ORed.
constexpr int kDecimalInexact = 1;   // non-zero digits were dropped
constexpr int kDecimalOverflow = 2;  // the result does not fit, or a range check failed
constexpr int kDecimalInvalid = 4;   // zero divisor, or a negative number to an unsigned type

// Rounding modes of nRoundMode.
enum EDecimalRounding : int {
  kRoundHalfAwayFromZero = 0,
  kRoundTowardMinusInfinity = 1,
  kRoundTowardPlusInfinity = 2,
};

// The format record of nFormat: printf-style flags, conversion, width and
// precision (-1 when none).
struct SDecimalFormat {
  uint16_t nFlags = 0;
  char16_t nConversion = u'f';
  int32_t nWidth = 0;
  int32_t nPrecision = -1;
};

// Flags of the format record.
enum : uint16_t {
  kFormatLeftAlign = 0x1,
  kFormatZeroPad = 0x2,
  kFormatPlusSign = 0x8,
  kFormatGroupThousands = 0x10,
};

class CDecimal {
 public:
  int32_t m_nPrecision = kDecimalMaxDigits;
  int32_t m_nScale = 0;
  uint32_t m_value[4] = {0, 0, 0, 0};

  // Byte forms (DecimalForms.cpp).
  uint8_t* pGetValueBytes() noexcept { return reinterpret_cast<uint8_t*>(m_value); }
  // Bytes of the packed form of the declared precision.
  int32_t nGetStorageBytes() const noexcept;
  // Precision 0: the serialized form; else the packed form of that
  // precision (sign-extended from its last byte).
  void SetPacked(int32_t nPrecision, int32_t nScale, const uint8_t* pBytes) noexcept;
  void GetPacked(uint8_t* pOut) const noexcept;
  void GetValue16(uint8_t* pOut) const noexcept;
  // Serialized form: precision, scale (one byte each), 16 value bytes.
  // Reading sets the precision to the larger of the two bytes.
  void Serialize(uint8_t* pOut) const noexcept;
  void Deserialize(const uint8_t* pIn) noexcept;
  // Loads a serialized form of nCount bytes; 4 when fewer than 18.
  int nLoad(const uint8_t* pBytes, uint32_t nCount) noexcept;
  // 32 bytes that compare byte-wise as the numbers compare; flag 2 when the
  // value does not fit 38 decimals in 256 bits.
  int nGetSortKey(uint8_t* pOut) const noexcept;
  // Reads a sortable key at the current scale (toward minus infinity).
  int nSetFromSortKey(const uint8_t* pIn) noexcept;
  // Precision 0: serialized form; else rescaled, then the packed form.
  int nStoreAs(uint8_t* pOut, int32_t nPrecision, int32_t nScale) noexcept;
  int nLoadAs(const uint8_t* pIn, int32_t nPrecision, int32_t nScale) noexcept;
  // The smallest value the precision's storage bytes hold plus one, and the
  // largest.
  void SetMinimum() noexcept;
  void SetMaximum() noexcept;

  void Assign(const CDecimal& other) noexcept;
  int32_t nGetPrecision() const noexcept { return m_nPrecision; }
  int32_t nGetScale() const noexcept { return m_nScale; }
  int nGetKindCode() const noexcept { return kDecimalKindCode; }
  bool bIsNegative() const noexcept { return (m_value[3] & 0x80000000u) != 0; }
  bool bIsZero() const noexcept { return (m_value[0] | m_value[1] | m_value[2] | m_value[3]) == 0; }

  // In place (Decimal.cpp).
  int nAbs() noexcept;
  int nNegate() noexcept;
  // Brings the value to a new scale and precision (flag 1 when digits go,
  // 2 when the value does not fit the new precision).
  int nRescale(int32_t nPrecision, int32_t nScale) noexcept;
  // Rounds to n decimals; precision = max(precision, n).
  int nRound(int32_t nDecimals) noexcept;
  int nRoundMode(int32_t nDecimals, EDecimalRounding mode) noexcept;
  // Integer part toward minus infinity, scale 0.
  int nFloor() noexcept;
  // |number - its integer part toward zero|.
  int nFraction() noexcept;

  // Integers, reals and the OLE decimal form (DecimalConversions.cpp).
  // value = n × 10^scale at the current scale and precision.
  int nSetInt32(int32_t n) noexcept;
  int nSetInt64(int64_t n) noexcept;
  int nSetUInt64(uint64_t n) noexcept;
  // Precision 38, scale 0, then the precision the value needs.
  int nFromInt32(int32_t n) noexcept;
  int nFromUInt32(uint32_t n) noexcept;
  int nFromInt64(int64_t n) noexcept;
  // Integer part of the magnitude, negated back for a negative number.
  int nToInt32(int32_t* pOut) const noexcept;
  int nToInt64(int64_t* pOut) const noexcept;
  int nToUInt64(uint64_t* pOut) const noexcept;
  int nToFloat(float* pOut) const noexcept;
  int nToDouble(double* pOut) const noexcept;
  // The magnitude's three low words, the sign and the scale; flag 2 when the
  // magnitude's top word is not 0.
  int nToOleDecimal(uint32_t* pLow, uint32_t* pMiddle, uint32_t* pHigh, bool* pbNegative,
                    int32_t* pScale) const noexcept;

  // Text (DecimalReading.cpp, DecimalFormat.cpp).
  // A zero-terminated text read by the decimal reader (DecimalReading.h).
  int nSetFromText(const char* pText) noexcept;
  int nSetFromText(const char16_t* pText) noexcept;
  // printf-style text into a buffer of nLength characters, zero-terminated.
  int nFormat(char16_t* pBuffer, const SDecimalFormat& format, int32_t nLength) const noexcept;

  // Arithmetic (DecimalArithmetic.cpp): r = a op b; the result gets
  // precision 38. Division and modulo by zero answer 4 and leave r.
  static int nAdd(const CDecimal& a, const CDecimal& b, CDecimal* pResult) noexcept;
  static int nSubtract(const CDecimal& a, const CDecimal& b, CDecimal* pResult) noexcept;
  static int nMultiply(const CDecimal& a, const CDecimal& b, CDecimal* pResult) noexcept;
  static int nDivide(const CDecimal& a, const CDecimal& b, CDecimal* pResult) noexcept;
  static int nModulo(const CDecimal& a, const CDecimal& b, CDecimal* pResult) noexcept;
  // -1, 0 or 1.
  static int nCompare(const CDecimal& a, const CDecimal& b) noexcept;
};

// A four-byte real as text of 7 significant digits, normalised as the
// common library's number texts are (pText holds 52 characters).
void FormatReal4(float value, char16_t* pText) noexcept;
