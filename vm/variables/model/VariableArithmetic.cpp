// In-place arithmetic of variables: increment and decrement, "+=" and "-=".
#include "common/errors/CXError.h"
#include "common/strings/RefStringOperations.h"
#include "common/values/CTypedValue.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/instances/ObjectSlot.h"
#include "vm/variables/arrays/Array.h"
#include "vm/variables/procedures/ProcedureList.h"
#include "vm/types/variablemodel/StorageOperations.h"
#include "vm/variables/model/DeclaredInstance.h"
#include "vm/variables/model/HeldObjects.h"
#include "vm/types/numeric/Decimal.h"
#include "vm/variables/storage/PartArithmetic.h"
#include "vm/types/variablemodel/StorageKinds.h"
#include "vm/types/variablemodel/StorageValues.h"
#include "vm/types/values/Conversion.h"
#include "vm/types/operators/StackOperators.h"
#include "vm/types/variablemodel/Variable.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

// With the unsigned types the sum wraps without an error: a stored uint8_t 255 plus 1 becomes 0,
// and 0 plus uint8_t(-1), which is 255, becomes 255.
template <class T>
void AddInPlace(void* pStorage, T nAmount) {
  StoreStorage<T>(pStorage, T(LoadStorage<T>(pStorage) + nAmount));
}

// The lists of a procedure value run before and after its own procedures.
constexpr int32_t kPropRunBeforeList = 36, kPropRunAfterList = 37;

// These codes are changed by part or by milliseconds, so the step and both compound assignments
// test for them before taking the general path.
bool bIsDateKind(uint16_t nCode) {
  return nCode == 24 || nCode == 25 || nCode == 26 || nCode == 27 || nCode == 128 || nCode == 129;
}

// Part arithmetic answers as errors (0 after an error, 1 otherwise).
bool bReportPartResult(int r, bool bAdd, uint16_t nFrom, CXError* pError) {
  if (!IsFailure(r)) return true;
  // Each status gets an error of its own. The default case names a conversion to a 32-bit integer,
  // because that is what nAmountOf tries for the amount of a part.
  switch (r) {
    case kResultNotSupported: SetVmError(pError, bAdd ? kErrCompoundAdd : kErrCompoundSubtract); break;
    case kResultInvalidDate: SetVmError(pError, kErrTimeArithmetic); break;
    case kResultNegativeTime: SetVmError(pError, kErrDateArithmetic); break;
    case kResultByteOutOfRange: SetVmError(pError, kErrPartOutOfRange); break;
    default: ReportConversionFailure(pError, nFrom, kTypeInt32); break;
  }
  return false;
}

// The 80-bit fixed-point value (currency) plus or minus one unit (10^6).
void StepCurrency(void* pStorage, int32_t nSign) {
  // Adds byte by byte from the lowest, with the 64-bit step sign-extended to 80 bits by fill.
  // Stepping 1000000 (bytes 40 42 0f) down adds c0 bd f0 and then ff: 40 + c0 is 100, which stores
  // 00 and carries 1, and so on until the ten bytes are zero. The carry out of the last byte is
  // dropped, so the value wraps at 80 bits.
  uint8_t bytes[10];
  std::memcpy(bytes, pStorage, 10);
  int64_t nStep = nSign * int64_t(1000000);
  uint32_t nCarry = 0;
  uint8_t fill = nStep < 0 ? 0xff : 0;
  for (int i = 0; i < 10; ++i) {
    uint32_t addend = i < 8 ? uint8_t(uint64_t(nStep) >> (8 * i)) : fill;
    uint32_t sum = bytes[i] + addend + nCarry;
    bytes[i] = uint8_t(sum);
    nCarry = sum >> 8;
  }
  std::memcpy(pStorage, bytes, 10);
}

}  // namespace

