/*
 * Runs the language's comparison, text, logical and arithmetic operators on stack entries. An
 * operator hands the plain values to a typed operation; when that refuses the pair, a fallback
 * settles special kinds or dereferences the operands in place, and the loop tries again until
 * there is a result, a failure, or operands that no longer change, which is reported. The exported
 * functions mainly pick the operation, the operator's name and the fallback. Knowledge of objects,
 * enumerations, combinations and bridged values comes from service tables installed through atomic
 * pointers, and a missing service usually leaves the pair unhandled.
 */
#include "vm/types/operators/StackOperators.h"

#include <atomic>
#include <initializer_list>
#include <utility>

#include "common/strings/CRefString.h"
#include "common/values/TypeCodes.h"

#include "vm/types/values/OperatorErrors.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/types/state/StackEntry.h"
#include "vm/types/values/Conversion.h"
#include "vm/types/values/ValueExports.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

using PFN_Test = int32_t (*)(KP_VALUE_BINARY_TEST_ARGS) noexcept;
using PFN_Arithmetic = int32_t (*)(KP_VALUE_ARITHMETIC_ARGS) noexcept;

// Answers of the fallback steps.
enum : int { kNotHandled = 0, kHandled = 1, kRetry = 2, kFailed = 3 };

// Compared with the full nCode(), so a plain 8 does not match: 8 | 0x0100 is 264.
constexpr uint16_t kNullInt32 = 8 | 0x0100;

// All three are null until set. The release stores in the setters pair with the acquire loads
// here, so a thread that sees a table also sees what was written to it before it was installed.
// Only the address is kept, so a table must outlive its use.
std::atomic<const SOperandServices*> gpServices{nullptr};
std::atomic<const SBridgeOperandServices*> gpBridges{nullptr};
std::atomic<PStructureSlotData> gpfnStructureSlotData{nullptr};

// The installed service, or null.
template <class F>
F Service(F SOperandServices::*pMember) {
  // Loaded once, so the null test and the member read concern the same table even if another is
  // installed meanwhile.
  const SOperandServices* pServices = gpServices.load(std::memory_order_acquire);
  return pServices ? pServices->*pMember : nullptr;
}

// The same lookup in the bridge table. Null stands for a missing table as well as an empty member,
// so callers have one pointer to test.
template <class F>
F Bridge(F SBridgeOperandServices::*pMember) {
  const SBridgeOperandServices* pServices = gpBridges.load(std::memory_order_acquire);
  return pServices ? pServices->*pMember : nullptr;
}

void* pPointerOf(const CStackEntry& e) { return e.pPointer(); }

bool bIsObjectRef(const CStackEntry& e) { return e.nKind() == 111; }

// Tests the full code, so an integer that carries the 0x0100 bit (264) is not taken for 0.
bool bIsZeroInt32(const CStackEntry& e) { return e.nCode() == 8 && e.Get<int32_t>() == 0; }

// Each operand in turn turned into its plain value.
int nResolveOperands(CExecContext* pContext, CStackEntry& first, CStackEntry& second, CXError* pError) {
  // nDereference answers 0 for failure, 1 when the operand was already plain and 2 when it
  // changed. Both operands are tried in one pass: 2 and 1 give kRetry, while 1 and 1 give
  // kNotHandled, which ends the caller's loop with a report.
  const int r1 = first.nDereference(0, pContext, pError);
  if (r1 == 0) return kFailed;
  const int nRunning = r1 == 2 ? kRetry : kNotHandled;
  const int r2 = second.nDereference(0, pContext, pError);
  if (r2 == 0) return kFailed;
  return r2 == 1 ? nRunning : kRetry;
}

// Object identity: a null instance equals only a null object reference. A
// present instance asks its class's own equality, else it is compared
// through its value (resolution).
int nObjectOperandEqual(CExecContext* pContext, void* pInstance, CStackEntry& other, int32_t* pResult,
                        CXError* pError) {
  if (pInstance) {
    // The service's answer is passed on as a fallback step, so it has to use the same codes: 0
    // lets the next step try, 3 ends the operator.
    auto pfnEqual = Service(&SOperandServices::nInstanceEqual);
    return pfnEqual ? pfnEqual(pContext, pInstance, other, pResult, pError) : kNotHandled;
  }
  if (!bIsObjectRef(other)) return kNotHandled;
  *pResult = pPointerOf(other) == nullptr;
  return kHandled;
}

