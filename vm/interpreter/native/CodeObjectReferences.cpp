// The objects that compiled code lists in its block's reference table:
// each entry is a kind and its operands (names as text addresses), resolved
// at first use and kept by the running code for the rest of its run.
#include <string>

#include "vm/interpreter/calls/CallEntries.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/errors/InterpreterErrors.h"
#include "vm/interpreter/members/NameResolution.h"
#include "vm/interpreter/loop/RunningCode.h"
#include "vm/interpreter/service/ServiceOperations.h"
#include "vm/code/codeinstances/CodeInstance.h"
#include "vm/code/codemodules/CodeModuleFormat.h"
#include "vm/types/valuetypes/CodeVersionErrors.h"
#include "vm/types/variablemodel/IVariable.h"
#include "vm/types/variablemodel/Variable.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

enum : uint32_t {
  kErrWindowGlobalNotFound = 1016,
  kWindowGlobalOnly = 0x20,  // the window's own globals, not the project's
  kTooRecentOld = 21,
  kTooRecentNew = 22,
};

// The database-name kind a table kind asks for.
int32_t nDataKindOf(uint32_t nKind) noexcept { return nKind == 0 ? 0 : nKind == 1 ? 2 : 6; }

// An entry's kind and operands; an operand is a text address or an index
// by kind.
struct SObjectRefEntry {
  uint32_t nKind;
  uint32_t nFirst;
  uint32_t nSecond;
};

// Whether a name word is 0 (the empty name) or names a text of the running
// code; damaged code may give any other address.
bool bCodeName(CExecContext* p, uint32_t nAddress) noexcept { return !nAddress || pCodeText(p, nAddress); }

std::u16string Text(uint32_t nAddress) {
  const auto* psz = reinterpret_cast<const char16_t*>(uintptr_t(nAddress));
  return psz ? std::u16string(psz) : std::u16string();
}

// The object of the entry with one reference; null with the error set.
IVariable* pResolve(CExecContext* p, const SObjectRefEntry& entry, bool bNewForm) {
  IVariable* pObject = nullptr;
  const bool bNamed = entry.nKind <= 4 || entry.nKind == 6 || entry.nKind == 16;
  if ((bNamed && !bCodeName(p, entry.nFirst)) || (entry.nKind == 2 && !bCodeName(p, entry.nSecond))) {
    SetVmError(&p->m_clError, kErrInvalidInstruction);
    return nullptr;
  }
  const std::u16string first = bNamed ? Text(entry.nFirst) : std::u16string();
  switch (entry.nKind) {
    case 0:
    case 1:
    case 4:
      if (p->bFindDataFile(first, nDataKindOf(entry.nKind), &pObject) && !pObject)
        SetVmError(&p->m_clError, kErrNameNotResolved, first.c_str());
      return pObject;
    case 2:
      if (p->bFindItem(first, Text(entry.nSecond), true, &pObject) && !pObject)
        SetVmError(&p->m_clError, kErrNameNotResolved, (first + u"." + Text(entry.nSecond)).c_str());
      return pObject;
    case 3:
    case 16:
      pObject = p->pWindowGlobal(first.c_str(), kWindowGlobalOnly);
      if (!pObject) SetVmError(&p->m_clError, kErrWindowGlobalNotFound, first.c_str(), u"Projet");
      return pObject;
    case 6:
      if (p->bResolveByKind(first, &pObject, 0, false) && !pObject)
        SetVmError(&p->m_clError, kErrNameNotResolved, first.c_str());
      return pObject;
    default:
      // Kinds whose objects this engine cannot find are code of a newer one.
      ReportCodeTooRecent(&p->m_clError, 0, p->m_pCodeInstance->m_pBlock->nCodeVersion,
                          bNewForm ? kTooRecentNew : kTooRecentOld);
      return nullptr;
  }
}

IVariable* pObjectRef(CExecContext* p, uint32_t i, bool bNewForm) noexcept {
  CRunningCode* pCode = p->m_pCodeInstance;
  const SCodeBlock* pBlock = pCode ? pCode->m_pBlock : nullptr;
  const uint32_t nWords = bNewForm ? 5 : 3;
  // The entries are those of the block's version; an entry of the other
  // form must still lie inside the table.
  const uint64_t nTableBytes = pBlock ? uint64_t(pBlock->nObjectRefCount) *
                                            codeblock::nElementRefEntrySize(uint16_t(pBlock->nCodeVersion))
                                      : 0;
  if (!pBlock || !pBlock->pObjectRefs || i >= pBlock->nObjectRefCount || (uint64_t(i) + 1) * nWords * 4 > nTableBytes) {
    SetVmError(&p->m_clError, kErrInvalidInstruction);
    return nullptr;
  }
  try {
    if (pCode->m_objectRefs.size() < pBlock->nObjectRefCount) pCode->m_objectRefs.resize(pBlock->nObjectRefCount);
    if (IVariable* pKept = pCode->m_objectRefs[i]) return pKept;
    const uint8_t* pEntry = pBlock->pObjectRefs + uint64_t(i) * nWords * 4;
    const SObjectRefEntry entry{nEntryWord(pEntry, 0), nEntryWord(pEntry, 1), nEntryWord(pEntry, bNewForm ? 3 : 2)};
    IVariable* pObject = pResolve(p, entry, bNewForm);
    pCode->m_objectRefs[i] = pObject;
    return pObject;
  } catch (...) {
    SetVmError(&p->m_clError, kErrNoMemory, uint32_t(sizeof(void*)));
    return nullptr;
  }
}

}  // namespace

IVariable* CExecContext::pObjectRefOld(uint32_t i) noexcept { return pObjectRef(this, i, false); }
IVariable* CExecContext::pObjectRefNew(uint32_t i) noexcept { return pObjectRef(this, i, true); }