// Shared body of bIncrement and bDecrement, which pass 1 and -1. Date kinds come first because
// they handle their parts themselves; after them a bound property goes through the base class, and
// just then is the storage changed directly.
bool CVariable::bStepValue(int32_t nSign, CExecContext* pContext, CXError* pError) noexcept {
  uint16_t nCode = nBaseCode();
  // Properties of other values and the codes without an in-place step go
  // through the value (read, step, write back).
  auto baseStep = [&] {
    // The calls name the base class on purpose: an unqualified bIncrement would come back to this
    // class, call bStepValue again and recurse without end.
    return nSign > 0 ? CVariableObject::bIncrement(pContext, pError) : CVariableObject::bDecrement(pContext, pError);
  };
  if (bIsDateKind(nCode)) {
    int32_t nPart = m_nProperty;
    if (nPart == -1 && (nCode == 24 || nCode == 128)) nPart = 2;  // a date steps by a day
    // A time, date-time or duration without a part steps through its value.
    if (nPart == -1) return baseStep();
    int r = nAddToPart(m_pStorage, nCode, nPart, nSign);
    if (!IsFailure(r)) return true;
    // Parts up to 2 count as date parts, so a plain date, stepped with part 2, reports the date
    // error.
    bool bDatePart = nPart <= 2;
    SetVmError(pError, bDatePart ? kErrDateArithmetic : kErrTimeArithmetic);
    return false;
  }
  // This must precede the direct steps below: they change the whole value in m_pStorage and would
  // ignore which property is bound.
  if (m_nProperty != -1) return baseStep();
  if (nCode == 111) {
    // A held object steps itself, once it is known to be usable.
    CInstance* pInstance = LoadStorage<CInstance*>(m_pStorage);
    if (CInstance::nCheckValid(pInstance, 0, m_name.pszGet(), pError) != kInstanceUsable) return false;
    return nSign > 0 ? pInstance->bIncrement(pContext, pError) : pInstance->bDecrement(pContext, pError);
  }
  // Codes of the same width share a case because addition with wraparound gives the same bits for
  // signed and unsigned values. A decrement adds the cast -1: for one byte, 5 + 255 wraps to 4.
  switch (nCode & 0xff) {
    case 2: case 6: AddInPlace<uint8_t>(m_pStorage, uint8_t(nSign)); return true;
    case 3: case 7: AddInPlace<uint16_t>(m_pStorage, uint16_t(nSign)); return true;
    case 4: case 8: case 14: AddInPlace<uint32_t>(m_pStorage, uint32_t(nSign)); return true;
    case 5: case 9: AddInPlace<uint64_t>(m_pStorage, uint64_t(int64_t(nSign))); return true;
    case 10: StepCurrency(m_pStorage, nSign); return true;
    case 11: AddInPlace<float>(m_pStorage, float(nSign)); return true;
    case 12: AddInPlace<double>(m_pStorage, double(nSign)); return true;
    case 13: return bStepNumeric(nSign, pError);
    default:
      return baseStep();
  }
}

// Works on a decimal copy in a stack entry and converts the sum back into the variable's own type.
// The storage is written by that conversion, so a sum that overflows leaves the old value in
// place.
bool CVariable::bStepNumeric(int32_t nSign, CXError* pError) noexcept {
  SValueData data;
  uint16_t nRead;
  bool bOwned;
  if (!bReadStorageValue(m_pStorage, m_type, &data, &nRead, &bOwned)) return false;
  CStackEntry entry;
  entry.SetRaw(nRead, data.bytes, sizeof data.bytes, 1);
  CDecimal one;
  // The sign is put into the decimal, 1 or -1, so one addition serves both directions.
  one.nFromInt32(nSign);
  auto* pValue = static_cast<CDecimal*>(entry.pPointer());
  CDecimal sum;
  bool bDone = !(CDecimal::nAdd(*pValue, one, &sum) & (kDecimalOverflow | kDecimalInvalid));
  if (bDone) {
    *pValue = sum;
    // Converting back can fail although the addition succeeded; both cases end in the same
    // compound error, chosen by the sign.
    bDone = !IsFailure(nConvertIntoStorage(entry.pValue(), kTypeNumeric, m_pStorage, m_type, 0));
  }
  if (!bDone) SetVmError(pError, nSign > 0 ? kErrCompoundAdd : kErrCompoundSubtract);
  entry.Clear(nullptr);
  return bDone;
}

bool CVariable::bIncrement(CExecContext* pContext, CXError* pError) noexcept {
  return bStepValue(1, pContext, pError);
}
bool CVariable::bDecrement(CExecContext* pContext, CXError* pError) noexcept {
  return bStepValue(-1, pContext, pError);
}

