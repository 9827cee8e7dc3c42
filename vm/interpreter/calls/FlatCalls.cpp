#include "vm/interpreter/calls/FlatCalls.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>
#include <vector>

#include "common/values/TypeCodes.h"
#include "vm/interpreter/loop/CodeBounds.h"
#include "vm/interpreter/loop/HotPaths.h"
#include "vm/interpreter/procedures/KeptCodeAddresses.h"
#include "vm/interpreter/calls/LightCalls.h"
#include "vm/interpreter/loop/LoopRegisters.h"
#include "vm/interpreter/loop/OpcodeLabels.h"
#include "vm/interpreter/procedures/ProcedureCalls.h"
#include "vm/code/codemodules/CodeModule.h"
#include "vm/code/codestore/CodeEntry.h"
#include "vm/code/codestore/CodeStore.h"

namespace {

using namespace inline_opcodes;

// The codes of the locals a flat frame holds in its slots, and of the
// results a flat procedure may declare besides none (0).
bool bFlatNumberCode(uint16_t nCode) noexcept {
  return nCode == kTypeInt32 || nCode == kTypeInt64 || nCode == kTypeReal64;
}

constexpr uint32_t kNoInstruction = ~0u;

// The most slots a flat procedure's code may hold at once above its
// locals: each frame is given room for them when it is laid, so that the
// pushes need not look for the stack's end.
constexpr int32_t kFlatOperandSlots = 32;

bool bJumpForm(uint8_t nOpcode) noexcept {
  return nOpcode == kJump || (nOpcode >= kNeIntJump && nOpcode <= kGtRealJump);
}

// Where the jump form at nAt lands (the forms count from the end of their
// 4-byte operand).
int64_t nJumpTarget(const uint8_t* pCode, uint32_t nAt) noexcept {
  return int64_t(nAt) + 5 + hot::Peek<int32_t>(pCode + nAt + 1);
}

// The code as the flat loop runs it, checked once so that the loop checks
// nothing of it: every instruction is one the loop runs; each local an
// instruction names is one of the code's, of the type its typed form
// reads or steps; each call's count is the constant pushed just before it
// (the call being no jump's target) and it asks no flag but the result
// bit; every road from the start meets the same number of the code's own
// slots at each instruction, at most kFlatOperandSlots, never takes a slot
// below them and ends at a return (none runs past the code's end). The call plan found the code
// plain first: its instructions end inside it and its jumps land on
// instruction starts.
class CFlatCodeCheck {
 public:
  CFlatCodeCheck(const CCodeModule& module) noexcept
      : m_pCode(module.pByteCode()), m_nLength(module.nCodeLength()), m_locals(module.Locals()) {}

  bool bPasses() noexcept {
    try {
      m_depths.assign(m_nLength, -1);
      m_before.assign(m_nLength, kNoInstruction);
      m_targets.assign(m_nLength, false);
      return bMapped() && bReach(0, 0) && bWalked();
    } catch (...) {
      return false;
    }
  }

