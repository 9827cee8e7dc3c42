// Arithmetic operators: the general forms through the value system, the
// specialised forms for two 32-bit integers (widened to 64 bits), two reals
// and two strings, the power operator and the logical NOT and OR shortcuts.
#include <cmath>
#include <cstring>
#include <new>

#include "common/strings/CRefString.h"
#include "common/strings/RefStringOperations.h"
#include "common/text/TextService.h"
#include "common/values/TypeCodes.h"
#include "vm/interpreter/loop/HotPaths.h"
#include "vm/interpreter/loop/InstructionSupport.h"
#include "vm/interpreter/loop/Instructions.h"
#include "vm/interpreter/errors/InterpreterErrors.h"
#include "vm/types/values/OperatorErrors.h"
#include "vm/interpreter/operators/StackOperations.h"
#include "vm/types/values/ValueExports.h"
#include "vm/types/variablemodel/Variable.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

constexpr uint8_t kStoreLocalOpcode = 158;

// The 8-bit code page of the machine's text service (0: the system's).
uint32_t nTextCodePage() noexcept { return uint32_t(pTextService()->nCodePage()); }

using ArithmeticFn = int (*)(CExecContext*, CStackEntry&, CStackEntry&, CStackEntry*, CXError*) noexcept;
using ExportFn = int32_t (*)(KP_VALUE_ARITHMETIC_ARGS) noexcept;

// Division and modulo of two slots through the value exports, operands
// standing for a value resolved first.
int nExportArithmetic(CExecContext* p, ExportFn pfnExport, const char16_t* pszOperator, CStackEntry& a,
                      CStackEntry& b, CStackEntry* pOut, CXError* pError) noexcept {
  if (!a.nDereference(0, p, pError) || !b.nDereference(0, p, pError)) return 0;
  CStackEntry result{};
  uint16_t nType = 0;
  uint32_t nReport = 0;
  const int32_t nCode = pfnExport(a.pValue(), a.nKind(), b.pValue(), b.nKind(), result.pValue(), &nType,
                                  nOperationFlags(p), &nReport);
  if (nCode >= kResultFirstFailure) return ReportOperatorResult(p, pError, pszOperator, nCode, &a.m_type, &a, &b.m_type, &b);
  result.m_type = CValueType();
  result.m_type.SetCode(nType);
  result.m_nOwns = bCodeOwnsResource(nType);
  pOut->Move(result);
  // A warning still produced the value; the warning is left in the error.
  if (nCode != 0) ReportOperatorResult(p, pError, pszOperator, nCode, &a.m_type, &a, &b.m_type, &b);
  return 1;
}

int bStackDivide(CExecContext* p, CStackEntry& a, CStackEntry& b, CStackEntry* pOut, CXError* pError) noexcept {
  return nExportArithmetic(p, nDivisionEx, u"/", a, b, pOut, pError);
}
int bStackModulo(CExecContext* p, CStackEntry& a, CStackEntry& b, CStackEntry* pOut, CXError* pError) noexcept {
  return nExportArithmetic(p, nModuloEx, u"%", a, b, pOut, pError);
}

void GeneralArithmetic(CExecContext* p, ArithmeticFn pfnOperation) noexcept {
  CStackEntry& left = Top(p, 1);
  CStackEntry& right = Top(p);
  const bool bNull = left.bIsNull() || right.bIsNull();
  --p->m_pStackTop;
  CStackEntry result;
  result.SetEmpty();
  if (!pfnOperation(p, left, right, &result, &p->m_clError)) {
    ClearIfOwned(p, right);
    if (!p->RaiseError(&p->m_clError)) return;
  } else {
    ClearIfOwned(p, right);
    // A warning of the value system is reported, not raised.
    p->HandleSpecialLevel(&p->m_clError);
  }
  ClearIfOwned(p, left);
  left.Move(result);
  if (bNull) left.m_type.SetCode(left.nCode() | 0x100);
}

