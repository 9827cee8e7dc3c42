// Procedure references made by name: the procedure is searched as a call by
// name would find it, and the reference names the context it runs in (the
// asking one), the code's numbers and, for a method, its object.
#include "vm/interpreter/procedures/ProcedureReferences.h"

#include <new>

#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/procedures/ProcedureCalls.h"
#include "vm/code/codeinstances/CodeInstance.h"
#include "vm/code/codestore/CodeEntry.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

// The code numbers are not compared because they are copied from the entry that pProcedure points
// to. The holder's kind and object both count, so one method on two objects gives two references.
bool bSameReference(const SProcedureReference& a, const SProcedureReference& b) noexcept {
  return a.pContext == b.pContext && a.pProcedure == b.pProcedure && a.pOwnerElement == b.pOwnerElement &&
         a.object.nKind == b.object.nKind && a.object.pObject == b.object.pObject;
}

}  // namespace

void FreeProcedureReference(SProcedureReference* pReference) noexcept {
  if (!pReference) return;
  // The object goes back before the context is released, because giving it back still uses the
  // context and the release may drop its last count.
  GiveObjectReference(pReference->object, pReference->pContext);
  if (pReference->bOwnedByCaller && pReference->pContext) pReference->pContext->Release();
  delete pReference;
}

CProcedureReferenceStore::~CProcedureReferenceStore() {
  // The context that owns this store is itself ending, so none is passed along.
  for (std::unique_ptr<SProcedureReference>& pReference : m_references)
    GiveObjectReference(pReference->object, nullptr);
}

// Takes over the object reference held by the argument on every path: it moves into the new copy,
// or is given back when an equal reference exists or memory runs out.
SProcedureReference* CProcedureReferenceStore::pKeep(SProcedureReference& reference, bool bIntern) noexcept {
  if (bIntern)
    for (std::unique_ptr<SProcedureReference>& pKept : m_references)
      if (bSameReference(*pKept, reference)) {
        GiveObjectReference(reference.object, reference.pContext);
        return pKept.get();
      }
  try {
    // Each reference has its own allocation, so pointers handed out earlier stay valid when the
    // vector grows.
    m_references.push_back(std::make_unique<SProcedureReference>(reference));
  } catch (...) {
    GiveObjectReference(reference.object, reference.pContext);
    return nullptr;
  }
  // The kept copy now holds the one object reference; emptying the argument's holder prevents it
  // from being given back twice.
  reference.object = SObjectHolder{};
  return m_references.back().get();
}

SProcedureReference* CExecContext::pProcedureRef(const SProcedureRefRequest& request, uint32_t nFlags,
                                                 CXError* pError) noexcept {
  SProcedureLookup lookup;
  try {
    // A null name becomes an empty one, which the search answers with kErrProcedureNotFound.
    lookup.name = request.pszName ? request.pszName : u"";
    lookup.owner = request.pszOwner ? request.pszOwner : u"";
  } catch (...) {
    SetVmError(pError, kErrNoMemory, uint32_t(sizeof(SProcedureLookup)));
    return nullptr;
  }
  lookup.nMethodMode = request.nMethodMode;
  if (!bFindProcedure(lookup, pError)) return nullptr;
  SProcedureReference reference;
  reference.pContext = this;
  reference.pOwnerElement = m_pOwnerElement;
  reference.pProcedure = lookup.pFound;
  reference.anNumbers[0] = lookup.pFound->nObjectLow;
  reference.anNumbers[1] = lookup.pFound->nObjectHigh;
  reference.anNumbers[2] = lookup.pFound->nCodeId;
  reference.bHasCode = lookup.pFound->nCodeSize != 0;
  reference.object = lookup.self;
  // From here on each exit has to pass this object reference on or give it back.
  TakeObjectReference(reference.object);
  // kRefForCaller wins over kRefNew: flags 0 share an equal kept reference, 2 keeps a new one, and
  // 4 or 6 go on to the caller's copy.
  if (!(nFlags & kRefForCaller)) return m_ProcedureRefs.pKeep(reference, !(nFlags & kRefNew));
  auto* pOwned = new (std::nothrow) SProcedureReference(reference);
  if (!pOwned) {
    GiveObjectReference(reference.object, this);
    SetVmError(pError, kErrNoMemory, uint32_t(sizeof(SProcedureReference)));
    return nullptr;
  }
  pOwned->bOwnedByCaller = true;
  // Matched by the Release in FreeProcedureReference. Kept references do not count the context,
  // which would otherwise hold itself alive.
  AddRef();
  return pOwned;
}

bool CExecContext::bProcedureRefByName(const char16_t* pszName, const char16_t* pszOwner,
                                       SProcedureReference** ppReference, CXError* pError,
                                       uint32_t* pnCodeNumber) noexcept {
  // Flags 0 give a reference the context keeps, so the caller must not free it, and ppReference
  // may be null without losing anything.
  SProcedureReference* pReference = pProcedureRef({pszName, pszOwner, 0}, 0, pError);
  if (ppReference) *ppReference = pReference;
  if (pnCodeNumber) *pnCodeNumber = pReference ? pReference->anNumbers[2] : 0;
  return pReference != nullptr;
}

SProcedureReference* CExecContext::pNewProcedureRef(const char16_t* pszName, const char16_t* pszOwner,
                                                    CXError* pError) noexcept {
  return pProcedureRef({pszName, pszOwner, 0}, kRefForCaller, pError);
}

SProcedureReference* CExecContext::pNewProcedureRefFor(const SProcedureRefRequest& request, CXError* pError) noexcept {
  return pProcedureRef(request, kRefForCaller, pError);
}

// Searches like pProcedureRef but makes no reference and takes no object. On failure the outputs
// stay untouched, whereas bProcedureRefByName writes null and 0.
bool CExecContext::bProcedureNumbers(const char16_t* pszName, const char16_t* pszOwner, uint32_t* pnNumbers,
                                     uint32_t* pnEvent, CXError* pError, bool* pbHasCode) noexcept {
  SProcedureLookup lookup;
  try {
    lookup.name = pszName ? pszName : u"";
    lookup.owner = pszOwner ? pszOwner : u"";
  } catch (...) {
    SetVmError(pError, kErrNoMemory, uint32_t(sizeof(SProcedureLookup)));
    return false;
  }
  if (!bFindProcedure(lookup, pError)) return false;
  const CCodeEntry& found = *lookup.pFound;
  if (pnNumbers) {
    pnNumbers[0] = found.nObjectLow;
    pnNumbers[1] = found.nObjectHigh;
    pnNumbers[2] = found.nCodeId;
  }
  // The same number as pnNumbers[2], for callers that want it alone.
  if (pnEvent) *pnEvent = found.nCodeId;
  if (pbHasCode) *pbHasCode = found.nCodeSize != 0;
  return true;
}