// The structure data an operand of low byte 36 designates, as the
// installed reader finds it (without one, the address the operand holds).
void* pDesignatedStructure(const CStackEntry& e) {
  const PStructureSlotData pfnRead = gpfnStructureSlotData.load(std::memory_order_acquire);
  return pfnRead ? pfnRead(e) : pPointerOf(e);
}

// Managed objects (code 72): two compare through the bridge; one against a
// 32-bit integer compares as the integer the bridge gives for it (none: not
// handled). Without a bridge the pair is not handled here.
int nManagedOperandsEqual(CStackEntry& a, CStackEntry& b, int32_t* pResult, CXError* pError) {
  const bool bFirst = a.nKind() == 72, bSecond = b.nKind() == 72;
  const bool bWithInteger = (bFirst && b.nKind() == 8) || (bSecond && a.nKind() == 8);
  // Decided before the bridge is touched, so operands of other kinds never cause it to be loaded.
  if (!(bFirst && bSecond) && !bWithInteger) return kNotHandled;
  auto pfnLoad = Bridge(&SBridgeOperandServices::bLoadManagedBridge);
  if (!pfnLoad) return kNotHandled;
  // A bridge that exists but cannot be loaded ends the operator, unlike an absent one, which only
  // leaves the pair to the later steps.
  if (!pfnLoad(pError)) return kFailed;
  if (bFirst && bSecond) {
    auto pfnEqual = Bridge(&SBridgeOperandServices::bManagedEqual);
    if (!pfnEqual) return kNotHandled;
    *pResult = pfnEqual(pPointerOf(a), pPointerOf(b));
    return kHandled;
  }
  // Equality is symmetric, so the mixed pair is sorted by role and one comparison serves both
  // orders.
  CStackEntry& managed = bFirst ? a : b;
  const CStackEntry& integer = bFirst ? b : a;
  auto pfnToInt = Bridge(&SBridgeOperandServices::bManagedToInt32);
  int32_t nValue = 0;
  if (!pfnToInt || !pfnToInt(pPointerOf(managed), &nValue)) return kNotHandled;
  *pResult = nValue == integer.Get<int32_t>();
  return kHandled;
}

// A code-60 object against any operand: the operand as text, which the
// object compares itself with. An operand without a text fails with the
// conversion error.
int nTextObjectEqual(CStackEntry& a, CStackEntry& b, int32_t* pResult, CXError* pError) {
  // When both operands are code-60 objects, the first one compares and the second is turned into
  // text.
  CStackEntry* pObject = a.nKind() == 60 ? &a : b.nKind() == 60 ? &b : nullptr;
  auto pfnEquals = Bridge(&SBridgeOperandServices::bTextObjectEquals);
  if (!pObject || !pfnEquals) return kNotHandled;
  const CStackEntry& other = pObject == &a ? b : a;
  CRefString text;
  if (IsFailure(other.nToRefString(&text, 0))) {
    ReportConversionFailure(pError, other.nCode(), kTypeString);
    return kFailed;
  }
  *pResult = pfnEquals(pPointerOf(*pObject), text);
  return kHandled;
}

