// Comparison exports: equality, order and three-way comparison of values.
#include <cfloat>
#include <cmath>
#include <string_view>

#include "common/datetime/DateText.h"
#include "common/decimal/Decimal.h"
#include "common/text/TextCompare.h"
#include "common/text/TextService.h"
#include "common/values/TypeCodes.h"
#include "vm/types/numeric/Decimal.h"
#include "vm/types/values/ConversionSupport.h"
#include "vm/types/values/ObjectEquality.h"
#include "vm/types/values/OperationFrame.h"
#include "vm/types/values/ValueExports.h"

namespace {

// The first three kinds answer 1 or 0; kThreeWay answers a signed order.
enum ECompare { kEqual, kGreater, kLess, kThreeWay };

constexpr double kTolerance = 1e-6;  // 0x3EB0C6F7A0B5ED8D
// Any one of these bits selects the flag-driven order, which receives the upper 16 bits of the
// flags as its own options.
constexpr uint32_t kFlagDrivenTextOrder = 0x19F0000;
constexpr uint32_t kCodeUnitOrder = 0x10;

// The methods that compare objects, and the kind of object each one is for.
constexpr uint8_t kMethodElementRefs = 32, kMethodInstances = 33, kMethodEnumerations = 41,
                  kMethodCombinations = 42;
// Meant for the four object methods only: every other number falls to the default and would be
// taken for a combination.
uint16_t ObjectCodeOf(uint8_t nMethod) {
  switch (nMethod) {
    case kMethodElementRefs: return kTypeElementRef;
    case kMethodInstances: return kTypeTypeValue;
    case kMethodEnumerations: return kTypeEnumeration;
    default: return kTypeCombination;
  }
}

template <class T>
int32_t Sign(T a, T b) {
  // Compares instead of subtracting, since a difference could overflow: the smallest int32 minus 1
  // does not fit.
  return a < b ? -1 : (a > b ? 1 : 0);
}

// Turns a signed order into the answer for the kind asked. The three-way order is passed on
// unchanged and may be larger than 1, so callers must test its sign, not compare it with 1 or -1.
int32_t Answer(ECompare kind, int32_t nOrder) {
  switch (kind) {
    case kEqual: return nOrder == 0;
    case kGreater: return nOrder > 0;
    case kLess: return nOrder < 0;
    default: return nOrder;
  }
}

// Reals: equality and three-way within the tolerance, order plain.
int32_t CompareDoubles(ECompare kind, double a, double b) {
  // For 1.0 and 1.0000005 the difference is 5e-7, so they are equal and three-way gives 0, yet
  // "less" also answers 1. A NaN is not equal to anything, and three-way gives 1 for it.
  const double diff = a - b;
  switch (kind) {
    case kEqual: return diff > -kTolerance && diff < kTolerance;
    case kGreater: return a > b;
    case kLess: return a < b;
    default: return diff > -kTolerance && diff < kTolerance ? 0 : (a < b ? -1 : 1);
  }
}

int32_t CompareSingles(ECompare kind, float a, float b) {
  // Subtracted in single precision and only then widened for the test against the tolerance.
  const double diff = double(a - b);
  switch (kind) {
    case kEqual: return diff >= -kTolerance && diff <= kTolerance;
    case kGreater: return a > b;
    case kLess: return a < b;
    default: return diff > -kTolerance && diff < kTolerance ? 0 : (a < b ? -1 : 1);
  }
}

// A single against a double: equal only through the single comparison when
// the double fits a single.
int32_t CompareSingleDouble(ECompare kind, float a, double b) {
  // The range test must come first: converting a double beyond the range of a float is undefined.
  // A right side of 1e300 therefore answers 0 without a conversion. The other kinds widen the
  // single, which loses nothing.
  if (kind == kEqual) return b >= -double(FLT_MAX) && b <= double(FLT_MAX) && CompareSingles(kind, a, float(b));
  return CompareDoubles(kind, double(a), b);
}

// Signed 64-bit left against unsigned 64-bit right.
int32_t SignedAgainstUnsigned(int64_t a, uint64_t b) {
  // A negative left, or a right of 2^63 and more, settles the order at once: -1 against 5 gives
  // -1, where a plain conversion would make -1 the largest unsigned value. After this test both
  // fit an int64.
  if (a < 0 || b >= (uint64_t(1) << 63)) return -1;
  return Sign(a, int64_t(b));
}

// Digit texts against a date-time's digits, over the shorter length; an
// empty text is smaller, two empty ones equal.
int32_t CompareDigitsPrefix(const std::u16string& a, const std::u16string& b) {
  // "2024" against "20240131" compares four digits and gives 0, so a partial date matches each
  // date it begins.
  if (a.empty() || b.empty()) return a.empty() && b.empty() ? 0 : (a.empty() ? -1 : 1);
  const size_t n = a.size() < b.size() ? a.size() : b.size();
  for (size_t i = 0; i < n; ++i)
    if (a[i] != b[i]) return int32_t(a[i]) - int32_t(b[i]);
  return 0;
}

// Cuts nCount digits out of the date-time's digit text. The callers take 8 from position 0 for the
// date, 9 from position 8 for the time, or all 17; the cut must stay within the formatted digits.
std::u16string DateTimeDigits(const void* p, size_t nFrom, size_t nCount) {
  char16_t digits[kDateTimeTextLength + 1];
  FormatDateTimeDigits(LoadValue<SDateTime>(p), digits);
  return std::u16string(digits + nFrom, nCount);
}

std::u16string TextOf(const void* p, uint32_t nType) {
  std::u16string text;
  // A string value is a handle with its own length. The other types hold their characters in the
  // value's memory, which must end with a 0.
  if (nType == kTypeString) text.assign(HandleAt(p).pszGet(), HandleAt(p).nWideLength());
  else text = static_cast<const char16_t*>(p);  // inline date or time text
  return text;
}

int32_t CompareWideTexts(ECompare kind, const CRefString& a, const CRefString& b, uint32_t nFlags) {
  // Equality ignores the flags, so two texts that an order treats as the same, with a three-way
  // answer of 0, can still be unequal.
  if (kind == kEqual) return CRefString::bEqual(a, b);
  const int32_t la = int32_t(a.nWideLength()), lb = int32_t(b.nWideLength());
  int32_t nOrder;
  // The flag-driven order comes before code-unit order when both are asked for; with neither, the
  // current locale decides.
  if (nFlags & kFlagDrivenTextOrder) nOrder = nCompareWideFlags(a.pszGet(), la, b.pszGet(), lb, nFlags >> 16);
  else if (nFlags & kCodeUnitOrder)
    nOrder = std::u16string_view(a.pszGet(), size_t(la)).compare(std::u16string_view(b.pszGet(), size_t(lb)));
  else nOrder = nCompareTextLocale(a.pszGet(), la, b.pszGet(), lb, kTextCurrentLocale);
  return Answer(kind, nOrder);
}

int32_t CompareAnsiTexts(ECompare kind, const CRefString& a, const CRefString& b, uint32_t nFlags) {
  if (kind == kEqual) return CRefString::bEqual(a, b);
  // Code-unit order is not looked at for 8-bit text: without the flag-driven bits CRefString's own
  // order applies.
  const int32_t nOrder = (nFlags & kFlagDrivenTextOrder)
                             ? nCompareAnsiText(a.pszGetA(), int32_t(a.nByteLength()), b.pszGetA(),
                                                int32_t(b.nByteLength()), nFlags >> 16)
                             : CRefString::nCompare(a, b);
  return Answer(kind, nOrder);
}

// Answers 0 and the result word, or 105/106.
int nRunMethod(uint8_t nMethod, ECompare kind, const void* a, const void* b, uint32_t nFlags, int32_t* pOut) {
  // The rule's method number tells how the memory behind a and b is read, so both must already
  // have been converted for it. The result word is set only where 0 is answered.
  switch (nMethod) {
    case 2: case 3: *pOut = Answer(kind, Sign(LoadValue<int32_t>(a), LoadValue<int32_t>(b))); return 0;
    case 4: case 26: *pOut = Answer(kind, Sign(LoadValue<int64_t>(a), LoadValue<int64_t>(b))); return 0;
    case 38: *pOut = Answer(kind, Sign(LoadValue<uint64_t>(a), LoadValue<uint64_t>(b))); return 0;
    case 39: *pOut = Answer(kind, SignedAgainstUnsigned(LoadValue<int64_t>(a), LoadValue<uint64_t>(b))); return 0;
    // The unsigned value is on the left here, so the operands are exchanged and the order is
    // negated.
    case 40: *pOut = Answer(kind, -SignedAgainstUnsigned(LoadValue<int64_t>(b), LoadValue<uint64_t>(a))); return 0;
    case 5: *pOut = CompareSingles(kind, LoadValue<float>(a), LoadValue<float>(b)); return 0;
    case 6: *pOut = CompareSingleDouble(kind, LoadValue<float>(a), LoadValue<double>(b)); return 0;
    case 8: {
      // Mirror of 6: the order is that of right against left, reversed.
      const ECompare mirrored = kind == kGreater ? kLess : (kind == kLess ? kGreater : kind);
      // For a = 2.0 and b = 1.0, "greater" becomes the question whether 1.0 is less than 2.0,
      // which gives 1. Equality keeps its kind, and only a three-way answer needs its sign turned.
      const int32_t r = CompareSingleDouble(mirrored, LoadValue<float>(b), LoadValue<double>(a));
      *pOut = kind == kThreeWay ? -r : r;
      return 0;
    }
    case 7: *pOut = CompareDoubles(kind, LoadValue<double>(a), LoadValue<double>(b)); return 0;
    case 10: {
      const SDecimal x = LoadValue<SDecimal>(a), y = LoadValue<SDecimal>(b);
      *pOut = Answer(kind, nCompareDecimal(&x, &y));
      return 0;
    }
    case 11: {
      const CDecimal* x = LoadValue<const CDecimal*>(a);
      const CDecimal* y = LoadValue<const CDecimal*>(b);
      // Stands in for a null handle, which compares as zero.
      const CDecimal zero;
      *pOut = Answer(kind, CDecimal::nCompare(x ? *x : zero, y ? *y : zero));
      return 0;
    }
    case 12: *pOut = CompareAnsiTexts(kind, HandleAt(a), HandleAt(b), nFlags); return 0;
    // The flags are dropped, so the text orders they select have no effect on this method.
    case 31: *pOut = CompareAnsiTexts(kind, HandleAt(a), HandleAt(b), 0); return 0;
    case 14: *pOut = CompareWideTexts(kind, HandleAt(a), HandleAt(b), nFlags); return 0;
    // In this and the next two methods the text is on the left; methods 21 to 23 are the same
    // pairs with the date-time on the left.
    case 15: *pOut = Answer(kind, CompareDigitsPrefix(TextOf(a, kTypeDateText), DateTimeDigits(b, 0, 8))); return 0;
    case 18: *pOut = Answer(kind, CompareDigitsPrefix(TextOf(a, kTypeTimeText), DateTimeDigits(b, 8, 9))); return 0;
    case 13: *pOut = Answer(kind, CompareDigitsPrefix(TextOf(a, kTypeString), DateTimeDigits(b, 0, 17))); return 0;
    case 21: *pOut = Answer(kind, CompareDigitsPrefix(DateTimeDigits(a, 0, 17), TextOf(b, kTypeString))); return 0;
    case 22: *pOut = Answer(kind, CompareDigitsPrefix(DateTimeDigits(a, 0, 8), TextOf(b, kTypeDateText))); return 0;
    case 23: *pOut = Answer(kind, CompareDigitsPrefix(DateTimeDigits(a, 8, 9), TextOf(b, kTypeTimeText))); return 0;
    case 24: {
      const SDateTime x = LoadValue<SDateTime>(a), y = LoadValue<SDateTime>(b);
      // The time of day matters only when the dates are the same.
      const int32_t nDate = Sign(nPackedDateWord(x.date), nPackedDateWord(y.date));
      *pOut = Answer(kind, nDate ? nDate : Sign(x.nTimeMs, y.nTimeMs));
      return 0;
    }
    case kMethodElementRefs: case kMethodInstances: case kMethodEnumerations: case kMethodCombinations: {
      // Objects have no order; their equality is an operation of their kind.
      if (kind != kEqual) return kResultNotComparable;
      // The object comparison has three outcomes: a failed one is answered as not comparable, so
      // it is not mistaken for unequal.
      const int32_t nEqual =
          nObjectsEqual(ObjectCodeOf(nMethod), LoadValue<const void*>(a), LoadValue<const void*>(b));
      if (nEqual == kObjectComparisonFailed) return kResultNotComparable;
      *pOut = nEqual == kObjectsEqual;
      return 0;
    }
    default:
      return kResultNotSupported;
  }
}

// Shared path of the comparison exports: finds the rule for the two types, converts the operands
// and runs the method. The caller's result is written only on success, so after a failure it still
// holds its former value.
int32_t nCompareValues(ECompare kind, const void* pLeft, uint32_t nLeftType, const void* pRight,
                       uint32_t nRightType, int32_t* pResult, uint32_t nFlags, uint32_t* pReport) noexcept {
  try {
    const SOperationRule& rule = RuleFor(kOpCompare, nLeftType, nRightType);
    if (!bRuleAccepted(rule)) return kResultNotComparable;
    // Own the converted values, which must live until the method has read them.
    COperand left, right;
    const int nPending =
        nPrepareOperands(rule, pLeft, nLeftType, pRight, nRightType, nFlags, pReport, &left, &right);
    if (IsFailure(nPending)) return nPending;
    int32_t nAnswer = 0;
    const int nResult = nRunMethod(rule.nMethod, kind, left.pData(), right.pData(), nFlags, &nAnswer);
    if (nResult) return nResult;
    *pResult = nAnswer;
    // Not necessarily 0: a remark from the conversion that is no failure is returned although the
    // result is valid.
    return nPending;
  } catch (...) {
    // Any exception is answered as lack of memory, since it must not leave a noexcept function.
    return kResultNoMemory;
  }
}

}  // namespace