// Integer codes are added to in place and wrap. A bound property or another code falls to
// bAddReal; the detour through double is exact, since a double holds each 32-bit integer.
bool CVariable::bAddInteger(int32_t nValue, CXError* pError) noexcept {
  if (m_nProperty == -1) {
    switch (nBaseCode()) {
      case 2: case 6: AddInPlace<uint8_t>(m_pStorage, uint8_t(nValue)); return true;
      case 3: case 7: AddInPlace<uint16_t>(m_pStorage, uint16_t(nValue)); return true;
      case 4: case 8: case 14: AddInPlace<uint32_t>(m_pStorage, uint32_t(nValue)); return true;
      case 5: case 9: AddInPlace<uint64_t>(m_pStorage, uint64_t(int64_t(nValue))); return true;
      default: break;
    }
  }
  return bAddReal(double(nValue), pError);
}

// Accepts the two floating codes, 11 and 12. For code 11 the amount is narrowed to float before
// the addition, so digits beyond float precision are lost.
bool CVariable::bAddReal(double dValue, CXError* pError) noexcept {
  if (m_nProperty == -1 && nBaseCode() == 11) {
    AddInPlace<float>(m_pStorage, float(dValue));
    return true;
  }
  if (m_nProperty == -1 && nBaseCode() == 12) {
    AddInPlace<double>(m_pStorage, dValue);
    return true;
  }
  // Reached for a bound property and for a code that is neither integer nor floating; the error
  // names the operator and the variable's type.
  SetVmErrorWithTypeName(pError, kErrCompoundNotPossible, u"+=", m_type);
  return false;
}

namespace {

// "+=" on a wide string variable (16): the value converted to wide text is
// appended; a fixed string keeps at most its n characters. 0, or the
// conversion status.
int nAppendToWideVariable(void* pStorage, const CValueType& type, const CStackEntry& value) {
  SValueData converted;
  int r = nConvertBetweenTypes(value.pValue(), value.nKind(), converted.bytes, kTypeString, 0, nullptr);
  if (IsFailure(r)) return r;
  auto* pText = reinterpret_cast<CRefString*>(converted.bytes);
  // A nonzero fixed length means the characters lie in the storage itself; with 0 the storage
  // holds a CRefString, which the append may change.
  if (uint32_t n = nFixedLength(type)) {
    auto* pChars = static_cast<char16_t*>(pStorage);
    uint32_t m = 0;
    // Finds the current length, stopping at n if there is no terminator. The copy through memcpy
    // allows for storage that is not aligned for char16_t. With n = 5 and "abc" stored, m is 3,
    // and appending "xyz" copies min(2, 3) = 2 characters, giving "abcxy".
    for (char16_t c; m < n && (std::memcpy(&c, pChars + m, 2), c != 0);) ++m;
    uint32_t nAdd = std::min(n - m, pText->nWideLength());
    std::memcpy(pChars + m, pText->pText(), 2 * nAdd);
    // The terminator can land at index n, so the storage of a fixed string needs room for n + 1
    // characters.
    std::memset(pChars + m + nAdd, 0, 2);
  } else {
    r = nAppendString(*static_cast<CRefString*>(pStorage), *pText);
  }
  // The converted text belongs to this function, so it is released after a failed append as well.
  pText->Release();
  return IsFailure(r) ? r : kResultOk;
}

// The same on an 8-bit string variable (19), in bytes.
int nAppendToAnsiVariable(void* pStorage, const CValueType& type, const CStackEntry& value) {
  SValueData converted;
  int r = nConvertBetweenTypes(value.pValue(), value.nKind(), converted.bytes, kTypeAnsiString, 0, nullptr);
  if (IsFailure(r)) return r;
  auto* pText = reinterpret_cast<CRefString*>(converted.bytes);
  if (uint32_t n = nFixedLength(type)) {
    auto* pChars = static_cast<char*>(pStorage);
    // The scan is bounded by n, which keeps n - m from going below zero. With n = 4, "ab" plus
    // "cde" gives "abcd" and a terminator at index 4.
    uint32_t m = uint32_t(strnlen(pChars, n));
    uint32_t nAdd = std::min(n - m, pText->nByteLength());
    std::memcpy(pChars + m, pText->pText(), nAdd);
    pChars[m + nAdd] = 0;
  } else {
    r = nConcatAnsi(*static_cast<CRefString*>(pStorage), *pText);
  }
  pText->Release();
  return IsFailure(r) ? r : kResultOk;
}

// The value's duration in milliseconds, or its 32-bit integer for parts.
int nAmountOf(const CStackEntry& value, bool bWhole, int64_t* pAmount) {
  // A whole date or time takes a duration and nothing else: a plain integer is refused, since it
  // does not say which part it counts.
  if (bWhole) {
    if (value.nKind() != kTypeDuration) return kResultNotSupported;
    *pAmount = value.Get<int64_t>();
    return kResultOk;
  }
  int32_t n = 0;
  int r = nConvertBetweenTypes(value.pValue(), value.nKind(), &n, kTypeInt32, 0, nullptr);
  *pAmount = n;
  return r;
}

}  // namespace