// Steps from the most specific to the most general; the order matters because the first one that
// answers decides. kNotHandled is 0, so "if (int r = ...)" falls through on it and returns every
// other answer, failures included. Resolution comes last because it may change the kinds the
// earlier steps look at.
int nSpecialOperandsEqual(CExecContext* pContext, CStackEntry& a, CStackEntry& b, int32_t* pResult, bool* pbNull,
                          CXError* pError) {
  if (a.nKind() == 37) {
    if (b.nKind() == 37) {
      *pResult = pPointerOf(a) == pPointerOf(b);
      return kHandled;
    }
    // A kind-37 operand against a null integer asks whether its pointer is null. That is a
    // definite answer, so the null mark nRunTest set for the pair is taken back.
    if (b.nCode() == kNullInt32) {
      *pResult = pPointerOf(a) == nullptr;
      *pbNull = false;
      return kHandled;
    }
  }
  if (a.nCode() == kNullInt32 && b.nKind() == 37) {
    *pResult = pPointerOf(b) == nullptr;
    *pbNull = false;
    return kHandled;
  }
  // The mask ignores the upper bits of the code, so operands that differ only there still compare
  // by the structure they designate.
  if ((a.nCode() & 0xff) == 36 && (b.nCode() & 0xff) == 36) {
    *pResult = pDesignatedStructure(a) == pDesignatedStructure(b);
    return kHandled;
  }
  if (int r = nManagedOperandsEqual(a, b, pResult, pError)) return r;
  if (int r = nTextObjectEqual(a, b, pResult, pError)) return r;
  // The first object is asked before the second; if it does not handle the pair, the second is
  // asked with the operands exchanged.
  if (bIsObjectRef(a)) {
    if (int r = nObjectOperandEqual(pContext, pPointerOf(a), b, pResult, pError)) return r;
  }
  if (bIsObjectRef(b)) {
    if (int r = nObjectOperandEqual(pContext, pPointerOf(b), a, pResult, pError)) return r;
  }
  // Enumeration and combination values against 0: an absent value is equal;
  // an enumeration whose description marks it as the empty value is not; a
  // combination holding no option is.
  for (const auto& [pValue, pOther] : {std::pair{&a, &b}, std::pair{&b, &a}}) {
    // Each operand is tried in the role of the value with the other as the zero. Values that none
    // of the cases below settles go on to resolution, where they are compared by what they
    // dereference to.
    const uint16_t nKind = pValue->nKind();
    if ((nKind != 135 && nKind != 136) || !bIsZeroInt32(*pOther)) continue;
    void* pObject = pPointerOf(*pValue);
    if (!pObject) {
      *pResult = 1;
      return kHandled;
    }
    auto pfnEmptyEnum = Service(&SOperandServices::bEnumerationIsEmptyValue);
    if (nKind == 135 && pfnEmptyEnum && pfnEmptyEnum(pObject)) {
      *pResult = 0;
      return kHandled;
    }
    auto pfnEmptyCombination = Service(&SOperandServices::bCombinationIsEmpty);
    if (nKind == 136 && pfnEmptyCombination && pfnEmptyCombination(pObject)) {
      *pResult = 1;
      return kHandled;
    }
  }
  return nResolveOperands(pContext, a, b, pError);
}

// An enumeration value against 0 when it is absent or marks the empty
// value: 0 for an absent one, else 1 (-1 in the mirror case).
bool bEnumerationAgainstZero(const CStackEntry& value, const CStackEntry& zero, int32_t nSign, int32_t* pOrder) {
  if (value.nKind() != 135 || !bIsZeroInt32(zero)) return false;
  void* pObject = pPointerOf(value);
  auto pfnEmptyEnum = Service(&SOperandServices::bEnumerationIsEmptyValue);
  // An enumeration with an ordinary value is refused here, so that its resolved value is compared
  // with 0 instead.
  if (pObject && !(pfnEmptyEnum && pfnEmptyEnum(pObject))) return false;
  *pOrder = pObject ? nSign : 0;
  return true;
}

// Two enumeration values by their places in their list; an enumeration
// value against 0; other pairs are resolved.
int nSpecialOperandsOrder(CExecContext* pContext, CStackEntry& first, CStackEntry& second, int32_t* pOrder,
                          CXError* pError) {
  if (first.nKind() == 135 && second.nKind() == 135) {
    auto pfnCompare = Service(&SOperandServices::bCompareEnumPositions);
    // The same object, or two absent values, needs no service. Different ones are never
    // dereferenced: without a comparison service, or when it refuses, the operator is reported as
    // not applicable.
    if (pPointerOf(first) == pPointerOf(second)) {
      *pOrder = 0;
      return kHandled;
    }
    return pfnCompare && pfnCompare(pPointerOf(first), pPointerOf(second), pOrder) ? kHandled : kNotHandled;
  }
  // The second call exchanges the operands and so reverses the sign: 0 against an enumeration
  // marked as empty gives -1, that is, 0 sorts before it.
  if (bEnumerationAgainstZero(first, second, 1, pOrder) || bEnumerationAgainstZero(second, first, -1, pOrder))
    return kHandled;
  return nResolveOperands(pContext, first, second, pError);
}