bool bBothInt32(CExecContext* p) noexcept {
  return bIsInt32Kind(Top(p, 1).nKind()) && bIsInt32Kind(Top(p).nKind());
}
bool bBothReal(CExecContext* p) noexcept { return Top(p, 1).nKind() == 12 && Top(p).nKind() == 12; }

void WriteInt64(CStackEntry& slot, int64_t n) noexcept {
  slot.Put(n);
  SetPlainType(slot, 9);
}

void WriteReal(CStackEntry& slot, double d) noexcept {
  slot.Put(d);
  SetPlainType(slot, 12);
}

// Error 1085 for a quotient that is infinite or the default NaN.
bool bQuotientValid(CExecContext* p, double dQuotient) noexcept {
  uint64_t nBits;
  std::memcpy(&nBits, &dQuotient, sizeof nBits);
  if (!std::isinf(dQuotient) && nBits != 0xFFF8000000000000ull) return true;
  SetVmError(&p->m_clError, kErrDivideByZero);
  return p->RaiseError(&p->m_clError) != 0;
}

// Real division with the zero and quotient checks, into the left slot
// (made a real, or keeping its type word).
void DivideReals(CExecContext* p, double dLeft, double dRight, bool bKeepType) noexcept {
  if (dRight == 0.0) {
    SetVmError(&p->m_clError, kErrDivideByZero);
    if (!p->RaiseError(&p->m_clError)) return;
  }
  const double dQuotient = dLeft / dRight;
  if (!bQuotientValid(p, dQuotient)) return;
  if (bKeepType)
    Top(p, 1).Put(dQuotient);
  else
    WriteReal(Top(p, 1), dQuotient);
  --p->m_pStackTop;
}

// The logical NOT of the top slot; false when it failed and must stop.
bool bNotOf(CExecContext* p, int32_t* pnNot) noexcept {
  if (bStackNot(p, Top(p), pnNot, &p->m_clError)) return true;
  return p->RaiseError(&p->m_clError) != 0;
}

}  // namespace

void OpAdd(CExecContext* p) noexcept {
  if (!hot::bAddIntegers64(p->m_pStackTop, false)) GeneralArithmetic(p, bStackAdd);
}
void OpSub(CExecContext* p) noexcept {
  if (!hot::bAddIntegers64(p->m_pStackTop, true)) GeneralArithmetic(p, bStackSubtract);
}
void OpMul(CExecContext* p) noexcept { GeneralArithmetic(p, bStackMultiply); }
void OpDiv(CExecContext* p) noexcept { GeneralArithmetic(p, bStackDivide); }
void OpMod(CExecContext* p) noexcept { GeneralArithmetic(p, bStackModulo); }

void OpNeg(CExecContext* p) noexcept {
  CStackEntry result;
  result.SetEmpty();
  if (!bStackNegate(p, Top(p), &result, &p->m_clError)) {
    ClearIfOwned(p, result);
    if (!p->RaiseError(&p->m_clError)) return;
  }
  result.m_type.SetCode(result.nCode() & 0xfeff);
  p->Pop();
  (p->m_pStackTop++)->Move(result);
  p->bCheckStackEnd(&p->m_clError);
}

void OpAddInt(CExecContext* p) noexcept {
  if (!hot::bAddInt32s(p->m_pStackTop, false)) OpAdd(p);
}

void OpSubInt(CExecContext* p) noexcept {
  if (!hot::bAddInt32s(p->m_pStackTop, true)) OpSub(p);
}

void OpMulInt(CExecContext* p) noexcept {
  if (!bBothInt32(p)) return OpMul(p);
  WriteInt64(Top(p, 1), int64_t(Top(p, 1).Get<int32_t>()) * Top(p).Get<int32_t>());
  --p->m_pStackTop;
}

void OpDivInt(CExecContext* p) noexcept {
  if (!bBothInt32(p)) return OpDiv(p);
  DivideReals(p, Top(p, 1).Get<int32_t>(), Top(p).Get<int32_t>(), false);
}

