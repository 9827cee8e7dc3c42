/*
 * Gives each event of a field a list of procedures and lets the language read, replace, extend or
 * reduce that list through a variable. pGetEventList turns an index into an event the field knows,
 * then pFindEventList finds or creates the list in the field's owner. The owner holds a reference
 * on its linked lists, while a list points back without one, so whichever dies first must break
 * the link. A CEventListVariable takes its own reference, which lets it outlive the owner.
 * Successful additions and removals on an event list are reported to the field.
 */
#include "vm/variables/procedures/EventProcedureList.h"

#include <algorithm>
#include <new>

#include "common/errors/CXError.h"
#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "vm/types/state/StackEntry.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

// Property numbers by which pChosen selects the list's before and after parts instead of the list
// itself.
constexpr int32_t kPropertyBefore = 36;
constexpr int32_t kPropertyAfter = 37;

// Language events that reach the field as window messages.
int32_t nRedirectedEvent(int32_t nEvent) noexcept {
  // Consulted only for events the field lacks. A value not listed comes back unchanged, and
  // pGetEventList then refuses it if it lies below kEventMessageBase.
  switch (nEvent) {
    case 11: return kEventMessageBase + 7;    // focus gained
    case 12: return kEventMessageBase + 8;    // focus lost
    case 13: return kEventMessageBase + 5;    // size
    case 31: return kEventMessageBase + 515;  // double click
    default: return nEvent;
  }
}

bool bReadInt32(const CStackEntry& entry, int32_t* pnOut, CExecContext* pContext, CXError* pError) noexcept {
  CStackEntry copy{};
  // Works on a duplicate because the caller's entry is const and may still be needed; the
  // duplicate is cleared on success and on failure alike.
  copy.Duplicate(entry);
  CTypedValue value;
  const bool bOk = copy.bToTypedValue(&value, 0, pContext, pError) && !IsFailure(value.nConvert(8, 0, nullptr)) &&
                   !IsFailure(value.nGetInt32(pnOut));
  copy.Clear(pContext);
  return bOk;
}

}  // namespace

// --- Event lists and their owner.

CEventProcedureList* CEventProcedureList::pCreate(CEventOwner* pOwner, int32_t nEvent) noexcept {
  // Once linked, the list's first reference belongs to the owner, so the pointer returned is
  // borrowed. Without an owner, that reference is the caller's to release.
  auto* pList = new (std::nothrow) CEventProcedureList(pOwner, nEvent);
  if (pList && pOwner && !pOwner->bLink(pList)) {
    // Detached before the release, so the destructor does not ask the owner to remove a list it
    // never took.
    pList->m_pOwner = nullptr;
    pList->Release();
    return nullptr;
  }
  return pList;
}

CEventProcedureList::~CEventProcedureList() {
  if (m_pOwner) m_pOwner->Unlink(this);
}

void CEventProcedureList::Notify() noexcept {
  // A list whose owner is gone can still be edited through a variable; there is then no field to
  // tell.
  if (m_pOwner) m_pOwner->pField()->EventListChanged(m_nEvent);
}

bool CEventProcedureList::bAdd(const CStackEntry& value, CExecContext* pContext, CXError* pError) noexcept {
  const bool bOk = CProcedureList::bAdd(value, pContext, pError);
  if (bOk) Notify();
  return bOk;
}

bool CEventProcedureList::bRemove(const CStackEntry& value, CExecContext* pContext, CXError* pError) noexcept {
  const bool bOk = CProcedureList::bRemove(value, pContext, pError);
  if (bOk) Notify();
  return bOk;
}

CEventOwner* CEventOwner::pCreate(IEventField* pField) noexcept {
  auto* pOwner = new (std::nothrow) CEventOwner(pField);
  if (pOwner) pField->RegisterEventOwner(pOwner);
  return pOwner;
}

CEventOwner::~CEventOwner() {
  // The lists are moved out and each back pointer is cleared before its release, so a list
  // destroyed in the loop does not call Unlink on the owner being torn down. A list still
  // referenced elsewhere lives on without an owner.
  const std::vector<CEventProcedureList*> lists = std::move(m_lists);
  for (CEventProcedureList* pList : lists) {
    pList->m_pOwner = nullptr;
    pList->Release();
  }
}

bool CEventOwner::bLink(CEventProcedureList* pList) noexcept {
  try {
    // push_back can throw when memory runs out; it is caught here so that pCreate can undo the new
    // list.
    m_lists.push_back(pList);
  } catch (...) {
    return false;
  }
  return true;
}

void CEventOwner::Unlink(CEventProcedureList* pList) noexcept {
  // Only forgets the pointer and releases nothing, since it is called from the destructor of the
  // list itself.
  m_lists.erase(std::remove(m_lists.begin(), m_lists.end(), pList), m_lists.end());
}

CEventProcedureList* CEventOwner::pFindList(int32_t nEvent) const noexcept {
  for (CEventProcedureList* pList : m_lists)
    if (pList->nEvent() == nEvent) return pList;
  return nullptr;
}