 private:
  // The instruction before each instruction's start, and the jumps' targets.
  bool bMapped() noexcept {
    for (uint32_t nAt = 0, nLast = kNoInstruction; nAt < m_nLength;) {
      const uint32_t nInstruction = nPlainInstructionLength(m_pCode + nAt, m_pCode + m_nLength);
      if (!nInstruction) return false;
      m_before[nAt] = nLast;
      if (bJumpForm(nOpcodeOf(m_pCode + nAt))) {
        const int64_t nTarget = nJumpTarget(m_pCode, nAt);
        if (nTarget < 0 || nTarget >= m_nLength) return false;
        m_targets[size_t(nTarget)] = true;
      }
      nLast = nAt;
      nAt += nInstruction;
    }
    return true;
  }
  // The instruction at nAt is reached with nDepth slots of the code's own.
  bool bReach(int64_t nAt, int32_t nDepth) {
    if (nAt < 0 || nAt >= m_nLength || nDepth > kFlatOperandSlots) return false;
    int32_t& nKnown = m_depths[size_t(nAt)];
    if (nKnown >= 0) return nKnown == nDepth;
    nKnown = nDepth;
    m_pending.push_back(uint32_t(nAt));
    return true;
  }
  bool bLocal(uint32_t nAt, uint16_t nCode) const noexcept {
    const uint16_t i = hot::Peek<uint16_t>(m_pCode + nAt + 1);
    return i < m_locals.size() && (nCode == 0 || m_locals[i].type.nCode() == nCode);
  }
  // The count of the call at nAt: the constant the instruction before it
  // pushes; kNoInstruction when it is not one.
  uint32_t nCallCount(uint32_t nAt) const noexcept {
    const uint32_t nBefore = m_before[nAt];
    if (m_targets[nAt] || nBefore == kNoInstruction || nOpcodeOf(m_pCode + nBefore) != kPushInt32) return kNoInstruction;
    const int32_t n = hot::Peek<int32_t>(m_pCode + nBefore + 1);
    return n >= 0 && n <= 255 ? uint32_t(n) : kNoInstruction;
  }
  bool bWalked() {
    while (!m_pending.empty()) {
      const uint32_t nAt = m_pending.back();
      m_pending.pop_back();
      if (!bStepped(nAt, m_depths[nAt])) return false;
    }
    return true;
  }
  // The instruction at nAt, reached with nDepth slots, and where it leads.
  bool bStepped(uint32_t nAt, int32_t nDepth) {
    const uint8_t nOpcode = nOpcodeOf(m_pCode + nAt);
    const uint32_t nNext = nAt + nPlainInstructionLength(m_pCode + nAt, m_pCode + m_nLength);
    int32_t nTakes = 0, nLeaves = 0;
    switch (nOpcode) {
      case kReturn: case kReturnAlso: return true;
      case kReturnValue: return nDepth >= 1;
      case kJump: return bReach(nJumpTarget(m_pCode, nAt), nDepth);
      case kNop: break;
      case kPushEmpty: case kPushTypedConst: case kPushInt32: nLeaves = 1; break;
      case kPushLocal:
        if (!bLocal(nAt, 0)) return false;
        nLeaves = 1;
        break;
      case kPushLocalInt32: case kPushLocalReal8:
        if (!bLocal(nAt, nOpcode == kPushLocalInt32 ? kTypeInt32 : kTypeReal64)) return false;
        nLeaves = 1;
        break;
      case kIncLocalInt32: case kDecLocalInt32:
        if (!bLocal(nAt, kTypeInt32)) return false;
        break;
      case kStoreLocal:
        if (!bLocal(nAt, 0)) return false;
        nTakes = 1;
        break;
      case kPop: nTakes = 1; break;
      case kAddInt: case kSubInt: case kAddReal: case kSubReal: case kMulReal: nTakes = 2, nLeaves = 1; break;
      case kCallProc: case kCallProcUnresolved: {
        const uint32_t n = nCallCount(nAt);
        const uint32_t nFlags = hot::Peek<uint32_t>(m_pCode + nAt + 13);
        if (n == kNoInstruction || (nFlags & ~kCallWithResultBit)) return false;
        nTakes = int32_t(n) + 2;
        nLeaves = (nFlags & kCallWithResultBit) ? 1 : 0;
        break;
      }
      default:
        if (nOpcode < kNeIntJump || nOpcode > kGtRealJump) return false;
        // The compare-jumps take their two operands on both roads.
        return nDepth >= 2 && bReach(nJumpTarget(m_pCode, nAt), nDepth - 2) && bReach(nNext, nDepth - 2);
    }
    return nDepth >= nTakes && bReach(nNext, nDepth - nTakes + nLeaves);
  }

