/*
 * Implements the counted procedure list behind procedure values: an ordered set of procedure
 * pointers with optional before and after lists, which are themselves full lists, so copying,
 * merging, removing, checking and calling all recurse. The add and remove operators pick a path by
 * the operand's kind; text is resolved through the installed interpreter interface and multiple
 * values are first converted. Slots on the evaluation stack share a list by reference count,
 * through the release and add-reference functions registered here. A list owns its two sub-lists
 * but not the procedures.
 */
#include "vm/variables/procedures/ProcedureList.h"

#include <algorithm>
#include <new>

#include "common/errors/CXError.h"
#include "common/strings/CRefString.h"
#include "vm/types/state/StackEntry.h"
#include "vm/types/state/SingleThreadMode.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

// Where the add and remove operators report a value that is no procedure.
constexpr int kAddFailurePlace = 80;
constexpr int kRemoveFailurePlace = 136;

void ReportNotProcedure(CXError* pError, uint16_t nFrom, int nPlace) noexcept {
  ReportConversionFailure(pError, nFrom, kCodeProcedureValue);
  if (pError) pError->AddFormattedText(u"UEL = %d", nPlace);
}

// Procedure values on the evaluation stack hold one reference to their list.
void ReleaseSlot(CStackEntry* pEntry, CExecContext*) noexcept {
  // Nulling the pointer after the release keeps a second clearing of the same slot from giving
  // back a reference it no longer holds.
  if (auto* pList = static_cast<CProcedureList*>(pEntry->pPointer())) pList->Release();
  pEntry->Put<void*>(nullptr);
}
void AddRefSlot(CStackEntry* pEntry) noexcept {
  if (auto* pList = static_cast<CProcedureList*>(pEntry->pPointer())) pList->AddRef();
}
constexpr SStackObjectKind kProcedureSlot{ReleaseSlot, AddRefSlot, nullptr};
// The comma expression exists to run the registration during static initialisation; the constant
// itself is not read.
[[maybe_unused]] const bool gbSlotRegistered = (RegisterStackObjectKind(kCodeProcedureValue, &kProcedureSlot), true);

// The procedure a text names; null with the resolver's error.
SProcedureRef* pResolveText(const CStackEntry& value, CExecContext* pContext, CXError* pError) noexcept {
  CRefString name;
  if (value.nToRefString(&name, 0) != 0) return nullptr;
  IProcedureCalls* pCalls = pProcedureCalls();
  if (!pCalls) return nullptr;
  const char16_t* pszName = name.pszGet();
  return pCalls->pResolveByName(pszName ? pszName : u"", pContext, pError);
}

// Takes the pointer by reference so that the member itself becomes null and Clear can run again,
// as it does when a cleared list is later destroyed.
void ReleaseAndReset(CProcedureList*& pList) noexcept {
  if (pList) pList->Release();
  pList = nullptr;
}

}  // namespace

CProcedureList* CProcedureList::pCreate() noexcept { return new (std::nothrow) CProcedureList(); }

CProcedureList* CProcedureList::pCreateCopy(const CProcedureList& source) noexcept {
  CProcedureList* pCopy = pCreate();
  if (pCopy && !pCopy->bCopyFrom(source)) {
    // A copy that failed halfway is released with its only reference, and its destructor frees the
    // sub-lists already made.
    pCopy->Release();
    return nullptr;
  }
  return pCopy;
}

CProcedureList::~CProcedureList() { Clear(); }

void CProcedureList::DeleteThis() noexcept { delete this; }

void CProcedureList::AddRef() noexcept { nChangeCount(m_nRefs, 1); }

int32_t CProcedureList::Release() noexcept {
  // The new count is kept in a local because the object may be gone after DeleteThis, when no
  // member can be read.
  const int32_t n = nChangeCount(m_nRefs, -1);
  if (n == 0) DeleteThis();
  return n;
}

bool CProcedureList::bCopyFrom(const CProcedureList& source) noexcept {
  if (source.m_pBefore && !(m_pBefore = pCreateCopy(*source.m_pBefore))) return false;
  if (source.m_pAfter && !(m_pAfter = pCreateCopy(*source.m_pAfter))) return false;
  try {
    m_procedures.insert(m_procedures.end(), source.m_procedures.begin(), source.m_procedures.end());
  } catch (...) {
    return false;
  }
  return true;
}