CEventProcedureList* pFindEventList(IEventField* pField, int32_t nEvent) noexcept {
  // The owner is created on first use, so fields whose events are never asked for carry none. The
  // list returned is borrowed from that owner.
  CEventOwner* pOwner = pField->pGetEventOwner();
  if (!pOwner && !(pOwner = CEventOwner::pCreate(pField))) return nullptr;
  if (CEventProcedureList* pList = pOwner->pFindList(nEvent)) return pList;
  CEventProcedureList* pList = CEventProcedureList::pCreate(pOwner, nEvent);
  if (!pList) return nullptr;
  // A new list starts with the code the field already has for the event, so the first read shows
  // it and an addition joins it instead of replacing it.
  if (SProcedureRef* pCode = pField->pEventCode(nEvent)) {
    if (!pList->bAddProcedure(pCode)) {
      // The list is already linked, so this drops the owner's reference, and the destructor then
      // unlinks it. A later call starts afresh rather than finding a list that lacks the field's
      // code.
      pList->Release();
      return nullptr;
    }
  }
  return pList;
}

bool CopyEventLists(CEventOwner* pTarget, const CEventOwner& source) noexcept {
  for (CEventProcedureList* pSource : source.Lists()) {
    // Creates a list without looking for one first, so the target should have none for these
    // events: pFindList answers the earliest match. After a failure, the lists already copied stay
    // linked.
    CEventProcedureList* pCopy = CEventProcedureList::pCreate(pTarget, pSource->nEvent());
    if (!pCopy || !pCopy->bMerge(*pSource)) return false;
  }
  return true;
}

// --- The variable.

CEventListVariable* CEventListVariable::pCreate(CEventProcedureList* pList, int32_t nProperty) noexcept {
  // Refusing a null list here lets the constructor and destructor use m_pList unchecked, and
  // passes on a failure of pFindEventList as null.
  return pList ? new (std::nothrow) CEventListVariable(pList, nProperty) : nullptr;
}

CEventListVariable::CEventListVariable(CEventProcedureList* pList, int32_t nProperty) noexcept
    : m_pList(pList), m_nProperty(nProperty) {
  m_pList->AddRef();
}

CEventListVariable::~CEventListVariable() { m_pList->Release(); }

void CEventListVariable::DeleteThis(bool) noexcept { delete this; }

CProcedureList* CEventListVariable::pChosen() noexcept {
  // The three lists are chosen here for reads, assignments, additions and removals alike. Null
  // means the property number is unknown: reading and assigning then report an error, while the
  // compound operators fall back to the base class.
  switch (m_nProperty) {
    case -1: return m_pList;
    case kPropertyBefore: return m_pList->pMakeBefore();
    case kPropertyAfter: return m_pList->pMakeAfter();
    default: return nullptr;
  }
}

bool CEventListVariable::bGetPropriete(CStackEntry* pOut, CExecContext*, CXError* pError, uint32_t nFlags) noexcept {
  CProcedureList* pList = pChosen();
  if (!pList) {
    SetVmError(pError, kErrReadRefused);
    return false;
  }
  if (nFlags & kReadReference) {
    // A reference read hands out the list itself, so changes made through the entry reach the
    // event; the ordinary read below gives an independent copy.
    SetProcedureValue(pOut, pList);
    return true;
  }
  CProcedureList* pCopy = CProcedureList::pCreateCopy(*pList);
  if (!pCopy) return false;
  SetProcedureValue(pOut, pCopy);
  // Gives up the reference from creation; the entry keeps the copy alive with its own.
  pCopy->Release();
  return true;
}

bool CEventListVariable::bSetPropriete(const CStackEntry& source, CExecContext* pContext, CXError* pError,
                                       uint32_t) noexcept {
  CProcedureList* pList = pChosen();
  if (!pList) {
    SetVmError(pError, kErrReadOnly);
    return false;
  }
  // Assigning a list to itself keeps it as it is.
  if (pProcedureListOf(source) == pList) return true;
  // bAdd extends the list, so the old procedures must go first for this to be a replacement. The
  // identity test above has to come earlier, or clearing would empty the source.
  pList->Clear();
  return pList->bAdd(source, pContext, pError);
}

bool CEventListVariable::bAddAssign(const CStackEntry& operand, CExecContext* pContext, CXError* pError) noexcept {
  CProcedureList* pList = pChosen();
  return pList ? pList->bAdd(operand, pContext, pError) : CVariableObject::bAddAssign(operand, pContext, pError);
}

bool CEventListVariable::bSubtractAssign(const CStackEntry& operand, CExecContext* pContext,
                                         CXError* pError) noexcept {
  CProcedureList* pList = pChosen();
  return pList ? pList->bRemove(operand, pContext, pError)
               : CVariableObject::bSubtractAssign(operand, pContext, pError);
}

IVariable* pGetEventList(IEventField* pField, const CStackEntry* pIndexes, uint32_t nIndexes, CExecContext* pContext,
                         CXError* pError) noexcept {
  int32_t nIndex = 0;
  // Exactly one index is accepted, and it must convert to a 32-bit integer.
  if (!pField || nIndexes != 1 || !bReadInt32(pIndexes[0], &nIndex, pContext, pError)) {
    SetVmError(pError, kErrUnknownEvent);
    return nullptr;
  }
  int32_t nEvent = pField->nMapEvent(nIndex);
  // The field's own events come first and redirection is the fallback. If a field lacks event 11,
  // it becomes kEventMessageBase + 7 and the field is asked to route message 7; the list is then
  // kept under the redirected number.
  if (!pField->bHasEvent(nEvent)) {
    nEvent = nRedirectedEvent(nEvent);
    if (nEvent < kEventMessageBase || !pField->bRouteMessage(nEvent - kEventMessageBase)) {
      SetVmError(pError, kErrUnknownEvent);
      return nullptr;
    }
  }
  // -1 selects the event's main list rather than its before or after part.
  return CEventListVariable::pCreate(pFindEventList(pField, nEvent), -1);
}