  const uint8_t* m_pCode;
  uint32_t m_nLength;
  const std::vector<SCodeVariable>& m_locals;
  std::vector<int32_t> m_depths;   // slots of the code's own at each start reached (-1: not reached)
  std::vector<uint32_t> m_before;  // the start of the instruction before each start
  std::vector<bool> m_targets;     // the jumps' targets
  std::vector<uint32_t> m_pending;
};

bool bPlanFlat(CCodeModule& module) noexcept {
  const uint8_t* pCode = module.pByteCode();
  bool bFlat = bPlainProcedure(module) && (module.ReturnType().nCode() == 0 || bFlatNumberCode(module.ReturnType().nCode()));
  for (const SCodeVariable& local : module.Locals()) bFlat = bFlat && bFlatNumberCode(local.type.nCode());
  bFlat = bFlat && CFlatCodeCheck(module).bPasses();
  module.SetFlatPlan(pCode, bFlat);
  return bFlat;
}

[[gnu::always_inline]] inline bool bKeptOrNewFlatPlan(CCodeModule& module) noexcept {
  const int nPlan = module.nFlatPlan();
  return nPlan >= 0 ? nPlan == 1 : bPlanFlat(module);
}

// Where a flat call returns to, kept in the slot between the callee's count
// slot and its locals; the run's own call keeps only its flags there.
struct SFlatFrame {
  const uint8_t* pReturn;  // past the call instruction
  CStackEntry* pLocals;    // the caller's locals
  const uint8_t* pCode;    // the caller's code
  CCodeModule* pModule;    // the caller's module
  uint32_t nCallFlags;     // the call's
  bool bHoldsCallee;       // the frame holds the callee's module
};
static_assert(sizeof(SFlatFrame) <= sizeof(CStackEntry) && std::is_trivially_copyable_v<SFlatFrame>);

// The frame bLayFrame built in the slot below the locals.
const SFlatFrame& FrameBelow(const CStackEntry* pLocals) noexcept {
  return *std::launder(reinterpret_cast<const SFlatFrame*>(pLocals - 1));
}

// The result slot of the frame whose locals start at pLocals: below its
// arguments, whose count is in the slot below the frame's own.
CStackEntry* pResultSlotBelow(CStackEntry* pLocals) noexcept {
  return pLocals - 3 - uint32_t(pLocals[-2].Get<int32_t>());
}

// A plain number into a slot of code nCode: a value of that code as it
// is, or a 32- or 64-bit integer that the code holds exactly (as a call's
// arguments are stored). False for any other value.
[[gnu::always_inline]] inline bool bIntegerNumberInto(CStackEntry& slot, uint16_t nCode,
                                                      const CStackEntry& value) noexcept {
  if (!value.bIntegerInto(slot.m_abValue, nCode)) return false;
  hot::SetPlain(slot, nCode);
  return true;
}
// Copies a plain number of the flat code nCode: the bytes that code holds,
// then the code. A slot that was just written field by field is read back
// field by field: a copy of the whole slot would wait for those writes to
// land.
[[gnu::always_inline]] inline void CopyTypedNumber(CStackEntry& slot, const CStackEntry& value,
                                                   uint16_t nCode) noexcept {
  hot::CopyPlain(slot.m_abValue, value.m_abValue, nCode == kTypeInt32 ? 4 : 8);
  hot::SetPlain(slot, nCode);
}
// The same for a plain number of any flat code.
[[gnu::always_inline]] inline void CopyFlatNumber(CStackEntry& slot, const CStackEntry& value) noexcept {
  CopyTypedNumber(slot, value, value.nCode());
}
[[gnu::always_inline]] inline bool bNumberInto(CStackEntry& slot, uint16_t nCode, const CStackEntry& value) noexcept {
  if (value.nCode() == nCode && !value.m_nOwns) [[likely]] {
    CopyTypedNumber(slot, value, nCode);
    return true;
  }
  return bIntegerNumberInto(slot, nCode, value);
}

// Whether a frame of nLocals locals fits above pTop below the stack's end
// (its place, its locals and its most operand slots, and the slot the top
// always leaves free), committing pages while the stack may grow.
[[gnu::noinline]] bool bGrownFor(CExecContext& context, const CStackEntry* pTop, size_t nSlots) noexcept {
  while (size_t(context.m_pStackEnd - pTop) <= nSlots)
    if (context.m_nStackPagesLeft == 0 || context.nGrowStack(1) != 0) return false;
  return true;
}
[[gnu::always_inline]] inline bool bRoomFor(CExecContext& context, const CStackEntry* pTop, size_t nLocals) noexcept {
  const size_t nSlots = 1 + nLocals + kFlatOperandSlots;
  return size_t(context.m_pStackEnd - pTop) > nSlots || bGrownFor(context, pTop, nSlots);
}

// Lays the callee's frame above the count slot at pTop[-1]: the caller's
// place, then the callee's locals, its parameters taken from the n
// arguments below the count slot and the others zero. False when an
// argument does not fit its parameter (the stack has room: bRoomFor).
[[gnu::always_inline]] inline bool bLayFrame(const CCodeModule& callee, uint32_t n, CStackEntry* pTop,
                                             const SFlatFrame& caller) noexcept {
  ::new (static_cast<void*>(pTop)) SFlatFrame(caller);
  const CStackEntry* pArguments = pTop - 1 - n;
  CStackEntry* pLocal = pTop + 1;
  for (const SCodeVariable& local : callee.Locals()) {
    const uint16_t nCode = local.type.nCode();
    if (local.nParameter >= n) {
      pLocal->Put<int64_t>(0);
      hot::SetPlain(*pLocal, nCode);
    } else if (!bNumberInto(*pLocal, nCode, pArguments[local.nParameter])) {
      return false;
    }
    ++pLocal;
  }
  return true;
}

// The modules a flat run holds while it lasts: its own when no record
// holds it, and the first callees of other modules it meets, so that their
// calls after take no count. A callee met once the list is full is held by
// its frame alone.
class CRunHolds {
 public:
  bool bHolds(const CCodeModule* pModule) const noexcept {
    for (uint32_t i = 0; i < m_n; ++i)
      if (m_apHeld[i] == pModule) return true;
    return false;
  }
  // Holds the module for the run; false when the list is full.
  bool bHold(CCodeModule* pModule) noexcept {
    if (m_n == m_apHeld.size()) return false;
    pModule->AddRef();
    m_apHeld[m_n++] = pModule;
    return true;
  }
  void ReleaseAll() noexcept {
    for (; m_n > 0; --m_n) m_apHeld[m_n - 1]->Release();
  }

