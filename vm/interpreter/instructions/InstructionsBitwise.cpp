// The bitwise instruction of the version-7 and version-8 code: OR,
// exclusive OR, AND, NOT and the shifts on 32-bit and 64-bit integers (any
// other value converted first), and ranges of bits read from a value or
// written into a variable through its value object.
//
// Shift counts are read as signed 32-bit numbers and compared unsigned:
// a count past the width (a negative count included) gives 0, as compiled
// code relies on, instead of the hardware's masked count.
#include "vm/interpreter/operators/BitRanges.h"
#include "vm/interpreter/loop/InstructionSupport.h"
#include "vm/interpreter/loop/Instructions.h"
#include "vm/interpreter/errors/InterpreterErrors.h"
#include "vm/types/accessnodes/BitRangeNode.h"
#include "vm/types/sequences/EntryIntegers.h"
#include "vm/types/values/OperatorErrors.h"
#include "vm/types/variablemodel/IVariable.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

// Sub-operations.
enum : uint8_t {
  kBitOr = 0,
  kBitXor = 1,
  kBitAnd = 2,
  kBitNot = 3,
  kBitShiftLeft = 4,
  kBitShiftRight = 5,
  kBitRangeRead = 6,
  kBitRangeWrite = 7,
  kBitRangeReference = 8,
};
// Place reported for a sub-operation this engine does not know.
constexpr uint32_t kPlaceBitwiseOperation = 24;

constexpr uint16_t kInt32 = 8;
constexpr uint16_t kInt64 = 9;

enum class EClass { Int32, Int64, Other };

// Codes 8 and 14 are 32-bit integers for OR, exclusive OR and AND.
EClass ClassOf(const CStackEntry& slot) noexcept {
  const uint16_t nKind = slot.nKind();
  if (bIsInt32Kind(nKind)) return EClass::Int32;
  return nKind == kInt64 ? EClass::Int64 : EClass::Other;
}

template <class T>
T Combine(uint8_t nOperation, T a, T b) noexcept {
  switch (nOperation) {
    case kBitOr:
      return a | b;
    case kBitXor:
      return a ^ b;
    default:
      return a & b;
  }
}

// A failed conversion is raised; going on after the raise, the value is 0.
bool bToInt32(CExecContext* p, const CStackEntry& slot, int32_t* pnOut) noexcept {
  *pnOut = 0;
  return bEntryToInt32(slot, pnOut, p, &p->m_clError) || p->RaiseError(&p->m_clError);
}
bool bToInt64(CExecContext* p, const CStackEntry& slot, int64_t* pnOut) noexcept {
  *pnOut = 0;
  return bEntryToInt64(slot, pnOut, p, &p->m_clError) || p->RaiseError(&p->m_clError);
}

// OR, exclusive OR and AND of the two top slots, into the left one where
// both are integers.
void Combine2(CExecContext* p, uint8_t nOperation) noexcept {
  CStackEntry& left = Top(p, 1);
  CStackEntry& right = Top(p);
  const EClass leftClass = ClassOf(left);
  const EClass rightClass = ClassOf(right);
  if (leftClass == EClass::Int32 && rightClass != EClass::Int64) {
    int32_t nRight = right.Get<int32_t>();
    if (rightClass == EClass::Other && !bToInt32(p, right, &nRight)) return;
    left.Put<int32_t>(Combine(nOperation, left.Get<int32_t>(), nRight));
  } else if (leftClass != EClass::Other) {
    int64_t nLeft = leftClass == EClass::Int32 ? int64_t(left.Get<int32_t>()) : left.Get<int64_t>();
    int64_t nRight = 0;
    if (rightClass == EClass::Int32) nRight = right.Get<int32_t>();
    else if (rightClass == EClass::Int64) nRight = right.Get<int64_t>();
    else if (!bToInt64(p, right, &nRight)) return;
    left.SetInt64(Combine(nOperation, nLeft, nRight));
  } else if (rightClass == EClass::Int32) {
    int32_t nLeft;
    if (!bToInt32(p, left, &nLeft)) return;
    ClearIfOwned(p, left);
    left.SetInt32(Combine(nOperation, nLeft, right.Get<int32_t>()));
  } else {
    int64_t nLeft, nRight = 0;
    if (!bToInt64(p, left, &nLeft)) return;
    if (rightClass == EClass::Int64) nRight = right.Get<int64_t>();
    else if (!bToInt64(p, right, &nRight)) return;
    ClearIfOwned(p, left);
    left.SetInt64(Combine(nOperation, nLeft, nRight));
  }
  p->Pop();
}

void Invert(CExecContext* p) noexcept {
  CStackEntry& top = Top(p);
  const uint16_t nKind = top.nKind();
  if (nKind == kInt32) return top.Put<uint32_t>(~top.Get<uint32_t>());
  if (nKind == kInt64) return top.Put<uint64_t>(~top.Get<uint64_t>());
  int64_t n;
  if (!bToInt64(p, top, &n)) return;
  ClearIfOwned(p, top);
  top.SetInt64(~n);
}