KP_EXPORT int32_t nEgaliteEx(KP_VALUE_BINARY_TEST_ARGS) noexcept {
  return nCompareValues(kEqual, pLeft, nLeftType, pRight, nRightType, pResult, nFlags, pReport);
}
KP_EXPORT int32_t nSuperieurEx(KP_VALUE_BINARY_TEST_ARGS) noexcept {
  return nCompareValues(kGreater, pLeft, nLeftType, pRight, nRightType, pResult, nFlags, pReport);
}
KP_EXPORT int32_t nInferieurEx(KP_VALUE_BINARY_TEST_ARGS) noexcept {
  return nCompareValues(kLess, pLeft, nLeftType, pRight, nRightType, pResult, nFlags, pReport);
}
KP_EXPORT int32_t nComparaisonEx(KP_VALUE_BINARY_TEST_ARGS) noexcept {
  return nCompareValues(kThreeWay, pLeft, nLeftType, pRight, nRightType, pResult, nFlags, pReport);
}
// The plain exports pass flags 0, so wide texts are ordered by the current locale.
KP_EXPORT int32_t nEgalite(KP_VALUE_PLAIN_TEST_ARGS) noexcept {
  return nEgaliteEx(pLeft, nLeftType, pRight, nRightType, pResult, 0, pReport);
}
KP_EXPORT int32_t nSuperieur(KP_VALUE_PLAIN_TEST_ARGS) noexcept {
  return nSuperieurEx(pLeft, nLeftType, pRight, nRightType, pResult, 0, pReport);
}
KP_EXPORT int32_t nInferieur(KP_VALUE_PLAIN_TEST_ARGS) noexcept {
  return nInferieurEx(pLeft, nLeftType, pRight, nRightType, pResult, 0, pReport);
}
KP_EXPORT int32_t nComparaison(KP_VALUE_PLAIN_TEST_ARGS) noexcept {
  return nComparaisonEx(pLeft, nLeftType, pRight, nRightType, pResult, 0, pReport);
}