 private:
  std::array<CCodeModule*, 8> m_apHeld;  // the first m_n
  uint32_t m_n = 0;
};

// The module of the last callee whose flat plan the run read, among those
// it holds (at first the run's own), with the code the plan was for and
// its count of locals: a call of the module while it has the same code
// takes them as they are. (A plan another run turned down since was
// turned down for values that run met: the code still runs flat, and
// declines such values itself.)
struct SLastCallee {
  const CCodeModule* pModule;
  const uint8_t* pCode;
  size_t nLocals;

  bool bFits(const CCodeModule* pCallee) const noexcept { return pCallee == pModule && pCallee->pByteCode() == pCode; }
};

// The module of an ordinary call's procedure, made at its first call as
// the general road makes it; null when it cannot be made (the general road
// then says why).
CCodeModule* pMadeModule(CExecContext& context, CCodeEntry& procedure) noexcept {
  CCodeModule* pModule = nullptr;
  CCodeStore* pStore = pStoreOf(&context);
  CXError error;
  return pStore && pStore->nGetModule(&procedure, &pModule, false, &error) == kModuleReady ? pModule : nullptr;
}
inline CCodeModule* pCalleeModule(CExecContext& context, CCodeEntry& procedure) noexcept {
  CCodeModule* pModule = procedure.pLoadedModule();
  return pModule ? pModule : pMadeModule(context, procedure);
}

// The code was checked before it ran flat: every jump lands inside it.
constexpr SCodeSpan kCheckedCode{nullptr, UINT32_MAX};

}  // namespace

bool bFlatProcedure(CCodeModule& module) noexcept { return bKeptOrNewFlatPlan(module); }

