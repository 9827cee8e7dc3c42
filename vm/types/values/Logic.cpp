// Logic and negation exports, and the conversion exports.
#include "common/decimal/Decimal.h"
#include "common/values/TypeCodes.h"
#include "vm/types/numeric/DecimalFactory.h"
#include "vm/types/values/Conversion.h"
#include "vm/types/values/ConversionSupport.h"
#include "vm/types/values/OperationFrame.h"
#include "vm/types/values/ValueExports.h"

namespace {

// The operand as a boolean (a code of exactly 1 is read as it stands).
int nTruth(const void* p, uint32_t nType, uint32_t nFlags, uint32_t* pReport, uint32_t nReportBit, bool* pOut) {
  COperand operand;
  const int nResult = operand.nPrepare(p, nType, kTypeBoolean, nFlags, pReport, nReportBit);
  // Tests the whole 32-bit value, so any non-zero number counts as true. On failure *pOut keeps
  // what the caller put there.
  if (!IsFailure(nResult)) *pOut = LoadValue<int32_t>(operand.pData()) != 0;
  return nResult;
}

// Converts both operands even when the left one already decides the answer. False AND a right
// operand that cannot be converted is therefore an error, not false, and the report word can carry
// the bits of both sides. *pResult is written only when both conversions succeed.
int32_t nLogic(bool bAnd, KP_VALUE_BINARY_TEST_ARGS) noexcept {
  bool a = false, b = false;
  const int nLeft = nTruth(pLeft, nLeftType, nFlags, pReport, kReportLeftConverted, &a);
  if (IsFailure(nLeft)) return nLeft;
  const int nRight = nTruth(pRight, nRightType, nFlags, pReport, kReportRightConverted, &b);
  if (IsFailure(nRight)) return nRight;
  *pResult = bAnd ? (a && b) : (a || b);
  // Both results are below the failure range here, so the larger one is the warning to pass on, or
  // 0 when neither side had one.
  return nLeft > nRight ? nLeft : nRight;
}

}  // namespace

KP_EXPORT int32_t nETLogiqueEx(KP_VALUE_BINARY_TEST_ARGS) noexcept {
  return nLogic(true, pLeft, nLeftType, pRight, nRightType, pResult, nFlags, pReport);
}
KP_EXPORT int32_t nOULogiqueEx(KP_VALUE_BINARY_TEST_ARGS) noexcept {
  return nLogic(false, pLeft, nLeftType, pRight, nRightType, pResult, nFlags, pReport);
}
KP_EXPORT int32_t nNONLogiqueEx(const void* pOperand, uint32_t nType, int32_t* pResult, uint32_t nFlags,
                                uint32_t* pReport) noexcept {
  bool b = false;
  // The single operand counts as the left one in the report word.
  const int nResult = nTruth(pOperand, nType, nFlags, pReport, kReportLeftConverted, &b);
  // This is a logical not, never a bitwise one: an operand of 5 gives 0, and 0 gives 1.
  if (!IsFailure(nResult)) *pResult = !b;
  return nResult;
}
// The forms without Ex pass 0 as conversion flags and otherwise behave like their Ex counterparts.
KP_EXPORT int32_t nETLogique(KP_VALUE_PLAIN_TEST_ARGS) noexcept {
  return nETLogiqueEx(pLeft, nLeftType, pRight, nRightType, pResult, 0, pReport);
}
KP_EXPORT int32_t nOULogique(KP_VALUE_PLAIN_TEST_ARGS) noexcept {
  return nOULogiqueEx(pLeft, nLeftType, pRight, nRightType, pResult, 0, pReport);
}
KP_EXPORT int32_t nNONLogique(const void* pOperand, uint32_t nType, int32_t* pResult, uint32_t* pReport) noexcept {
  return nNONLogiqueEx(pOperand, nType, pResult, 0, pReport);
}

