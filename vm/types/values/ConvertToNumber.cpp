// Conversions to the boolean, the integers, the decimal, the reals and the
// numeric (targets 1-15).
#include <cfloat>
#include <cmath>

#include "common/decimal/Decimal.h"
#include "common/text/CodePages.h"
#include "common/values/TypeCodes.h"
#include "vm/types/values/DateTextArithmetic.h"
#include "vm/types/numeric/DecimalFactory.h"
#include "vm/types/numeric/DecimalText.h"
#include "vm/types/values/ConversionSupport.h"

namespace {

// Both powers of two are exact as doubles. INT64_MAX and UINT64_MAX are not and would round up to
// these values, which is why they serve as open bounds.
constexpr double kTwo63 = 9223372036854775808.0;
constexpr double kTwo64 = 18446744073709551616.0;

// An integer value: unsigned when bUnsigned, else signed.
struct SInteger {
  int64_t nSigned = 0;
  uint64_t nUnsigned = 0;
  bool bUnsigned = false;
  // Negative values come out in two's complement, so the low bytes of the result are right for
  // every narrower width: -1 gives FF in one byte and FFFF in two.
  uint64_t Bits() const { return bUnsigned ? nUnsigned : uint64_t(nSigned); }
};
SInteger Signed(int64_t n) { return {n, 0, false}; }
SInteger Unsigned(uint64_t n) { return {0, n, true}; }

// What an integer target can hold. The minimum is signed and the maximum unsigned, so that one
// structure covers both INT64_MIN and UINT64_MAX. Singles and doubles have bounds of their own,
// because a limit exact in one may not be exact in the other.
struct SRange {
  int64_t nMin;
  uint64_t nMax;
  float fMin, fMax;    // bounds tested for a single
  double dMin, dMax;   // bounds tested for a double
  uint32_t nBytes;
  // An upper real bound that is itself the first value not fitting (2^31,
  // 2^63, 2^64) is excluded; the others are included, the single 2^32 of
  // the unsigned 32-bit target among them.
  bool bSingleMaxOpen = false, bDoubleMaxOpen = false;
};

const SRange& RangeOf(uint32_t nTarget) {
  static const SRange k2 = {0, 255, 0, 255.0f, 0, 255.0, 1};
  static const SRange k3 = {0, 65535, 0, 65535.0f, 0, 65535.0, 2};
  static const SRange k4 = {0, 4294967295u, 0, 4294967296.0f, 0, 4294967295.0, 4};
  static const SRange k5 = {0, UINT64_MAX, 0, float(kTwo64), 0, kTwo64, 8, true, true};
  static const SRange k6 = {-128, 127, -128.0f, 127.0f, -128.0, 127.0, 1};
  static const SRange k7 = {-32768, 32767, -32768.0f, 32767.0f, -32768.0, 32767.0, 2};
  // INT32_MAX has no exact single; the nearest is 2^31, which no longer fits and is therefore an
  // open bound. The double 2147483647 is exact and stays included.
  static const SRange k8 = {INT32_MIN, INT32_MAX, -2147483648.0f, 2147483648.0f,
                            -2147483648.0, 2147483647.0, 4, true, false};
  static const SRange k9 = {INT64_MIN, uint64_t(INT64_MAX), -float(kTwo63), float(kTwo63),
                            -kTwo63, kTwo63, 8, true, true};
  switch (nTarget) {
    case 2: return k2;
    case 3: return k3;
    case 4: return k4;
    case 5: return k5;
    case 6: return k6;
    case 7: return k7;
    case 9: return k9;
    // Codes without an entry of their own get the signed 32-bit range.
    default: return k8;
  }
}

bool bFits(const SInteger& v, const SRange& range) {
  if (v.bUnsigned) return v.nUnsigned <= range.nMax;
  // The sign is tested before the cast. Otherwise -1 would turn into the largest unsigned value
  // and fail against nMax even for a signed target.
  return v.nSigned >= range.nMin && (v.nSigned < 0 || uint64_t(v.nSigned) <= range.nMax);
}

bool bInsideBounds(double d, double dMin, double dMax, bool bMaxOpen) {
  // A not-a-number fails the first comparison and so counts as outside.
  return d >= dMin && (bMaxOpen ? d < dMax : d <= dMax);
}

bool bIsUnsignedType(uint32_t t) { return t >= 2 && t <= 5; }

// Integer sources read exactly (booleans, integers, characters, code 15).
bool bReadInteger(const void* p, uint32_t nType, SInteger* pOut) {
  // An unknown type returns false and leaves pOut alone. Callers that ignore the result rely on
  // SInteger starting as zero.
  switch (nType) {
    case kTypeBoolean: *pOut = Signed(LoadValue<int32_t>(p) != 0); return true;
    case kTypeUInt8: *pOut = Unsigned(LoadValue<uint8_t>(p)); return true;
    case kTypeUInt16: *pOut = Unsigned(LoadValue<uint16_t>(p)); return true;
    case kTypeUInt32: *pOut = Unsigned(LoadValue<uint32_t>(p)); return true;
    case kTypeUInt64: *pOut = Unsigned(LoadValue<uint64_t>(p)); return true;
    case kTypeInt8: *pOut = Signed(LoadValue<int8_t>(p)); return true;
    case kTypeInt16: *pOut = Signed(LoadValue<int16_t>(p)); return true;
    case kTypeInt32: case kTypeInt32Wide: case kTypeInt32Alias: *pOut = Signed(LoadValue<int32_t>(p)); return true;
    case kTypeInt64: case kTypeDuration: *pOut = Signed(LoadValue<int64_t>(p)); return true;
    case kTypeChar: {
      // A character is read as one digit: '7' gives 7, and anything that is no digit gives 0.
      // nToBoolean treats characters differently.
      const char digit = *static_cast<const char*>(p);
      *pOut = Signed(digit >= '0' && digit <= '9' ? digit - '0' : 0);
      return true;
    }
    case kTypeWideChar: {
      const char16_t digit = LoadValue<char16_t>(p);
      *pOut = Signed(digit >= u'0' && digit <= u'9' ? digit - u'0' : 0);
      return true;
    }
    default:
      return false;
  }
}

// The real of a source for the real targets; 1 when imprecise.
int nReadReal(const void* p, uint32_t nType, double* pOut, bool* pbSingleSource) {
  *pbSingleSource = nType == kTypeReal32;
  SInteger n;
  std::string text;
  switch (nType) {
    case kTypeReal32: *pOut = double(LoadValue<float>(p)); return 0;
    case kTypeReal64: *pOut = LoadValue<double>(p); return 0;
    case kTypeCurrency:
      // The currency goes through its decimal text rather than through its words.
      bNumberText(p, nType, &text);
      *pOut = ReadDoubleText(text);
      return 0;
    case kTypeNumeric: {
      const CDecimal* pNumeric = LoadValue<const CDecimal*>(p);
      int nFlags = 0;
      *pOut = 0.0;
      // A null numeric skips the call and reads as 0.0 without an error.
      if (pNumeric) nFlags = pNumeric->nToDouble(pOut);
      return nFlags ? kResultOutOfRange : 0;
    }
    default:
      break;
  }
  if (bTextToReadNumberFrom(p, nType, &text)) {
    *pOut = ReadDoubleText(text);
    return 0;
  }
  // A type that bReadInteger doesn't know leaves n at zero, so the real becomes 0.
  bReadInteger(p, nType, &n);
  // Unsigned 64-bit values through halving, so the conversion stays signed.
  if (n.bUnsigned && n.nUnsigned > uint64_t(INT64_MAX))
    *pOut = 2.0 * double(int64_t(n.nUnsigned / 2)) + double(n.nUnsigned & 1);
  else
    *pOut = double(int64_t(n.Bits()));
  return 0;
}

// Integer targets: the value reduced to the width; 1 when out of range.
int nToInteger(const void* p, uint32_t nSource, void* pDestination, uint32_t nTarget) {
  // Buffers and code 15 are copied raw and return early. Each other branch fills value, and the
  // shared end tests the range and stores the low bytes. An out-of-range value is therefore still
  // written: the signed 32-bit 300 into one unsigned byte stores 44 and returns kResultOutOfRange.
  const SRange& range = RangeOf(nTarget);
  SInteger value;
  bool bTest = true;
  int nResult = 0;
  if (nSource == kTypeInt32Alias || nTarget == kTypeInt32Alias) {
    // Code 15 travels as a plain 32-bit word.
    if (range.nBytes == 8) StoreValue<uint64_t>(pDestination, 0);
    // Just four bytes are copied. An 8-byte target was cleared first, so its upper half is zero
    // and the word isn't sign-extended: -1 arrives as 4294967295.
    std::memcpy(pDestination, p, 4);
    return 0;
  }
  if (nSource == kTypeBuffer) {
    const CRefString& buffer = HandleAt(p);
    // A buffer holds the target's raw bytes, not digits. Too few bytes are refused, while surplus
    // bytes are ignored.
    if (buffer.nByteLength() < range.nBytes) return kResultNotSupported;
    std::memcpy(pDestination, buffer.pBytes(), range.nBytes);
    return 0;
  }
  if (nSource == kTypeReal32 || nSource == kTypeReal64) {
    const double d = nSource == kTypeReal32 ? double(LoadValue<float>(p)) : LoadValue<double>(p);
    // The bounds are tested on the real before truncation, so 255.5 to the unsigned 8-bit target
    // is out of range although 255 is what gets stored.
    const bool bInside = nSource == kTypeReal32 ? bInsideBounds(d, range.fMin, range.fMax, range.bSingleMaxOpen)
                                                : bInsideBounds(d, range.dMin, range.dMax, range.bDoubleMaxOpen);
    // Casting a real outside the integer's range is undefined, so each cast is guarded by its own
    // interval. Not-a-number and values beyond both intervals, such as 1e30, leave value at 0.
    if (d >= -kTwo63 && d < kTwo63) value = Signed(int64_t(d));
    else if (d >= kTwo63 && d < kTwo64) value = Unsigned(uint64_t(d));
    // The real test has already decided the result, and bFits would see just the truncated value.
    bTest = false;
    nResult = bInside ? 0 : kResultOutOfRange;
  } else if (nSource == kTypeCurrency) {
    const SDecimal decimal = LoadValue<SDecimal>(p);
    bool bOk;
    // The unsigned 32-bit target takes the 64-bit route as well, because values from 2147483648 up
    // don't fit an int32_t. The test at the end then narrows the range.
    if (range.nBytes == 8 || nTarget == kTypeUInt32) {
      int64_t n = 0;
      bOk = bDecimalToInt64(decimal, &n);
      value = Signed(n);
    } else {
      int32_t n = 0;
      bOk = bDecimalToInt32(decimal, &n);
      value = Signed(n);
    }
    if (!bOk) nResult = kResultOutOfRange;
  } else if (nSource == kTypeNumeric) {
    const CDecimal* pNumeric = LoadValue<const CDecimal*>(p);
    // The unsigned read is needed for values above INT64_MAX. Negative numerics take the signed
    // branch, where bFits reports them as out of range; a null numeric goes there too and gives 0.
    if (pNumeric && nTarget == kTypeUInt64 && !pNumeric->bIsNegative()) {
      uint64_t n = 0;
      if (pNumeric->nToUInt64(&n)) nResult = kResultOutOfRange;
      value = Unsigned(n);
    } else {
      int64_t n = 0;
      if (pNumeric && pNumeric->nToInt64(&n)) nResult = kResultOutOfRange;
      value = Signed(n);
    }
  } else if (nSource == kTypeDateText || nSource == kTypeAnsiDateText) {
    int32_t nDay = 0;
    const int r = nSource == kTypeDateText ? nWideDateTextToDayNumber(static_cast<const char16_t*>(p), &nDay)
                                           : nDateTextToDayNumber(static_cast<const char*>(p), &nDay);
    // A date that can't be read returns before anything is stored.
    if (r) return r;
    value = Signed(nDay);
  } else if (nSource == kTypeTimeText || nSource == kTypeAnsiTimeText) {
    int32_t nHundredths = 0;
    if (nSource == kTypeTimeText) nWideTimeTextToHundredths(static_cast<const char16_t*>(p), &nHundredths);
    else nTimeTextToHundredths(static_cast<const char*>(p), &nHundredths);
    // Times count in hundredths of a second, the unit nToTimeText reads back. For an unsigned
    // 8-bit target anything past 2.55 seconds is out of range.
    value = Signed(nHundredths);
  } else if (std::string text; bTextToReadNumberFrom(p, nSource, &text)) {
    value = Signed(ReadInt64Text(text));
  } else {
    bReadInteger(p, nSource, &value);
    // Booleans and digit characters are 0 to 9 and fit every target. Between unsigned types the
    // value is cut without a report: unsigned 32-bit 256 gives 0 in one byte with result 0,
    // whereas the signed 32-bit 256 is reported.
    bTest = !(nSource == kTypeBoolean || nSource == kTypeChar || nSource == kTypeWideChar ||
              (bIsUnsignedType(nSource) && bIsUnsignedType(nTarget)));
  }
  if (bTest && !bFits(value, range)) nResult = kResultOutOfRange;
  const uint64_t bits = value.Bits();
  // Copying from the start of bits takes its low bytes, which relies on little-endian storage.
  std::memcpy(pDestination, &bits, range.nBytes);
  return nResult;
}

int nToBoolean(const void* p, uint32_t nSource, void* pDestination) {
  bool bTrue = false;
  SInteger n;
  std::string text;
  if (nSource == kTypeReal32 || nSource == kTypeReal64) {
    const double d = nSource == kTypeReal32 ? double(LoadValue<float>(p)) : LoadValue<double>(p);
    // Reals closer to zero than a millionth are false, so 0.0000005 is false and 0.00001 is true.
    // The negated form makes a not-a-number true, since both comparisons fail for it.
    bTrue = !(d > -1e-6 && d < 1e-6);
  } else if (nSource == kTypeCurrency) {
    const SDecimal decimal = LoadValue<SDecimal>(p);
    // No decoding is needed: one word other than zero is enough.
    for (uint16_t w : decimal.w) bTrue = bTrue || w != 0;
  } else if (nSource == kTypeNumeric) {
    const CDecimal* pNumeric = LoadValue<const CDecimal*>(p);
    bTrue = pNumeric && !pNumeric->bIsZero();
  } else if (nSource == kTypeBuffer) {
    const CRefString& buffer = HandleAt(p);
    if (buffer.nByteLength() == 0) return kResultNotSupported;
    // Only the first byte counts, so a buffer of 00 01 is false.
    bTrue = buffer.pBytes()[0] != 0;
  } else if (nSource == kTypeChar) {
    // The character code is tested, not the digit, so the character '0' is true here. The text "0"
    // is read as a number further down and is false.
    bTrue = *static_cast<const char*>(p) != 0;
  } else if (nSource == kTypeWideChar) {
    bTrue = LoadValue<char16_t>(p) != 0;
  } else if (bTextToReadNumberFrom(p, nSource, &text)) {
    bTrue = ReadInt64Text(text) != 0;
  } else {
    bReadInteger(p, nSource, &n);
    bTrue = n.Bits() != 0;
  }
  StoreValue<int32_t>(pDestination, bTrue ? 1 : 0);
  return 0;
}

int nToDecimal(const void* p, uint32_t nSource, void* pDestination) {
  SDecimal decimal{};
  int nResult = 0;
  SInteger n;
  std::string text;
  switch (nSource) {
    case kTypeCurrency: decimal = LoadValue<SDecimal>(p); break;
    // These are kept out of the 32-bit default branch, where the unsigned 4294967295 would turn
    // into -1.
    case kTypeUInt32: case kTypeInt64: {
      bReadInteger(p, nSource, &n);
      if (!DecimalFromInt64(&decimal, int64_t(n.Bits()))) nResult = kResultOutOfRange;
      break;
    }
    case kTypeUInt64: {
      const uint64_t v = LoadValue<uint64_t>(p);
      // The value is split into 16-bit words, lowest first: 65537 gives 1, 1, 0, 0, 0. Multiplying
      // them by the decimal for 1 leaves the result in the same array, whose fifth word gives the
      // product room to grow.
      uint16_t words[5] = {uint16_t(v), uint16_t(v >> 16), uint16_t(v >> 32), uint16_t(v >> 48), 0};
      SDecimal one;
      DecimalFromInt32(&one, 1);
      if (!DecimalMultiply(words, 5, &one, false)) nResult = kResultOutOfRange;
      std::memcpy(decimal.w, words, sizeof words);
      break;
    }
    case kTypeReal32: case kTypeReal64: {
      const double d = nSource == kTypeReal32 ? double(LoadValue<float>(p)) : LoadValue<double>(p);
      if (!DecimalFromDouble(&decimal, d)) nResult = kResultOutOfRange;
      break;
    }
    case kTypeNumeric: {
      const CDecimal* pNumeric = LoadValue<const CDecimal*>(p);
      // A null numeric leaves the decimal at its initial zero.
      if (pNumeric && nDecimalToCurrency(*pNumeric, &decimal)) nResult = kResultOutOfRange;
      break;
    }
    case kTypeBuffer: {
      const CRefString& buffer = HandleAt(p);
      // The buffer must hold a complete decimal image; bytes after it are ignored.
      if (buffer.nByteLength() < sizeof decimal) return kResultNotSupported;
      std::memcpy(&decimal, buffer.pBytes(), sizeof decimal);
      break;
    }
    default:
      if (bTextToReadNumberFrom(p, nSource, &text)) {
        const std::u16string wide = WidenText(text.data(), text.size(), kCodePage1252);
        if (!ParseDecimalText(&decimal, wide.c_str())) {
          // Discards whatever the failed parse left, so that a defined value is stored along with
          // the error.
          decimal = SDecimal{};
          nResult = kResultOutOfRange;
        }
      } else {
        bReadInteger(p, nSource, &n);
        DecimalFromInt32(&decimal, int32_t(n.Bits()));
      }
      break;
  }
  StoreValue(pDestination, decimal);
  return nResult;
}

int nToReal(const void* p, uint32_t nSource, void* pDestination, uint32_t nTarget) {
  // Size of the raw image a buffer must supply; longer buffers give their first bytes.
  const uint32_t nBytes = nTarget == kTypeReal32 ? 4 : 8;
  if (nSource == kTypeBuffer) {
    const CRefString& buffer = HandleAt(p);
    if (buffer.nByteLength() < nBytes) return kResultNotSupported;
    std::memcpy(pDestination, buffer.pBytes(), nBytes);
    return 0;
  }
  double d = 0;
  bool bSingleSource = false;
  // The double is read for a single target too, because the overflow test below needs it.
  int nResult = nReadReal(p, nSource, &d, &bSingleSource);
  if (nTarget == kTypeReal64) {
    StoreValue(pDestination, d);
    return nResult;
  }
  float f;
  if (bSingleSource) {
    // Loaded again unchanged, and before the overflow test, so an infinite single stays infinite
    // with result 0 instead of being reported.
    f = LoadValue<float>(p);
  } else if (d > FLT_MAX || d < -FLT_MAX) {
    // A double such as 1e39 becomes infinity of the same sign. A not-a-number fails both
    // comparisons and reaches a later branch.
    f = d > 0 ? HUGE_VALF : -HUGE_VALF;
    nResult = kResultOutOfRange;
  } else if (bIsUnsignedType(nSource) || nSource == kTypeInt64 || nSource == kTypeDuration) {
    // Integers go straight to single, so they are rounded once.
    SInteger n;
    // Take 2^60 + 2^36 + 1, where singles lie 2^37 apart. It is just above a midpoint and rounds
    // up to 2^60 + 2^37. Through a double the final 1 is lost, and the exact tie then falls to
    // 2^60.
    bReadInteger(p, nSource, &n);
    f = n.bUnsigned && n.nUnsigned > uint64_t(INT64_MAX)
            ? 2.0f * float(int64_t(n.nUnsigned / 2)) + float(n.nUnsigned & 1)
            : float(int64_t(n.Bits()));
  } else if (nSource == kTypeNumeric) {
    // A numeric goes straight to single too: through the double, a value
    // just past a midpoint of two singles can round to the lower one.
    const CDecimal* pNumeric = LoadValue<const CDecimal*>(p);
    f = 0;
    if (pNumeric) pNumeric->nToFloat(&f);
  } else {
    f = float(d);
  }
  StoreValue(pDestination, f);
  return nResult;
}

int nToNumeric(const void* p, uint32_t nSource, void* pDestination) {
  // Unlike the other targets, the destination holds a pointer to an existing CDecimal, which is
  // written through. It must not be null.
  CDecimal* pNumeric = LoadValue<CDecimal*>(pDestination);
  int nFlags = 0;
  SInteger n;
  std::string text;
  switch (nSource) {
    case kTypeNumeric: {
      const CDecimal* pSource = LoadValue<const CDecimal*>(p);
      // A null source leaves the target number as it was.
      if (pSource) *pNumeric = *pSource;
      return 0;
    }
    case kTypeCurrency: DecimalFromCurrency(pNumeric, LoadValue<SDecimal>(p)); return 0;
    case kTypeReal32: case kTypeReal64: {
      // A real that is no number or is infinite has no numeric: it reads as
      // an empty text does, 0 without digits.
      const double d = nSource == kTypeReal32 ? double(LoadValue<float>(p)) : LoadValue<double>(p);
      if (!std::isfinite(d)) {
        pNumeric->nSetFromText("");
        return kResultOutOfRange;
      }
      // Goes through text, so the numeric receives the decimal digits bNumberText writes rather
      // than the full binary expansion of the real.
      bNumberText(p, nSource, &text);
      nFlags = pNumeric->nSetFromText(text.c_str());
      break;
    }
    case kTypeUInt64:
      // The target may still carry the precision and scale of an earlier value, so both are set
      // before the number. An integer needs no decimal places, and UINT64_MAX takes 20 digits.
      pNumeric->m_nPrecision = kDecimalMaxDigits;
      pNumeric->m_nScale = 0;
      nFlags = pNumeric->nSetUInt64(LoadValue<uint64_t>(p));
      break;
    case kTypeInt64: nFlags = pNumeric->nFromInt64(LoadValue<int64_t>(p)); break;
    default:
      if (bTextToReadNumberFrom(p, nSource, &text)) {
        nFlags = pNumeric->nSetFromText(text.c_str());
      } else {
        bReadInteger(p, nSource, &n);
        nFlags = pNumeric->nFromInt32(int32_t(n.Bits()));
      }
      break;
  }
  // Every flag is folded into one result; what the setter wrote stays in the target.
  return nFlags ? kResultOutOfRange : 0;
}

}  // namespace

// The context is unused, because number texts are read without the caller's code page. Targets not
// named here go to nToInteger, whose range table falls back to signed 32 bits.
int nConvertToNumber(const void* pSource, uint32_t nSourceType, void* pDestination, uint32_t nDestinationType,
                     const SConversionContext&) {
  switch (nDestinationType) {
    case kTypeBoolean: return nToBoolean(pSource, nSourceType, pDestination);
    case kTypeCurrency: return nToDecimal(pSource, nSourceType, pDestination);
    case kTypeReal32: case kTypeReal64: return nToReal(pSource, nSourceType, pDestination, nDestinationType);
    case kTypeNumeric: return nToNumeric(pSource, nSourceType, pDestination);
    default: return nToInteger(pSource, nSourceType, pDestination, nDestinationType);
  }
}