// The loop runs from the start of the callee's code with its frame laid
// above the count slot. Each form takes the values it finds as the
// execution loop's inline forms do and declines any other (the run then
// gives up); what the code check proved is not checked.
// Without global common-subexpression elimination the threaded loop keeps
// more of its state in registers; without cross-jumping each form keeps
// its own dispatch.
[[gnu::optimize("no-gcse", "no-crossjumping")]] EFlatRun nRunFlat(CExecContext& c, CCodeEntry* pProcedure,
                                               uint32_t nCallFlags) noexcept {
#define KP_TARGET(n)                                               \
  ((n) == kReturn || (n) == kReturnAlso ? &&lReturn                \
   : (n) == kReturnValue                ? &&lReturnValue           \
   : (n) == kNop                        ? &&lNop                   \
   : (n) == kPushEmpty                  ? &&lPushEmpty             \
   : (n) == kJump                       ? &&lJump                  \
   : (n) == kPop                        ? &&lPop                   \
   : (n) == kPushTypedConst             ? &&lPushTypedConst        \
   : (n) == kAddInt                     ? &&lAddInt                \
   : (n) == kSubInt                     ? &&lSubInt                \
   : (n) == kAddReal                    ? &&lAddReal               \
   : (n) == kSubReal                    ? &&lSubReal               \
   : (n) == kMulReal                    ? &&lMulReal               \
   : (n) == kPushLocal                  ? &&lPushLocal             \
   : (n) == kPushLocalInt32             ? &&lPushLocalInt32        \
   : (n) == kPushLocalReal8             ? &&lPushLocalReal8        \
   : (n) == kStoreLocal                 ? &&lStoreLocal            \
   : (n) == kPushInt32                  ? &&lPushInt32             \
   KP_COMPARE_JUMP_TARGETS(n)                                      \
   : (n) == kIncLocalInt32              ? &&lIncLocalInt32         \
   : (n) == kDecLocalInt32              ? &&lDecLocalInt32         \
   : (n) == kCallProc                   ? &&lCall                  \
   : (n) == kCallProcUnresolved         ? &&lResolve               \
                                        : &&lOther)
  static const void* const kTargets[256] = {KP_ALL_TARGETS};
#undef KP_TARGET

  // The light call's conditions, for a procedure that runs flat with as
  // many arguments as it declares.
  if (!bOrdinaryCall(pProcedure, nCallFlags)) return EFlatRun::kNotTaken;
  CCodeModule* pModule = pCalleeModule(c, *pProcedure);
  if (!pModule || !bKeptOrNewFlatPlan(*pModule)) return EFlatRun::kNotTaken;
  CCodeModule* const pEntryModule = pModule;
  const bool bParked = pParkedFor(c, pModule) != nullptr;
  // The count on top is a 32-bit integer, as the returns find the result
  // slot from its low word (the other roads read a slot of another type as
  // no count: such a call goes those roads). A count the procedure
  // declares is at most 255: the sum cannot wrap.
  CStackEntry* pTop = c.m_pStackTop;
  const uint32_t nRunSlots = c.nRunSlots();
  if (nRunSlots < 2 || pTop[-1].nKind() != kTypeInt32) return EFlatRun::kNotTaken;
  const uint32_t nArguments = uint32_t(pTop[-1].Get<int32_t>());
  if (nArguments != pModule->nDeclared() || nArguments + 2 > nRunSlots || !bPlainCallContext(c))
    return EFlatRun::kNotTaken;
  const size_t nEntryLocals = pModule->Locals().size();
  if ((pTop - (nArguments + 2))->m_nOwns || c.m_nCallDepth > CExecContext::kMaxCallDepth ||
      !bRoomFor(c, pTop, nEntryLocals) ||
      !bLayFrame(*pModule, nArguments, pTop, SFlatFrame{nullptr, nullptr, nullptr, nullptr, nCallFlags, false}))
    return EFlatRun::kNotTaken;
  // A record the light call parked for the module holds it while the run
  // lasts. Without one the run holds it, at the cost of two atomic counts;
  // when the last run of this code held the same one, the call goes the
  // other roads once, which park a record for the calls after.
  if (!bParked) {
    const bool bAgain = c.m_pFlatHeldLast == pModule;
    c.m_pFlatHeldLast = bAgain ? nullptr : pModule;
    if (bAgain) return EFlatRun::kNotTaken;
  }
  CRunHolds holds;
  if (!bParked) holds.bHold(pModule);
  CStackEntry* pLocals = pTop + 1;
  const uint8_t* pCode = pModule->pByteCode();
  SLastCallee last{pModule, pCode, nEntryLocals};
  KP_LOOP_REGISTER(CStackEntry*, pTopReg, "edi") = pLocals + nEntryLocals;
  KP_LOOP_REGISTER(const uint8_t*, pIpReg, "esi") = pCode;
  uint32_t nDepth = 0;
  CCodeEntry* pCalled = nullptr;  // the procedure the call at pIpReg names

// The opcode at pIpReg is read as the execution loop reads it (a call
// rewritten by another thread is seen whole).
#define FL_NEXT goto* kTargets[nOpcodeOf(pIpReg++)]
#define FL_OR_DECLINE(bDone) \
  do {                       \
    if (bDone) FL_NEXT;      \
    goto lDecline;           \
  } while (false)
// A jump taken with the run flag down stops the run: the other road then
// sees the stop.
#define FL_COMPARE_JUMP(nJump)                          \
  do {                                                  \
    const hot::EJump nHow = KP_ON_COPIES(nJump);       \
    if (nHow == hot::kFellThrough) FL_NEXT;             \
    if (nHow == hot::kDeclined) goto lDecline;          \
    if (!hot::bRunFlag(&c)) [[unlikely]] goto lGiveUp;    \
    FL_NEXT;                                            \
  } while (false)
// The local the operand names (the code check proved it the frame's own,
// of the type a typed form reads or steps).
#define FL_LOCAL (pLocals[hot::Peek<uint16_t>((pIpReg += 2) - 2)])

  FL_NEXT;

lNop:
  FL_NEXT;
lPushEmpty:
  KP_ON_COPIES((hot::PushEmpty(pTop), true));
  FL_NEXT;
lPushInt32:
  KP_ON_COPIES(hot::bPushInt32(pIp, pTop));
  FL_NEXT;
lPushTypedConst:
  if (!KP_ON_COPIES(hot::bPushTypedConst(pIp, pTop))) goto lDecline;
  FL_NEXT;
lPushLocal:
  // A local's slot holds a plain number of its own type.
  CopyFlatNumber(*pTopReg++, FL_LOCAL);
  FL_NEXT;
lPushLocalInt32:
  // The typed forms name a local of their own type: its code is known.
  CopyTypedNumber(*pTopReg++, FL_LOCAL, kTypeInt32);
  FL_NEXT;
lPushLocalReal8:
  CopyTypedNumber(*pTopReg++, FL_LOCAL, kTypeReal64);
  FL_NEXT;
lStoreLocal: {
  CStackEntry& local = FL_LOCAL;
  if (!bNumberInto(local, local.nCode(), pTopReg[-1])) goto lDecline;
  --pTopReg;
  FL_NEXT;
}
lIncLocalInt32: {
  // As the execution loop's fast steps: wrapped, without an overflow check.
  CStackEntry& local = FL_LOCAL;
  local.Put(int32_t(uint32_t(local.Get<int32_t>()) + 1));
  FL_NEXT;
}
lDecLocalInt32: {
  CStackEntry& local = FL_LOCAL;
  local.Put(int32_t(uint32_t(local.Get<int32_t>()) - 1));
  FL_NEXT;
}
lPop:
  --pTopReg;
  FL_NEXT;
lAddInt:
  FL_OR_DECLINE(KP_ON_COPIES((hot::bAddInt32s(pTop, false) || hot::bAddIntegers64(pTop, false))));
lSubInt:
  FL_OR_DECLINE(KP_ON_COPIES((hot::bAddInt32s(pTop, true) || hot::bAddIntegers64(pTop, true))));
lAddReal:
  FL_OR_DECLINE(KP_ON_COPIES(hot::bRealArithmetic(pTop, [](double a, double b) { return a + b; })));
lSubReal:
  FL_OR_DECLINE(KP_ON_COPIES(hot::bRealArithmetic(pTop, [](double a, double b) { return a - b; })));
lMulReal:
  FL_OR_DECLINE(KP_ON_COPIES(hot::bRealArithmetic(pTop, [](double a, double b) { return a * b; })));
lJump:
  if (!hot::bRunFlag(&c)) [[unlikely]] goto lGiveUp;
  KP_ON_COPIES(hot::bJump(kCheckedCode, pIp));
  FL_NEXT;
KP_COMPARE_JUMP_FORMS(FL_COMPARE_JUMP, kCheckedCode)

lResolve: {
  // A call's first run resolves it as the execution loop does; one to
  // prepare, or that the store cannot resolve, goes another road.
  const SCallResolution call = ResolveCallAt(&c, pIpReg - 1, pCodeAddressesOf(pModule, pCode));
  if (!call.pProcedure || call.bPrepare) goto lGiveUp;
  pCalled = call.pProcedure;
  goto lCallResolved;
}
lCall:
  // The rewritten address still current.
  if (pCode == pModule->pByteCode() && !pModule->KeptAddresses().bCurrent()) goto lGiveUp;
  pCalled = pCodeAddressAt(pIpReg);
lCallResolved: {
  // No stop, a callee that runs flat with as many arguments as it
  // declares, each of its parameter's type. (A debugger and an analysis
  // of the run are started before any code runs: the run's entry asked
  // for neither.)
  if (!hot::bRunFlag(&c)) [[unlikely]] goto lGiveUp;
  if (c.m_nCallDepth + int32_t(nDepth) + 1 > CExecContext::kMaxCallDepth) goto lGiveUp;
  const uint32_t nCallFlags = hot::Peek<uint32_t>(pIpReg + 12);
  if (!bOrdinaryCall(pCalled, nCallFlags)) goto lDecline;
  // A module that cannot be made: the other road says why.
  CCodeModule* pCallee = pCalleeModule(c, *pCalled);
  if (!pCallee) goto lGiveUp;
  const uint32_t n = uint32_t(pTopReg[-1].Get<int32_t>());
  if (n != pCallee->nDeclared()) goto lDecline;
  size_t nLocals;
  bool bHoldsCallee;
  if (last.bFits(pCallee)) {
    nLocals = last.nLocals;
    bHoldsCallee = false;
  } else {
    if (!bKeptOrNewFlatPlan(*pCallee)) goto lDecline;
    nLocals = pCallee->Locals().size();
    // A callee of another module is held while its frame runs: by the run
    // (or the record parked for the run's own module), else by the frame.
    const bool bRunHolds = pCallee == pEntryModule || holds.bHolds(pCallee) || holds.bHold(pCallee);
    bHoldsCallee = !bRunHolds && pCallee != pModule;
    if (bRunHolds) last = {pCallee, pCallee->pByteCode(), nLocals};
  }
  if (!bRoomFor(c, pTopReg, nLocals)) goto lGiveUp;
  if (!bLayFrame(*pCallee, n, pTopReg, SFlatFrame{pIpReg + 16, pLocals, pCode, pModule, nCallFlags, bHoldsCallee}))
    goto lDecline;
  if (bHoldsCallee) pCallee->AddRef();
  pModule = pCallee;
  pLocals = pTopReg + 1;
  pTopReg = pLocals + nLocals;
  pIpReg = pCode = pCallee->pByteCode();
  ++nDepth;
  FL_NEXT;
}

lReturnValue: {
  // A plain number, converted to the declared return type as a call's
  // arguments are to their parameters (whether the call wants it or not).
  const CStackEntry& value = pTopReg[-1];
  const uint16_t nDeclared = pModule->ReturnType().nCode();
  CStackEntry* pResult = pResultSlotBelow(pLocals);
  if (nDeclared ? !bNumberInto(*pResult, nDeclared, value) : (value.m_nOwns || !hot::nPlainBytes(value.nCode())))
    goto lDecline;
  if (!nDeclared && bFlatNumberCode(value.nCode()))
    CopyFlatNumber(*pResult, value);
  else if (!nDeclared)
    std::memcpy(static_cast<void*>(pResult), &value, sizeof value);
  pTopReg = (FrameBelow(pLocals).nCallFlags & kCallWithResultBit) ? pResult + 1 : pResult;
  goto lLeave;
}
lReturn:
  // Without a value: only for a call that wants none.
  if (FrameBelow(pLocals).nCallFlags & kCallWithResultBit) goto lDecline;
  pTopReg = pResultSlotBelow(pLocals);
lLeave: {
  if (nDepth == 0) goto lEnd;
  const SFlatFrame& frame = FrameBelow(pLocals);
  if (frame.bHoldsCallee) pModule->Release();
  pModule = frame.pModule;
  pLocals = frame.pLocals;
  pCode = frame.pCode;
  pIpReg = frame.pReturn;
  --nDepth;
  FL_NEXT;
}

lOther:
  // A byte written over the code since it was checked (a breakpoint): the
  // other road runs it.
  goto lGiveUp;
lDecline:
  // What the code did declines it: it no longer runs flat.
  pModule->SetFlatPlan(pCode, false);
lGiveUp:
  // Each module held is released. The run's own arguments and count slot
  // were only read and its result slot not written: the frame is as the
  // call found it.
  for (; nDepth > 0; --nDepth) {
    const SFlatFrame& frame = FrameBelow(pLocals);
    if (frame.bHoldsCallee) pModule->Release();
    pModule = frame.pModule;
    pLocals = frame.pLocals;
  }
  holds.ReleaseAll();
  return EFlatRun::kGivenUp;
lEnd:
  // As the light call leaves it: the arguments and the count slot gone,
  // the result in its slot when the call wants one.
  c.m_pStackTop = pTopReg;
  c.m_pResolveScope = nullptr;
  holds.ReleaseAll();
  c.RunDeferredAfterCall();
  return EFlatRun::kDone;

#undef FL_LOCAL
#undef FL_COMPARE_JUMP
#undef FL_OR_DECLINE
#undef FL_NEXT
}

CFlatRoadShut::CFlatRoadShut(CExecContext& context, bool bShut) noexcept
    : m_context(context), m_bWasShut(context.m_bFlatRoadShut) {
  if (bShut) context.m_bFlatRoadShut = true;
}

CFlatRoadShut::~CFlatRoadShut() { m_context.m_bFlatRoadShut = m_bWasShut; }