// Widens the operand to one of five result types, negates a copy and stores it with its type. The
// operand itself is not changed, and on every failure both *pResult and *pResultType stay as they
// were.
KP_EXPORT int32_t nNegationEx(const void* pOperand, uint32_t nType, void* pResult, uint16_t* pResultType,
                              uint32_t nFlags, uint32_t* pReport) noexcept {
  uint8_t nTarget;
  // Chooses by the low byte, while nPrepare compares the 16-bit code. A code with bits set in its
  // second byte therefore still goes through a conversion, even when its low byte equals the
  // target. An unlisted code is refused before any conversion, so the report word stays untouched.
  switch (nType & 0xff) {
    case 2: case 3: case 6: case 7: case 8: nTarget = kTypeInt32; break;
    case 4: case 5: case 9: case 14: nTarget = kTypeInt64; break;
    case 11: case 12: nTarget = kTypeReal64; break;
    case 10: nTarget = kTypeCurrency; break;
    case 13: nTarget = kTypeNumeric; break;
    default: return kResultNotSupported;
  }
  COperand operand;
  const int nResult = operand.nPrepare(pOperand, nType, nTarget, nFlags, pReport, kReportLeftConverted);
  if (IsFailure(nResult)) return nResult;
  const void* p = operand.pData();
  switch (nTarget) {
    // Subtracting as unsigned gives the two's complement without signed overflow: 5 becomes
    // 0xFFFFFFFB, which is -5, and the lowest value, -2147483648, comes back as itself with no
    // error. The 64-bit case works the same way.
    case kTypeInt32: StoreValue(pResult, uint32_t(0) - LoadValue<uint32_t>(p)); break;
    case kTypeInt64: StoreValue(pResult, uint64_t(0) - LoadValue<uint64_t>(p)); break;
    // Changes the sign bit rather than subtracting from zero, so 0.0 becomes -0.0.
    case kTypeReal64: StoreValue(pResult, -LoadValue<double>(p)); break;
    case kTypeCurrency: {
      // Works on a local copy because p may point straight at the caller's operand.
      SDecimal value = LoadValue<SDecimal>(p);
      NegateDecimal(value.w, kDecimalWords);
      StoreValue(pResult, value);
      break;
    }
    default: {
      // For this type the data is a pointer to the number. The number is duplicated before
      // negating, since the pointer may be the caller's own or belong to the temporary that
      // operand releases on return. The new object goes out through pResult and is not released
      // here.
      const CDecimal* pSource = LoadValue<const CDecimal*>(p);
      CDecimal* pCopy = pDecimalFactory()->pCreate(pSource);
      if (!pCopy) return kResultNoMemory;
      pCopy->nNegate();
      StoreValue(pResult, pCopy);
      break;
    }
  }
  *pResultType = nTarget;
  // May still be a warning from the conversion; the result has been stored all the same.
  return nResult;
}
KP_EXPORT int32_t nNegation(const void* pOperand, uint32_t nType, void* pResult, uint16_t* pResultType,
                            uint32_t* pReport) noexcept {
  return nNegationEx(pOperand, nType, pResult, pResultType, 0, pReport);
}

// The other conversion exports end up here. Only the lower 16 bits of each type code are passed
// on.
KP_EXPORT int32_t nConversionDepassementExt(const void* pSource, uint32_t nSourceType, void* pDestination,
                                            uint32_t nDestinationType, uint32_t nFlags,
                                            const uint32_t* pCodePage) noexcept {
  return nConvertBetweenTypes(pSource, WholeType(nSourceType), pDestination, WholeType(nDestinationType), nFlags,
                              pCodePage);
}
KP_EXPORT int32_t nConversionDepassementEx(const void* pSource, uint32_t nSourceType, void* pDestination,
                                           uint32_t nDestinationType, uint32_t nFlags) noexcept {
  return nConversionDepassementExt(pSource, nSourceType, pDestination, nDestinationType, nFlags, nullptr);
}
KP_EXPORT int32_t nConversionDepassement(const void* pSource, uint32_t nSourceType, void* pDestination,
                                         uint32_t nDestinationType) noexcept {
  return nConversionDepassementExt(pSource, nSourceType, pDestination, nDestinationType, 0, nullptr);
}
// Gives the same result as nConversionDepassement: both pass flags of 0 and no code page.
KP_EXPORT int32_t nConversion(const void* pSource, uint32_t nSourceType, void* pDestination,
                              uint32_t nDestinationType) noexcept {
  return nConversionDepassementExt(pSource, nSourceType, pDestination, nDestinationType, 0, nullptr);
}
// Expects the destination type that was given to the conversion, because the release goes by that
// code.
KP_EXPORT void FinConversion(void* pDestination, uint32_t nDestinationType) noexcept {
  ReleaseConverted(pDestination, WholeType(nDestinationType));
}
