/*
 * Runs byte code by handling frequent opcodes inline and sending the others, and the cases an
 * inline form declines, through the context's opcode table. The instruction pointer and stack top
 * live in locals meanwhile, so they are written back before a handler runs and read again after
 * it. The stack must have a free slot at each instruction, which the growth check after pushes and
 * handlers restores. Stop conditions are tested on entry and after a handler or a growth, not
 * after a plain inline form.
 */
#include "vm/Source/DispatchLoop.h"

#include "vm/Source/HotPaths.h"
#include "vm/Source/InterpreterErrors.h"
#include "vm/variables/VariableErrors.h"

namespace {

// Opcodes of the inline forms; they mean the same in all three tables.
enum : uint8_t {
  kJump = 20,
  kAdd = 45,
  kSub = 46,
  kPushTypedConst = 75,
  kForStepInt = 112,
  kAddReal = 138,
  kSubReal = 139,
  kMulReal = 140,
  kPushLocal = 157,
  kStoreLocal = 158,
  kPushLocalInt32 = 162,
  kPushInt32 = 163,
  // The values count up from here to kGtRealJump, 201, so the order of these names is part of the
  // encoding.
  kNeIntJump = 190,
  kLtIntJump,
  kLeIntJump,
  kEqIntJump,
  kGeIntJump,
  kGtIntJump,
  kNeRealJump,
  kLtRealJump,
  kLeRealJump,
  kEqRealJump,
  kGeRealJump,
  kGtRealJump,
  kPushLocalReal8 = 213,
  kIncLocalInt32 = 216,
  kDecLocalInt32 = 219,
};

// The top reached the stack's end: commit another page, or raise error 1058
// and drop the slots past the end so that no push writes beyond the memory.
[[gnu::noinline]] void GrowOrRefuse(CExecContext* p) noexcept {
  // nGrowStack answers 0 on success, and it is not called when no page is left.
  if (p->m_nStackPagesLeft != 0 && p->nGrowStack(1) == 0) return;
  SetVmError(&p->m_clError, kErrStackExhausted);
  AddSourceLine(&p->m_clError, u"VMstack", __LINE__);
  p->RaiseFatal();
  while (p->m_pStackTop >= p->m_pStackEnd) p->Pop();
}

// With kStateReturn the state alone decides and m_bRun is not looked at; otherwise m_bRun alone
// decides.
inline bool bStopped(const CExecContext* p, ELoopEnd end) noexcept {
  return end == ELoopEnd::kStateReturn ? p->m_nState >= kStateReturn : !p->m_bRun;
}

}  // namespace