uint32_t Shift32(uint32_t n, uint32_t nCount, bool bLeft) noexcept {
  if (nCount > 31) return 0;
  return bLeft ? n << nCount : uint32_t(int32_t(n) >> nCount);
}
// The 64-bit right shift copies the sign bit, as the 32-bit one does.
uint64_t Shift64(uint64_t n, uint32_t nCount, bool bLeft) noexcept {
  if (nCount > 63) return 0;
  return bLeft ? n << nCount : uint64_t(int64_t(n) >> nCount);
}

void Shift(CExecContext* p, bool bLeft) noexcept {
  int32_t nCount = 0;
  if (!p->bGetInt32At(0, &nCount) && !p->RaiseError(&p->m_clError)) return;
  p->Pop();
  const uint32_t nUnsigned = uint32_t(nCount);
  CStackEntry& value = Top(p);
  const uint16_t nKind = value.nKind();
  if (nKind == kInt32) return value.Put<uint32_t>(Shift32(value.Get<uint32_t>(), nUnsigned, bLeft));
  if (nKind == kInt64) return value.Put<uint64_t>(Shift64(value.Get<uint64_t>(), nUnsigned, bLeft));
  int64_t n;
  if (!bToInt64(p, value, &n)) return;
  ClearIfOwned(p, value);
  value.SetInt64(int64_t(Shift64(uint64_t(n), nUnsigned, bLeft)));
}

void ReadRange(CExecContext* p) noexcept {
  CBitRange range;
  bool bOk = BuildBitRange(p, ReadU8(p), 1, &range) != nullptr;
  bOk = bOk && Top(p).nResolveValue(0, p, &p->m_clError) != 0;
  bOk = bOk && range.bExtract(&Top(p), p, &p->m_clError);
  if (!bOk) p->RaiseFatal();
}

// The variable a slot of a value object or of a variable reference (a
// local's, as compiled code pushes it) holds, or null.
IVariable* pValueObjectOf(const CStackEntry& slot) noexcept {
  const bool bHolds = slot.nCode() == kSlotValueObject || slot.nCode() == kSlotVariableRef;
  return bHolds ? static_cast<IVariable*>(slot.pPointer()) : nullptr;
}

// The value below the variable's slot written into the range's bits of
// the variable.
void WriteRange(CExecContext* p) noexcept {
  CBitRange range;
  if (!BuildBitRange(p, ReadU8(p), 2, &range)) {
    p->RaiseFatal();
    return;
  }
  if (!pValueObjectOf(Top(p))) {
    SetVmError(&p->m_clError, kErrNotAssignableType);
    p->RaiseFatal();
    return;
  }
  IVariable* pObject = pValueObjectOf(*--p->m_pStackTop);
  CBitRangeNode* pBits = CBitRangeNode::pCreate(pObject, range.nFirst(), range.nLast());
  bool bWritten = false;
  if (!pBits) SetVmError(&p->m_clError, kErrNoMemory);
  else bWritten = pBits->bSetPropriete(Top(p), p, &p->m_clError, 0);
  if (pBits) pBits->Release();
  pObject->Release();
  if (!bWritten && !p->RaiseFatal()) return;
  p->Pop();
}

// A variable's slot on top becomes a slot of the same code for the
// range's bits of the variable; any other value is replaced by the range's
// bits.
void ReferToRange(CExecContext* p) noexcept {
  CBitRange range;
  if (!BuildBitRange(p, ReadU8(p), 1, &range)) {
    p->RaiseFatal();
    return;
  }
  CStackEntry& top = Top(p);
  if (!pValueObjectOf(top)) {
    if (!range.bExtract(&top, p, &p->m_clError)) p->RaiseFatal();
    return;
  }
  IVariable* pObject = pValueObjectOf(top);
  CBitRangeNode* pBits = CBitRangeNode::pCreate(pObject, range.nFirst(), range.nLast());
  if (!pBits) {
    SetVmError(&p->m_clError, kErrNoMemory);
    p->RaiseFatal();
    return;
  }
  top.Put(static_cast<IVariable*>(pBits));
  pObject->Release();
}

// The slots the integer operations take (the range operations check theirs
// with their numbers).
uint32_t nOperandsOf(uint8_t nOperation) noexcept {
  if (nOperation == kBitNot) return 1;
  return nOperation <= kBitShiftRight ? 2 : 0;
}

}  // namespace

void OpBitwise(CExecContext* p) noexcept {
  const uint8_t nOperation = ReadU8(p);
  if (!bStackHoldsOperands(p, nOperandsOf(nOperation))) return;
  switch (nOperation) {
    case kBitOr:
    case kBitXor:
    case kBitAnd:
      return Combine2(p, nOperation);
    case kBitNot:
      return Invert(p);
    case kBitShiftLeft:
    case kBitShiftRight:
      return Shift(p, nOperation == kBitShiftLeft);
    case kBitRangeRead:
      return ReadRange(p);
    case kBitRangeWrite:
      return WriteRange(p);
    case kBitRangeReference:
      return ReferToRange(p);
    default:
      RaiseNewFeature(p, kPlaceBitwiseOperation);
  }
}
