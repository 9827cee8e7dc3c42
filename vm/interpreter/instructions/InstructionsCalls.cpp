// Calls of global procedures by the byte code. The unresolved form names
// the procedure by three numbers; its first successful resolution rewrites
// it, under the code lock, into the resolved form that carries the
// procedure's address, so later runs skip the lookup. Once a code entry is
// destroyed the rewritten forms are put back and resolve again.
#include <atomic>
#include <cstring>
#include <mutex>

#include "vm/interpreter/calls/FastestRoad.h"
#include "vm/interpreter/loop/HotPaths.h"
#include "vm/interpreter/loop/InstructionSupport.h"
#include "vm/interpreter/loop/Instructions.h"
#include "vm/interpreter/procedures/KeptCodeAddresses.h"
#include "vm/interpreter/slots/ObjectHolder.h"
#include "vm/interpreter/procedures/ProcedureCalls.h"
#include "vm/code/codestore/CodeLocks.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

constexpr uint8_t kOpCallProc = 230;
constexpr uint32_t kNoCodeNumber = ~0u;

// Runs the resolved call on the fastest road that takes it; a failure is
// raised promoted.
[[gnu::always_inline]] inline void CallOnFastestRoad(CExecContext* p, CCodeEntry* pProcedure, bool bPrepare,
                                                     uint32_t nCallFlags) noexcept {
  bCallOnFastestRoad(p, pProcedure, nullptr, bPrepare, nCallFlags, [&] {
    if (!p->CallProcedureFromStack(nullptr, pProcedure, bPrepare, (nCallFlags & kCallWithResultBit) != 0, nCallFlags))
      p->RaiseFatal();
    return true;
  });
}

}  // namespace

SCallResolution ResolveCallAt(CExecContext* p, const uint8_t* pInstruction, CKeptAddresses* pKept) noexcept {
  SCallResolution call;
  // Several threads may run this code: one resolves and writes, the
  // others find the resolved form under the lock.
  const std::lock_guard<std::recursive_mutex> lock(CodeLock());
  if (pKept) pKept->ForgetIfStale();
  if (nOpcodeOf(pInstruction) == kOpCallProc) {
    // Resolved by another thread meanwhile: the form takes its own prepare bit.
    call.pProcedure = pCodeAddressAt(pInstruction + 1);
    call.bPrepare = (hot::Peek<uint32_t>(pInstruction + 13) & kCallPrepareBit) != 0;
    return call;
  }
  const uint32_t n3 = hot::Peek<uint32_t>(pInstruction + 9);
  call.bPrepare = n3 == kNoCodeNumber;
  if (p->nCodeByNumber(hot::Peek<uint32_t>(pInstruction + 1), hot::Peek<uint32_t>(pInstruction + 5), n3,
                       &call.pProcedure) &&
      (!pKept || pKept->bKeepRewrite(const_cast<uint8_t*>(pInstruction))))
    RewriteAsCall(pInstruction, kOpCallProc, call.pProcedure);
  return call;
}

void OpCallProcUnresolved(CExecContext* p) noexcept {
  const uint8_t* pInstruction = p->m_pCodeInstance->m_pIp - 1;
  const SCallResolution call = ResolveCallAt(p, pInstruction, pCodeAddressesOf(*p->m_pCodeInstance->m_pBlock));
  SkipOperand(p, 12);
  const uint32_t nCallFlags = ReadU32(p);
  if (!call.pProcedure) {
    SetVmError(&p->m_clError, kErrCallProcedureNotFound);
    p->RaiseFatal();
    return;
  }
  CallOnFastestRoad(p, call.pProcedure, call.bPrepare, nCallFlags);
}

void OpCallProc(CExecContext* p) noexcept {
  // The procedure may be gone since the rewrite: the call resolves again.
  const CKeptAddresses* pKept = pCodeAddressesOf(*p->m_pCodeInstance->m_pBlock);
  if (pKept && !pKept->bCurrent()) {
    OpCallProcUnresolved(p);
    return;
  }
  CCodeEntry* pProcedure = pCodeAddressAt(p->m_pCodeInstance->m_pIp);
  SkipOperand(p, 12);
  const uint32_t nCallFlags = ReadU32(p);
  CallOnFastestRoad(p, pProcedure, (nCallFlags & kCallPrepareBit) != 0, nCallFlags);
}

// The constructor of the current object's class, or of the base part of the
// index, with the arguments on the stack; the object is taken for the call
// and released after it.
void OpCallConstructor(CExecContext* p) noexcept {
  const int32_t nBaseIndex = int32_t(ReadU32(p));
  SObjectHolder object = TakeObjectHolder(p->m_CurrentObject);
  const int32_t nDone = p->CallMethodByNumber(&object, nBaseIndex, -1);
  ReleaseObjectHolder(object, p);
  if (!nDone) p->RaiseFatal();
}