void OpModInt(CExecContext* p) noexcept {
  if (!bBothInt32(p)) return OpMod(p);
  CStackEntry& left = Top(p, 1);
  const int32_t nRight = Top(p).Get<int32_t>();
  if (nRight == 0) {
    const CValueType int32Type(8, 0);
    ReportOperatorResult(p, &p->m_clError, nullptr, 101, &int32Type, &left, &int32Type, &Top(p));
    if (!p->RaiseFatal()) return;
    --p->m_pStackTop;
    return;
  }
  const int32_t nLeft = left.Get<int32_t>();
  // INT_MIN % -1 is 0; computing it in 64 bits avoids the trap.
  left.Put<int32_t>(int32_t(int64_t(nLeft) % nRight));
  --p->m_pStackTop;
}

void OpAddReal(CExecContext* p) noexcept {
  if (!hot::bRealArithmetic(p->m_pStackTop, [](double a, double b) { return a + b; })) OpAdd(p);
}

void OpSubReal(CExecContext* p) noexcept {
  if (!hot::bRealArithmetic(p->m_pStackTop, [](double a, double b) { return a - b; })) OpSub(p);
}

void OpMulReal(CExecContext* p) noexcept {
  if (!hot::bRealArithmetic(p->m_pStackTop, [](double a, double b) { return a * b; })) OpMul(p);
}

void OpDivReal(CExecContext* p) noexcept {
  if (!bBothReal(p)) return OpDiv(p);
  DivideReals(p, Top(p, 1).Get<double>(), Top(p).Get<double>(), true);
}

namespace {

// Appends the right string to the left one (an 8-bit side widened in the
// text service's code page when the other is UTF-16); the result code of
// the append. The result ends as the right string ends: it takes its
// end-marker bit.
int nAppendStrings(CStackEntry& left, CStackEntry& right) noexcept {
  auto& leftText = *static_cast<CRefString*>(left.pValue());
  auto& rightText = *static_cast<CRefString*>(right.pValue());
  const uint16_t nLeft = left.nKind(), nRight = right.nKind();
  if (nLeft == nRight) return nLeft == 16 ? nAppendString(leftText, rightText) : nConcatAnsi(leftText, rightText);
  const CRefString& ansi = nLeft == 19 ? leftText : rightText;
  CRefString wide;
  if (const int r = nWideFromAnsiString(ansi, nTextCodePage(), &wide)) return r;
  if (nLeft == 16) return nAppendString(leftText, wide);
  if (const int r = nAppendString(wide, rightText)) return r;
  leftText = wide;
  left.m_type.SetCode(16);
  left.m_nOwns = 1;
  return 0;
}

// When the next instruction stores the concatenation back into the local
// string variable whose text the left operand shares (and nothing else
// does), the local's storage: giving its handle up first lets the append
// grow the text in place instead of copying it. Null otherwise.
void* pTextStoredBack(CExecContext* p, const CStackEntry& left) noexcept {
  const CRunningCode& code = *p->m_pCodeInstance;
  const uint8_t* pIp = code.m_pIp;
  if (*pIp != kStoreLocalOpcode || left.nKind() != kTypeString) return nullptr;
  const uint16_t i = hot::Peek<uint16_t>(pIp + 1);
  CVariable* pLocal = code.pLocalOrNull(i);
  if (!pLocal || pLocal->m_type.nCode() != kTypeString || pLocal->m_nProperty != -1 || !code.bWritableClass(i))
    return nullptr;
  const auto& leftText = *static_cast<const CRefString*>(left.pValue());
  char* pStored;
  std::memcpy(&pStored, pLocal->m_pStorage, sizeof pStored);
  return pStored && pStored == leftText.pText() && leftText.nRefCount() == 2 ? pLocal->m_pStorage : nullptr;
}

// The handle in storage of any alignment: released (the storage then
// empty), or made a new reference to a text.
void ReleaseStoredText(void* pStorage) noexcept {
  alignas(CRefString) uint8_t abHandle[sizeof(CRefString)];
  std::memcpy(abHandle, pStorage, sizeof abHandle);
  std::launder(reinterpret_cast<CRefString*>(abHandle))->Release();
  std::memset(pStorage, 0, sizeof abHandle);
}
void StoreText(void* pStorage, const CRefString& text) noexcept {
  alignas(CRefString) uint8_t abHandle[sizeof(CRefString)];
  ::new (static_cast<void*>(abHandle)) CRefString(text);
  std::memcpy(pStorage, abHandle, sizeof abHandle);
}

}  // namespace

