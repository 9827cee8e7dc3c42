// The six relational operators in their general, integer, real and string
// forms, pushing a boolean or fused with the jump taken when the comparison
// is false; chained comparisons and membership in a list.
#include "common/strings/CRefString.h"
#include "vm/interpreter/loop/HotPaths.h"
#include "vm/interpreter/loop/InstructionSupport.h"
#include "vm/interpreter/loop/Instructions.h"
#include "vm/types/values/StringPrimitives.h"
#include "vm/interpreter/errors/InterpreterErrors.h"
#include "vm/interpreter/slots/SlotValues.h"
#include "vm/interpreter/operators/StackOperations.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

using hot::Op;
using hot::kNe, hot::kLt, hot::kLe, hot::kEq, hot::kGe, hot::kGt;
using hot::bHolds, hot::bRealHolds;

constexpr const char16_t* kOperatorText[] = {u"<>", u"<", u"<=", u"=", u">=", u">"};

// The general comparison through the value system: the answer of the
// operation of the operator, the null flag; false on failure.
bool bCompareGeneral(CExecContext* p, Op k, CStackEntry& left, CStackEntry& right, bool* pbResult,
                     bool* pbNull) noexcept {
  int32_t nAnswer = 0;
  const char16_t* pszText = kOperatorText[k];
  int nDone = 0;
  switch (k) {
    case kNe: case kEq: nDone = bStackEqual(p, left, right, &nAnswer, pszText, pbNull, &p->m_clError); break;
    case kLt: case kGe: nDone = bStackLess(p, left, right, &nAnswer, pszText, pbNull, &p->m_clError); break;
    case kLe: case kGt: nDone = bStackGreater(p, left, right, &nAnswer, pszText, pbNull, &p->m_clError); break;
  }
  *pbResult = (k == kNe || k == kLe || k == kGe) ? nAnswer == 0 : nAnswer != 0;
  return nDone != 0;
}

template <Op k>
void GeneralPush(CExecContext* p) noexcept {
  CStackEntry& left = Top(p, 1);
  CStackEntry& right = *--p->m_pStackTop;
  bool bResult = false, bNull = false;
  const bool bDone = bCompareGeneral(p, k, left, right, &bResult, &bNull);
  ClearIfOwned(p, right);
  if (!bDone && !p->RaiseError(&p->m_clError)) return;
  ClearIfOwned(p, left);
  WriteBoolean(left, bResult, bNull);
}

template <Op k>
void GeneralJump(CExecContext* p) noexcept {
  const int32_t nOffset = ReadS32(p);
  p->m_pStackTop -= 2;
  CStackEntry& left = p->m_pStackTop[0];
  CStackEntry& right = p->m_pStackTop[1];
  bool bResult = false, bNull = false;
  const bool bDone = bCompareGeneral(p, k, left, right, &bResult, &bNull);
  ClearIfOwned(p, left);
  ClearIfOwned(p, right);
  if (!bDone && !p->RaiseError(&p->m_clError)) return;
  if (!bNull && !bResult) JumpBy(p, nOffset);
}

template <Op k>
bool bIntHolds(const CStackEntry& left, const CStackEntry& right) noexcept {
  const int32_t a = left.Get<int32_t>(), b = right.Get<int32_t>();
  return bHolds(k, a < b ? -1 : (a > b ? 1 : 0));
}

template <Op k>
void IntPush(CExecContext* p) noexcept {
  CStackEntry& left = Top(p, 1);
  const CStackEntry& right = Top(p);
  if (!bIsInt32Kind(left.nKind()) || !bIsInt32Kind(right.nKind())) return GeneralPush<k>(p);
  const bool b = bIntHolds<k>(left, right);
  left.Put<int32_t>(b);
  left.m_type = CValueType();
  left.m_type.SetCode(1);
  --p->m_pStackTop;
}

template <Op k>
void IntJump(CExecContext* p) noexcept {
  CRunningCode* pCode = p->m_pCodeInstance;
  if (hot::nIntJump<k>(CodeSpan(*pCode->m_pBlock), pCode->m_pIp, p->m_pStackTop) == hot::kDeclined) GeneralJump<k>(p);
}

template <Op k>
void RealPush(CExecContext* p) noexcept {
  CStackEntry& left = Top(p, 1);
  if (left.nKind() != 12 || Top(p).nKind() != 12) return GeneralPush<k>(p);
  const bool b = bRealHolds<k>(left.Get<double>(), Top(p).Get<double>());
  left.Put<int32_t>(b);
  left.m_type = CValueType();
  left.m_type.SetCode(1);
  --p->m_pStackTop;
}

template <Op k>
void RealJump(CExecContext* p) noexcept {
  CRunningCode* pCode = p->m_pCodeInstance;
  if (hot::nRealJump<k>(CodeSpan(*pCode->m_pBlock), pCode->m_pIp, p->m_pStackTop) == hot::kDeclined) GeneralJump<k>(p);
}

CRefString& TextOf(CStackEntry& slot) noexcept { return *static_cast<CRefString*>(slot.pValue()); }