// Chooses what nFallback does after a refusal. kGreater and kLess share the ordering of kOrder and
// reduce it to a truth value; kResolve only dereferences.
enum class EFallback { kResolve, kEqual, kGreater, kLess, kOrder };

// What distinguishes one binary test from another, so that nRunTest can hold the single loop for
// all of them.
struct STest {
  PFN_Test pOperation;
  const char16_t* pszOperator;
  EFallback fallback;
  uint32_t nExtraOptions = 0;
  uint32_t nLogicalMessage = 0;  // the and/or operators name themselves by message
};

int nReport(CExecContext* pContext, CXError* pError, const STest& test, int nCode, const CStackEntry& a,
            const CStackEntry& b) {
  // A logical operator has no operator text, so the message number selects the reporting function.
  if (test.nLogicalMessage)
    return ReportLogicalOperatorError(pContext, pError, test.nLogicalMessage, nCode, &a.m_type, &a, &b.m_type, &b);
  return ReportOperatorResult(pContext, pError, test.pszOperator, nCode, &a.m_type, &a, &b.m_type, &b);
}

int nFallback(CExecContext* pContext, const STest& test, CStackEntry& a, CStackEntry& b, int32_t* pResult,
              bool* pbNull, CXError* pError) {
  int32_t nOrder = 0;
  int r;
  switch (test.fallback) {
    case EFallback::kEqual:
      return nSpecialOperandsEqual(pContext, a, b, pResult, pbNull, pError);
    case EFallback::kOrder:
      return nSpecialOperandsOrder(pContext, a, b, pResult, pError);
    case EFallback::kGreater:
    case EFallback::kLess:
      r = nSpecialOperandsOrder(pContext, a, b, &nOrder, pError);
      // An order of 1 gives 1 for greater and 0 for less, and an order of 0 gives 0 for both. The
      // result is written only when the order is known.
      if (r == kHandled) *pResult = test.fallback == EFallback::kGreater ? nOrder > 0 : nOrder < 0;
      return r;
    default:
      // The second operand is dereferenced before the first here, whereas the equality and
      // ordering steps start with the first.
      return nResolveOperands(pContext, b, a, pError);
  }
}

// The retry loop of a binary operator with a 32-bit result.
int nRunTest(CExecContext* pContext, const STest& test, CStackEntry& a, CStackEntry& b, int32_t* pResult,
             bool* pbNull, uint32_t nOptions, bool bContextOptions, CXError* pError) {
  bool bNull = false;
  for (;;) {
    bNull = false;
    // Read again in each pass, because dereferencing runs with the same context between two
    // passes.
    const uint32_t nFlags = (bContextOptions ? nOperationFlags(pContext) : 0) | nOptions;
    uint32_t nScratch = 0;
    int nCode;
    // Equality with an object reference skips the typed operation and goes straight to the
    // fallback, where the object is asked. 367 is 111 with the 0x0100 bit.
    if (test.fallback == EFallback::kEqual && (a.nCode() == 111 || a.nCode() == 367 || bIsObjectRef(b)))
      nCode = kResultNotComparable;
    else
      nCode = test.pOperation(a.pValue(), a.nKind(), b.pValue(), b.nKind(), pResult, nFlags, &nScratch);
    // Set after the operation and before the fallback, which may override it, and worked out anew
    // in each pass because the operands may have changed.
    bNull = a.bIsNull() || b.bIsNull();
    if (pbNull) *pbNull = bNull;
    if (nCode == 0) return 1;
    // The fallback writes through its null pointer unchecked, so callers that want no null mark
    // get the local one in its place.
    const int r = nFallback(pContext, test, a, b, pResult, pbNull ? pbNull : &bNull, pError);
    // Nothing is left to try, so the refusal code of this last pass is reported and the report's
    // answer becomes the operator's.
    if (r == kNotHandled) return nReport(pContext, pError, test, nCode, a, b);
    if (r == kHandled) return 1;
    if (r != kRetry) return 0;
  }
}

// Text operators have no special kinds: a refused pair is dereferenced and tried again. They use
// the context's flags and give no null mark.
int nRunText(CExecContext* pContext, PFN_Test pOperation, const char16_t* pszOperator, CStackEntry& a, CStackEntry& b,
             int32_t* pResult, CXError* pError) {
  return nRunTest(pContext, {pOperation, pszOperator, EFallback::kResolve}, a, b, pResult, nullptr, 0, true, pError);
}

