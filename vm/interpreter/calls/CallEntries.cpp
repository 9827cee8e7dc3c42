#include "vm/interpreter/calls/CallEntries.h"

#include <cstring>
#include <mutex>
#include <new>
#include <string>

#include "vm/interpreter/loop/CodeTexts.h"
#include "vm/interpreter/loop/InstructionSupport.h"
#include "vm/interpreter/errors/InterpreterErrors.h"
#include "vm/interpreter/procedures/ProcedureCalls.h"
#include "vm/interpreter/loop/RunningCode.h"
#include "vm/types/state/StackEntry.h"
#include "vm/code/codemodules/CodeModule.h"
#include "vm/code/codemodules/CodeModuleFormat.h"
#include "vm/code/codestore/CodeLocks.h"
#include "vm/types/values/OperatorErrors.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

constexpr uint32_t kNoNumber = ~0u;

bool bHasText(const char16_t* psz) noexcept { return psz && *psz; }

// The entry's procedure: by the element's numbers, else by its name and
// class name as a call by name finds it (error 1027 when none), else 1052.
CCodeEntry* pResolve(CExecContext* p, const SCallEntry& entry) noexcept {
  CCodeEntry* pFound = nullptr;
  const bool bByNumbers = entry.nComponent != kNoNumber || entry.nElement != kNoNumber;
  if (bByNumbers && p->nCodeByNumber(entry.nComponent, entry.nElement, entry.nCode, &pFound)) return pFound;
  if (!bHasText(entry.pszName)) {
    SetVmError(&p->m_clError, kErrEntryNotResolved);
    return nullptr;
  }
  try {
    const std::u16string name(entry.pszName);
    const std::u16string owner(entry.pszClassName ? entry.pszClassName : u"");
    p->bFindProcedure(name, owner, &pFound);
  } catch (const std::bad_alloc&) {
    SetVmError(&p->m_clError, kErrNoMemory);
    return nullptr;
  }
  return pFound;
}

// Reads the entry and calls what the resolver gives, as a call instruction
// calls a resolved procedure.
template <typename Resolver>
int32_t nCallEntry(CExecContext* p, uint32_t nEntry, uint32_t nCallFlags, Resolver resolve) noexcept {
  SCallEntry entry;
  if (!bReadCallEntry(*p->m_pCodeInstance->m_pBlock, nEntry, &entry, &p->m_clError)) return 0;
  if (!bCallFrameOnStack(p, 0)) {
    SetVmError(&p->m_clError, kErrInvalidInstruction);
    return 0;
  }
  CCodeEntry* pProcedure = resolve(entry);
  if (!pProcedure) return 0;
  const bool bPrepare = entry.nCode == kNoNumber;
  return p->CallProcedureOfStackFrame(nullptr, pProcedure, bPrepare, (nCallFlags & kCallWithResultBit) != 0,
                                      nCallFlags);
}

}  // namespace

uint32_t nEntryWord(const uint8_t* pEntry, uint32_t i) noexcept {
  uint32_t n;
  std::memcpy(&n, pEntry + 4 * i, sizeof n);
  return n;
}

bool bEntryText(const SCodeBlock& block, const uint8_t* pEntry, uint32_t i, const char16_t** ppszText) noexcept {
  const uint32_t nAddress = nEntryWord(pEntry, i);
  const bool bText = !nAddress || nCodeTextBytes(block, nAddress, true) != kNotACodeText;
  *ppszText = bText ? reinterpret_cast<const char16_t*>(uintptr_t(nAddress)) : nullptr;
  return bText;
}

uint8_t* pCallTableEntry(const SCodeBlock& block, uint32_t nEntry, uint32_t nEntrySize) noexcept {
  const uint64_t nEnd = (uint64_t(nEntry) + 1) * nEntrySize;
  return block.pCallTable && nEnd <= block.nCallTableSize ? block.pCallTable + (nEnd - nEntrySize) : nullptr;
}

bool bCallFrameOnStack(const CExecContext* p, uint32_t nAbove) noexcept {
  if (!p->bRunHolds(uint64_t(nAbove) + 2)) return false;
  const CStackEntry& count = p->m_pStackTop[-1 - int32_t(nAbove)];
  if (count.nKind() != kTypeInt32 || count.Get<int32_t>() < 0) return false;
  return p->bRunHolds(uint64_t(uint32_t(count.Get<int32_t>())) + nAbove + 2);
}

bool bReadCallEntry(const SCodeBlock& block, uint32_t nEntry, SCallEntry* pEntry, CXError* pError) noexcept {
  const uint8_t* pAt = pCallTableEntry(block, nEntry, codeblock::nCallTargetEntrySize(block.nCodeVersion));
  // The first word carries nothing these calls take.
  const uint32_t nSlotWords = codeblock::nSlotWidth(block.nCodeVersion) / 4;
  if (!pAt || !bEntryText(block, pAt, 4, &pEntry->pszName) ||
      !bEntryText(block, pAt, 4 + nSlotWords, &pEntry->pszClassName)) {
    SetVmError(pError, kErrInvalidInstruction);
    return false;
  }
  pEntry->nCode = nEntryWord(pAt, 1);
  pEntry->nComponent = nEntryWord(pAt, 2);
  pEntry->nElement = nEntryWord(pAt, 3);
  return true;
}

int32_t nCallThroughEntry(CExecContext* p, uint32_t nEntry, uint32_t nCallFlags) noexcept {
  return nCallEntry(p, nEntry, nCallFlags, [p](const SCallEntry& entry) { return pResolve(p, entry); });
}

// The kept procedure lives in the module's side table, not in the entry:
// the module's bytes are shared. It is read and written under the code
// lock, as the call instructions rewrite their own code. Code still running
// a table the module has replaced since (a reload) resolves at every run.
int32_t nCallThroughEntryResolving(CExecContext* p, uint32_t nEntry, uint32_t nCallFlags) noexcept {
  const SCodeBlock& block = *p->m_pCodeInstance->m_pBlock;
  return nCallEntry(p, nEntry, nCallFlags, [p, &block, nEntry](const SCallEntry& entry) {
    const std::lock_guard<std::recursive_mutex> lock(CodeLock());
    CCodeModule* pModule =
        block.pModule && block.pCallTable == block.pModule->pCallTargets() ? block.pModule : nullptr;
    if (CCodeEntry* pKept = pModule ? pModule->pKeptCallTarget(nEntry) : nullptr) return pKept;
    CCodeEntry* pFound = pResolve(p, entry);
    if (pFound && pModule) pModule->bKeepCallTarget(nEntry, pFound);
    return pFound;
  });
}

void CallThroughEntryOperation(CExecContext* p, bool bLeadingOperands, bool bResolving) noexcept {
  // The two leading operands carry nothing the call takes.
  if (bLeadingOperands) SkipOperand(p, 16);
  const uint32_t nEntry = ReadU32(p);
  const uint32_t nCallFlags = ReadU32(p);
  const int32_t nDone =
      bResolving ? nCallThroughEntryResolving(p, nEntry, nCallFlags) : nCallThroughEntry(p, nEntry, nCallFlags);
  if (!nDone) p->RaiseFatal();
}
