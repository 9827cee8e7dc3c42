// The service operations on the running procedure's arguments by position:
// as many as the larger of the number passed and the number the code
// declares. The declared parameters are its first variables; the arguments
// passed beyond them follow all of its declared variables.
#include <algorithm>
#include <cstdint>

#include "vm/interpreter/loop/InstructionSupport.h"
#include "vm/interpreter/errors/InterpreterErrors.h"
#include "vm/interpreter/service/ServiceOperations.h"
#include "vm/code/codeinstances/CodeInstance.h"
#include "vm/code/codemodules/CodeModule.h"
#include "vm/types/variablemodel/Variable.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

// Errors of the argument operations.
enum : uint32_t {
  // Raised with the index asked for, the number of arguments and the index less one.
  kErrArgumentIndex = 1144,
  kErrRangeStart = 1145,
  kErrNegativeCount = 1146,
  kErrRangeEnd = 1147,
};
// What operation 42 counts, and its new-feature place otherwise.
constexpr uint16_t kCountAll = 23;
// Answers the number passed as it is: unlike the other count, it is neither raised to the declared
// parameters nor cut to what the frame holds.
constexpr uint16_t kCountPassed = 26;
constexpr uint32_t kPlaceArgumentCount = 35;

const CRunningCode& ArgumentsCode(const CExecContext* p) noexcept { return *pScopeCode(p); }

// Zero when the running code has no instance, so callers need no null test of their own.
uint32_t nPassed(const CExecContext* p) noexcept {
  const CCodeInstance* pInstance = ArgumentsCode(p).m_pInstance;
  return pInstance ? pInstance->nArgCount() : 0;
}
uint32_t nDeclared(const CExecContext* p) noexcept {
  const CCodeInstance* pInstance = ArgumentsCode(p).m_pInstance;
  return pInstance && pInstance->pModule() ? pInstance->pModule()->nDeclared() : 0;
}
// Counts all the declared variables, parameters included, which makes it the frame index of the
// first argument passed beyond the declared ones.
uint32_t nDeclaredVariables(const CExecContext* p) noexcept {
  const CCodeInstance* pInstance = ArgumentsCode(p).m_pInstance;
  return pInstance && pInstance->pModule() ? uint32_t(pInstance->pModule()->Locals().size()) : 0;
}
// With 2 declared parameters, 4 declared variables, 5 arguments passed and 7 locals in the frame,
// there are 3 extra arguments and room for 3, so the answer is 5. With 6 locals only 2 extras are
// held and the answer is 4. The cut keeps the positions up to this count within the frame.
uint32_t nArguments(const CExecContext* p) noexcept {
  const uint32_t nDeclaredCount = nDeclared(p);
  const uint32_t nPassedCount = nPassed(p);
  const uint32_t nExtra = nPassedCount > nDeclaredCount ? nPassedCount - nDeclaredCount : 0;
  // Only as many as the frame holds.
  const uint32_t nLocals = ArgumentsCode(p).nLocalCount();
  const uint32_t nExtraHeld = nLocals > nDeclaredVariables(p) ? nLocals - nDeclaredVariables(p) : 0;
  return std::min(nDeclaredCount, nLocals) + std::min(nExtra, nExtraHeld);
}
// The variable of argument i (1-based, within the arguments).
CVariable* pArgumentVariable(const CExecContext* p, uint32_t i) noexcept {
  const uint32_t nDeclaredCount = nDeclared(p);
  // Declared parameters sit at i - 1; later arguments skip the other declared variables. With 2
  // parameters and 4 declared variables, argument 2 is local 1, argument 3 is local 4 and argument
  // 4 is local 5.
  const uint32_t nIndex = i <= nDeclaredCount ? i - 1 : nDeclaredVariables(p) + (i - 1 - nDeclaredCount);
  return ArgumentsCode(p).pLocal(nIndex);
}

// Pops a number; false (raised) when the top is none.
bool bPopNumber(CExecContext* p, int32_t* pn) noexcept {
  // On failure the slot stays on the stack; it is dropped only once the number has been read.
  if (!p->bGetInt32At(0, pn)) {
    p->RaiseFatal();
    return false;
  }
  --p->m_pStackTop;
  return true;
}

// The result is constantly false, so a bool caller can return it directly and a void one discards
// it with a cast.
bool bRaise(CExecContext* p, uint32_t nError, int32_t a, int32_t b = 0, int32_t c = 0) noexcept {
  SetVmError(&p->m_clError, nError, a, b, c);
  p->RaiseFatal();
  return false;
}

// The variable of argument i (1-based); null (raised) outside the arguments.
CVariable* pArgumentAt(CExecContext* p, int32_t i) noexcept {
  const uint32_t nCount = nArguments(p);
  // The test for less than 1 comes first, so a negative index never reaches the unsigned
  // comparison.
  if (i < 1 || uint32_t(i) > nCount) {
    bRaise(p, kErrArgumentIndex, i, int32_t(nCount), i - 1);
    return nullptr;
  }
  return pArgumentVariable(p, uint32_t(i));
}

void PushReferenceTo(CExecContext* p, CVariable* pVariable) noexcept {
  // The slot needs a reference of its own, because the frame keeps the one it already has.
  pVariable->AddRef();
  IVariable* pObject = pVariable;
  (p->m_pStackTop++)->SetRaw(kSlotValueObject, &pObject, sizeof pObject, 1);
}