// Stores an arithmetic result with its type code and ownership word.
void StoreResult(CStackEntry& result, uint16_t nType, CStackEntry* pOut) {
  // The operation wrote only the payload, so type and ownership are completed before the move and
  // pOut receives a consistent entry.
  result.m_type = CValueType(nType, 0);
  result.m_nOwns = bCodeOwnsResource(nType);
  pOut->Move(result);
}

// Two combinations that the addition refuses are united into a new
// combination that the result owns.
bool bUniteCombinations(CStackEntry& a, CStackEntry& b, CStackEntry* pOut) {
  // On false pOut is untouched and the caller goes on to resolve the operands. Any missing
  // condition gives false: another kind, no service, or a union that fails.
  auto pfnUnion = Service(&SOperandServices::bCombinationUnion);
  void* pUnion = nullptr;
  if (a.nKind() != 136 || b.nKind() != 136 || !pfnUnion || !pfnUnion(pPointerOf(a), pPointerOf(b), &pUnion))
    return false;
  CStackEntry result{};
  result.Put(pUnion);
  StoreResult(result, 136, pOut);
  // Set after the move, so the entry owns the union whatever bCodeOwnsResource answers for code
  // 136.
  pOut->m_nOwns = 1;
  return true;
}

// The retry loop of an arithmetic operator; pfnRefused may still produce a
// result from a refused pair before the operands are resolved.
int nRunArithmetic(CExecContext* pContext, PFN_Arithmetic pOperation, const char16_t* pszOperator, CStackEntry& a,
                   CStackEntry& b, CStackEntry* pOut, uint32_t nOptions, CXError* pError,
                   bool (*pfnRefused)(CStackEntry&, CStackEntry&, CStackEntry*) = nullptr) {
  for (;;) {
    // A fresh entry for each pass, so nothing a refused attempt wrote reaches the next one.
    CStackEntry result{};
    uint16_t nType = 0;
    uint32_t nScratch = 0;
    const int nCode = pOperation(a.pValue(), a.nKind(), b.pValue(), b.nKind(), result.pValue(), &nType,
                                 nOperationFlags(pContext) | nOptions, &nScratch);
    // Codes below kResultFirstFailure are 0 or warnings. After a warning the report's answer is
    // ignored and the operator still succeeds with its value.
    if (nCode < kResultFirstFailure) {
      // A warning still produced the value; the warning is left in the error.
      StoreResult(result, nType, pOut);
      if (nCode != 0) ReportOperatorResult(pContext, pError, pszOperator, nCode, &a.m_type, &a, &b.m_type, &b);
      return 1;
    }
    // Has to come before the resolution, which may change the kinds this step tests for.
    if (pfnRefused && pfnRefused(a, b, pOut)) return 1;
    const int r = nResolveOperands(pContext, b, a, pError);
    if (r == kNotHandled)
      return ReportOperatorResult(pContext, pError, pszOperator, nCode, &a.m_type, &a, &b.m_type, &b);
    if (r != kRetry) return 0;
  }
}

// Truth of a value converted to a boolean.
int nTruthOf(CExecContext* pContext, const CStackEntry& e, int32_t* pResult) {
  int32_t nTruth = 0;
  const int r = nConvertBetweenTypes(e.pValue(), e.nKind(), &nTruth, 1, nOperationFlags(pContext), nullptr);
  // Only a failure counts, so a conversion with a mere warning still gives a truth value. On
  // failure *pResult keeps its old content.
  if (IsFailure(r)) return r;
  *pResult = nTruth != 0;
  return 0;
}

int nRunLogical(CExecContext* pContext, PFN_Test pOperation, uint32_t nMessage, CStackEntry& a, CStackEntry& b,
                int32_t* pResult, CXError* pError) {
  // Null operands are settled without the typed operation, and alike for "and" and "or": two nulls
  // give 1, and a single null leaves the truth of the other operand. Null with a false value thus
  // gives 0, null with a true one gives 1.
  if (a.bIsNull() && b.bIsNull()) {
    *pResult = 1;
    return 1;
  }
  if (a.bIsNull() || b.bIsNull()) {
    const CStackEntry& other = a.bIsNull() ? b : a;
    const int r = nTruthOf(pContext, other, pResult);
    if (r == 0) return 1;
    // There is no retry on this path: an operand that cannot become a boolean is reported as it
    // stands, not dereferenced first.
    return ReportLogicalOperatorError(pContext, pError, nMessage, r, &a.m_type, &a, &b.m_type, &b);
  }
  const STest test{pOperation, nullptr, EFallback::kResolve, 0, nMessage};
  // The context's flags are left out here, so the logical operation itself runs with flags 0.
  return nRunTest(pContext, test, a, b, pResult, nullptr, 0, false, pError);
}

