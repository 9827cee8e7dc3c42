// Breakpoints set by the debugger link, also on code whose module is not
// made yet: those wait in the store until the module is loaded.
#include <algorithm>
#include <mutex>

#include "vm/code/codemodules/CodeModule.h"
#include "vm/code/codestore/CodeStore.h"
#include "vm/code/codestore/CodeLocks.h"

int32_t CCodeStore::nSetBreakpoint(uint32_t nFlags, const SCodeLocation& where, uint32_t nValue) noexcept {
  // Held from the lookup to the patching. The lock is recursive because nSetStopPoint calls this
  // function while holding it.
  std::lock_guard<std::recursive_mutex> code(CodeLock());
  CCodeEntry* pEntry = pFindEntry(where.nObjectLow, where.nObjectHigh, where.nCodeId);
  if (pEntry && pEntry->pModule) return pEntry->pModule->nSetBreakpoint(nFlags, where.nLine, nValue);
  // Location and flags identify a waiting request; repeating it with another value keeps the first
  // value.
  const bool bKnown = std::any_of(m_pending.begin(), m_pending.end(), [&](const SPendingBreakpoint& pending) {
    return pending.where == where && pending.nFlags == nFlags;
  });
  // Growing the list can throw, which would end the program if it left this noexcept function.
  try {
    if (!bKnown) m_pending.push_back(SPendingBreakpoint{where, 1, nValue, nFlags});
  } catch (...) {
    return -1;
  }
  // Without a module there is no line table to consult, so the requested line is returned as it
  // came.
  return int32_t(where.nLine);
}

int32_t CCodeStore::nSetStopPoint(uint32_t nFlags, const SCodeLocation& where) noexcept {
  std::lock_guard<std::recursive_mutex> code(CodeLock());
  CCodeEntry* pEntry = pFindEntry(where.nObjectLow, where.nObjectHigh, where.nCodeId);
  if (pEntry && pEntry->pModule) return pEntry->pModule->nSetStopPoint(nFlags, where.nLine);
  // Waits as an ordinary breakpoint with value 0, which is also how ApplyPendingRequests later
  // sets it.
  return nSetBreakpoint(nFlags, where, 0);
}

SBreakpointClear CCodeStore::pClearBreakpoint(uint32_t nFlags, const SCodeLocation& where) noexcept {
  std::lock_guard<std::recursive_mutex> code(CodeLock());
  SBreakpointClear result;
  CCodeEntry* pEntry = pFindEntry(where.nObjectLow, where.nObjectHigh, where.nCodeId);
  if (pEntry && pEntry->pModule) {
    result.pPatch = pEntry->pModule->pClearPatch(nFlags, where.nLine, &result.bLineHasCode);
    return result;
  }
  // A waiting request goes only when its flags match exactly, whereas a module's patch can lose
  // single flags.
  const auto found = std::find_if(m_pending.begin(), m_pending.end(), [&](const SPendingBreakpoint& pending) {
    return pending.where == where && pending.nFlags == nFlags && pending.nActive;
  });
  if (found != m_pending.end()) m_pending.erase(found);
  return result;
}

void CCodeStore::ApplyPendingRequests(const CCodeEntry& entry, CCodeModule& module) noexcept {
  const auto bOfEntry = [&](const SPendingBreakpoint& pending) {
    return entry.bSameIds(pending.where.nObjectLow, pending.where.nObjectHigh, pending.where.nCodeId);
  };
  for (const SPendingBreakpoint& pending : m_pending)
    if (bOfEntry(pending) && pending.nActive)
      module.nSetBreakpoint(pending.nFlags, pending.where.nLine, pending.nValue);
  // Drops all requests of this entry, including inactive ones and those whose line turned out to
  // have no code.
  m_pending.erase(std::remove_if(m_pending.begin(), m_pending.end(), bOfEntry), m_pending.end());
}
