// Calls of the oldest code (the base opcode table): procedures found by
// three numbers, which rewrite themselves into a call of the found code
// the first time they run (put back once a code entry is destroyed),
// procedures found by numbers and run on an object's element,
// procedures called by name, and the copy of
// the top slot. The caller pushes the result slot, the arguments and
// their count as a 32-bit integer; the calls read the count from the top.
#include <atomic>
#include <cstring>
#include <mutex>
#include <string>

#include "vm/interpreter/loop/InstructionSupport.h"
#include "vm/interpreter/loop/Instructions.h"
#include "vm/interpreter/procedures/KeptCodeAddresses.h"
#include "vm/interpreter/errors/InterpreterErrors.h"
#include "vm/interpreter/procedures/ProcedureCalls.h"
#include "vm/interpreter/service/ServiceOperations.h"
#include "vm/code/codestore/CodeLocks.h"
#include "vm/types/variablemodel/IVariable.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

constexpr uint8_t kOpCallByNumbers = 17;
constexpr uint8_t kOpCallCode = 131;
// No code answers the three numbers of a call.
constexpr uint32_t kErrNoCodeForNumbers = 1052;

// The count on top when the stack holds it, its arguments and the result
// slot; false with the error raised (the code stops) otherwise.
bool bCountOnTop(CExecContext* p, uint32_t* pnCount) noexcept {
  const int32_t n = p->nRunSlots() >= 2 && Top(p).nKind() == 8 ? Top(p).Get<int32_t>() : -1;
  if (n >= 0 && uint32_t(n) + 2 <= p->nRunSlots()) {
    *pnCount = uint32_t(n);
    return true;
  }
  SetVmError(&p->m_clError, kErrInvalidInstruction);
  p->RaiseFatal();
  return false;
}

void CallCode(CExecContext* p, CCodeEntry* pProcedure, bool bWithResult) noexcept {
  if (!pProcedure) {
    SetVmError(&p->m_clError, kErrNoCodeForNumbers);
    p->RaiseError(&p->m_clError);
    return;
  }
  uint32_t n;
  if (!bCountOnTop(p, &n)) return;
  if (p->CallProcedure(nullptr, pProcedure, n, bWithResult, 0) >= kCallFailed) p->RaiseError(&p->m_clError);
}

// The call by numbers, or the rewritten call whose procedure may be gone;
// whether it gives a result is read from the code under the lock.
void CallByNumbers(CExecContext* p) noexcept {
  const uint8_t* pInstruction = p->m_pCodeInstance->m_pIp - 1;
  CKeptAddresses* pKept = pCodeAddressesOf(*p->m_pCodeInstance->m_pBlock);
  CCodeEntry* pProcedure = nullptr;
  bool bWithResult = false;
  {
    // Another thread running the same code may have rewritten it already.
    const std::lock_guard<std::recursive_mutex> lock(CodeLock());
    if (pKept) pKept->ForgetIfStale();
    const uint8_t nOpcode = nOpcodeOf(pInstruction);
    const uint32_t n1 = ReadU32(p);
    const uint32_t n2 = ReadU32(p);
    const uint32_t n3 = ReadU32(p);
    bWithResult = nOpcode == kOpCallCode ? n2 != 0 : nOpcode == kOpCallByNumbers;
    const uint32_t nFlag = bWithResult ? 1u : 0u;
    if (nOpcode == kOpCallCode)
      pProcedure = pCodeAddressAt(pInstruction + 1);
    else if (p->nCodeByNumber(n1, n2, n3, &pProcedure) &&
             (!pKept || pKept->bKeepRewrite(const_cast<uint8_t*>(pInstruction))))
      RewriteAsCall(pInstruction, kOpCallCode, pProcedure, &nFlag);
  }
  CallCode(p, pProcedure, bWithResult);
}

void CallByName(CExecContext* p, bool bWithResult) noexcept {
  // Address 0 names no procedure; another that names no text of the code
  // is refused before the count is taken.
  const uint32_t nAddress = ReadU32(p);
  const char16_t* pszName = nullptr;
  if (!bCodeTextOrNone(p, nAddress, &pszName)) return;
  uint32_t n;
  if (!bCountOnTop(p, &n)) return;
  if (!pszName) {
    SetVmError(&p->m_clError, kErrCallProcedureNotFound);
    p->RaiseError(&p->m_clError);
    return;
  }
  if (!p->CallProcedureByName(pszName, n, bWithResult)) p->RaiseError(&p->m_clError);
}

// The procedure of the numbers runs in the context of the element the
// object on top designates; the object is given back at the end.
void CallOnObject(CExecContext* p, bool bWithResult) noexcept {
  CStackEntry object;
  object.Move(*--p->m_pStackTop);
  const uint32_t n1 = ReadU32(p);
  const uint32_t n2 = ReadU32(p);
  const uint32_t n3 = ReadU32(p);
  CCodeEntry* pProcedure = p->pCodeInfoByNumber(n1, n2, n3, nullptr, &p->m_clError);
  IVariable* pObject = object.pValueObjectOrNull();
  void* pElement = pObject ? reinterpret_cast<void*>(uintptr_t(pObject->nReferencedWord())) : nullptr;
  if (!pProcedure) SetVmError(&p->m_clError, kErrNoCodeForNumbers);
  const bool bDone = pProcedure && p->CallInWindowContext(pElement, pProcedure, false, bWithResult, 0) != 0;
  object.Clear(p);
  if (!bDone) p->RaiseError(&p->m_clError);
}

}  // namespace

void OpCallOnObject(CExecContext* p) noexcept { CallOnObject(p, true); }
void OpCallOnObjectNoResult(CExecContext* p) noexcept { CallOnObject(p, false); }

void OpCallByNumbers(CExecContext* p) noexcept { CallByNumbers(p); }
void OpCallByNumbersNoResult(CExecContext* p) noexcept { CallByNumbers(p); }

void OpCallCode(CExecContext* p) noexcept {
  // The procedure may be gone since the rewrite: the call resolves again.
  const CKeptAddresses* pKept = pCodeAddressesOf(*p->m_pCodeInstance->m_pBlock);
  if (pKept && !pKept->bCurrent()) {
    CallByNumbers(p);
    return;
  }
  CCodeEntry* pProcedure = pCodeAddressAt(p->m_pCodeInstance->m_pIp);
  SkipOperand(p, 4);
  const bool bWithResult = ReadU32(p) != 0;
  SkipOperand(p, 4);
  CallCode(p, pProcedure, bWithResult);
}

void OpCallByName(CExecContext* p) noexcept { CallByName(p, true); }
void OpCallByNameNoResult(CExecContext* p) noexcept { CallByName(p, false); }

// A failure (an exhausted stack, a type without a loader) stays in the
// context's error and is not raised.
void OpPushRawCopy(CExecContext* p) noexcept {
  if (p->nRunSlots() == 0) return;
  const CStackEntry& top = Top(p);
  p->bPushRawChecked(top.pValue(), top.nCode());
}