void CProcedureList::Clear() noexcept {
  ReleaseAndReset(m_pBefore);
  ReleaseAndReset(m_pAfter);
  m_procedures.clear();
}

CProcedureList* CProcedureList::pMakeBefore() noexcept {
  if (!m_pBefore) m_pBefore = pCreate();
  return m_pBefore;
}

CProcedureList* CProcedureList::pMakeAfter() noexcept {
  if (!m_pAfter) m_pAfter = pCreate();
  return m_pAfter;
}

bool CProcedureList::bAddProcedure(SProcedureRef* pProcedure) noexcept {
  // Comparing pointers is enough, as there is one shared record per procedure. A duplicate counts
  // as success and keeps its first position: adding A to [A, B] leaves [A, B].
  if (std::find(m_procedures.begin(), m_procedures.end(), pProcedure) != m_procedures.end()) return true;
  try {
    m_procedures.push_back(pProcedure);
  } catch (...) {
    return false;
  }
  return true;
}

void CProcedureList::RemoveProcedure(SProcedureRef* pProcedure) noexcept {
  m_procedures.erase(std::remove(m_procedures.begin(), m_procedures.end(), pProcedure), m_procedures.end());
}

// Merging [B, C] into [A, B] gives [A, B, C]. A failure part-way leaves what was already added in
// place.
bool CProcedureList::bMerge(const CProcedureList& source) noexcept {
  // Empty sub-lists are skipped so that merging does not create needless before or after lists in
  // the target.
  if (source.m_pBefore && !source.m_pBefore->bIsEmptyList()) {
    if (!pMakeBefore() || !m_pBefore->bMerge(*source.m_pBefore)) return false;
  }
  for (SProcedureRef* pProcedure : source.m_procedures)
    if (!bAddProcedure(pProcedure)) return false;
  if (source.m_pAfter && !source.m_pAfter->bIsEmptyList()) {
    if (!pMakeAfter() || !m_pAfter->bMerge(*source.m_pAfter)) return false;
  }
  return true;
}

void CProcedureList::RemoveList(const CProcedureList& source) noexcept {
  // Without this case the loop below would erase from the very vector it is walking. It also
  // covers sub-lists shared by both sides, since the recursion arrives here with the same object.
  if (this == &source) {
    Clear();
    return;
  }
  // Sub-lists are matched by role: a procedure in the source's before list is taken only from this
  // before list, not from the main list. Emptied sub-lists stay allocated.
  if (source.m_pBefore && m_pBefore) m_pBefore->RemoveList(*source.m_pBefore);
  for (SProcedureRef* pProcedure : source.m_procedures) RemoveProcedure(pProcedure);
  if (source.m_pAfter && m_pAfter) m_pAfter->RemoveList(*source.m_pAfter);
}

bool CProcedureList::bAdd(const CStackEntry& value, CExecContext* pContext, CXError* pError) noexcept {
  switch (value.nKind()) {
    case 16:
    case 19: {
      SProcedureRef* pProcedure = pResolveText(value, pContext, pError);
      return pProcedure && bAddProcedure(pProcedure);
    }
    case kCodeProcedureValue: {
      const CProcedureList* pSource = pProcedureListOf(value);
      // A null list has nothing to add, and adding a list to itself would change nothing, so both
      // succeed at once.
      if (!pSource || pSource == this) return true;
      return bMerge(*pSource);
    }
    case kSlotMultipleValues:
      return bApplyToProcedureValue(value, &CProcedureList::bAdd, pContext, pError);
    case 8:
      // Null is accepted as nothing to add; a kind 8 value that is not null falls through to the
      // conversion failure.
      if (value.bIsNull()) return true;
      [[fallthrough]];
    default:
      ReportNotProcedure(pError, value.nCode(), kAddFailurePlace);
      return false;
  }
}

bool CProcedureList::bApplyToProcedureValue(const CStackEntry& value, ListOperation operation, CExecContext* pContext,
                                            CXError* pError) noexcept {
  CStackEntry converted{};
  // The conversion works in place and the operand is const, so it is done on a duplicate, which is
  // cleared on success and failure alike.
  converted.Duplicate(value);
  IProcedureCalls* pCalls = pProcedureCalls();
  // The operation must not see a multiple value again, or it would come straight back here and
  // recurse without end. Calling through the member pointer still dispatches virtually, so a
  // derived list's own bAdd or bRemove runs.
  const bool bOk = pCalls && pCalls->bToProcedureValue(&converted, pContext, pError) &&
                   converted.nKind() != kSlotMultipleValues && (this->*operation)(converted, pContext, pError);
  converted.Clear(pContext);
  return bOk;
}

