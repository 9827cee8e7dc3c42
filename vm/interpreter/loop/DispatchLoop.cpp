#include "vm/interpreter/loop/DispatchLoop.h"

#include <cstring>

#include "vm/interpreter/loop/ArrayLocalElements.h"
#include "vm/interpreter/loop/ConstantSums.h"
#include "vm/interpreter/loop/FrameOperands.h"
#include "vm/interpreter/loop/LocalCompareJumps.h"
#include "vm/interpreter/loop/LocalSums.h"
#include "vm/interpreter/members/HotMembers.h"
#include "vm/interpreter/loop/HotPaths.h"
#include "vm/interpreter/errors/InterpreterErrors.h"
#include "vm/interpreter/loop/OpcodeLabels.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

using namespace inline_opcodes;

// The top reached the stack's end: commit another page, or raise error 1058
// and drop the slots past the end so that no push writes beyond the memory.
[[gnu::noinline]] void GrowOrRefuse(CExecContext* p) noexcept {
  if (p->m_nStackPagesLeft != 0 && p->nGrowStack(1) == 0) return;
  SetVmError(&p->m_clError, kErrStackExhausted);
  AddSourceLine(&p->m_clError, u"VMstack", __LINE__);
  p->RaiseFatal();
  while (p->m_pStackTop >= p->m_pStackEnd) p->Pop();
}

// A real result d of arithmetic on the left slot goes into that slot
// (which keeps its type word); when the next instruction stores it into a
// real local that takes it directly, both are done at once: the result
// goes straight to the local, without the round trip through the slot
// that the store pops.
inline void RealResultStored(const CRunningCode& code, const uint8_t*& pIp, CStackEntry*& pTop, CStackEntry& left,
                             double d) noexcept {
  if (nOpcodeAt(pIp) == kStoreLocal) {
    CVariable* pVariable = hot::pDirectLocal(code, hot::Peek<uint16_t>(pIp + 1));
    if (left.nCode() == 12 && pVariable && pVariable->m_type.nCode() == 12) {
      hot::StoreWhole(pVariable->m_pStorage, d);
      pTop = &left;
      pIp += 3;
      return;
    }
  }
  hot::StoreWhole(left.m_abValue, d);
  pTop = &left + 1;
}

// Two reals as hot::bRealArithmetic, the result stored as above.
template <class Fn>
inline bool bRealArithmeticStored(const CRunningCode& code, const uint8_t*& pIp, CStackEntry*& pTop, Fn fn) noexcept {
  CStackEntry& left = pTop[-2];
  const CStackEntry& right = pTop[-1];
  if (!hot::bRealKind(left) || !hot::bRealKind(right)) return false;
  RealResultStored(code, pIp, pTop, left, fn(left.Get<double>(), right.Get<double>()));
  return true;
}

// The instructions that follow a constant's push and take it at once,
// without its slot, when the push would not reach the stack's end and the
// other operand is the code's own slot on top (at or above pOwnFloor):
// the push changes nothing else, so the two give what they give one after
// the other. pIp is past the push's opcode; false, changing nothing, when
// the pair is not of that form (the push then runs alone). The opcode
// after the constant is read from the code or the zero guard after it
// (AcceptedCode.h); one that the pair takes is never zero, so it lies in
// the code, and with it the constant.
inline bool bConstantTaken(const CStackEntry* pTop, const CStackEntry* pOwnFloor, const CStackEntry* pEnd) noexcept {
  return pTop >= pOwnFloor && pEnd - pTop > 1;
}

// The bytes of a real constant's push past its opcode: its code, its
// form and its value.
constexpr uint32_t kRealConstantBytes = 12;

// Whether the bytes past a push's opcode at pIp are a real constant (the
// 8-byte typed form of code 12) followed by real arithmetic, whose opcode
// goes to *pnNext.
inline bool bRealConstantOperation(const uint8_t* pIp, uint8_t* pnNext) noexcept {
  if (hot::Peek<uint16_t>(pIp) != 12 || hot::Peek<uint16_t>(pIp + 2) != 2) return false;
  *pnNext = nOpcodeAt(pIp + kRealConstantBytes);
  return *pnNext == kAddReal || *pnNext == kSubReal || *pnNext == kMulReal;
}

inline double dRealOperation(uint8_t nOperation, double a, double b) noexcept {
  return nOperation == kAddReal ? a + b : nOperation == kSubReal ? a - b : a * b;
}