// A unary operation tried again while dereferencing changes the operand; a
// refusal of the plain operand is reported.
template <class Run>
int nRunUnary(CExecContext* pContext, CStackEntry& a, CXError* pError, Run run) {
  for (;;) {
    // run captures the operand by reference, so after a dereference the same call works on the new
    // value. Any code but 0 counts as a refusal.
    const int nCode = run();
    if (nCode == 0) return 1;
    const int r = a.nDereference(0, pContext, pError);
    if (r == 0) return 0;
    if (r == 1) return ReportOperatorResult(pContext, pError, nullptr, nCode, &a.m_type, &a, nullptr, nullptr);
  }
}

}  // namespace

// Passing null withdraws the services; object, enumeration and combination steps then no longer
// find their functions.
void SetOperandServices(const SOperandServices* pServices) noexcept {
  gpServices.store(pServices, std::memory_order_release);
}

void SetStructureSlotDataReader(PStructureSlotData pfnRead) noexcept {
  gpfnStructureSlotData.store(pfnRead, std::memory_order_release);
}

const SOperandServices* pOperandServices() noexcept { return gpServices.load(std::memory_order_acquire); }

void SetBridgeOperandServices(const SBridgeOperandServices* pServices) noexcept {
  gpBridges.store(pServices, std::memory_order_release);
}

// The operator text serves only the error report and does not influence the comparison.
int bStackEntriesEqual(CExecContext* pContext, CStackEntry& a, CStackEntry& b, int32_t* pResult,
                       const char16_t* pszOperator, bool* pbNull, CXError* pError) noexcept {
  return nRunTest(pContext, {nEgaliteEx, pszOperator, EFallback::kEqual}, a, b, pResult, pbNull, 0, true, pError);
}

// Gives an order instead of a truth value: the fallback answers 0 for equal and otherwise a sign
// seen from a. The extra options are added to the context's flags, and a refused pair is reported
// under "=".
int bStackEntriesCompare(CExecContext* pContext, CStackEntry& a, CStackEntry& b, int32_t* pOrder, bool* pbNull,
                         uint32_t nExtraOptions, CXError* pError) noexcept {
  return nRunTest(pContext, {nComparaisonEx, u"=", EFallback::kOrder}, a, b, pOrder, pbNull, nExtraOptions, true,
                  pError);
}

// The typed operation answers greater-than directly; the ordering is consulted only for pairs it
// refuses.
int bStackEntryGreater(CExecContext* pContext, CStackEntry& a, CStackEntry& b, int32_t* pResult,
                       const char16_t* pszOperator, bool* pbNull, CXError* pError) noexcept {
  return nRunTest(pContext, {nSuperieurEx, pszOperator, EFallback::kGreater}, a, b, pResult, pbNull, 0, true, pError);
}

int bStackEntryLess(CExecContext* pContext, CStackEntry& a, CStackEntry& b, int32_t* pResult,
                    const char16_t* pszOperator, bool* pbNull, CXError* pError) noexcept {
  return nRunTest(pContext, {nInferieurEx, pszOperator, EFallback::kLess}, a, b, pResult, pbNull, 0, true, pError);
}

// Defines one exported function per text operator, all with the same signature; they differ only
// in the typed operation and in the text shown in error reports.
#define KP_DEFINE_TEXT_OPERATOR(name, operation, text)                                                    \
  int name(CExecContext* pContext, CStackEntry& a, CStackEntry& b, int32_t* pResult, CXError* pError) noexcept { \
    return nRunText(pContext, operation, text, a, b, pResult, pError);                                    \
  }