void OpAddStr(CExecContext* p) noexcept {
  CStackEntry& left = Top(p, 1);
  CStackEntry& right = Top(p);
  if (!bIsStringKind(left.nKind()) || !bIsStringKind(right.nKind())) return OpAdd(p);
  // s = s + t: the local's reference goes first, so the text grows in place.
  void* pLocalText = pTextStoredBack(p, left);
  if (pLocalText) ReleaseStoredText(pLocalText);
  if (const int r = nAppendStrings(left, right)) {
    if (pLocalText) StoreText(pLocalText, *static_cast<const CRefString*>(left.pValue()));
    ReportOperatorResult(p, &p->m_clError, u"+", r, &left.m_type, &left, &right.m_type, &right);
    if (!p->RaiseFatal()) return;
  }
  static_cast<CRefString*>(right.pValue())->Release();
  --p->m_pStackTop;
}

void OpPow(CExecContext* p) noexcept {
  double adOperands[2] = {0.0, 0.0};
  for (uint32_t i = 0; i < 2; ++i) {
    CStackEntry& slot = Top(p, 1 - i);
    if (nConvertSlotToType(slot, 12, &adOperands[i], &p->m_clError) >= 100 && !p->RaiseError(&p->m_clError)) return;
  }
  p->Pop();
  p->Pop();
  WriteReal(*p->m_pStackTop++, std::pow(adOperands[0], adOperands[1]));
}

void OpNot(CExecContext* p) noexcept {
  int32_t nNot = 0;
  if (!bNotOf(p, &nNot)) return;
  const bool bNull = Top(p).bIsNull();
  p->Pop();
  WriteBoolean(*p->m_pStackTop++, nNot != 0, bNull);
}

void OpNotBool(CExecContext* p) noexcept {
  CStackEntry& top = Top(p);
  if (top.nKind() != 1) return OpNot(p);
  top.Put<int32_t>(top.Get<int32_t>() == 0 ? 1 : 0);
}

void OpOrBool(CExecContext* p) noexcept {
  CStackEntry& left = Top(p, 1);
  if (left.nKind() != 1 || Top(p).nKind() != 1) return OpOr(p);
  left.Put<int32_t>(left.Get<int32_t>() != 0 || Top(p).Get<int32_t>() != 0);
  --p->m_pStackTop;
}

void OpOrBoolJumpIfFalse(CExecContext* p) noexcept {
  if (Top(p, 1).nKind() != 1 || Top(p).nKind() != 1) return OpOrJumpIfFalse(p);
  const int32_t nOffset = ReadS32(p);
  const bool bBothFalse = Top(p, 1).Get<int32_t>() == 0 && Top(p).Get<int32_t>() == 0;
  p->m_pStackTop -= 2;
  if (bBothFalse) JumpBy(p, nOffset);
}

void OpNotJumpIfFalse(CExecContext* p) noexcept {
  if (Top(p).bIsNull()) {
    p->Pop();
    SkipOperand(p, 4);
    return;
  }
  int32_t nNot = 0;
  if (!bNotOf(p, &nNot)) return;
  p->Pop();
  const int32_t nOffset = ReadS32(p);
  if (nNot == 0) JumpBy(p, nOffset);
}

void OpNotBoolJumpIfFalse(CExecContext* p) noexcept {
  if (Top(p).nKind() != 1) return OpNotJumpIfFalse(p);
  const int32_t nOffset = ReadS32(p);
  const bool bTrue = Top(p).Get<int32_t>() != 0;
  --p->m_pStackTop;
  if (bTrue) JumpBy(p, nOffset);
}