void RunDispatchLoop(CExecContext* p, CRunningCode* pCode, ELoopEnd end) noexcept {
  const uint8_t* pIp = pCode->m_pIp;
  CStackEntry* pTop = p->m_pStackTop;
  const CStackEntry* pEnd = p->m_pStackEnd;
  if (bStopped(p, end)) return;
  for (;;) {
    switch (*pIp++) {
      case kJump: hot::bJump(pIp); continue;
      case kAdd: if (hot::bAddIntegers64(pTop, false)) continue; break;
      case kSub: if (hot::bAddIntegers64(pTop, true)) continue; break;
      case kAddReal: if (hot::bRealArithmetic(pTop, [](double a, double b) { return a + b; })) continue; break;
      case kSubReal: if (hot::bRealArithmetic(pTop, [](double a, double b) { return a - b; })) continue; break;
      case kMulReal: if (hot::bRealArithmetic(pTop, [](double a, double b) { return a * b; })) continue; break;
      case kStoreLocal: if (hot::bStoreLocal(*pCode, pIp, pTop)) continue; break;
      case kIncLocalInt32: hot::bStepLocalInt32(*pCode, pIp, 1); continue;
      // The step is unsigned: minus one is passed as 4294967295, which modulo 2 to the 32 takes
      // one away, so 5 becomes 4.
      case kDecLocalInt32: hot::bStepLocalInt32(*pCode, pIp, uint32_t(-1)); continue;
      case kNeIntJump: if (hot::bIntJump<hot::kNe>(pIp, pTop)) continue; break;
      case kLtIntJump: if (hot::bIntJump<hot::kLt>(pIp, pTop)) continue; break;
      case kLeIntJump: if (hot::bIntJump<hot::kLe>(pIp, pTop)) continue; break;
      case kEqIntJump: if (hot::bIntJump<hot::kEq>(pIp, pTop)) continue; break;
      case kGeIntJump: if (hot::bIntJump<hot::kGe>(pIp, pTop)) continue; break;
      case kGtIntJump: if (hot::bIntJump<hot::kGt>(pIp, pTop)) continue; break;
      case kNeRealJump: if (hot::bRealJump<hot::kNe>(pIp, pTop)) continue; break;
      case kLtRealJump: if (hot::bRealJump<hot::kLt>(pIp, pTop)) continue; break;
      case kLeRealJump: if (hot::bRealJump<hot::kLe>(pIp, pTop)) continue; break;
      case kEqRealJump: if (hot::bRealJump<hot::kEq>(pIp, pTop)) continue; break;
      case kGeRealJump: if (hot::bRealJump<hot::kGe>(pIp, pTop)) continue; break;
      case kGtRealJump: if (hot::bRealJump<hot::kGt>(pIp, pTop)) continue; break;
      // Pushes: the stack's end is checked after each.
      case kPushInt32: hot::bPushInt32(pIp, pTop); goto pushed;
      case kPushTypedConst: if (hot::bPushTypedConst(pIp, pTop)) goto pushed; break;
      case kPushLocal: if (hot::bPushLocal(*pCode, pIp, pTop)) goto pushed; break;
      case kPushLocalInt32: hot::bPushLocalFixed(*pCode, pIp, pTop, 4, 8); goto pushed;
      case kPushLocalReal8: hot::bPushLocalFixed(*pCode, pIp, pTop, 8, 12); goto pushed;
      case kForStepInt: hot::ForStepInt(p, pIp); continue;
      default: break;
    }
    // Through the table.
    pCode->m_pIp = pIp;
    p->m_pStackTop = pTop;
    // pIp[-1] is the opcode just read. An inline form that declines must therefore leave pIp and
    // pTop untouched, or the wrong handler would run or miss its operands.
    p->m_pOpcodeTable[pIp[-1]].pfnHandler(p);
    if (p->m_pStackTop >= p->m_pStackEnd) [[unlikely]]
      GrowOrRefuse(p);
    // A handler may have jumped, pushed, popped or grown the stack, so all three locals are stale
    // here.
    pIp = pCode->m_pIp;
    pTop = p->m_pStackTop;
    pEnd = p->m_pStackEnd;
    if (bStopped(p, end)) break;
    continue;
  pushed:
    // The push has already written its slot. If the stack holds 100 slots, the push that fills the
    // last one comes here, before another can write past the end.
    if (pTop >= pEnd) [[unlikely]] {
      pCode->m_pIp = pIp;
      p->m_pStackTop = pTop;
      GrowOrRefuse(p);
      pIp = pCode->m_pIp;
      pTop = p->m_pStackTop;
      pEnd = p->m_pStackEnd;
      if (bStopped(p, end)) break;
    }
  }
  pCode->m_pIp = pIp;
  p->m_pStackTop = pTop;
}

// Runs one instruction through the table, without inline forms or a stop test; the caller looks at
// the state itself.
void DispatchOne(CExecContext* p, CRunningCode* pCode) noexcept {
  const uint8_t nOpcode = *pCode->m_pIp++;
  p->m_pOpcodeTable[nOpcode].pfnHandler(p);
  if (p->m_pStackTop >= p->m_pStackEnd) [[unlikely]]
    GrowOrRefuse(p);
}
