// Decimal numbers come from stored values (serialized, packed and sortable
// forms) and from texts: any bytes must load without reading past their
// end, every operation on what they give must stay defined, and the
// sortable key must read back to the number it was made from.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "vm/types/numeric/Decimal.h"
#include "vm/types/numeric/DecimalText.h"

namespace {

constexpr size_t kHeader = 2;  // form selector and precision
constexpr size_t kFormBytes = 32;
constexpr char16_t kConversions[] = {u'f', u'd', u'x', u'X', u'o', u'e', u'E'};

// The number the input's form gives.
CDecimal Load(uint8_t nForm, uint8_t nPrecision, const uint8_t* pBytes) {
  CDecimal value;
  switch (nForm % 4) {
    case 0: value.Deserialize(pBytes); break;
    case 1: value.SetPacked(nPrecision % 40, nPrecision % 39, pBytes); break;
    case 2:
      value.m_nScale = nPrecision % 39;
      value.nSetFromSortKey(pBytes);
      break;
    default: {
      std::string text(reinterpret_cast<const char*>(pBytes), kFormBytes);
      value.nSetFromText(text.c_str());
      break;
    }
  }
  return value;
}

void Exercise(const CDecimal& a, const CDecimal& b, uint8_t nSelector) {
  CDecimal r;
  CDecimal::nAdd(a, b, &r);
  CDecimal::nSubtract(a, b, &r);
  CDecimal::nMultiply(a, b, &r);
  CDecimal::nDivide(a, b, &r);
  CDecimal::nModulo(a, b, &r);
  CDecimal::nCompare(a, b);
  SDecimalFormat format;
  format.nConversion = kConversions[nSelector % std::size(kConversions)];
  format.nFlags = nSelector;
  format.nWidth = nSelector % 50;
  format.nPrecision = int32_t(nSelector % 45) - 1;
  char16_t buffer[100];
  a.nFormat(buffer, format, 100);
  CDecimal rounded = a;
  rounded.nRoundMode(nSelector % 40, EDecimalRounding(nSelector % 3));
  int64_t n64;
  double d;
  a.nToInt64(&n64);
  a.nToDouble(&d);
  (void)DecimalToText(a);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < kHeader + 2 * kFormBytes) return 0;
  const CDecimal a = Load(data[0], data[1], data + kHeader);
  const CDecimal b = Load(data[0] >> 2, data[1] >> 1, data + kHeader + kFormBytes);
  Exercise(a, b, data[0] ^ data[1]);

  if (a.m_nScale <= kDecimalMaxDigits) {
    uint8_t key[kDecimalSortKeySize];
    if (a.nGetSortKey(key) == 0) {
      CDecimal back;
      back.m_nScale = a.m_nScale;
      if (back.nSetFromSortKey(key) != 0 || std::memcmp(back.m_value, a.m_value, sizeof a.m_value) != 0) std::abort();
    }
  }
  return 0;
}
