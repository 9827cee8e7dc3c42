// Arithmetic exports: addition, subtraction, multiplication, division and
// modulo of values, and the result-type queries.
#include <cmath>

#include "common/datetime/DateText.h"
#include "common/decimal/Decimal.h"
#include "common/values/TypeCodes.h"
#include "vm/types/values/DateTextArithmetic.h"
#include "vm/types/numeric/DecimalFactory.h"
#include "vm/types/values/ConversionSupport.h"
#include "vm/types/values/OperationFrame.h"
#include "vm/types/values/ValueExports.h"

namespace {

// Where an operation leaves its value and the type code that tells how to read it. The helpers
// write both together, and a failure that yields no value leaves the type code alone.
struct SResult {
  void* pData;
  uint16_t* pType;
};

// The type follows the value, not the operands: 2147483647 is stored as 4 bytes, 2147483648 as 8.
// The caller's buffer must therefore hold 8 bytes, and the type code must be read before the
// value.
void Put32Or64(const SResult& out, int64_t n) {
  if (n >= INT32_MIN && n <= INT32_MAX) {
    StoreValue(out.pData, int32_t(n));
    *out.pType = kTypeInt32;
  } else {
    StoreValue(out.pData, n);
    *out.pType = kTypeInt64;
  }
}

template <class T>
void Put(const SResult& out, T value, uint16_t nType) {
  StoreValue(out.pData, value);
  *out.pType = nType;
}

// Computes in unsigned words, because signed overflow is undefined in C++: the largest int64 plus
// 1 wraps to the smallest. Division is not offered here and answers kResultNotSupported.
int nIntegers(EOperation op, int64_t a, int64_t b, const SResult& out) {
  const uint64_t ua = uint64_t(a), ub = uint64_t(b);
  switch (op) {
    case kOpAdd: Put32Or64(out, int64_t(ua + ub)); return 0;
    case kOpSubtract: Put32Or64(out, int64_t(ua - ub)); return 0;
    case kOpMultiply: Put32Or64(out, int64_t(ua * ub)); return 0;
    case kOpModulo:
      if (b == 0) return kResultDivisionByZero;
      // The smallest int64 modulo -1 would overflow in the processor's division, so the remainder,
      // which is 0 for every left value, is given directly. Otherwise the sign follows the left
      // operand: -7 modulo 3 is -1.
      Put32Or64(out, b == -1 ? 0 : a % b);
      return 0;
    default: return kResultNotSupported;
  }
}

int nDoubles(EOperation op, double a, double b, const SResult& out) {
  double r;
  switch (op) {
    case kOpAdd: r = a + b; break;
    case kOpSubtract: r = a - b; break;
    case kOpMultiply: r = a * b; break;
    case kOpDivide:
      if (b == 0.0) return kResultDivisionByZero;
      r = a / b;
      // A quotient too large for a double, such as 1e308 / 1e-10, is reported like a zero divisor.
      // Sums and products are not tested and may be infinite.
      if (std::isinf(r) || std::isnan(r)) return kResultDivisionByZero;
      break;
    default: return kResultNotSupported;
  }
  Put(out, r, kTypeReal64);
  return 0;
}

int nDecimals(EOperation op, const void* pLeft, const void* pRight, const SResult& out, uint32_t* pReport,
              int nPending) {
  // The operation works in place on this copy of the left operand, so the caller's operand is not
  // changed.
  SDecimal result = LoadValue<SDecimal>(pLeft);
  const SDecimal right = LoadValue<SDecimal>(pRight);  // a copy, so the result may be the right's buffer
  bool bOk;
  switch (op) {
    case kOpAdd: bOk = DecimalAdd(&result, &right) != nullptr; break;
    case kOpSubtract: bOk = DecimalSubtract(&result, &right) != nullptr; break;
    case kOpMultiply: bOk = DecimalMultiply(result.w, kDecimalWords, &right, true) != nullptr; break;
    case kOpDivide:
      // A failed quotient returns before anything is stored, unlike an overflow in the other
      // operations.
      if (!DecimalQuotient(&result, &right)) return kResultDivisionByZero;
      Put(out, result, kTypeCurrency);
      return nPending;
    default: return kResultNotSupported;
  }
  // Stored before bOk is looked at: an overflow still delivers a value, together with the report
  // bit and an answer of at least kResultOutOfRange.
  Put(out, result, kTypeCurrency);
  if (bOk) return nPending;
  if (pReport) *pReport |= kReportDecimalOverflow;
  // The higher of the two codes wins, so a graver remark from preparing the operands is not hidden
  // by the overflow.
  return nPending > kResultOutOfRange ? nPending : kResultOutOfRange;
}

// A result that does not fit is still produced and reported as the
// currency's overflow is.
int nNumerics(EOperation op, const void* pLeft, const void* pRight, const SResult& out, uint32_t* pReport,
              int nPending) {
  // The factory's object becomes the result itself: its pointer is stored in the output and the
  // receiver then holds it. Until that point this function must release it when it gives up.
  CDecimal* pResult = pDecimalFactory()->pCreate(nullptr);
  if (!pResult) return kResultNoMemory;
  const CDecimal zero;
  const CDecimal* a = LoadValue<const CDecimal*>(pLeft);
  const CDecimal* b = LoadValue<const CDecimal*>(pRight);
  // A null handle counts as zero, on either side.
  const CDecimal& x = a ? *a : zero;
  const CDecimal& y = b ? *b : zero;
  int nAnswer = 0;
  switch (op) {
    case kOpAdd: nAnswer = CDecimal::nAdd(x, y, pResult); break;
    case kOpSubtract: nAnswer = CDecimal::nSubtract(x, y, pResult); break;
    case kOpMultiply: nAnswer = CDecimal::nMultiply(x, y, pResult); break;
    case kOpDivide: nAnswer = CDecimal::nDivide(x, y, pResult); break;
    default: nAnswer = CDecimal::nModulo(x, y, pResult); break;
  }
  // Tested before the result is published, so the released object never reaches the caller.
  if (nAnswer & kDecimalInvalid) {
    pDecimalFactory()->Release(pResult);
    return kResultDivisionByZero;
  }
  Put(out, pResult, kTypeNumeric);
  if (!(nAnswer & kDecimalOverflow)) return nPending;
  if (pReport) *pReport |= kReportDecimalOverflow;
  return nPending > kResultOutOfRange ? nPending : kResultOutOfRange;
}

// Concatenation; the left string is consumed when it is a temporary or the
// caller allows it (flag bit 0).
int nConcatenate(COperand& left, const void* pLeft, const void* pRight, uint32_t nFlags, uint16_t nType,
                 const SResult& out) {
  // A converted temporary belongs to this operation, so its buffer can be extended in place. The
  // caller's own string is taken only with flag bit 0, and is then no longer intact afterwards.
  void* pConsumable = left.pTemporary();
  if (!pConsumable && (nFlags & 1)) pConsumable = const_cast<void*>(pLeft);
  CRefString copy;
  // Without permission to consume, a second handle to the left string is passed, and the caller's
  // handle stays as it is.
  CRefString* pFirst = pConsumable ? &HandleAt(pConsumable) : &(copy = HandleAt(pLeft));
  // The output memory may hold anything; it must be a null handle before it is used as a
  // CRefString.
  StoreValue<void*>(out.pData, nullptr);
  const int nResult =
      CRefString::nConcat(&HandleAt(out.pData), pFirst, HandleAt(pRight), pConsumable ? kConcatTakeFirst : 0);
  if (nResult) return nResult;
  *out.pType = nType;
  return 0;
}

int nDateTimePlus(const void* pDateTime, int64_t nMs, const SResult& out) {
  SDateTime value = LoadValue<SDateTime>(pDateTime);
  // A result outside the calendar is an invalid date, not the unchanged value.
  if (!DateTimeAddMs(&value, nMs)) return kResultInvalidDate;
  Put(out, value, kTypeDateTime);
  return 0;
}

int nDateTextPlus(const void* pText, int64_t nMs, bool bWide, const SResult& out) {
  // Only whole days count, cut toward zero: 36 hours give 1 day, minus 36 hours give -1.
  const int32_t nDays = int32_t(nMs / kMsPerDay);
  if (bWide) {
    // The ninth character stays 0 and ends the text. All nine are written to the result, so its
    // buffer needs 18 bytes here and 9 in the 8-bit branch.
    char16_t text[9] = {};
    std::memcpy(text, pText, 8 * sizeof(char16_t));
    if (!AddDaysToWideDateText(text, nDays)) return kResultInvalidDate;
    std::memcpy(out.pData, text, sizeof text);
    *out.pType = kTypeDateText;
  } else {
    char text[9] = {};
    std::memcpy(text, pText, 8);
    if (!AddDaysToDateText(text, nDays, 8)) return kResultInvalidDate;
    std::memcpy(out.pData, text, sizeof text);
    *out.pType = kTypeAnsiDateText;
  }
  return 0;
}

int nTimeTextPlus(const void* pText, int64_t nMs, bool bWide, const SResult& out) {
  if (bWide) {
    // Same scheme as for dates, with 9 characters and the final 0: 20 bytes of result, or 10 for
    // 8-bit text. Working on a local copy leaves the result untouched when the text is refused.
    char16_t text[10] = {};
    std::memcpy(text, pText, 9 * sizeof(char16_t));
    if (!AddMsToWideTimeText(text, nMs)) return kResultInvalidDate;
    std::memcpy(out.pData, text, sizeof text);
    *out.pType = kTypeTimeText;
  } else {
    char text[10] = {};
    std::memcpy(text, pText, 9);
    if (!AddMsToTimeText(text, nMs)) return kResultInvalidDate;
    std::memcpy(out.pData, text, sizeof text);
    *out.pType = kTypeAnsiTimeText;
  }
  return 0;
}

int nDifference(const SDateTime& a, const SDateTime& b, const SResult& out, int nPending) {
  int64_t nDuration = 0;
  const int nResult = nDateTimeDifference(a, b, &nDuration);
  if (IsFailure(nResult)) return nResult;
  Put(out, nDuration, kTypeDuration);
  // A code that is not a failure may still come with the duration; the higher of it and the
  // pending one is returned.
  return nResult > nPending ? nResult : nPending;
}

SDateTime TimeOn20000101(const void* pWideTime) {
  SDateTime value{};
  // Both times are put on the same date, so their difference comes from the time of day alone.
  value.date = {1, 1, 2000};
  char16_t text[10] = {};
  std::memcpy(text, pWideTime, 9 * sizeof(char16_t));
  TextToTime(&value, text);
  return value;
}

// Carries out the method that the operation's rule names, on operands already brought to the types
// that method expects. Its number alone decides how the memory behind a and b is read, so a rule
// and its case here must change together. A case's own nonzero answer takes precedence over
// nPending.
int nRunMethod(EOperation op, uint8_t nMethod, COperand& left, const void* pLeftData, const void* a,
               const void* b, uint32_t nFlags, uint32_t* pReport, int nPending, const SResult& out) {
  // Subtraction is done as addition of the negated amount. The cases that multiply in unsigned
  // words do so because negating the smallest int64 would overflow.
  const int64_t sign = op == kOpSubtract ? -1 : 1;
  switch (nMethod) {
    case 4: {
      const int r = nIntegers(op, LoadValue<int64_t>(a), LoadValue<int64_t>(b), out);
      return r ? r : nPending;
    }
    case 7: {
      const int r = nDoubles(op, LoadValue<double>(a), LoadValue<double>(b), out);
      return r ? r : nPending;
    }
    case 10: return nDecimals(op, a, b, out, pReport, nPending);
    case 11: return nNumerics(op, a, b, out, pReport, nPending);
    case 12: case 14: case 31: {
      if (op != kOpAdd) return kResultNotSupported;
      const uint16_t nType = nMethod == 12 ? kTypeAnsiString : (nMethod == 14 ? kTypeString : kTypeBuffer);
      const int r = nConcatenate(left, pLeftData, b, nFlags, nType, out);
      return r ? r : nPending;
    }
    case 26:
      // Dividing yields a plain ratio, not a duration: 90 minutes by 60 minutes is 1.5. Apart from
      // subtraction, everything else that arrives here is added.
      if (op == kOpDivide) {
        const int64_t divisor = LoadValue<int64_t>(b);
        if (divisor == 0) return kResultDivisionByZero;
        Put(out, double(LoadValue<int64_t>(a)) / double(divisor), kTypeReal64);
      } else {
        int64_t nDuration = LoadValue<int64_t>(a);
        DurationAddMs(&nDuration, int64_t(uint64_t(LoadValue<int64_t>(b)) * uint64_t(sign)));
        Put(out, nDuration, kTypeDuration);
      }
      return nPending;
    case 25: {
      const int r = nDateTimePlus(a, int64_t(uint64_t(LoadValue<int64_t>(b)) * uint64_t(sign)), out);
      return r ? r : nPending;
    }
    // The duration stands on the left, so the operands are swapped and the sign plays no part.
    case 30: {
      const int r = nDateTimePlus(b, LoadValue<int64_t>(a), out);
      return r ? r : nPending;
    }
    case 16: case 34: case 28: case 36: {
      // 28 and 36 have the duration on the left, 16 and 34 on the right. From 34 on the text is
      // wide, which is what the comparison in the call tests.
      const bool bDurationFirst = nMethod == 28 || nMethod == 36;
      const int64_t nMs = LoadValue<int64_t>(bDurationFirst ? a : b);
      // The part below a day is dropped before the sign is applied, so 36 hours move the date by
      // one day in either direction.
      const int r = nDateTextPlus(bDurationFirst ? b : a, nMs / kMsPerDay * kMsPerDay * sign, nMethod >= 34, out);
      return r ? r : nPending;
    }
    case 19: case 35: case 29: case 37: {
      const bool bDurationFirst = nMethod == 29 || nMethod == 37;
      const int64_t nMs = LoadValue<int64_t>(bDurationFirst ? a : b);
      const int r = nTimeTextPlus(bDurationFirst ? b : a, int64_t(uint64_t(nMs) * uint64_t(sign)), nMethod >= 34, out);
      return r ? r : nPending;
    }
    case 20: return nDifference(LoadValue<SDateTime>(a), LoadValue<SDateTime>(b), out, nPending);
    case 17: return nDifference(TimeOn20000101(a), TimeOn20000101(b), out, nPending);
    // Here the real number is on the left and the duration on the right; method 27 has them the
    // other way round.
    case 9:
      Put(out, TruncateToInt64(double(LoadValue<int64_t>(b)) * LoadValue<double>(a)), kTypeDuration);
      return nPending;
    case 27: {
      const double number = LoadValue<double>(b);
      if (op == kOpDivide) {
        // A zero divisor has no quotient: reported as a division by zero.
        if (number == 0.0) return kResultDivisionByZero;
        Put(out, TruncateToInt64(double(LoadValue<int64_t>(a)) / number), kTypeDuration);
      } else {
        // The product is formed in double, so durations beyond 2^53 can lose their lowest digits;
        // a fraction is cut off, 1001 * 0.5 giving 500.
        Put(out, TruncateToInt64(double(LoadValue<int64_t>(a)) * number), kTypeDuration);
      }
      return nPending;
    }
    default:
      return kResultNotSupported;
  }
}

int32_t nCompute(EOperation op, KP_VALUE_ARITHMETIC_ARGS) noexcept {
  try {
    // The pair of types selects the rule, the operands are converted to what it asks for, and then
    // its method runs. A refused pair returns before the result is touched.
    const SOperationRule& rule = RuleFor(op, nLeftType, nRightType);
    if (!bRuleAccepted(rule)) return kResultNotComparable;
    // These own any converted values, so they must outlive the method that reads through their
    // data pointers.
    COperand left, right;
    const int nPending =
        nPrepareOperands(rule, pLeft, nLeftType, pRight, nRightType, nFlags, pReport, &left, &right);
    if (IsFailure(nPending)) return nPending;
    return nRunMethod(op, rule.nMethod, left, left.pData(), left.pData(), right.pData(), nFlags, pReport, nPending,
                      {pResult, pResultType});
  } catch (...) {
    // No exception may leave a noexcept function, which would end the program; whatever was thrown
    // is answered as lack of memory.
    return kResultNoMemory;
  }
}

uint16_t wResultType(EOperation op, uint32_t nLeftType, uint32_t nRightType, uint32_t nFlags) noexcept {
  const SOperationRule& rule = RuleFor(op, nLeftType, nRightType);
  // Type 0 tells the caller that the two types cannot be combined by this operation.
  if (rule.nMethod == kMethodRefused) return 0;
  // Flag bit 0 picks the rule's second result type.
  return (nFlags & 1) ? rule.nResultWithFlag : rule.nResult;
}

}  // namespace