// The arithmetic nNext of the real constant past pIp (checked as above)
// on dLeft, the value of the slot left (the top), then that of each real
// constant with its arithmetic right after (`x * a + b`): each result is
// the next one's left operand as the slot would hand it, without going
// through the slot. The stack's depth stays that of the first pair, so
// the room checked for its constant holds for each. The last result goes
// where RealResultStored puts it.
inline void ApplyRealConstants(const CRunningCode& code, const uint8_t*& pIp, CStackEntry*& pTop, CStackEntry& left,
                               double dLeft, uint8_t nNext) noexcept {
  double d = dLeft;
  for (;;) {
    d = dRealOperation(nNext, d, hot::Peek<double>(pIp + 4));
    pIp += kRealConstantBytes + 1;
    if (nOpcodeAt(pIp) != kPushTypedConst || !bRealConstantOperation(pIp + 1, &nNext)) break;
    ++pIp;
  }
  RealResultStored(code, pIp, pTop, left, d);
}

// A real constant with the real arithmetic that follows: the top slot is
// its left operand.
inline bool bRealConstantArithmetic(const CRunningCode& code, const uint8_t*& pIp, CStackEntry*& pTop,
                                    const CStackEntry* pOwnFloor, const CStackEntry* pEnd) noexcept {
  uint8_t nNext;
  if (!bConstantTaken(pTop, pOwnFloor, pEnd) || !bRealConstantOperation(pIp, &nNext) || !hot::bRealKind(pTop[-1]))
    return false;
  ApplyRealConstants(code, pIp, pTop, pTop[-1], pTop[-1].Get<double>(), nNext);
  return true;
}

// OP_PUSH_LOCAL_REAL8 of a real local with a real constant and its
// arithmetic after it (`x * c`), as the three do it: the local's push, then
// the pair above. pIp is past the local push's opcode; the two pushes must
// not reach the stack's end, and the arithmetic's opcode must lie in the
// code. False, changing nothing, for any other form.
inline bool bRealLocalConstantArithmetic(const CRunningCode& code, SCodeSpan span, const uint8_t*& pIp,
                                         CStackEntry*& pTop, const CStackEntry* pEnd) noexcept {
  constexpr uint32_t kConstantAt = 3;  // past the local's operand and the constant push's opcode
  uint8_t nNext;
  if (pEnd - pTop <= 2 || !bInCode(span, uintptr_t(pIp) + kConstantAt + kRealConstantBytes) ||
      nOpcodeAt(pIp + 2) != kPushTypedConst || !bRealConstantOperation(pIp + kConstantAt, &nNext))
    return false;
  const CVariable* pVariable = code.pLocalOrNull(hot::Peek<uint16_t>(pIp));
  if (!hot::bTypedLocal(pVariable, 12)) return false;
  // The pushed slot gets its type word; its value is the result (the
  // local's value goes to the arithmetic as it is, not through the slot).
  CStackEntry& left = *pTop;
  hot::SetPlain(left, 12);
  pIp += kConstantAt;
  ApplyRealConstants(code, pIp, pTop, left, hot::Peek<double>(static_cast<const uint8_t*>(pVariable->m_pStorage)), nNext);
  return true;
}

// A 32-bit integer constant with the integer compare-jump that follows:
// the top slot is compared with it as hot::nIntJump compares two slots.
inline hot::EJump nIntConstantJump(SCodeSpan span, const uint8_t*& pIp, CStackEntry*& pTop,
                                   const CStackEntry* pOwnFloor, const CStackEntry* pEnd) noexcept {
  constexpr uint32_t kConstantBytes = 4, kJumpBytes = 4;
  if (!bConstantTaken(pTop, pOwnFloor, pEnd)) return hot::kDeclined;
  const uint8_t nNext = nOpcodeAt(pIp + kConstantBytes);
  const CStackEntry& left = pTop[-1];
  if (nNext < kNeIntJump || nNext > kGtIntJump || !hot::bInt32Kind(left.nKind())) return hot::kDeclined;
  const int32_t a = left.Get<int32_t>(), b = hot::Peek<int32_t>(pIp);
  const uint8_t* pJump = pIp + kConstantBytes + 1;
  if (hot::bIntHolds(hot::Op(nNext - kNeIntJump), a, b)) {
    pIp = pJump + kJumpBytes;
    --pTop;
    return hot::kFellThrough;
  }
  if (!hot::bJump(span, pJump)) return hot::kDeclined;
  pIp = pJump;
  --pTop;
  return hot::kJumped;
}

// Read as plain memory, without ordering (one load of the context's
// field): a stop written by another thread is seen at the next test.
inline bool bStopped(const CExecContext* p, ELoopEnd end) noexcept {
  return end == ELoopEnd::kStateReturn ? *reinterpret_cast<const volatile int32_t*>(&p->m_nState) >= kStateReturn
                                       : !*reinterpret_cast<const volatile bool*>(&p->m_bRun);
}

}  // namespace