KP_DEFINE_TEXT_OPERATOR(bStackEntriesNearlyEqual, nPresqueEgalEx, u"~=")
KP_DEFINE_TEXT_OPERATOR(bStackEntriesLooselyEqual, nSoupleEgalEx, u"~~")
KP_DEFINE_TEXT_OPERATOR(bStackEntryStartsWith, nCommenceParEx, u"[=")
KP_DEFINE_TEXT_OPERATOR(bStackEntryStartsWithLoose, nCommenceParSoupleEx, u"[~")
KP_DEFINE_TEXT_OPERATOR(bStackEntryStartsWithVeryLoose, nCommenceParTresSoupleEx, u"[~~")
KP_DEFINE_TEXT_OPERATOR(bStackEntryContains, nContientEx, u"[=]")
KP_DEFINE_TEXT_OPERATOR(bStackEntryContainsLoose, nContientSoupleEx, u"[~]")
KP_DEFINE_TEXT_OPERATOR(bStackEntryContainsVeryLoose, nContientTresSoupleEx, u"[~~]")
KP_DEFINE_TEXT_OPERATOR(bStackEntryEndsWith, nTermineParEx, u"=]")
KP_DEFINE_TEXT_OPERATOR(bStackEntryEndsWithLoose, nTermineParSoupleEx, u"~]")
KP_DEFINE_TEXT_OPERATOR(bStackEntryEndsWithVeryLoose, nTermineParTresSoupleEx, u"~~]")
#undef KP_DEFINE_TEXT_OPERATOR

int bStackEntriesAnd(CExecContext* pContext, CStackEntry& a, CStackEntry& b, int32_t* pResult, CXError* pError) noexcept {
  // The message number takes the place of an operator text and also selects the logical error
  // report.
  return nRunLogical(pContext, nETLogiqueEx, kMessageLogicalAnd, a, b, pResult, pError);
}

int bStackEntriesOr(CExecContext* pContext, CStackEntry& a, CStackEntry& b, int32_t* pResult, CXError* pError) noexcept {
  return nRunLogical(pContext, nOULogiqueEx, kMessageLogicalOr, a, b, pResult, pError);
}

int bStackEntryNot(CExecContext* pContext, CStackEntry& a, int32_t* pResult, CXError* pError) noexcept {
  return nRunUnary(pContext, a, pError, [&] {
    uint32_t nScratch = 0;
    // Runs with flags 0, not the context's, as the two binary logical operators do.
    return nNONLogiqueEx(a.pValue(), a.nKind(), pResult, 0, &nScratch);
  });
}

int bStackEntryNegate(CExecContext* pContext, CStackEntry& a, CStackEntry* pOut, CXError* pError) noexcept {
  return nRunUnary(pContext, a, pError, [&] {
    // Declared inside the lambda so that each attempt starts from an empty entry. pOut is written
    // only on code 0, so a refused attempt leaves it unchanged.
    CStackEntry result{};
    uint16_t nType = 0;
    uint32_t nScratch = 0;
    const int nCode =
        nNegationEx(a.pValue(), a.nKind(), result.pValue(), &nType, nOperationFlags(pContext), &nScratch);
    if (nCode == 0) StoreResult(result, nType, pOut);
    return nCode;
  });
}

int bStackEntriesAdd(CExecContext* pContext, CStackEntry& a, CStackEntry& b, CStackEntry* pOut, CXError* pError) noexcept {
  // Only the addition passes an option of its own and a step for refused pairs; with the other
  // arithmetic operators two combinations go straight to resolution.
  return nRunArithmetic(pContext, nAdditionEx, u"+", a, b, pOut, kConvConsumeBuffer, pError, bUniteCombinations);
}

int bStackEntriesSubtract(CExecContext* pContext, CStackEntry& a, CStackEntry& b, CStackEntry* pOut,
                          CXError* pError) noexcept {
  // The loop dereferences b before a, but the operation still receives a first, so the result
  // remains a minus b.
  return nRunArithmetic(pContext, nSoustractionEx, u"-", a, b, pOut, 0, pError);
}

int bStackEntriesMultiply(CExecContext* pContext, CStackEntry& a, CStackEntry& b, CStackEntry* pOut,
                          CXError* pError) noexcept {
  return nRunArithmetic(pContext, nMultiplicationEx, u"*", a, b, pOut, 0, pError);
}