// Compares two string slots (widening an 8-bit side) and releases both.
template <Op k>
bool bStringsHold(CExecContext* p, CStackEntry& left, CStackEntry& right) noexcept {
  int nOrder;
  if (left.nKind() == 19 && right.nKind() == 19) {
    nOrder = nCompareAnsiExact(TextOf(left), TextOf(right), -1);
  } else {
    if (left.nKind() == 19) WidenAnsiString(&left);
    if (right.nKind() == 19) WidenAnsiString(&right);
    if (k == kEq || k == kNe) {
      nOrder = nCompareWideExact(TextOf(left), TextOf(right), -1);
    } else {
      nOrder = nCompareWideOrdered(p->bBinaryStringOrder(), TextOf(left), TextOf(right));
    }
  }
  TextOf(left).Release();
  TextOf(right).Release();
  return bHolds(k, nOrder);
}

bool bBothStrings(CExecContext* p) noexcept { return bIsStringKind(Top(p, 1).nKind()) && bIsStringKind(Top(p).nKind()); }

template <Op k>
void StringPush(CExecContext* p) noexcept {
  if (!bBothStrings(p)) return GeneralPush<k>(p);
  CStackEntry& left = Top(p, 1);
  const bool b = bStringsHold<k>(p, left, Top(p));
  WriteBoolean(left, b);
  --p->m_pStackTop;
}

template <Op k>
void StringJump(CExecContext* p) noexcept {
  if (!bBothStrings(p)) return GeneralJump<k>(p);
  const int32_t nOffset = ReadS32(p);
  p->m_pStackTop -= 2;
  if (!bStringsHold<k>(p, p->m_pStackTop[0], p->m_pStackTop[1])) JumpBy(p, nOffset);
}

}  // namespace

#define KP_COMPARE_FORMS(Name, k)                                               \
  void Op##Name(CExecContext* p) noexcept { GeneralPush<k>(p); }                \
  void Op##Name##Int(CExecContext* p) noexcept { IntPush<k>(p); }               \
  void Op##Name##Real(CExecContext* p) noexcept { RealPush<k>(p); }             \
  void Op##Name##Str(CExecContext* p) noexcept { StringPush<k>(p); }            \
  void Op##Name##JumpIfFalse(CExecContext* p) noexcept { GeneralJump<k>(p); }   \
  void Op##Name##IntJumpIfFalse(CExecContext* p) noexcept { IntJump<k>(p); }    \
  void Op##Name##RealJumpIfFalse(CExecContext* p) noexcept { RealJump<k>(p); }  \
  void Op##Name##StrJumpIfFalse(CExecContext* p) noexcept { StringJump<k>(p); }
KP_COMPARE_FORMS(Ne, kNe)
KP_COMPARE_FORMS(Lt, kLt)
KP_COMPARE_FORMS(Le, kLe)
KP_COMPARE_FORMS(Eq, kEq)
KP_COMPARE_FORMS(Ge, kGe)
KP_COMPARE_FORMS(Gt, kGt)
#undef KP_COMPARE_FORMS

namespace {

// The instructions a chained comparison may name: those that pop two slots
// and push one boolean (the pushing comparisons and string matches, which
// mean the same in all three tables).
bool bIsPushComparison(uint8_t nOpcode) noexcept {
  return (nOpcode >= 49 && nOpcode <= 54) || nOpcode == 56 || nOpcode == 127 || nOpcode == 133 ||
         (nOpcode >= 142 && nOpcode <= 153) || (nOpcode >= 167 && nOpcode <= 172) || nOpcode == 174 ||
         nOpcode == 175 || nOpcode == 202;
}

}  // namespace

void OpChainedCompare(CExecContext* p) noexcept {
  const uint8_t nFirst = ReadU8(p);
  const uint8_t nSecond = ReadU8(p);
  for (uint8_t nOpcode : {nFirst, nSecond}) {
    if (bIsPushComparison(nOpcode)) continue;
    SetVmError(&p->m_clError, kErrInvalidInstruction);
    p->m_clError.AddFormattedText(u"Instruction : 0x%02X", unsigned(nOpcode));
    p->RaiseFatal();
    return;
  }
  CStackEntry& x = Top(p, 2);
  CStackEntry& a = Top(p, 1);
  CStackEntry* pFree = p->m_pStackTop;
  pFree[0].Move(x);
  pFree[1].Duplicate(a);
  p->m_pStackTop += 2;
  p->m_pOpcodeTable[nFirst].pfnHandler(p);
  const bool bFirst = (--p->m_pStackTop)->Get<int32_t>() != 0;
  if (bFirst) {
    p->m_pOpcodeTable[nSecond].pfnHandler(p);
    const int32_t nSecondResult = Top(p).Get<int32_t>();
    WriteBoolean(x, nSecondResult != 0);
    --p->m_pStackTop;
  } else {
    p->Pop();
    p->Pop();
    WriteBoolean(x, false);
  }
}

void OpInList(CExecContext* p) noexcept {
  const uint32_t n = ReadU32(p);
  if (!bStackHoldsOperands(p, uint64_t(n) + 1)) return;
  CStackEntry* pX = p->m_pStackTop - n - 1;
  bool bFound = false;
  for (uint32_t i = 1; i <= n && !bFound; ++i) {
    int32_t nEqual = 0;
    bool bNull = false;
    if (!bStackEqual(p, *pX, pX[i], &nEqual, u"=", &bNull, &p->m_clError) && !p->RaiseError(&p->m_clError))
      return;
    bFound = nEqual != 0 && !bNull;
  }
  p->PopN(n + 1);
  WriteBoolean(*p->m_pStackTop++, bFound);
}