bool CProcedureList::bRemove(const CStackEntry& value, CExecContext* pContext, CXError* pError) noexcept {
  switch (value.nKind()) {
    case 16:
    case 19: {
      SProcedureRef* pProcedure = pResolveText(value, pContext, pError);
      // A name that does not resolve is a failure, whereas a resolved procedure that is not in the
      // list is removed with success.
      if (!pProcedure) return false;
      RemoveProcedure(pProcedure);
      return true;
    }
    case kCodeProcedureValue:
      if (const CProcedureList* pSource = pProcedureListOf(value)) RemoveList(*pSource);
      return true;
    case kSlotMultipleValues:
      return bApplyToProcedureValue(value, &CProcedureList::bRemove, pContext, pError);
    case 8:
      if (value.bIsNull()) return true;
      [[fallthrough]];
    default:
      ReportNotProcedure(pError, value.nCode(), kRemoveFailurePlace);
      return false;
  }
}

int CProcedureList::nCallAll(const SProcedureCall& call) noexcept {
  // A procedure may change or drop the list it is called from: the walk
  // holds a reference and goes over a copy of the procedures.
  AddRef();
  const int n = nCallHeld(call);
  Release();
  return n;
}

int CProcedureList::nCallHeld(const SProcedureCall& call) noexcept {
  // The before list goes through nCallAll, so it is held by its own reference while it runs. Its
  // first non-zero code ends the whole call, and neither the procedures nor the after list run.
  if (m_pBefore)
    if (int n = m_pBefore->nCallAll(call)) return n;
  IProcedureCalls* pCalls = pProcedureCalls();
  std::vector<SProcedureRef*> procedures;
  try {
    procedures = m_procedures;
  } catch (...) {
    return 1;
  }
  for (SProcedureRef* pProcedure : procedures) {
    // Tested inside the loop so that a list without procedures still succeeds when no interpreter
    // is installed.
    if (!pCalls) return 1;
    // Each procedure starts with an empty result, so after a successful run the caller sees what
    // the last one left, not a mix.
    if (call.pResult) {
      call.pResult->Clear(call.pContext);
      call.pResult->SetEmpty();
    }
    if (int n = pCalls->nCall(pProcedure, call)) return n;
  }
  // m_pAfter is read only now, so a change the procedures made to the after list takes effect in
  // this same call.
  return m_pAfter ? m_pAfter->nCallAll(call) : 0;
}

// Stops at the first refusal; an empty list accepts any arguments. Unlike nCallHeld, it walks the
// live vector, so a check must not change the list.
bool CProcedureList::bCheckAll(const SProcedureCall& call) noexcept {
  if (m_pBefore && !m_pBefore->bCheckAll(call)) return false;
  IProcedureCalls* pCalls = pProcedureCalls();
  for (SProcedureRef* pProcedure : m_procedures)
    if (!pCalls || !pCalls->bCheck(pProcedure, call)) return false;
  return !m_pAfter || m_pAfter->bCheckAll(call);
}

// Looks into the sub-lists because they may exist yet hold nothing, for example after pMakeBefore
// or a removal.
bool CProcedureList::bIsEmptyList() const noexcept {
  return m_procedures.empty() && (!m_pBefore || m_pBefore->bIsEmptyList()) &&
         (!m_pAfter || m_pAfter->bIsEmptyList());
}

SProcedureRef* CProcedureList::pSingleProcedure() const noexcept {
  if (m_procedures.size() != 1) return nullptr;
  if ((m_pBefore && !m_pBefore->bIsEmptyList()) || (m_pAfter && !m_pAfter->bIsEmptyList())) return nullptr;
  return m_procedures.front();
}

void SetProcedureValue(CStackEntry* pEntry, CProcedureList* pList) noexcept {
  // This reference belongs to the slot and is given back by ReleaseSlot. A null list is allowed
  // and makes a procedure value that pProcedureListOf answers with null.
  if (pList) pList->AddRef();
  pEntry->SetRaw(kCodeProcedureValue, &pList, sizeof pList, 1);
}

CProcedureList* pProcedureListOf(const CStackEntry& entry) noexcept {
  if (entry.nKind() != kCodeProcedureValue) return nullptr;
  return static_cast<CProcedureList*>(entry.pPointer());
}