// Common path of "+=" and "-=": read, combine by the operators, write back.
static bool bCombineAndWrite(CVariable* pVariable, const CStackEntry& value, bool bAdd, CExecContext* pContext,
                             CXError* pError) {
  // The variable is read and written through its own bGetPropriete and bSetPropriete, so a bound
  // property is combined alone and the variable's assignment rules apply to the result.
  CStackEntry current;
  current.SetEmpty();
  if (!pVariable->bGetPropriete(&current, pContext, pError, 0)) return false;
  CStackEntry operand;
  operand.Assign(value);  // the operators read it; its owner keeps the value
  CStackEntry result;
  result.SetEmpty();
  // The write runs only if the operator succeeded, so a failed combination leaves the variable as
  // it was. The result starts empty, which lets it be cleared on both outcomes.
  bool bDone = (bAdd ? bStackEntriesAdd : bStackEntriesSubtract)(pContext, current, operand, &result, pError) &&
               pVariable->bSetPropriete(result, pContext, pError, 0);
  result.Clear(pContext);
  current.Clear(pContext);
  return bDone;
}

namespace {

// "+=" and "-=" on a procedure value (61) add or remove procedures: of the
// value itself, or of the list run before (property 36) or after (37) it.
bool bChangeProcedures(CVariable& v, const CStackEntry& value, bool bAdd, CExecContext* pContext,
                       CXError* pError) noexcept {
  auto* pList = LoadStorage<CProcedureList*>(v.m_pStorage);
  // For properties 36 and 37 the change goes to the list that pMakeBefore or pMakeAfter answers. A
  // null from either is caught by the same test as a variable that holds no list.
  if (pList && v.m_nProperty == kPropRunBeforeList) pList = pList->pMakeBefore();
  else if (pList && v.m_nProperty == kPropRunAfterList) pList = pList->pMakeAfter();
  if (!pList) {
    SetVmError(pError, kErrNoDescription, v.m_name.pszGet());
    return false;
  }
  return bAdd ? pList->bAdd(value, pContext, pError) : pList->bRemove(value, pContext, pError);
}

// A procedure value bound to some other property is not covered and takes the ordinary path of the
// compound assignments.
bool bChangesProcedures(const CVariable& v) noexcept {
  return (v.m_type.nCode() & kTypeCompareMask) == kVtDynamicObject &&
         (v.m_nProperty == -1 || v.m_nProperty == kPropRunBeforeList || v.m_nProperty == kPropRunAfterList);
}

}  // namespace

// The cases run from the most specific to the general: procedure lists, strings appended in place,
// fixed buffers, then read, combine and write back for the rest. Date kinds are left for last and
// change their storage directly.
bool CVariable::bAddAssign(const CStackEntry& value, CExecContext* pContext, CXError* pError) noexcept {
  if (bChangesProcedures(*this)) return bChangeProcedures(*this, value, true, pContext, pError);
  uint16_t nCode = nBaseCode();
  if (m_nProperty == -1 && (nCode == kTypeString || nCode == kTypeAnsiString)) {
    int r = nCode == kTypeString ? nAppendToWideVariable(m_pStorage, m_type, value)
                                 : nAppendToAnsiVariable(m_pStorage, m_type, value);
    if (IsFailure(r)) ReportConversionFailure(pError, value.nCode(), nCode);
    return !IsFailure(r);
  }
  // For a buffer of fixed length the operation answers success and leaves the content unchanged.
  if (m_nProperty == -1 && nCode == kTypeBuffer && nFixedLength(m_type)) return true;
  if (!bIsDateKind(nCode)) return bCombineAndWrite(this, value, true, pContext, pError);
  int64_t nAmount = 0;
  // The bound property decides what the amount means. Without one, a duration of 1500 adds 1500
  // milliseconds to the value; with property 2, an integer 3 adds three days.
  int r = nAmountOf(value, m_nProperty == -1, &nAmount);
  if (!IsFailure(r))
    r = m_nProperty == -1 ? nAddMsToValue(m_pStorage, nCode, nAmount) : nAddToPart(m_pStorage, nCode, m_nProperty, nAmount);
  return bReportPartResult(r, true, value.nCode(), pError);
}