// References to the arguments first to last (1-based, cut at the count),
// then the number pushed plus the operand.
void PushRange(CExecContext* p, int32_t nFirst, int32_t nLast, uint32_t nOperand) noexcept {
  // An end past the last argument is no error, it is just cut. If nFirst lies beyond the cut end,
  // no reference is pushed and the number on top is nOperand alone.
  const int32_t nEnd = std::min(nLast, int32_t(nArguments(p)));
  int32_t nPushed = 0;
  // Room is asked for the references and the number above them: arguments 2 to 4 need 4 - 2 + 2 =
  // 4 slots. It is asked before the first push, so a refusal leaves no partial range on the stack.
  if (nFirst <= nEnd && p->nEnsureStackRoom(uint32_t(nEnd - nFirst + 2)) != 0) {
    p->RaiseFatal();
    return;
  }
  for (int32_t i = nFirst; i <= nEnd; ++i, ++nPushed) PushReferenceTo(p, pArgumentVariable(p, uint32_t(i)));
  (p->m_pStackTop++)->SetInt32(nPushed + int32_t(nOperand));
}

// The low byte comes first: 0x34 then 0x12 gives 0x1234. Two statements are used because the order
// of two reads within one expression would not be fixed.
uint32_t nReadPair(CExecContext* p) noexcept {
  const uint32_t nLow = ReadU8(p);
  return nLow | uint32_t(ReadU8(p)) << 8;
}

}  // namespace

void PushParameterValue(CExecContext* p) noexcept {
  int32_t i = 0;
  if (!bPopNumber(p, &i)) return;
  CVariable* pArgument = pArgumentAt(p, i);
  if (!pArgument) return;
  // The value is written into the free slot above the top, and the top moves only after success,
  // so a failed read leaves no half-made entry counted on the stack.
  if (!pArgument->bGetPropriete(p->m_pStackTop, p, &p->m_clError, 0)) {
    p->RaiseFatal();
    return;
  }
  ++p->m_pStackTop;
}

void PushParameterObject(CExecContext* p) noexcept {
  int32_t i = 0;
  if (!bPopNumber(p, &i)) return;
  if (CVariable* pArgument = pArgumentAt(p, i)) PushReferenceTo(p, pArgument);
}

// The index lies on top with the value below it. A refused index leaves the value on the stack;
// once the assignment is tried, the value is popped whether or not it succeeds.
void SetParameterValue(CExecContext* p) noexcept {
  int32_t i = 0;
  if (!bPopNumber(p, &i)) return;
  CVariable* pArgument = pArgumentAt(p, i);
  if (!pArgument) return;
  const bool bDone = pArgument->bSetPropriete(Top(p), p, &p->m_clError, 0);
  p->Pop();
  if (!bDone) p->RaiseFatal();
}

void PushParameterCount(CExecContext* p) noexcept {
  const uint16_t nWhat = ReadU16(p);
  if (nWhat == kCountAll) return (p->m_pStackTop++)->SetInt32(int32_t(nArguments(p)));
  if (nWhat == kCountPassed) return (p->m_pStackTop++)->SetInt32(int32_t(nPassed(p)));
  RaiseNewFeature(p, kPlaceArgumentCount);
}

void PushAllArguments(CExecContext* p, bool bBeyondDeclared) noexcept {
  const uint32_t nOperand = nReadPair(p);
  // With 2 declared parameters and 2 passed, the range beyond them starts at 3 and ends at 2, so
  // it is empty and no error.
  PushRange(p, bBeyondDeclared ? int32_t(nDeclared(p)) + 1 : 1, int32_t(nArguments(p)), nOperand);
}

void PushParametersFrom(CExecContext* p) noexcept {
  const uint16_t k = ReadU16(p);
  int32_t s = 0;
  if (!bPopNumber(p, &s)) return;
  // Only a start below 1 is refused; a start past the last argument gives an empty range.
  if (s < 1) return void(bRaise(p, kErrRangeStart, s));
  PushRange(p, s, int32_t(nArguments(p)), k);
}

void PushFirstParameters(CExecContext* p) noexcept {
  const uint16_t k = ReadU16(p);
  int32_t n = 0;
  if (!bPopNumber(p, &n)) return;
  if (n < 1) return void(bRaise(p, kErrRangeStart, n));
  // Asking for the first 10 of 3 arguments pushes 3 references.
  PushRange(p, 1, n, k);
}

void PushParametersCounted(CExecContext* p) noexcept {
  const uint16_t k = ReadU16(p);
  int32_t n = 0, s = 0;
  // The count is on top and the start below it, so they are popped in that order.
  if (!bPopNumber(p, &n) || !bPopNumber(p, &s)) return;
  if (s < 1) return void(bRaise(p, kErrRangeStart, s));
  if (n < 0) return void(bRaise(p, kErrNegativeCount, n));
  // The sum is made in 64 bits and then capped: start 2 and count 3 end at 4, while start 2 and
  // count 2147483647 would exceed an int32_t. A count of 0 ends just before the start and so gives
  // an empty range.
  PushRange(p, s, int32_t(std::min<int64_t>(int64_t(s) + n - 1, INT32_MAX)), k);
}

void PushParametersBetween(CExecContext* p) noexcept {
  const uint16_t k = ReadU16(p);
  int32_t e = 0, s = 0;
  if (!bPopNumber(p, &e) || !bPopNumber(p, &s)) return;
  if (s < 1) return void(bRaise(p, kErrRangeStart, s));
  // Reversed bounds are an error here, unlike a zero count in PushParametersCounted; equal bounds
  // give one argument.
  if (e < s) return void(bRaise(p, kErrRangeEnd, e, s));
  PushRange(p, s, e, k);
}