// Defines a pair of exports for one operation. The plain one passes flags 0, so in a concatenation
// a caller's left string is not consumed.
#define KP_ARITHMETIC_EXPORTS(name, plain, op)                                                                  \
  KP_EXPORT int32_t name(KP_VALUE_ARITHMETIC_ARGS) noexcept {                                                  \
    return nCompute(op, pLeft, nLeftType, pRight, nRightType, pResult, pResultType, nFlags, pReport);         \
  }                                                                                                             \
  KP_EXPORT int32_t plain(KP_VALUE_PLAIN_ARITHMETIC_ARGS) noexcept {                                           \
    return name(pLeft, nLeftType, pRight, nRightType, pResult, pResultType, 0, pReport);                      \
  }
KP_ARITHMETIC_EXPORTS(nAdditionEx, nAddition, kOpAdd)
KP_ARITHMETIC_EXPORTS(nSoustractionEx, nSoustraction, kOpSubtract)
KP_ARITHMETIC_EXPORTS(nMultiplicationEx, nMultiplication, kOpMultiply)
KP_ARITHMETIC_EXPORTS(nDivisionEx, nDivision, kOpDivide)
KP_ARITHMETIC_EXPORTS(nModuloEx, nModulo, kOpModulo)

KP_EXPORT uint16_t wAjouteEx(uint32_t nLeftType, uint32_t nRightType, uint32_t nFlags) noexcept {
  const uint16_t nType = wResultType(kOpAdd, nLeftType, nRightType, nFlags);
  // With type 35 on either side an addition answers 50 in place of the rule's type. A refused pair
  // stays 0, because nType is tested first.
  return nType && (nLeftType == 35 || nRightType == 35) ? 50 : nType;
}
// Addition is left out of this macro since wAjouteEx has the special case above.
#define KP_RESULT_TYPE_EXPORTS(name, plain, op)                                                              \
  KP_EXPORT uint16_t name(uint32_t nLeftType, uint32_t nRightType, uint32_t nFlags) noexcept {             \
    return wResultType(op, nLeftType, nRightType, nFlags);                                                   \
  }                                                                                                          \
  KP_EXPORT uint16_t plain(uint32_t nLeftType, uint32_t nRightType) noexcept { return name(nLeftType, nRightType, 0); }
KP_EXPORT uint16_t wAjoute(uint32_t nLeftType, uint32_t nRightType) noexcept { return wAjouteEx(nLeftType, nRightType, 0); }
KP_RESULT_TYPE_EXPORTS(wSoustraitEx, wSoustrait, kOpSubtract)
KP_RESULT_TYPE_EXPORTS(wMultiplieEx, wMultiplie, kOpMultiply)
KP_RESULT_TYPE_EXPORTS(wDiviseEx, wDivise, kOpDivide)
KP_RESULT_TYPE_EXPORTS(wModuloEx, wModulo, kOpModulo)