bool CVariable::bSubtractAssign(const CStackEntry& value, CExecContext* pContext, CXError* pError) noexcept {
  if (bChangesProcedures(*this)) return bChangeProcedures(*this, value, false, pContext, pError);
  uint16_t nCode = nBaseCode();
  // There is no string or buffer case as in bAddAssign: those codes go to the subtract operator,
  // which decides whether they are accepted.
  if (!bIsDateKind(nCode)) return bCombineAndWrite(this, value, false, pContext, pError);
  int64_t nAmount = 0;
  int r = nAmountOf(value, m_nProperty == -1, &nAmount);
  // Subtraction uses the adding functions with the amount negated, so a duration of 1500 is added
  // as -1500.
  if (!IsFailure(r))
    r = m_nProperty == -1 ? nAddMsToValue(m_pStorage, nCode, -nAmount) : nAddToPart(m_pStorage, nCode, m_nProperty, -nAmount);
  return bReportPartResult(r, false, value.nCode(), pError);
}

bool CVariable::bFreeValue(CExecContext* pContext, CXError* pError) noexcept {
  // Only an object the value holds is released, explicitly: an instance is
  // destroyed at once, a dynamic array only when it is one of its own.
  const uint16_t nCode = nBaseCode();
  // A property is no object of its own, so it is refused before the storage is looked at.
  if (m_nProperty != -1) {
    SetVmError(pError, kErrNothingToRelease, 1024u);
    return false;
  }
  switch (nCode) {
    case kVtClassInstance: case kVtClassReference: case kVtAnyClass: {
      // An instance held by value that was never constructed goes without
      // its destructor, as when its storage is freed. A view of another's
      // storage does not know the construction: the instance does.
      if (!(m_nFlags & kVarNotOwned)) LetDeclaredInstanceGo(*this);
      CObjectSlot slot(m_pStorage);
      // The flags kept in the slot are passed on together with the request to destroy now. The
      // slot is read from m_pStorage, so this has to happen before the storage is zeroed.
      CInstance::ReleaseExplicit(slot.pInstance(), slot.nFlags() | kReleaseDestroyNow, pContext);
      // Both 32-bit words of the slot are cleared, so freeing the variable later does not find the
      // released instance again.
      const uint32_t anEmpty[2] = {0, 0};
      std::memcpy(m_pStorage, anEmpty, sizeof anEmpty);
      return true;
    }
    case kVtDynamicArray:
      // An empty array variable passes this test and is treated like the held objects below; an
      // array of a kind other than the two named is refused and kept.
      if (const CArray* pArray = LoadStorage<const CArray*>(m_pStorage);
          pArray && pArray->nKind() != kArrayWorkingCopy && pArray->nKind() != kArrayTypedValues) {
        SetVmError(pError, kErrDynamicArrayKind);
        return false;
      }
      [[fallthrough]];
    case kVtAutomation: case kVtAutomationVariant: case kVtNamedType: case kVtNamedTypeVariant:
    case kCodeNativeObjectRef: case kVtDynamicStructure:
      FreeStorageRun(m_pStorage, m_type, 1, pContext);
      // The pointer is reset after the release, otherwise the storage would keep pointing at an
      // object whose reference was given back.
      StoreStorage<void*>(m_pStorage, nullptr);
      return true;
    default:
      SetVmError(pError, kErrNothingToRelease, 1024u);
      return false;
  }
}

// A bound property is measured by the base class, a whole value by its storage kind's own function
// if there is one. The switch covers the remaining codes, with the type's storage size as the
// general answer.
int32_t CVariable::nGetSize(CExecContext* pContext) noexcept {
  if (m_nProperty != -1) return CVariableObject::nGetSize(pContext);
  if (const SStorageKind* pKind = pStorageKind(nBaseCode()); pKind && pKind->nValueSize)
    return pKind->nValueSize(m_pStorage, m_type);
  switch (nBaseCode()) {
    case kTypeChar: return 1;
    case 21: return int32_t(m_type.nParameters());
    // The size is one less than the type's parameter: a parameter of 11 gives 10.
    case 23: return int32_t(m_type.nParameters()) - 1;
    case kTypeWideChar: return 2;
    default: return int32_t(m_type.nStorageSize());
  }
}