// Only asks whether a rule exists, and ignores the flags. A pair accepted here can still fail in
// the comparison, for example when objects are asked for their order.
KP_EXPORT int32_t bCanCompareEx(uint32_t nLeftType, uint32_t nRightType, uint32_t) noexcept {
  return RuleFor(kOpCompare, nLeftType, nRightType).nMethod != kMethodRefused;
}
KP_EXPORT int32_t bCanCompare(uint32_t nLeftType, uint32_t nRightType) noexcept {
  return bCanCompareEx(nLeftType, nRightType, 0);
}
// Tests the low byte alone, so codes 1 to 15 answer 1 whatever the higher bits hold: 0x102 counts
// as 2.
KP_EXPORT int32_t bIsBoolean(uint32_t nType) noexcept { return (nType & 0xff) >= 1 && (nType & 0xff) <= 15; }
// Tests the whole code without masking it, so 0x102 answers 0 here.
KP_EXPORT int32_t bNegatif(uint32_t nType) noexcept { return nType >= 2 && nType <= 14; }
KP_EXPORT int32_t bIsString(uint32_t nType) noexcept {
  // Higher bits are masked off first, so a string code carrying extra bits is still recognised.
  const uint32_t t = nType & 0xff;
  return (t >= 16 && t <= 25) || t == 81 || t == 110 || t == 128 || t == 129 || t == 134;
}
KP_EXPORT int32_t bIsStringAW(uint32_t nType) noexcept { return bIsString(nType); }