// Threaded dispatch: every inline form ends with its own jump to the next
// opcode's label (no return to one shared switch, so the jumps are
// predicted apart), and every opcode without an inline form jumps to the
// table call. The label table maps each opcode byte to its form's label.
#define KP_TARGET(n)                                                                                      \
  ((n) == kJump             ? &&lJump                                                                     \
   : (n) == kReturnValue    ? &&lReturnValue                                                              \
   : (n) == kPushEmpty      ? &&lPushEmpty                                                                \
   : (n) == kAdd            ? &&lAdd                                                                      \
   : (n) == kSub            ? &&lSub                                                                      \
   : (n) == kPushTypedConst ? &&lPushTypedConst                                                           \
   : (n) == kForStepInt     ? &&lForStepInt                                                               \
   : (n) == kAddInt         ? &&lAddInt                                                                   \
   : (n) == kSubInt         ? &&lSubInt                                                                   \
   : (n) == kAddReal        ? &&lAddReal                                                                  \
   : (n) == kSubReal        ? &&lSubReal                                                                  \
   : (n) == kMulReal        ? &&lMulReal                                                                  \
   : (n) == kPushLocal      ? &&lPushLocal                                                                \
   : (n) == kStoreLocal     ? &&lStoreLocal                                                               \
   : (n) == kPushLocalInt32 ? &&lPushLocalInt32                                                           \
   : (n) == kPushInt32      ? &&lPushInt32                                                                \
   KP_COMPARE_JUMP_TARGETS(n)                                                                             \
   : (n) == kPushLocalReal8 ? &&lPushLocalReal8                                                           \
   : (n) == kIncLocalInt32  ? &&lIncLocalInt32                                                            \
   : (n) == kDecLocalInt32  ? &&lDecLocalInt32                                                            \
   : (n) == kLocalToCurrentObject ? &&lLocalToCurrentObject                                               \
                            : &&lTable)

// To the next instruction; after a push, through the stack's end check.
#define KP_NEXT goto* kTargets[nOpcodeAt(pIp++)]
// The jumps and the FOR step run inline only while the run flag is set
// (the fused compare-jumps read it after a jump taken): with the flag down
// the loop's end test decides, so that a loop made of inline forms only is
// stopped by another thread or by the end of the application at its next
// pass. Before the form, a stop sends it through its handler.
#define KP_UNLESS_STOPPED                           \
  do {                                              \
    if (!hot::bRunFlag(p)) [[unlikely]] goto lTable;     \
  } while (false)
#define KP_NEXT_PUSHED                \
  do {                                \
    if (pTop >= pEnd) [[unlikely]]    \
      goto lStackEnd;                 \
    KP_NEXT;                          \
  } while (false)
