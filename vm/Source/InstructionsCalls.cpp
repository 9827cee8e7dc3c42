// Calls of global procedures by the byte code. The unresolved form names
// the procedure by three numbers; its first successful resolution rewrites
// it, under the code lock, into the resolved form that carries the
// procedure's address, so later runs skip the lookup. Once a code entry is
// destroyed the rewritten forms are put back and resolve again.
#include <atomic>
#include <cstring>
#include <mutex>

#include "vm/Source/FlatCalls.h"
#include "vm/Source/InstructionSupport.h"
#include "vm/Source/Instructions.h"
#include "vm/Source/KeptCodeAddresses.h"
#include "vm/Source/ObjectHolder.h"
#include "vm/Source/ProcedureCalls.h"
#include "vm/code/codestore/CodeLocks.h"
#include "vm/variables/model/VariableErrors.h"

namespace {

constexpr uint8_t kOpCallProc = 230;
constexpr uint32_t kNoCodeNumber = ~0u;

// Calls the procedure with the count on top; a failure is raised promoted.
void CallResolved(CExecContext* p, CCodeEntry* pProcedure, bool bPrepare, uint32_t nCallFlags) noexcept {
  if (!p->CallProcedureFromStack(nullptr, pProcedure, bPrepare, (nCallFlags & kCallWithResultBit) != 0, nCallFlags))
    p->RaiseFatal();
}

}  // namespace

void OpCallProcUnresolved(CExecContext* p) noexcept {
  const uint8_t* pInstruction = p->m_pCodeInstance->m_pIp - 1;
  CKeptAddresses* pKept = pCodeAddressesOf(*p->m_pCodeInstance->m_pBlock);
  CCodeEntry* pProcedure = nullptr;
  bool bResolvedBefore = false;
  bool bPrepare = false;
  {
    // Several threads may run this code: one resolves and writes, the
    // others find the resolved form under the lock.
    const std::lock_guard<std::recursive_mutex> lock(CodeLock());
    if (pKept) pKept->ForgetIfStale();
    const uint8_t nOpcode = nOpcodeOf(pInstruction);
    const uint32_t n1 = ReadU32(p);
    const uint32_t n2 = ReadU32(p);
    const uint32_t n3 = ReadU32(p);
    bResolvedBefore = nOpcode == kOpCallProc;
    if (bResolvedBefore) {
      pProcedure = pCodeAddressAt(pInstruction + 1);
    } else {
      bPrepare = n3 == kNoCodeNumber;
      if (p->nCodeByNumber(n1, n2, n3, &pProcedure) &&
          (!pKept || pKept->bKeepRewrite(const_cast<uint8_t*>(pInstruction))))
        RewriteAsCall(pInstruction, kOpCallProc, pProcedure);
    }
  }
  const uint32_t nCallFlags = ReadU32(p);
  if (!pProcedure) {
    SetVmError(&p->m_clError, kErrCallProcedureNotFound);
    p->RaiseFatal();
    return;
  }
  // A form resolved by another thread meanwhile takes its own prepare bit.
  if (bResolvedBefore) bPrepare = (nCallFlags & kCallPrepareBit) != 0;
  CallResolved(p, pProcedure, bPrepare, nCallFlags);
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
  const EFlatRun flat = p->m_bFlatRoadShut ? EFlatRun::kNotTaken : nRunFlat(*p, pProcedure, nCallFlags);
  if (flat == EFlatRun::kDone) return;
  const CFlatRoadShut shut(*p, flat == EFlatRun::kGivenUp);
  if (p->bCallLight(pProcedure, nCallFlags)) return;
  CallResolved(p, pProcedure, (nCallFlags & kCallPrepareBit) != 0, nCallFlags);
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