// An inline form that takes n slots runs only when the frame holds them;
// else its handler's road refuses the instruction. The lowest top that
// holds n slots is kept for each n, so that the test is one compare.
#define KP_TAKES(n)                                      \
  do {                                                   \
    if (pTop < pFloorTakes##n) [[unlikely]] goto lTable; \
  } while (false)
// An inline form that may decline: the handler's general path runs instead.
#define KP_OR_TABLE(bDone) \
  do {                     \
    if (bDone) KP_NEXT;    \
    goto lTable;           \
  } while (false)
#define KP_PUSH_OR_TABLE(bDone)   \
  do {                            \
    if (bDone) KP_NEXT_PUSHED;    \
    goto lTable;                  \
  } while (false)
#define KP_JUMP_OR_TABLE(nJump)                          \
  do {                                                   \
    KP_TAKES(2);                                         \
    const hot::EJump nHow = (nJump);                     \
    if (nHow == hot::kFellThrough) [[likely]] KP_NEXT;   \
    if (nHow == hot::kDeclined) goto lTable;             \
    if (!hot::bRunFlag(p)) [[unlikely]] goto lPause;          \
    KP_NEXT;                                             \
  } while (false)

void RunDispatchLoop(CExecContext* p, CRunningCode* pCode, ELoopEnd end) noexcept {
  static const void* const kTargets[256] = {KP_ALL_TARGETS};
  const uint8_t* pIp = pCode->m_pIp;
  // The code's bytes, for the jumps' checks: a running code keeps its
  // block while the loop runs it (its instruction pointer moves only
  // inside that block).
  const SCodeSpan span = CodeSpan(*pCode->m_pBlock);
  const uintptr_t nEndOfCode = nCodeEnd(span);
  CStackEntry* pTop = p->m_pStackTop;
  const CStackEntry* pEnd = p->m_pStackEnd;
  const CStackEntry* pFloorTakes1 = p->pRunFloor() + 1;
  const CStackEntry* pFloorTakes2 = pFloorTakes1 + 1;
  // The operand counts of the table the loop last dispatched through.
  const OpcodeHandler* pCountedTable = p->m_pOpcodeTable;
  const uint8_t* pOperandCounts = pFrameOperandCounts(pCountedTable);
  hot::SPairMemory pairs;
  // The last local compare-jump and local sum checked (forgotten with the
  // pairs).
  hot::SCompareJumpMemo compares;
  hot::SLocalSumMemo sums;
  // The FOR step's jumps back (the span never changes in a run; the other
  // jumps ran no faster through it).
  hot::SJumpMemo jumps;
  if (bStopped(p, end)) return;
  KP_NEXT;

lJump:
  KP_UNLESS_STOPPED;
  KP_OR_TABLE(hot::bJump(span, pIp));
lAdd:
  KP_TAKES(2);
  KP_OR_TABLE(hot::bAddIntegers64(pTop, false));
lSub:
  KP_TAKES(2);
  KP_OR_TABLE(hot::bAddIntegers64(pTop, true));
lAddInt:
  KP_TAKES(2);
  // As its handler: two 32-bit integers, else the common cases of OP_ADD.
  KP_OR_TABLE(hot::bAddInt32s(pTop, false) || hot::bAddIntegers64(pTop, false));
lSubInt:
  KP_TAKES(2);
  KP_OR_TABLE(hot::bAddInt32s(pTop, true) || hot::bAddIntegers64(pTop, true));
lAddReal:
  KP_TAKES(2);
  KP_OR_TABLE(bRealArithmeticStored(*pCode, pIp, pTop, [](double a, double b) { return a + b; }));
lSubReal:
  KP_TAKES(2);
  KP_OR_TABLE(bRealArithmeticStored(*pCode, pIp, pTop, [](double a, double b) { return a - b; }));
lMulReal:
  KP_TAKES(2);
  KP_OR_TABLE(bRealArithmeticStored(*pCode, pIp, pTop, [](double a, double b) { return a * b; }));
lStoreLocal:
  KP_TAKES(1);
  KP_OR_TABLE(hot::bStoreLocal(*pCode, pIp, pTop));
lIncLocalInt32:
  // With the jump back that closes a loop, else alone.
  if (!hot::bStepLocalInt32(*pCode, pIp, 1)) goto lTable;
  if (nOpcodeAt(pIp) == kJump && hot::bRunFlag(p)) {
    const uint8_t* pAt = pIp + 1;
    if (hot::bJump(span, pAt)) pIp = pAt;
  }
  KP_NEXT;
lDecLocalInt32:
  KP_OR_TABLE(hot::bStepLocalInt32(*pCode, pIp, uint32_t(-1)));
KP_COMPARE_JUMP_FORMS(KP_JUMP_OR_TABLE, span)
lForStepInt:
  KP_UNLESS_STOPPED;
  KP_OR_TABLE(hot::bForStepInt(p, span, pIp, jumps));
lPushEmpty:
  hot::PushEmpty(pTop);
  KP_NEXT_PUSHED;
lPushInt32:
  // With the addition or the compare-jump that follows, else alone.
  if (hot::bConstantSum(pIp, pTop, pFloorTakes1, pEnd)) KP_NEXT;
  {
    const hot::EJump nHow = nIntConstantJump(span, pIp, pTop, pFloorTakes1, pEnd);
    if (nHow == hot::kFellThrough) [[likely]] KP_NEXT;
    if (nHow == hot::kJumped) {
      if (!hot::bRunFlag(p)) [[unlikely]] goto lPause;
      KP_NEXT;
    }
  }
  hot::bPushInt32(pIp, pTop);
  KP_NEXT_PUSHED;
lPushTypedConst:
  // With the real arithmetic that follows, else alone.
  if (bRealConstantArithmetic(*pCode, pIp, pTop, pFloorTakes1, pEnd)) KP_NEXT;
  KP_PUSH_OR_TABLE(hot::bPushTypedConst(pIp, pTop));
lPushLocal:
  // A sum stored into a local (the two pushes, the arithmetic and the
  // store at once), else a plain value, else an array's element at an
  // integer local (the array's push, the index's and the element
  // instruction at once).
  if (hot::bLocalSumStored(*pCode, nEndOfCode, pIp, pTop, pEnd, sums)) KP_NEXT;
  if (hot::bPushLocal(*pCode, pIp, pTop)) KP_NEXT_PUSHED;
  KP_PUSH_OR_TABLE(hot::bArrayLocalElement(*pCode, span, pIp, pTop, pFloorTakes1, pEnd));
lPushLocalInt32:
  // With a constant and the compare-jump that follow, else alone.
  {
    const hot::EJump nHow = hot::nLocalConstantJump(*pCode, span, nEndOfCode, pIp, pTop, pEnd, compares);
    if (nHow == hot::kFellThrough) [[likely]] KP_NEXT;
    if (nHow == hot::kJumped) {
      if (!hot::bRunFlag(p)) [[unlikely]] goto lPause;
      KP_NEXT;
    }
  }
  KP_PUSH_OR_TABLE(hot::bPushLocalFixed(*pCode, pIp, pTop, 4, 8));
lPushLocalReal8:
  // With a real constant and its arithmetic after it, else alone.
  if (bRealLocalConstantArithmetic(*pCode, span, pIp, pTop, pEnd)) KP_NEXT;
  KP_PUSH_OR_TABLE(hot::bPushLocalFixed(*pCode, pIp, pTop, 8, 12));
lLocalToCurrentObject:
  // With the member instruction that follows (a read pushes, a write
  // pops), or with the method call after its arguments' pushes, which
  // leaves the loop's state as a handler does.
  switch (hot::nLocalPair(p, *pCode, pIp, pTop, pairs)) {
    case hot::ELocalPair::kMember: KP_NEXT_PUSHED;
    case hot::ELocalPair::kNotRun: goto lTable;
    case hot::ELocalPair::kRanFlat:
      // No handler ran: the pairs' memory holds.
      if (p->m_pStackTop < p->m_pStackEnd) [[likely]] goto lAfterFlatCall;
      break;
    case hot::ELocalPair::kRan: break;
  }
  if (p->m_pStackTop >= p->m_pStackEnd) [[unlikely]]
    GrowOrRefuse(p);
  goto lReload;

lReturnValue:
  if (!hot::bReturnPlain(p, pTop)) goto lTable;
  pCode->m_pIp = pIp;
  p->m_pStackTop = pTop;
  goto lReload;

lTable:
  // Through the context's table, with the stack's end checked after it.
  pCode->m_pIp = pIp;
  p->m_pStackTop = pTop;
  {
    const uint8_t nOpcode = nOpcodeAt(pIp - 1);
    const OpcodeHandler* pTable = p->m_pOpcodeTable;
    if (pTable != pCountedTable) [[unlikely]] {
      pCountedTable = pTable;
      pOperandCounts = pFrameOperandCounts(pTable);
    }
    if (p->bRunHolds(pOperandCounts[nOpcode])) [[likely]]
      pTable[nOpcode].pfnHandler(p);
    else
      RefuseFrameOperands(p);
  }
  if (p->m_pStackTop >= p->m_pStackEnd) [[unlikely]]
    GrowOrRefuse(p);
  goto lReload;
lPause:
  // A jump taken with the run flag down.
  pCode->m_pIp = pIp;
  p->m_pStackTop = pTop;
  goto lReload;
lStackEnd:
  pCode->m_pIp = pIp;
  p->m_pStackTop = pTop;
  GrowOrRefuse(p);
lReload:
  // After a handler (every road out of the inline forms comes here).
  pairs.Forget();
  compares.pSite = nullptr;
  sums.pSite = nullptr;
  pFloorTakes1 = p->pRunFloor() + 1;
  pFloorTakes2 = pFloorTakes1 + 1;
lAfterFlatCall:
  // A call that ran flat changed only the position, the top and the
  // stack's end: it returns to this same running code, whose locals the
  // memories name.
  pIp = pCode->m_pIp;
  pTop = p->m_pStackTop;
  pEnd = p->m_pStackEnd;
  if (!bStopped(p, end)) KP_NEXT;
  pCode->m_pIp = pIp;
  p->m_pStackTop = pTop;
  return;
}

#undef KP_TAKES
#undef KP_JUMP_OR_TABLE
#undef KP_UNLESS_STOPPED
#undef KP_PUSH_OR_TABLE
#undef KP_OR_TABLE
#undef KP_NEXT_PUSHED
#undef KP_NEXT
#undef KP_TARGET

void DispatchOne(CExecContext* p, CRunningCode* pCode) noexcept {
  const uint8_t nOpcode = nOpcodeAt(pCode->m_pIp++);
  if (bFrameHoldsOperands(p, nOpcode)) p->m_pOpcodeTable[nOpcode].pfnHandler(p);
  if (p->m_pStackTop >= p->m_pStackEnd) [[unlikely]]
    GrowOrRefuse(p);
}
